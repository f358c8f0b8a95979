#pragma once
// Integer identifiers for construction data: a random part mixed with the local clock in milliseconds.
// Not guaranteed unique; never 0, because 0 means "no construction" to the callers.
#include <cstdint>

namespace Quorvel::Utils {

class UniqueIdentifierGenerator {
public:
    static int GenerateInt();
};

// The value for the platform the game runs on: Android, iOS, or the default elsewhere.
template <class V>
V SelectPlatformValue(V androidValue, V iosValue, V defaultValue);

}  // namespace Quorvel::Utils

#include "Engine/Core/Application.h"

template <class V>
V Quorvel::Utils::SelectPlatformValue(V androidValue, V iosValue, V defaultValue) {
    switch (Engine::Application::platform()) {
        case Engine::RuntimePlatform::Android:
            return androidValue;
        case Engine::RuntimePlatform::IPhonePlayer:
            return iosValue;
        default:
            return defaultValue;
    }
}
