#pragma once
// What the player is doing this frame: touches, mouse, keys and the named axes. State changes only when the
// frame samples its input, so every reader in a frame sees the same answers.
#include <span>
#include <string_view>

#include "Engine/Input/KeyCode.h"
#include "Engine/Input/Touch.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class Input {
public:
    static int touchCount();
    // The touch at `index` in the order the fingers went down; an error and a default touch when out of
    // range.
    static Touch GetTouch(int index);
    static std::span<const Touch> touches();

    static bool mousePresent();
    // Screen pixels, z = 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // "Horizontal" (right/D +1, left/A -1) and "Vertical" (up/W +1, down/S -1). Not smoothed and not
    // normalised: a diagonal reads (1, 1). An unknown name logs one error and reads 0.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
};

}  // namespace Engine
