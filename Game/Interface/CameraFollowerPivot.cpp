/*
 * Keeps a pivot on the hero and turns it each frame. With targets in range it looks straight at
 * the first one gathered, without smoothing; otherwise it eases back to the hero's heading.
 */
#include "Game/Interface/CameraFollowerPivot.h"

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"

ENGINE_REGISTER_TYPE(CameraFollowerPivot, Engine::Behaviour, "CameraFollowerPivot")

using Engine::Vector3;

void CameraFollowerPivot::LateUpdate() {
    if (!player) return;
    const Engine::Transform& hero = player->transform();
    transform().SetPosition(hero.position());
    CameraTarget::Gather(hero.position(), combatAwarenessRadius, targetsMask, overlapScratch, targets);
    if (!targets.empty()) {
        transform().LookAt(targets.front()->transform().position());
        return;
    }
    float angle = Vector3::SignedAngle(transform().forward(), hero.forward(), Vector3::up());
    angle = Engine::Mathf::DeltaAngle(0.f, angle);
    // The present heading counts as 0, so the damped result is this frame's turn, not an absolute
    // angle.
    const float step = Engine::Mathf::SmoothDampAngle(0.f, angle, velocity, smoothTime, rotationMaxSpeed,
                                                      Engine::Time::deltaTime());
    transform().RotateAround(hero.position(), Vector3::up(), step);
}
