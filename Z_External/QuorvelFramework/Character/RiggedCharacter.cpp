/*
 * Gathers the rigid bodies below a character into body parts and switches them together between
 * animation and simulation. Start runs the set-up, which finds the animator, builds the part list,
 * identifies the bones and records their rest positions, and then subscribes to the parts'
 * collisions. SetRagdoll, the force methods and the lookups all walk that part list. A blended
 * exit is a routine that LateUpdate advances one step per frame, so that it can mix the frozen
 * pose into the one the animator has just written.
 */
#include "Z_External/QuorvelFramework/Character/RiggedCharacter.h"

#include <algorithm>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"

ENGINE_REGISTER_TYPE(Quorvel::Character::RiggedCharacter, Engine::Behaviour,
                     "Quorvel.Character.RiggedCharacter")

namespace Quorvel::Character {

using Engine::HumanBodyBones;
using Engine::Vector3;

void RiggedCharacter::Start() {
    // Runs before the parts are collected, so a derived class can still change the skeleton here,
    // and a value it gives activeSkeletonIsRagdoll reaches the bone identification.
    OnSetup();
    SetupCharacter();
    RegisterCollisionsCallbacks();
    OnStart();
}

void RiggedCharacter::LateUpdate() {
    if (!lateUpdateRoutine.valid()) return;
    // A finished routine is replaced by an empty one, so the validity check above skips it from
    // the next frame on.
    if (!lateUpdateRoutine.Step()) lateUpdateRoutine = Engine::Routine();
}

void RiggedCharacter::StartLateUpdateRoutine(Engine::Routine routine) {
    lateUpdateRoutine = std::move(routine);
}

// ---------------------------------------------------------------- set-up

void RiggedCharacter::SetupAnimator() {
    // An authored animator wins over the search. If none is chosen, bones stay unidentified and
    // ExitRagdollWithLerp does nothing, but SetRagdoll still switches the bodies.
    if (characterAnimator) return;
    const auto found = GetComponentsInChildren<Engine::Animator>();
    // Several animators leave the choice to the author.
    if (found.size() == 1) characterAnimator = found.front();
}

void RiggedCharacter::SetupCharacter() {
    SetupAnimator();
    // Cleared first because set-up can run again and the list may come filled from the template;
    // otherwise parts would be listed twice and take each force twice.
    characterBodyParts.clear();
    for (Engine::Rigidbody* body : GetComponentsInChildren<Engine::Rigidbody>()) {
        const bool ignored =
            std::any_of(ignoreRigidbodyAsCharacterPart.begin(), ignoreRigidbodyAsCharacterPart.end(),
                        [body](const auto& ref) { return ref == body; });
        if (ignored) continue;
        RiggedBodyPart* part = body->GetComponent<RiggedBodyPart>();
        // A rigid body without a part gets one here, so authors need to add RiggedBodyPart by hand
        // only where they want to refer to it.
        if (!part) part = &body->gameObject().AddComponent<RiggedBodyPart>();
        characterBodyParts.emplace_back(part);
    }
    // Needs both the animator and the complete part list, so it has to stay after the two steps
    // above.
    SetupBoneIdentification();
    if (reconstructBonesWhenLerpToAnim) CaptureBonePositions();
}

void RiggedCharacter::SetupBoneIdentification() {
    const Engine::Animator* animator = characterAnimator.get();
    // Only a humanoid avatar maps bones; with another rig the parts keep the bone they already
    // had, and lookup by object name still works.
    if (!animator || !animator->isHuman()) return;
    for (auto& ref : characterBodyParts)
        if (RiggedBodyPart* part = ref.get()) part->SetupBonePart(animator, activeSkeletonIsRagdoll);
}

void RiggedCharacter::CaptureBonePositions() {
    bonesLocalPositions.clear();
    Engine::SkinnedMeshRenderer* skin = SkinnedMesh();
    if (!skin) return;
    bonesLocalPositions.reserve(skin->bones.size());
    // A missing bone still gets an entry, so index i here stays index i in the skin's bone list
    // when the blend restores positions.
    for (const auto& bone : skin->bones)
        bonesLocalPositions.push_back(bone ? bone->localPosition() : Vector3::zero());
}

void RiggedCharacter::RegisterCollisionsCallbacks() {
    // Covers a call made before set-up, when there would be no parts to subscribe to.
    if (characterBodyParts.empty()) SetupCharacter();
    for (auto& ref : characterBodyParts)
        if (RiggedBodyPart* part = ref.get())
            part->OnCollide.Add(this, &RiggedCharacter::Collision_OnCharacterPartCollide);
}

void RiggedCharacter::Collision_OnCharacterPartCollide(RiggedBodyPart& part,
                                                       const Engine::Collision& collision) {
    // Outside listeners are told first, then the derived class's hook, which also receives the
    // collision itself.
    OnPartCollide.Raise(*this, part);
    OnCharacterPartCollide(part, collision);
}

// ---------------------------------------------------------------- queries

Engine::Animator* RiggedCharacter::Animator() const {
    return characterAnimator.get();
}

Engine::SkinnedMeshRenderer* RiggedCharacter::SkinnedMesh() {
    // The search repeats on each call until a skin is found.
    if (!cachedSkinnedMeshRenderer)
        cachedSkinnedMeshRenderer = GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    return cachedSkinnedMeshRenderer.get();
}

RiggedBodyPart* RiggedCharacter::GetBodyPart(HumanBodyBones humanBone) const {
    // The first match in list order wins. Unidentified parts hold LastBone, so asking for LastBone
    // returns the first of those.
    for (const auto& ref : characterBodyParts)
        if (RiggedBodyPart* part = ref.get(); part && part->BodyBone() == humanBone) return part;
    return nullptr;
}

RiggedBodyPart* RiggedCharacter::GetBodyPart(std::string_view id) const {
    for (const auto& ref : characterBodyParts)
        if (RiggedBodyPart* part = ref.get(); part && part->gameObject().name() == id) return part;
    return nullptr;
}

// ---------------------------------------------------------------- ragdoll

void RiggedCharacter::SetRagdoll(bool enable) {
    // Compares the character's own flag only: a single part made limp through its SetIsRagdoll is
    // not reset by SetRagdoll(false) while the character already counts as animated.
    if (enable == isRagdoll) return;
    isRagdoll = enable;
    // The animator must be off during the ragdoll, or it would keep writing its pose over the
    // simulated bones.
    if (Engine::Animator* animator = characterAnimator.get()) animator->SetEnabled(!enable);
    // The list is flat and already holds the parts at all depths, so children are not included in
    // each call.
    for (auto& ref : characterBodyParts)
        if (RiggedBodyPart* part = ref.get()) part->SetIsRagdoll(enable, false);
}

void RiggedCharacter::AddRagdollForce(Vector3 force) {
    AddRagdollForce(force, Engine::ForceMode::Impulse);
}

void RiggedCharacter::AddRagdollForce(Vector3 force, Engine::ForceMode forceMode) {
    // Every part takes the whole force: it is not shared out among them.
    for (auto& ref : characterBodyParts)
        if (RiggedBodyPart* part = ref.get()) part->RagdollAddForce(force, forceMode);
}

void RiggedCharacter::AddRagdollForce(HumanBodyBones bone, Vector3 force, Engine::ForceMode forceMode) {
    if (RiggedBodyPart* part = GetBodyPart(bone)) part->RagdollAddForce(force, forceMode);
}

void RiggedCharacter::ExitRagdollWithLerp(float lerpTime) {
    if (!isRagdoll || !characterAnimator) return;
    StartLateUpdateRoutine(LerpBonesToAnimation(lerpTime));
}

Engine::Routine RiggedCharacter::LerpBonesToAnimation(float lerpTime) {
    std::vector<Engine::Ref<Engine::Transform>> bones;
    if (Engine::SkinnedMeshRenderer* skin = SkinnedMesh()) bones = skin->bones;
    if (reconstructBonesWhenLerpToAnim) {
        // The simulation stretches the skeleton a little; put the bones back where the rig has them.
        const size_t count = std::min(bones.size(), bonesLocalPositions.size());
        for (size_t i = 0; i < count; ++i)
            if (Engine::Transform* bone = bones[i].get()) bone->SetLocalPosition(bonesLocalPositions[i]);
    }
    // Both arrays are sized to the bone list, so a missing bone leaves an unused default slot and
    // the indices stay aligned.
    std::vector<Vector3> startPositions(bones.size(), Vector3::zero());
    std::vector<Engine::Quaternion> startRotations(bones.size(), Engine::Quaternion::identity());
    for (size_t i = 0; i < bones.size(); ++i) {
        if (Engine::Transform* bone = bones[i].get()) {
            startPositions[i] = bone->localPosition();
            startRotations[i] = bone->localRotation();
        }
    }
    // Must come after the start pose is stored: this turns the animator back on, and its next
    // update overwrites the bones.
    SetRagdoll(false);
    // Waits a frame so that the animator has posed the skeleton before the first mix reads it.
    co_await Engine::NextFrame{};

    float factor = 0.f;
    // Entering the ragdoll again during the blend ends the loop, leaving the bones to the physics.
    while (factor < 1.f && !isRagdoll) {
        // A blend time of zero (or less) lands on the animated pose at once; a paused frame holds still.
        factor = lerpTime > 0.f ? factor + Engine::Time::deltaTime() / lerpTime : 1.f;
        // With lerpTime 0.5 and frames of 0.2 s, factor runs 0.4, 0.8, 1.2; the clamp makes the
        // last step exactly 1, so the blend ends on the animated pose without overshooting.
        const float t = Engine::Mathf::Clamp01(factor);
        // The bones hold the pose the animator wrote this frame: move from the frozen pose into it.
        for (size_t i = 0; i < bones.size(); ++i) {
            Engine::Transform* bone = bones[i].get();
            if (!bone) continue;
            bone->SetLocalPosition(Vector3::LerpUnclamped(startPositions[i], bone->localPosition(), t));
            bone->SetLocalRotation(Engine::Quaternion::Lerp(startRotations[i], bone->localRotation(), t));
        }
        co_await Engine::NextFrame{};
    }

    Engine::Animator* animator = characterAnimator.get();
    // SetRagdoll(false) has already enabled the animator, so this acts only if it was switched off
    // during the blend. A character that went limp again keeps it off.
    if (!isRagdoll && animator && !animator->enabled()) animator->SetEnabled(true);
}

}  // namespace Quorvel::Character
