#pragma once
// A humanoid built from rigid bodies that switches between its animation and a ragdoll. Animated: every
// body part is kinematic and the animator poses the skeleton. Ragdoll: the animator is off and the bodies
// are simulated. Leaving the ragdoll can blend the skeleton back into the animation over a time.
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/HumanBodyBones.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Z_External/QuorvelFramework/Character/RiggedBodyPart.h"

namespace Engine {
class Animator;
class Rigidbody;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Quorvel::Character {

class RiggedCharacter : public Engine::Behaviour {
public:
    using CharacterCollisionEvent = Engine::Event<RiggedCharacter&, RiggedBodyPart&>;
    CharacterCollisionEvent OnPartCollide;  // one of its body parts started a collision

    // Authored.
    std::vector<Engine::Ref<Engine::Rigidbody>> ignoreRigidbodyAsCharacterPart;
    Engine::Ref<Engine::Animator> characterAnimator;  // found at set-up when empty
    bool reconstructBonesWhenLerpToAnim = true;       // restore the captured bone positions before a blend

    // Enter or leave the ragdoll at once; nothing when unchanged.
    void SetRagdoll(bool enable);
    // The full force on every body part (only simulated parts move); impulse unless told.
    void AddRagdollForce(Engine::Vector3 force);
    void AddRagdollForce(Engine::Vector3 force, Engine::ForceMode forceMode);
    // The force on the first part of that bone, when it is simulated.
    void AddRagdollForce(Engine::HumanBodyBones bone, Engine::Vector3 force, Engine::ForceMode forceMode);
    RiggedBodyPart* GetBodyPart(Engine::HumanBodyBones humanBone) const;
    RiggedBodyPart* GetBodyPart(std::string_view id) const;  // by exact object name
    // Leaves the ragdoll by blending the skeleton back into the animation over `lerpTime` seconds.
    void ExitRagdollWithLerp(float lerpTime);

    const std::vector<Engine::Ref<RiggedBodyPart>>& BodyParts() const { return characterBodyParts; }
    Engine::Animator* Animator() const;
    bool IsRagdoll() const { return isRagdoll; }
    int GetChildrenCount() const { return static_cast<int>(characterBodyParts.size()); }
    // The first skinned mesh of this object and its active descendants, kept once found.
    Engine::SkinnedMeshRenderer* SkinnedMesh();

    void DrawDebugBones(Engine::Color, float, bool) {}
    virtual void DisplayDebugBones() {}

    // Set-up steps, in the order the start runs them.
    void SetupAnimator();
    virtual void SetupCharacter();
    void SetupBoneIdentification();
    void RegisterCollisionsCallbacks();
    void Collision_OnCharacterPartCollide(RiggedBodyPart& part, const Engine::Collision& collision);

protected:
    virtual void OnStart() {}
    virtual void OnSetup() {}
    virtual void OnCharacterPartCollide(RiggedBodyPart&, const Engine::Collision&) {}
    // Installs the routine that the after-frame step advances, dropping any installed one unfinished.
    virtual void StartLateUpdateRoutine(Engine::Routine routine);

    void Start() override;
    void LateUpdate() override;

    // Body parts then identify their bone by object name (the animator drives a twin skeleton).
    bool activeSkeletonIsRagdoll = false;

private:
    Engine::Routine LerpBonesToAnimation(float lerpTime);
    void CaptureBonePositions();

    // Kept with the template; refilled at set-up in the order of the rigid-body search.
    std::vector<Engine::Ref<RiggedBodyPart>> characterBodyParts;
    bool isRagdoll = false;
    Engine::Routine lateUpdateRoutine;
    Engine::Ref<Engine::SkinnedMeshRenderer> cachedSkinnedMeshRenderer;
    std::vector<Engine::Vector3> bonesLocalPositions;  // in the skin's bone order

    BOOST_DESCRIBE_CLASS(RiggedCharacter, (Engine::Behaviour),
                         (ignoreRigidbodyAsCharacterPart, characterAnimator, reconstructBonesWhenLerpToAnim),
                         (), (characterBodyParts))
};

}  // namespace Quorvel::Character
