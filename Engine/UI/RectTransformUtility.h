#pragma once
// Conversions between screen points and interface rectangles. `camera` is the canvas's event camera:
// null for an overlay canvas, where screen pixels are world units on the plane z = 0.
#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The ray a screen point casts: through the camera, or straight along +z for an overlay.
    static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
    // Where that ray meets the rectangle's plane; false when it runs parallel or the plane is behind it.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    // The same point in the rectangle's local coordinates (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

}  // namespace Engine
