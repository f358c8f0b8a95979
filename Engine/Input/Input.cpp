/*
 * Answers every query from the InputSystem singleton, mostly from what its last sample left there.
 * Queries use the const view of the system; noting an unknown axis name is the one step that needs
 * the mutable instance.
 */
#include "Engine/Input/Input.h"

#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Input/InputSystem.h"

namespace Engine {
namespace {

const InputSystem& System() {
    return InputSystem::Instance();
}

// A null feed means the button or key does not exist, and reads as false without a log:
// GetMouseButton(3) is simply not held.
bool Button(const ButtonFeed* feed, bool (ButtonFeed::*query)() const) {
    return feed && (feed->*query)();
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(System().touches().size());
}

Touch Input::GetTouch(int index) {
    auto list = System().touches();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Console::LogError("Input.GetTouch(" + std::to_string(index) + "): index out of range, there are " +
                          std::to_string(list.size()) + " touches this frame");
        return {};
    }
    return list[index];
}

std::span<const Touch> Input::touches() {
    // The span views a vector that is refilled by each sample, so copy the touches to keep them
    // beyond the frame.
    return System().touches();
}

bool Input::mousePresent() {
    return System().mousePresent();
}
Vector3 Input::mousePosition() {
    return System().mousePosition();
}
Vector2 Input::mouseScrollDelta() {
    return System().mouseScrollDelta();
}
bool Input::GetMouseButton(int button) {
    return Button(System().MouseButton(button), &ButtonFeed::isHeld);
}
bool Input::GetMouseButtonDown(int button) {
    return Button(System().MouseButton(button), &ButtonFeed::wentDown);
}
bool Input::GetMouseButtonUp(int button) {
    return Button(System().MouseButton(button), &ButtonFeed::wentUp);
}

bool Input::GetKey(KeyCode key) {
    return Button(System().Key(key), &ButtonFeed::isHeld);
}
bool Input::GetKeyDown(KeyCode key) {
    return Button(System().Key(key), &ButtonFeed::wentDown);
}
bool Input::GetKeyUp(KeyCode key) {
    return Button(System().Key(key), &ButtonFeed::wentUp);
}

float Input::GetAxis(std::string_view axisName) {
    // Both axis calls give the same unsmoothed value.
    return GetAxisRaw(axisName);
}

float Input::GetAxisRaw(std::string_view axisName) {
    float value = 0.f;
    // Axis returns true for a known name even when its value is 0, so an idle axis does not reach
    // the error below.
    if (System().Axis(axisName, value)) return value;
    // Read every frame by whoever asks: say it once per name, not sixty times a second.
    if (InputSystem::Instance().FirstAskForUnknownAxis(axisName)) {
        Console::LogError("Input axis '" + std::string(axisName) +
                          "' is not set up; the axes are \"Horizontal\" and \"Vertical\"");
    }
    return 0.f;
}

}  // namespace Engine
