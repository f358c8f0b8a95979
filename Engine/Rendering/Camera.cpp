/*
 * Converts points between world, viewport and screen space, and derives a camera's matrices, rays
 * and frustum test from the same view settings. World and screen points meet in viewport space:
 * HalfExtentsAt gives the size of the view at a depth, and pixelRect maps the viewport onto pixels
 * of the screen or target texture. Cameras join the rendering system's list in OnEnable and leave
 * it in OnDisable, and the static queries read that list.
 */
#include "Engine/Rendering/Camera.h"

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Plane.h"
#include "Engine/Rendering/RenderingSystem.h"
#include "Engine/Rendering/Screen.h"

ENGINE_REGISTER_TYPE(Engine::Camera, Engine::Behaviour, "Engine.Camera")

namespace Engine {

namespace {
// Points exactly on the camera plane would divide by zero; nudge them just in front.
constexpr float kMinDepth = 1e-6f;

// Keeps the sign, so a point slightly behind the camera stays behind: -1e-9 becomes -1e-6, while
// exactly 0 becomes +1e-6.
float SafeDepth(float z) {
    if (std::fabs(z) >= kMinDepth) return z;
    return z < 0.0f ? -kMinDepth : kMinDepth;
}
}  // namespace

Camera* Camera::main() {
    for (Camera* camera : RenderingSystem::Ensure().cameras())
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    return RenderingSystem::Ensure().cameras();
}

int Camera::allCamerasCount() {
    return static_cast<int>(RenderingSystem::Ensure().cameras().size());
}

void Camera::OnEnable() {
    RenderingSystem::Ensure().AddCamera(*this);
}

void Camera::OnDisable() {
    RenderingSystem::Ensure().RemoveCamera(*this);
}

Rect Camera::pixelRect() const {
    float targetWidth = float(Screen::width());
    float targetHeight = float(Screen::height());
    if (RenderTexture* target = targetTexture.get()) {
        targetWidth = float(target->width());
        targetHeight = float(target->height());
    }
    // Clamps edges, not position and size, so a viewport hanging off the target loses only its
    // outer part: edges 0.5 to 1.5 on an 800 pixel width give 400 to 800.
    const float xMin = Mathf::Clamp01(rect.xMin());
    const float yMin = Mathf::Clamp01(rect.yMin());
    const float xMax = Mathf::Clamp01(rect.xMax());
    const float yMax = Mathf::Clamp01(rect.yMax());
    return Rect::MinMaxRect(xMin * targetWidth, yMin * targetHeight, xMax * targetWidth, yMax * targetHeight);
}

int Camera::pixelWidth() const {
    return Mathf::RoundToInt(pixelRect().width);
}
int Camera::pixelHeight() const {
    return Mathf::RoundToInt(pixelRect().height);
}

float Camera::aspect() const {
    if (customAspect > 0.0f) return customAspect;
    const Rect r = pixelRect();
    // A rectangle without height yields 1, which avoids a division by zero here.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtentsAt(float distance) const {
    // Perspective grows linearly with distance: 60 degrees at distance 10 gives tan(30°) * 10,
    // about 5.77. Orthographic ignores distance, so projectionMatrix can pass 0.
    const float halfHeight =
        orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * distance;
    return {halfHeight * aspect(), halfHeight};
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Unit scale is used on purpose: scaling the camera's object must not stretch the view. The
    // point conversions likewise use only position and rotation.
    const Matrix4x4 cameraToWorld =
        Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
    // Mirrors z after the inverse, because view space here looks down -z while the transform looks
    // down +z: a point 5 units ahead ends at z = -5.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    const Vector2 half = HalfExtentsAt(0.0f);
    return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Vector3 local = Quaternion::Inverse(transform().rotation()) * (position - transform().position());
    // Only the divisor is nudged; the returned z stays the true depth. In perspective a negative
    // depth makes both extents negative, so points behind the camera come out mirrored, and
    // callers must check z.
    const Vector2 half = HalfExtentsAt(SafeDepth(local.z));
    return {0.5f + local.x / (2.0f * half.x), 0.5f + local.y / (2.0f * half.y), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    // Undoes WorldToViewportPoint, with z as the distance ahead. In perspective, z = 0 collapses
    // every x and y onto the camera position.
    const Vector2 half = HalfExtentsAt(position.z);
    const Vector3 local{(position.x - 0.5f) * 2.0f * half.x, (position.y - 0.5f) * 2.0f * half.y, position.z};
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    const Rect r = pixelRect();
    return {(position.x - r.x) / r.width, (position.y - r.y) / r.height, position.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    const Rect r = pixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
    const Vector3 origin = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform().forward());
    // Perspective rays fan out from the camera position, so the direction differs per point and
    // needs a near plane distance other than 0. Orthographic rays all share the forward direction.
    return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

bool Camera::FrustumContains(const Bounds& box) const {
    // Corners at the near then the far plane: bottom left, top left, top right, bottom right.
    Vector3 c[8];
    Vector3 centre = Vector3::zero();
    for (int i = 0; i < 8; ++i) {
        const float x = (i & 3) >= 2 ? 1.0f : 0.0f, y = (i & 3) == 1 || (i & 3) == 2 ? 1.0f : 0.0f;
        c[i] = ViewportToWorldPoint({x, y, i < 4 ? nearClipPlane : farClipPlane});
        centre += c[i] * 0.125f;
    }
    // In order: near, far, left, right, bottom, top.
    const Plane planes[6] = {Plane(c[0], c[1], c[2]), Plane(c[4], c[5], c[6]), Plane(c[0], c[1], c[5]),
                             Plane(c[2], c[3], c[7]), Plane(c[0], c[3], c[7]), Plane(c[1], c[2], c[6])};
    for (Plane plane : planes) {
        // The corner order does not give all planes the same facing, so the volume's centre
        // decides: after this its side is positive.
        if (plane.GetDistanceToPoint(centre) < 0.0f) plane.Flip();
        const Vector3 n = plane.normal;
        // Picks the box corner furthest along the inward normal; if even that one is behind the
        // plane, the whole box is outside. With normal (1, 0, 0), centre x -3 and extent 2, it
        // tests x = -1.
        const Vector3 farthest{box.center.x + (n.x >= 0.0f ? box.extents.x : -box.extents.x),
                               box.center.y + (n.y >= 0.0f ? box.extents.y : -box.extents.y),
                               box.center.z + (n.z >= 0.0f ? box.extents.z : -box.extents.z)};
        if (plane.GetDistanceToPoint(farthest) < 0.0f) return false;
    }
    return true;
}

}  // namespace Engine
