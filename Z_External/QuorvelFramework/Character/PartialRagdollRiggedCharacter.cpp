/*
 * Splits a character into two skeletons: the animated one, reduced to bare transforms, and a clone
 * that keeps the physics components and carries the skinned meshes. Start builds the clone and a
 * list of followers, each pairing an animated bone with its copy. One of Update, FixedUpdate or
 * LateUpdate then advances the followers, unless the whole character is a ragdoll. The partial
 * switches turn single body parts to physics and back, and can blend the return through the part's
 * follower.
 */
#include "Z_External/QuorvelFramework/Character/PartialRagdollRiggedCharacter.h"

#include "Z_External/QuorvelFramework/Helper/GameObjectHelper.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Joint.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::Character::PartialRagdollRiggedCharacter, Quorvel::Character::RiggedCharacter,
                     "Quorvel.Character.PartialRagdollRiggedCharacter")

namespace Quorvel::Character {

using Engine::HumanBodyBones;
using Engine::Transform;

namespace {

// Depth-first, pre-order, below `root` only: the first object named `name`.
Transform* FindBelow(const Transform& root, const std::string& name) {
    Engine::GameObject* found =
        Quorvel::Helper::GameObjectHelper::FindGameObjectByName(root.gameObject(), name);
    return found ? &found->transform() : nullptr;
}

// Destroys at once every component of type T on `root` and below (inactive objects included).
template <class T>
void DestroyAllBelow(Transform& root, const Engine::Component* keep) {
    // Collected as Refs before anything is destroyed: if destroying one component takes another
    // with it, the Ref gives null and that one is skipped.
    std::vector<Engine::Ref<T>> doomed;
    for (T* component : root.GetComponentsInChildren<T>(true))
        if (component != keep) doomed.emplace_back(component);
    for (auto& ref : doomed)
        if (T* component = ref.get()) Engine::DestroyImmediate(*component);
}

}  // namespace

void PartialRagdollRiggedCharacter::OnSetup() {
    activeSkeletonIsRagdoll = true;
}

void PartialRagdollRiggedCharacter::Start() {
    // Runs before the base Start, which therefore finds the animated skeleton already stripped and
    // the skins already bound to the clone. When the animator or root is missing, nothing is built
    // and the base Start still runs.
    GenerateRagdollSkeleton();
    RiggedCharacter::Start();
}

// ---------------------------------------------------------------- set-up

void PartialRagdollRiggedCharacter::GenerateRagdollSkeleton() {
    SetupAnimator();
    Engine::Animator* animator = Animator();
    Transform* animatedRoot = animatedRootTransform.get();
    if (!animator || !animatedRoot) {
        Log::LogMsg(Log::MsgType::Error, "PartialRagdollRiggedCharacter",
                    "Unable to setup the partial humanoid (missing root bone)", &gameObject());
        return;
    }
    // Must come before StripAnimatedSkeleton: the clone takes its joints, bodies, colliders and
    // body parts from the original, which loses them right after.
    Engine::GameObject& copy = Engine::Instantiate(animatedRoot->gameObject(), &animator->transform(), false);
    ragdollRootTransform = &copy.transform();
    StripAnimatedSkeleton();
    copy.SetName("Ragdoll_" + animatedRoot->gameObject().name());

    ragdollSkeleton.clear();
    // The root pair is added by hand because FindRagdollBone searches only below the root. It has
    // no body part, so it gets no cache entry.
    if (rootLocalUpdate) AddFollower(animatedRoot, &copy.transform(), nullptr);
    const auto skins = GetComponentsInChildren<Engine::SkinnedMeshRenderer>();
    // The map has to exist before RetrieveRagdollSkeleton runs, since AddFollower fills it only
    // when it is present. emplace also drops the entries of an earlier build, whose indices would
    // no longer fit.
    if (cacheRagdollSkeletons)
        cachedRagdollBones.emplace();
    else
        cachedRagdollBones.reset();
    // Reads the bones of SkinnedMesh() while they still point at the animated skeleton, so it must
    // precede the loop that replaces them. Each skin receives this same list and so must use the
    // same bone order.
    const auto bones = RetrieveRagdollSkeleton(true);
    for (Engine::SkinnedMeshRenderer* skin : skins) skin->bones = bones;
}

void PartialRagdollRiggedCharacter::StripAnimatedSkeleton() {
    // Joints go before the bodies they tie, bodies before their colliders; the transforms stay.
    Transform& root = *animatedRootTransform;
    DestroyAllBelow<Engine::Joint>(root, this);
    DestroyAllBelow<Engine::Rigidbody>(root, this);
    std::vector<Engine::Ref<Engine::Component>> rest;
    // Takes what the two passes above left, such as colliders and scripts. This component is
    // spared in case it sits on the skeleton itself.
    for (Engine::Component* component : root.GetComponentsInChildren<Engine::Component>(true))
        if (component != this && !dynamic_cast<Transform*>(component)) rest.emplace_back(component);
    for (auto& ref : rest)
        if (Engine::Component* component = ref.get()) Engine::DestroyImmediate(*component);
}

std::vector<Engine::Ref<Transform>> PartialRagdollRiggedCharacter::RetrieveRagdollSkeleton(
    bool addComponents) {
    std::vector<Engine::Ref<Transform>> result;
    Engine::SkinnedMeshRenderer* skin = SkinnedMesh();
    if (!skin) return result;
    result.reserve(skin->bones.size());
    for (const auto& boneRef : skin->bones) {
        Transform* bone = boneRef.get();
        Transform* copyBone = bone ? FindRagdollBone(*bone) : nullptr;
        // A bone without a copy is stored as null, not left out, because the mesh refers to its
        // bones by index and a gap would shift the ones that follow.
        result.emplace_back(copyBone);
        if (!addComponents || !copyBone) continue;
        RiggedBodyPart* part = copyBone->GetComponent<RiggedBodyPart>();
        // With copyOnlyBodyParts, a bone without a RiggedBodyPart gets no follower, but its copy
        // stays in the returned list so the mesh can still use it.
        if (copyOnlyBodyParts && !part) continue;
        AddFollower(bone, copyBone, part);
    }
    return result;
}

void PartialRagdollRiggedCharacter::AddFollower(Transform* animated, Transform* copy, RiggedBodyPart* part) {
    ragdollSkeleton.emplace_back(animated, copy, part);
    // Stores an index, not a pointer, as ragdollSkeleton may move its elements while it grows. The
    // fifth follower is stored as 4.
    if (part && cachedRagdollBones) (*cachedRagdollBones)[part->GetInstanceID()] = ragdollSkeleton.size() - 1;
}

// Pairs bones by object name alone and takes the first match, so names must be unique within the
// skeleton for the right copy to be found.
Transform* PartialRagdollRiggedCharacter::FindRagdollBone(const Transform& animatedBone) const {
    const Transform* root = ragdollRootTransform.get();
    return root ? FindBelow(*root, animatedBone.gameObject().name()) : nullptr;
}

Transform* PartialRagdollRiggedCharacter::FindAnimatedBone(const Transform& ragdollBone) const {
    const Transform* root = animatedRootTransform.get();
    return root ? FindBelow(*root, ragdollBone.gameObject().name()) : nullptr;
}

// ---------------------------------------------------------------- following

void PartialRagdollRiggedCharacter::UpdateRagdollBones(float deltaTime) {
    if (IsRagdoll()) return;
    for (RagdollBone& bone : ragdollSkeleton) bone.UpdateBone(deltaTime);
}

// boneAnimUpdateTime selects one of the three update methods, so the followers advance in a single
// phase, with the time step that belongs to it.
void PartialRagdollRiggedCharacter::Update() {
    if (boneAnimUpdateTime == EUpdateTime::eUpdate) UpdateRagdollBones(Engine::Time::deltaTime());
}

void PartialRagdollRiggedCharacter::FixedUpdate() {
    if (boneAnimUpdateTime == EUpdateTime::eFixedUpdate) UpdateRagdollBones(Engine::Time::fixedDeltaTime());
}

void PartialRagdollRiggedCharacter::LateUpdate() {
    if (boneAnimUpdateTime == EUpdateTime::eLateUpdate) UpdateRagdollBones(Engine::Time::deltaTime());
    RiggedCharacter::LateUpdate();
}

// ---------------------------------------------------------------- partial switches

RiggedBodyPart* PartialRagdollRiggedCharacter::FindHumanoidPart(HumanBodyBones bone) const {
    // Gives null for a rig that is not humanoid, which the callers pass on and the RiggedBodyPart
    // overloads ignore.
    const Engine::Animator* animator = Animator();
    return animator && animator->isHuman() ? GetBodyPart(bone) : nullptr;
}

void PartialRagdollRiggedCharacter::SetPartialRagdoll(RiggedBodyPart* bodyPart, bool enabled,
                                                      bool overrideChildren) {
    // Switching on passes true as the second argument whatever overrideChildren says; switching
    // off passes overrideChildren itself. So (true, false) becomes SetIsRagdoll(true, true), and
    // (false, false) becomes SetIsRagdoll(false, false).
    if (bodyPart) bodyPart->SetIsRagdoll(enabled, enabled || overrideChildren);
}

void PartialRagdollRiggedCharacter::SetPartialRagdoll(HumanBodyBones bodyPart, bool enabled,
                                                      bool overrideChildren) {
    SetPartialRagdoll(FindHumanoidPart(bodyPart), enabled, overrideChildren);
}

void PartialRagdollRiggedCharacter::SetPartialRagdoll(std::string_view partId, bool enabled,
                                                      bool overrideChildren) {
    SetPartialRagdoll(GetBodyPart(partId), enabled, overrideChildren);
}

void PartialRagdollRiggedCharacter::StopPartialRagdollWithLerpAnim(RiggedBodyPart* bodyPart,
                                                                   bool overrideChildren, float lerpTime) {
    if (!bodyPart) return;
    // The part leaves ragdoll mode first; the lerp then starts on its follower, which
    // UpdateRagdollBones advances.
    bodyPart->SetIsRagdoll(false, overrideChildren);
    // A part without a follower (its bone is not in the skin) simply snaps back to following.
    if (RagdollBone* follower = RetrieveRagdollBone(bodyPart)) follower->StartLerp(lerpTime);
    if (!overrideChildren) return;
    // Children get the same lerpTime, each through its own follower; an empty reference or a child
    // without a follower is skipped.
    for (const auto& child : bodyPart->ChildrenParts())
        if (RagdollBone* follower = RetrieveRagdollBone(child.get())) follower->StartLerp(lerpTime);
}

void PartialRagdollRiggedCharacter::StopPartialRagdollWithLerpAnim(HumanBodyBones bodyPart,
                                                                   bool overrideChildren, float lerpTime) {
    StopPartialRagdollWithLerpAnim(FindHumanoidPart(bodyPart), overrideChildren, lerpTime);
}

void PartialRagdollRiggedCharacter::StopPartialRagdollWithLerpAnim(std::string_view partId,
                                                                   bool overrideChildren, float lerpTime) {
    StopPartialRagdollWithLerpAnim(GetBodyPart(partId), overrideChildren, lerpTime);
}

// Finds a part's follower through the cache when there is one, else by scanning the list; null
// when the part has none. The pointer leads into ragdollSkeleton, so it must not be kept across a
// new GenerateRagdollSkeleton.
RagdollBone* PartialRagdollRiggedCharacter::RetrieveRagdollBone(const RiggedBodyPart* part) {
    if (!part) return nullptr;
    if (cachedRagdollBones) {
        auto found = cachedRagdollBones->find(part->GetInstanceID());
        return found == cachedRagdollBones->end() ? nullptr : &ragdollSkeleton[found->second];
    }
    for (RagdollBone& bone : ragdollSkeleton)
        if (bone.BodyPart() == part) return &bone;
    return nullptr;
}

}  // namespace Quorvel::Character
