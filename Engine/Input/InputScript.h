#pragma once
// Scripted input for tests and the demo: call these between frames; the next frame samples them.
// A finger touched and released before one frame shows Began in that frame and Ended in the next.
#include "Engine/Input/KeyCode.h"
#include "Engine/Math/Vector2.h"

namespace Engine {

class InputScript {
public:
    // Puts a finger down, or moves it when it is already down.
    static void Touch(int fingerId, Vector2 position);
    static void Release(int fingerId);
    static void Cancel(int fingerId);

    static void SetMousePresent(bool present);
    static void MouseMove(Vector2 position);
    static void MouseDown(int button);
    static void MouseDown(int button, Vector2 position);
    static void MouseUp(int button);
    static void Scroll(Vector2 delta);

    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
};

}  // namespace Engine
