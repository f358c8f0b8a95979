#pragma once
// Turns the window's events into the engine's input, as a phone's screen and a keyboard would give it:
// the left mouse button is the pointer and finger 0 (the joystick and the interface follow it), holding Alt
// while it is down adds finger 1 mirrored through the window's centre (drag to pinch), the mouse buttons and
// wheel are the engine's mouse, keys are the engine's keys (and so the "Horizontal" and "Vertical" axes),
// and a resized window resizes the engine's Screen. Window y runs down; the engine's runs up.
#include "Engine/Input/KeyCode.h"
#include "Engine/Math/Vector2.h"

union SDL_Event;

namespace Engine {

class WindowInput {
public:
    static constexpr int kPointerFinger = 0;
    static constexpr int kPinchFinger = 1;

    // Feeds one event to the engine's input; false for an event of no interest to it.
    bool Handle(const SDL_Event& event);
    // Lets go of every finger, button and key held through the window (focus lost, window closing).
    void ReleaseAll();
    // The engine key of a window key code; KeyCode::None for a key the engine does not know.
    static KeyCode KeyOf(int windowKey);

private:
    Vector2 ToScreen(int x, int y) const;
    void MovePointer(Vector2 position);
    void SetPinch(bool on);
    Vector2 pointer;
    bool pointerDown = false;
    bool pinchKey = false;
    bool pinchDown = false;
    bool keys[kKeyCodeCount] = {};
    bool buttons[3] = {};
};

}  // namespace Engine
