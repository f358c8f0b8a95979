/*
 * Keeps a device side, changed by feeders at any moment, apart from a frame side that SampleInput
 * refreshes. ButtonFeed holds both sides of a button, and a finger stays listed until its end has
 * been reported. Reset clears the input state but keeps the registration with the application.
 */
#include "Engine/Input/InputSystem.h"

#include <algorithm>

#include "Engine/Core/Application.h"

namespace Engine {

InputSystem& InputSystem::Instance() {
    static InputSystem system;
    return system;
}

void InputSystem::EnsureRegistered() {
    if (registered) return;
    Application::RegisterSystem(*this);
    registered = true;
}

InputSystem::Finger* InputSystem::FindFinger(int fingerId) {
    // A handful of fingers at most: a scan is the index.
    for (Finger& f : fingers)
        if (f.id == fingerId) return &f;
    return nullptr;
}

void InputSystem::FingerDown(int fingerId, Vector2 position) {
    if (Finger* f = FindFinger(fingerId)) {
        f->position = position;
        f->end = FingerEnd::None;  // touched again before the lift was seen: it never left
        return;
    }
    Finger f;
    f.id = fingerId;
    f.position = position;
    f.sampledPosition = position;
    fingers.push_back(f);
}

bool InputSystem::FingerUp(int fingerId, bool canceled) {
    Finger* f = FindFinger(fingerId);
    // This only marks the finger. SampleInput removes it after reporting the end, so a lift fed
    // before the first sample still gives Began, then Ended a frame later.
    if (f) f->end = canceled ? FingerEnd::Canceled : FingerEnd::Lifted;
    return f != nullptr;
}

ButtonFeed* InputSystem::MouseButton(int button) {
    return button >= 0 && button < kMouseButtonCount ? &mouseButtons[button] : nullptr;
}
const ButtonFeed* InputSystem::MouseButton(int button) const {
    // Shares the bounds check with the mutable overload, which changes nothing itself.
    return const_cast<InputSystem*>(this)->MouseButton(button);
}

ButtonFeed* InputSystem::Key(KeyCode key) {
    const int index = static_cast<int>(key);
    // Index 0 is KeyCode::None and gets no feed. The table is indexed by raw code, so unnamed
    // codes between the keys do have one.
    return index > 0 && index < kKeyCodeCount ? &keys[index] : nullptr;
}
const ButtonFeed* InputSystem::Key(KeyCode key) const {
    return const_cast<InputSystem*>(this)->Key(key);
}

void InputSystem::SampleInput() {
    frameTouches.clear();
    for (Finger& f : fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // Measured from the last sample, so several moves between frames merge: x going 10, 14, 20
        // gives a delta of 10.
        t.deltaPosition = f.position - f.sampledPosition;
        if (!f.sampled) {
            // The first frame of a finger is always its Began, even when it was lifted in the same breath.
            t.phase = TouchPhase::Began;
            // A finger put down at x 0 and moved to 10 before its first sample begins at 10 with
            // no movement.
            t.deltaPosition = Vector2::zero();
            f.sampled = true;
        } else if (f.end != FingerEnd::None) {
            t.phase = f.end == FingerEnd::Lifted ? TouchPhase::Ended : TouchPhase::Canceled;
            f.finished = true;
        } else {
            t.phase = t.deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        f.sampledPosition = f.position;
        frameTouches.push_back(t);
    }
    // Erased after the loop, since erasing inside it would invalidate the iteration. The ended
    // touch stays in frameTouches for this frame.
    std::erase_if(fingers, [](const Finger& f) { return f.finished; });

    for (ButtonFeed& key : keys) key.Sample();
    for (ButtonFeed& button : mouseButtons) button.Sample();
    mouseFramePosition = mouseDevicePosition;
    frameScroll = pendingScroll;
    // Scroll adds up between frames, so it is cleared once handed over; the mouse position is
    // absolute and stays.
    pendingScroll = Vector2::zero();
}

float InputSystem::KeyPair(KeyCode positive, KeyCode negative, KeyCode positiveAlt,
                           KeyCode negativeAlt) const {
    const bool plus = Key(positive)->isHeld() || Key(positiveAlt)->isHeld();
    const bool minus = Key(negative)->isHeld() || Key(negativeAlt)->isHeld();
    // Opposite directions cancel and doubled keys count once: right arrow with A gives 1 - 1 = 0,
    // right arrow with D gives 1.
    return static_cast<float>(plus) - static_cast<float>(minus);
}

bool InputSystem::Axis(std::string_view name, float& value) const {
    if (name == "Horizontal") {
        value = KeyPair(KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::D, KeyCode::A);
        return true;
    }
    if (name == "Vertical") {
        value = KeyPair(KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::W, KeyCode::S);
        return true;
    }
    value = 0.f;
    return false;
}

bool InputSystem::FirstAskForUnknownAxis(std::string_view name) {
    if (std::find(unknownAxes.begin(), unknownAxes.end(), name) != unknownAxes.end()) return false;
    // The name is stored as an owned string, because the caller's view may not outlive the call.
    // Reset empties the list, so a name can be reported again.
    unknownAxes.emplace_back(name);
    return true;
}

void InputSystem::Reset() {
    unknownAxes.clear();
    fingers.clear();
    frameTouches.clear();
    keys = {};
    mouseButtons = {};
    mouseDevicePosition = mouseFramePosition = pendingScroll = frameScroll = Vector2::zero();
    mouseConnected = true;
}

}  // namespace Engine
