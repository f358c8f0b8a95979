/*
 * Turns pan and scale gestures into camera motion that glides on. The gesture callbacks add to two
 * velocities; Update applies them, pan before zoom, records them in ring buffers, and has Dampen
 * either clear them or replace them with a decaying average. A continuous focus travel is a
 * routine that writes the position itself and holds lockCamera, so that gestures add nothing
 * meanwhile. Start must size the buffers before Update does any work.
 */
#include "Game/Interface/FreeCameraController.h"

#include <algorithm>

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Ray.h"
#include "Game/Interface/GestureManager.h"
#include "Z_External/QuorvelFramework/MathUtils.h"

ENGINE_REGISTER_TYPE(FreeCameraController, Engine::Behaviour, "FreeCameraController")

using Engine::Vector3;

void FreeCameraController::Start() {
    GestureManager::OnPanEvent.Add(this, &FreeCameraController::UpdateMoveVelocity);
    GestureManager::OnScaleEvent.Add(this, &FreeCameraController::UpdateZoomVelocity);
    subscribed = true;
    panVelocity = zoomVelocity = Vector3::zero();
    lockCamera = false;
    Vector3 position = transform().position();
    position.y = startCameraHeight;
    transform().SetPosition(position);
    // At least one slot is needed, since the buffer size later serves as a divisor and a modulus.
    const int frames = std::max(1, velocityBufferFrames);
    panVelocityBuffer.assign(static_cast<size_t>(frames), Vector3::zero());
    zoomVelocityBuffer.assign(static_cast<size_t>(frames), Vector3::zero());
    cacheCounter = 0;
    panInertia = zoomInertia = Inertia{};
    moveVelocityChanged = zoomVelocityChanged = false;
}

void FreeCameraController::OnDestroy() {
    // An object destroyed before Start has no subscriptions to remove.
    if (!subscribed) return;
    GestureManager::OnPanEvent.Remove(this, &FreeCameraController::UpdateMoveVelocity);
    GestureManager::OnScaleEvent.Remove(this, &FreeCameraController::UpdateZoomVelocity);
}

void FreeCameraController::UpdateMoveVelocity(Engine::Vector2 delta) {
    if (lockCamera) return;
    moveVelocityChanged = true;
    // Panning scales with height: at the default settings k is 450 at height 40 and 225 at height
    // 20. The subtraction below moves the camera against the drag, so the ground follows the
    // finger.
    const float k = transform().position().y / cameraHeightReference * panSpeed;
    panVelocity -= Vector3{delta.x * k, 0.f, delta.y * k};
}

void FreeCameraController::UpdateZoomVelocity(float scaleMultiplier) {
    if (lockCamera) return;
    zoomVelocityChanged = true;
    zoomVelocity += transform().forward() * zoomSpeed * scaleMultiplier;
}

void FreeCameraController::ApplyZoom() {
    const Vector3 position = transform().position();
    const float height = position.y + zoomVelocity.y;
    // With a lowest height of 20, a camera at 25 and a zoom of -8 in y would end at 17, so the
    // full step is refused and the limit of 20 is used below.
    if (height <= maxCameraHeight && height >= minCameraHeight) {
        transform().SetPosition(position + zoomVelocity);
        return;
    }
    // Past a height limit the camera stops where its viewing line crosses that height.
    const float limit = height > maxCameraHeight ? maxCameraHeight : minCameraHeight;
    Vector3 onLimit;
    const Engine::Ray view(position, transform().forward());
    if (MathUtils::GetRayPlaneIntersection(view, Vector3::up(), Vector3{0.f, limit, 0.f}, onLimit))
        transform().SetPosition(onLimit);
}

void FreeCameraController::Update() {
    if (panVelocityBuffer.empty()) return;  // not started yet
    const float dt = Engine::Time::deltaTime();
    Vector3 position = transform().position() + panVelocity;
    position.x = Engine::Mathf::Clamp(position.x, minMaxX.x, minMaxX.y);
    position.z = Engine::Mathf::Clamp(position.z, minMaxZ.x, minMaxZ.y);
    transform().SetPosition(position);
    ApplyZoom();

    // Recorded before Dampen runs, because Dampen clears the velocity on gesture frames and the
    // history would otherwise hold zeros. Both buffers have the same size and share one cursor.
    panVelocityBuffer[static_cast<size_t>(cacheCounter)] = panVelocity;
    zoomVelocityBuffer[static_cast<size_t>(cacheCounter)] = zoomVelocity;
    cacheCounter = (cacheCounter + 1) % static_cast<int>(panVelocityBuffer.size());

    Dampen(panVelocity, panVelocityBuffer, panInertia, moveVelocityChanged, panVelocityDampening, dt);
    Dampen(zoomVelocity, zoomVelocityBuffer, zoomInertia, zoomVelocityChanged, zoomVelocityDampening, dt);
}

void FreeCameraController::Dampen(Vector3& velocity, const std::vector<Vector3>& history, Inertia& inertia,
                                  bool& changed, float dampening, float dt) const {
    if (changed) {
        inertia.running = false;
        inertia.timeSpent = 0.f;
        // This input has already been applied; clearing it lets the next gestures add up from zero
        // instead of being applied twice.
        velocity = Vector3::zero();
    } else {
        // The first quiet frame fixes the glide's starting speed. After four frames at 2, a
        // five-slot history holds 2, 2, 2, 2 and the quiet frame's 0, so the glide starts at 1.6.
        if (!inertia.running) {
            Vector3 sum = Vector3::zero();
            for (const Vector3& v : history) sum += v;
            inertia.start = sum / static_cast<float>(history.size());
            inertia.running = true;
            inertia.timeSpent = 0.f;
        }
        // Computed from the starting speed and elapsed time, not from the last value. At dampening
        // 5, about 37% is left after 0.2 seconds.
        velocity = inertia.start * Engine::Mathf::Exp(-dampening * inertia.timeSpent);
        inertia.timeSpent += dt;
    }
    changed = false;
}

Vector3 FreeCameraController::GetCameraPositionFromFocusPosition(Vector3 focus) const {
    const Vector3 forward = transform().forward();
    if (forward.y == 0.f) return transform().position();
    // For a focus at the origin, a camera at height 40 and a forward of (0, -0.8, 0.6), the factor
    // is 40 / -0.8 = -50, which gives (0, 40, -30).
    return focus + forward * ((transform().position().y - focus.y) / forward.y);
}

void FreeCameraController::FocusPosition(Vector3 focusPosition, FocusTravelMode travelMode) {
    if (travelMode == FocusTravelMode::Instant) {
        transform().SetPosition(GetCameraPositionFromFocusPosition(focusPosition));
        return;
    }
    StartRoutine(FocusTravel(focusPosition));
}

Engine::Routine FreeCameraController::FocusTravel(Vector3 focus) {
    lockCamera = true;
    const Vector3 start = transform().position();
    const Vector3 end = GetCameraPositionFromFocusPosition(focus);
    // This curve is read by distance and returns the travel time, so longer trips can be given
    // more time.
    const float duration = focusTravelTimer.Evaluate(Vector3::Distance(start, end));
    float elapsed = 0.f;
    while (elapsed < duration) {
        const float t = Engine::Mathf::Clamp01(focusTravelPosition.Evaluate(elapsed / duration));
        transform().SetPosition(start + (end - start) * t);
        elapsed += Engine::Time::deltaTime();
        co_await Engine::NextFrame{};
    }
    lockCamera = false;
    co_await Engine::NextFrame{};
}
