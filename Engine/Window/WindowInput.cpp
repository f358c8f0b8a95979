/*
 * Translates SDL events into InputScript calls and remembers what is held, so that a press or
 * release that changes nothing is dropped. Handle is the entry: pointer positions pass through
 * ToScreen to MovePointer, which keeps the mouse and the held fingers in step, while SetPinch
 * decides when the second finger exists. The held flags must change together with the calls they
 * stand for, because ReleaseAll walks them to undo whatever is still down.
 */
#include "Engine/Window/WindowInput.h"

#include <SDL2/SDL.h>

#include "Engine/Input/InputScript.h"
#include "Engine/Rendering/Screen.h"

namespace Engine {

KeyCode WindowInput::KeyOf(int windowKey) {
    // SDL gives these keys their ASCII codes ('a' is 97, '0' is 48), so a cast is enough and only
    // the other keys need the table.
    if ((windowKey >= SDLK_a && windowKey <= SDLK_z) || (windowKey >= SDLK_0 && windowKey <= SDLK_9))
        return static_cast<KeyCode>(windowKey);  // the engine's printable keys carry their character
    switch (windowKey) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

Vector2 WindowInput::ToScreen(int x, int y) const {
    // Rows count from 0, hence the extra 1: in a window 600 high, y 0 becomes 599 and y 599
    // becomes 0.
    return {static_cast<float>(x), static_cast<float>(Screen::height() - 1 - y)};
}

void WindowInput::SetPinch(bool on) {
    // A pinch needs both the key and a held pointer. Asking for the state it already has returns
    // early, so finger 1 is not released twice.
    const bool wanted = on && pointerDown;
    if (wanted == pinchDown) return;
    pinchDown = wanted;
    // Replaying the last pointer position makes MovePointer place finger 1 at once, before the
    // mouse moves again.
    if (pinchDown)
        MovePointer(pointer);
    else
        InputScript::Release(kPinchFinger);
}

void WindowInput::MovePointer(Vector2 position) {
    pointer = position;
    InputScript::MouseMove(position);
    if (pointerDown) InputScript::Touch(kPointerFinger, position);
    if (pinchDown) {
        // The mirror point is twice the centre minus the position: at 800 by 600, a pointer at
        // (100, 200) puts finger 1 at (700, 400).
        const Vector2 centre{static_cast<float>(Screen::width()) * 0.5f,
                             static_cast<float>(Screen::height()) * 0.5f};
        InputScript::Touch(kPinchFinger, centre * 2.0f - position);
    }
}

bool WindowInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            MovePointer(ToScreen(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                               : event.button.button == SDL_BUTTON_RIGHT  ? 1
                               : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
            // Any other button maps to -1 and has to be refused before it indexes the array; a
            // release whose press was not seen here is dropped too.
            if (button < 0 || buttons[button] == down) return false;
            buttons[button] = down;
            const Vector2 position = ToScreen(event.button.x, event.button.y);
            if (button == 0) {
                if (down) {
                    // The flag comes first: without it MovePointer would send no touch for finger
                    // 0 and SetPinch would refuse to start.
                    pointerDown = true;
                    MovePointer(position);
                    SetPinch(pinchKey);
                } else {
                    // Held fingers reach their final position before they lift, and finger 1 lifts
                    // before finger 0.
                    MovePointer(position);
                    SetPinch(false);
                    pointerDown = false;
                    InputScript::Release(kPointerFinger);
                }
            } else {
                // The right and middle buttons move the mouse only; no finger follows them.
                InputScript::MouseMove(position);
            }
            if (down)
                InputScript::MouseDown(button);
            else
                InputScript::MouseUp(button);
            return true;
        }
        case SDL_MOUSEWHEEL:
            InputScript::Scroll({static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)});
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Keycode sym = event.key.keysym.sym;
            if (sym == SDLK_LALT || sym == SDLK_RALT) {
                // Remembered even while the pointer is up, so that a later left press starts with
                // the pinch.
                pinchKey = down;
                SetPinch(down);
                return true;
            }
            const KeyCode key = KeyOf(sym);
            const int index = static_cast<int>(key);
            if (key == KeyCode::None || keys[index] == down) return false;  // key repeats change nothing
            keys[index] = down;
            if (down)
                InputScript::KeyDown(key);
            else
                InputScript::KeyUp(key);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // ToScreen and the pinch centre read Screen, so the events that follow are
                // converted with the new size.
                Screen::SetResolution(event.window.data1, event.window.data2, false);
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAll();
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Clearing each flag also means that a real release arriving later matches the stored state, and
// Handle drops it.
void WindowInput::ReleaseAll() {
    pinchKey = false;
    SetPinch(false);
    if (pointerDown) {
        pointerDown = false;
        // The finger is cancelled here, not released as it is on a normal button up.
        InputScript::Cancel(kPointerFinger);
    }
    for (int button = 0; button < 3; ++button)
        if (buttons[button]) {
            buttons[button] = false;
            InputScript::MouseUp(button);
        }
    for (int key = 0; key < kKeyCodeCount; ++key)
        if (keys[key]) {
            keys[key] = false;
            InputScript::KeyUp(static_cast<KeyCode>(key));
        }
}

}  // namespace Engine
