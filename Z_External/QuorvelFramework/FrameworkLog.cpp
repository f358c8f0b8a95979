#include "Z_External/QuorvelFramework/FrameworkLog.h"

#include <cassert>
#include <string>

#include "Engine/Core/Console.h"

namespace Quorvel::detail {
namespace {
std::string Tagged(std::string_view tag, std::string_view message) {
    std::string line;
    line.reserve(tag.size() + message.size() + 2);
    line.append("<").append(tag).append(">").append(message);
    return line;
}
}  // namespace

void LogError(std::string_view tag, std::string_view message, const Engine::Object* context) {
    Engine::Console::LogError(Tagged(tag, message), context);
}

void LogWarning(std::string_view tag, std::string_view message, const Engine::Object* context) {
    Engine::Console::LogWarning(Tagged(tag, message), context);
}

void CallerError(std::string_view tag, std::string_view message) {
    LogError(tag, message);
    assert(!"caller error: see the error logged just above");
}

}  // namespace Quorvel::detail
