/*
 * Lists a virtual camera in AnimationSystem while it is enabled, counts its timeline overrides and
 * places its object from its targets. Enablings and overrides draw their order numbers from one
 * rising counter.
 */
#include "Engine/Cameras/VirtualCamera.h"

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"

ENGINE_REGISTER_TYPE(Engine::VirtualCamera, Engine::Behaviour, "Engine.VirtualCamera")

namespace Engine {
namespace {
uint64_t nextSequence = 0;
}

void VirtualCamera::OnEnable() {
    activation = ++nextSequence;
    AnimationSystem::Instance().cameras.Add(*this);
}

void VirtualCamera::OnDisable() {
    AnimationSystem::Instance().cameras.Remove(*this);
}

void VirtualCamera::AddTimelineOverride() {
    // Only the first of several overlapping overrides takes a new number, so a second clip doesn't
    // change the camera's rank.
    if (overrides++ == 0) overrideSequence = ++nextSequence;
}

void VirtualCamera::RemoveTimelineOverride() {
    if (overrides > 0) --overrides;
}

void VirtualCamera::UpdatePose() {
    Transform& self = transform();
    if (Transform* target = follow.get()) self.SetPosition(target->position() + followOffset);
    if (Transform* target = lookAt.get()) {
        const Vector3 direction = target->position() - self.position();
        // A target at the camera's own position gives no direction to look in, so the old rotation
        // stays.
        if (direction.sqrMagnitude() > 1e-10f) self.SetRotation(Quaternion::LookRotation(direction));
    }
}

}  // namespace Engine
