/*
 * Projects screen points onto interface rectangles by casting a ray at the rectangle's plane. The
 * containment test builds on the local point, which builds on the world point, and a miss at the
 * plane passes up as false with the output point set to zero. Each query refreshes the rectangle
 * first, so its Transform matches the current placement.
 */
#include "Engine/UI/RectTransformUtility.h"

#include "Engine/Core/Transform.h"
#include "Engine/Math/Plane.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

namespace {
// Overlay rays start this far in front of the screen plane, so that elements pushed slightly towards the
// viewer are still hit.
constexpr float kOverlayRayStart = -100.0f;
}  // namespace

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
    if (camera) return camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    // An element at z = 0 is met at distance 100, while one nearer the viewer than the start lies
    // behind the ray and is missed.
    return Ray({screenPoint.x, screenPoint.y, kOverlayRayStart}, Vector3::forward());
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    worldPoint = Vector3::zero();
    rect.Refresh();
    const Transform& t = rect.transform();
    // The plane passes through the pivot and turns with the element, so tilted elements are
    // projected correctly.
    const Plane plane(t.rotation() * Vector3::back(), t.position());
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    float distance = 0.0f;
    if (!plane.Raycast(ray, distance)) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 local = rect.transform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

// The plane is unbounded, so hitting it is not enough. For an unscaled, unrotated 100 by 40
// overlay element centred at (200, 100), the point (230, 110) becomes (30, 10), inside -50 to 50
// and -20 to 20.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

}  // namespace Engine
