#pragma once
// Short forms of the framework log (Quorvel::Log) for errors and warnings, and the caller-error check.
#include <string_view>

namespace Engine {
class Object;
}

namespace Quorvel::detail {

// Writes "<tag>message" at the given level.
void LogError(std::string_view tag, std::string_view message, const Engine::Object* context = nullptr);
void LogWarning(std::string_view tag, std::string_view message, const Engine::Object* context = nullptr);

// A call its caller should never make (an empty list where one element is needed): stops a debug build
// on the spot, and in a release build logs the error so the caller gets the default value and play goes on.
void CallerError(std::string_view tag, std::string_view message);

}  // namespace Quorvel::detail
