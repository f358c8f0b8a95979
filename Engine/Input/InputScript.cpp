/*
 * The writing end of the input model: calls register the system if needed, then change its device
 * side. Fingers, mouse moves, scrolling and buttons reach readers with the next sample, while
 * mouse presence changes at once. A bad button or key logs an error and feeds nothing.
 */
#include "Engine/Input/InputScript.h"

#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Input/InputSystem.h"

namespace Engine {
namespace {

InputSystem& System() {
    InputSystem& system = InputSystem::Instance();
    // Registering on each access means scripted input gets sampled even when nothing else has
    // registered the system; later calls return at once.
    system.EnsureRegistered();
    return system;
}

ButtonFeed* MouseButtonOrLog(int button, const char* operation) {
    ButtonFeed* feed = System().MouseButton(button);
    if (!feed)
        Console::LogError(std::string("InputScript.") + operation + ": mouse button " +
                          std::to_string(button) + " does not exist (0 left, 1 right, 2 middle)");
    return feed;
}

// Returns null after logging, so callers must test the result. KeyCode::None is refused as well.
ButtonFeed* KeyOrLog(KeyCode key, const char* operation) {
    ButtonFeed* feed = System().Key(key);
    if (!feed)
        Console::LogError(std::string("InputScript.") + operation + ": key code " +
                          std::to_string(static_cast<int>(key)) + " is not a key");
    return feed;
}

}  // namespace

void InputScript::Touch(int fingerId, Vector2 position) {
    System().FingerDown(fingerId, position);
}
namespace {
// A finger stays known until a sample has reported its end, so a second Release before that frame
// gives no warning.
void EndFinger(int fingerId, bool canceled, const char* operation) {
    if (!System().FingerUp(fingerId, canceled))
        Console::LogWarning(std::string("InputScript.") + operation + ": finger " + std::to_string(fingerId) +
                            " is not touching the screen");
}
}  // namespace

void InputScript::Release(int fingerId) {
    EndFinger(fingerId, false, "Release");
}
void InputScript::Cancel(int fingerId) {
    EndFinger(fingerId, true, "Cancel");
}

void InputScript::SetMousePresent(bool present) {
    System().SetMousePresent(present);
}
void InputScript::MouseMove(Vector2 position) {
    System().MoveMouse(position);
}
void InputScript::MouseDown(int button) {
    if (ButtonFeed* feed = MouseButtonOrLog(button, "MouseDown")) feed->Press();
}
void InputScript::MouseDown(int button, Vector2 position) {
    // The move comes first and stands even when the button is then refused.
    System().MoveMouse(position);
    MouseDown(button);
}
void InputScript::MouseUp(int button) {
    // Releasing a button that is already up queues nothing.
    if (ButtonFeed* feed = MouseButtonOrLog(button, "MouseUp")) feed->Release();
}
void InputScript::Scroll(Vector2 delta) {
    System().Scroll(delta);
}

void InputScript::KeyDown(KeyCode key) {
    if (ButtonFeed* feed = KeyOrLog(key, "KeyDown")) feed->Press();
}
void InputScript::KeyUp(KeyCode key) {
    if (ButtonFeed* feed = KeyOrLog(key, "KeyUp")) feed->Release();
}

}  // namespace Engine
