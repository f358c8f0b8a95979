/*
 * Eases the camera towards its target after each frame's updates, and places it there at once when
 * values are validated.
 */
#include "Z_External/QuorvelBundle/CameraController.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"

ENGINE_REGISTER_TYPE(QuorvelBundle::CameraController, Engine::Behaviour, "QuorvelBundle.CameraController")

namespace QuorvelBundle {

void CameraController::LateUpdate() {
    // Without a target the error is logged again on each frame.
    if (!followTarget) {
        Engine::Console::LogError("No Follow target on camera controller", this);
        return;
    }
    const Engine::Vector3 goal = followTarget->position() + offsetPosition;
    // SmoothDamp updates `velocity`, which must persist between frames for the motion to stay
    // smooth.
    transform().SetPosition(Engine::Vector3::SmoothDamp(transform().position(), goal, velocity, smoothTime,
                                                        maxFollowSpeed, Engine::Time::deltaTime()));
}

void CameraController::OnValidate() {
    if (!followTarget) return;
    transform().SetPosition(followTarget->position() + offsetPosition);
    transform().SetRotation(Engine::Quaternion::Euler(offsetRotation));
}

}  // namespace QuorvelBundle
