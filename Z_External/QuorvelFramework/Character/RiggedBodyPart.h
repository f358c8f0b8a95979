#pragma once
// One rigid body of a rigged character: switches its body between animated (kinematic) and simulated,
// takes forces while simulated, knows its humanoid bone and relays the collisions its body starts.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AvatarMaskBodyPart.h"
#include "Engine/Animation/HumanBodyBones.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/PhysicsTypes.h"

namespace Engine {
class Animator;
class Collision;
class Rigidbody;
}  // namespace Engine

namespace Quorvel::Character {

class RiggedBodyPart : public Engine::Behaviour {
public:
    using CollisionEvent = Engine::Event<RiggedBodyPart&, const Engine::Collision&>;
    CollisionEvent OnCollide;  // raised when its rigid body starts a collision

    // The body is kinematic exactly when the part is animated; children: every body part below it.
    void SetIsRagdoll(bool ragdoll, bool applyToChildren);

    // Only while the part is simulated; a part without a rigid body drops the force.
    void RagdollAddForce(Engine::Vector3 force, Engine::ForceMode forceMode);
    void RagdollAddForce(Engine::Vector3 force, Engine::Vector3 location, Engine::ForceMode forceMode);
    // The body's velocity while simulated, else zero.
    Engine::Vector3 GetCurrentVelocity() const;

    void SetupBonePart(const Engine::Animator* animator, bool ragdollBones);
    // The first humanoid bone (0..54) the animator maps to this part: its own transform, or with
    // `ragdollCopy` a bone of the same object name. LastBone when none matches.
    Engine::HumanBodyBones RetrieveHumanBoneType(const Engine::Animator* animator, bool ragdollCopy) const;
    Engine::AvatarMaskBodyPart GetMaskPart() const;
    bool CorrespondToMaskBodyPart() const {
        return GetMaskPart() != Engine::AvatarMaskBodyPart::LastBodyPart;
    }

    // Every body part of the active objects below this one (not only direct children).
    void RegisterChildrenBodyParts();

    const std::vector<Engine::Ref<RiggedBodyPart>>& ChildrenParts() const { return childrenBodyParts; }
    Engine::HumanBodyBones BodyBone() const { return humanBodyBone; }
    bool IsRagdoll() const { return isRagdoll; }
    Engine::Rigidbody* rigidBody() const { return cachedRigidBody.get(); }

protected:
    void Start() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Ref<Engine::Rigidbody> cachedRigidBody;
    // Kept with the template; refilled when the part starts (lists) and at set-up (bone).
    std::vector<Engine::Ref<RiggedBodyPart>> childrenBodyParts;
    Engine::HumanBodyBones humanBodyBone = Engine::HumanBodyBones::LastBone;
    bool isRagdoll = false;

    BOOST_DESCRIBE_CLASS(RiggedBodyPart, (Engine::Behaviour), (), (),
                         (childrenBodyParts, humanBodyBone, isRagdoll))
};

}  // namespace Quorvel::Character
