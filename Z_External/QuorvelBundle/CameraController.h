#pragma once
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"

namespace QuorvelBundle {

// Follows a target after each frame's updates, easing its position towards the target's position plus an
// offset; the rotation stays as authored.
class CameraController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> followTarget;               // authored
    Engine::Vector3 offsetPosition = Engine::Vector3::zero();  // authored
    Engine::Vector3 offsetRotation = Engine::Vector3::zero();  // authored, degrees about x, y and z
    float smoothTime = 0.25f;                                  // authored, seconds
    float maxFollowSpeed = 0.f;                                // authored; 0 keeps the camera in place

    void LateUpdate() override;
    // After an edit of the authored values: with a target, snap onto it and take the offset rotation.
    void OnValidate();

    Engine::Vector3 Velocity() const { return velocity; }

private:
    Engine::Vector3 velocity = Engine::Vector3::zero();

    BOOST_DESCRIBE_CLASS(CameraController, (Engine::Behaviour),
                         (followTarget, offsetPosition, offsetRotation, smoothTime, maxFollowSpeed), (), ())
};

}  // namespace QuorvelBundle
