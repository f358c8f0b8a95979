/*
 * Switches one body of a rigged character between following the animation and being simulated.
 * Start lists the parts below and caches the rigid body; the kinematic switch, forces and velocity
 * all go through that cache and do nothing, or read zero, while it is empty. SetIsRagdoll sets the
 * flag that gates forces and velocity. Bone identification runs separately: SetupBonePart stores
 * the humanoid bone, which GetMaskPart turns into an avatar mask region. Collisions are passed on
 * through OnCollide.
 */
#include "Z_External/QuorvelFramework/Character/RiggedBodyPart.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Rigidbody.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::Character::RiggedBodyPart, Engine::Behaviour,
                     "Quorvel.Character.RiggedBodyPart")

namespace Quorvel::Character {

using Engine::HumanBodyBones;

void RiggedBodyPart::Start() {
    // Filled before the rigid body is looked up, so a part without one still hands a ragdoll
    // switch on to the parts below it.
    RegisterChildrenBodyParts();
    cachedRigidBody = GetComponent<Engine::Rigidbody>();
    if (Engine::Rigidbody* body = cachedRigidBody.get()) {
        body->SetIsKinematic(true);
        return;
    }
    Log::LogMsg(Log::MsgType::Error, "RiggedBodyPart",
                "Unable to find a RigidBody attached to the rigged body part " + gameObject().name(),
                &gameObject());
}

void RiggedBodyPart::RegisterChildrenBodyParts() {
    childrenBodyParts.clear();
    // The search can return this part too; leaving it out keeps the list to the parts strictly
    // below.
    for (RiggedBodyPart* part : GetComponentsInChildren<RiggedBodyPart>())
        if (part != this) childrenBodyParts.emplace_back(part);
}

void RiggedBodyPart::SetIsRagdoll(bool ragdoll, bool applyToChildren) {
    // The flag changes even without a rigid body: IsRagdoll then reports true while forces are
    // dropped and the velocity stays zero.
    isRagdoll = ragdoll;
    if (Engine::Rigidbody* body = cachedRigidBody.get()) body->SetIsKinematic(!ragdoll);
    if (!applyToChildren) return;
    // The list already holds every part below, so one level of calls covers the subtree.
    for (auto& child : childrenBodyParts)
        if (RiggedBodyPart* part = child.get()) part->SetIsRagdoll(ragdoll, false);
}

void RiggedBodyPart::RagdollAddForce(Engine::Vector3 force, Engine::ForceMode forceMode) {
    if (!isRagdoll) return;
    if (Engine::Rigidbody* body = cachedRigidBody.get()) body->AddForce(force, forceMode);
}

void RiggedBodyPart::RagdollAddForce(Engine::Vector3 force, Engine::Vector3 location,
                                     Engine::ForceMode forceMode) {
    if (!isRagdoll) return;
    if (Engine::Rigidbody* body = cachedRigidBody.get()) body->AddForceAtPosition(force, location, forceMode);
}

Engine::Vector3 RiggedBodyPart::GetCurrentVelocity() const {
    Engine::Rigidbody* body = cachedRigidBody.get();
    return isRagdoll && body ? body->velocity() : Engine::Vector3::zero();
}

void RiggedBodyPart::SetupBonePart(const Engine::Animator* animator, bool ragdollBones) {
    if (!animator) return;
    // Overwrites the stored bone even when nothing matches, which leaves LastBone; only a null
    // animator keeps the old value.
    humanBodyBone = RetrieveHumanBoneType(animator, ragdollBones);
}

HumanBodyBones RiggedBodyPart::RetrieveHumanBoneType(const Engine::Animator* animator,
                                                     bool ragdollCopy) const {
    if (!animator) return HumanBodyBones::LastBone;
    for (int id = 0; id < static_cast<int>(HumanBodyBones::LastBone); ++id) {
        const auto bone = static_cast<HumanBodyBones>(id);
        const Engine::Transform* mapped = animator->GetBoneTransform(bone);
        if (!mapped) continue;
        // On a copied skeleton the animator's transforms belong to the other one, so comparing
        // pointers would not match and object names are compared instead. The copy's bones must
        // therefore keep the names of the animated ones.
        const bool matches =
            ragdollCopy ? mapped->gameObject().name() == gameObject().name() : mapped == &transform();
        if (matches) return bone;
    }
    return HumanBodyBones::LastBone;
}

Engine::AvatarMaskBodyPart RiggedBodyPart::GetMaskPart() const {
    using Engine::AvatarMaskBodyPart;
    switch (humanBodyBone) {
        case HumanBodyBones::Hips:
        case HumanBodyBones::Chest:
            return AvatarMaskBodyPart::Body;
        case HumanBodyBones::LeftUpperLeg:
            return AvatarMaskBodyPart::LeftLeg;
        case HumanBodyBones::RightUpperLeg:
            return AvatarMaskBodyPart::RightLeg;
        case HumanBodyBones::Head:
            return AvatarMaskBodyPart::Head;
        case HumanBodyBones::LeftUpperArm:
            return AvatarMaskBodyPart::LeftArm;
        case HumanBodyBones::RightUpperArm:
            return AvatarMaskBodyPart::RightArm;
        // An unidentified part (LastBone) also ends here, and CorrespondToMaskBodyPart reads the
        // result as having no region. A limb counts only through its upper bone, so a part on a
        // lower leg has none.
        default:
            return AvatarMaskBodyPart::LastBodyPart;
    }
}

void RiggedBodyPart::OnCollisionEnter(const Engine::Collision& collision) {
    OnCollide.Raise(*this, collision);
}

}  // namespace Quorvel::Character
