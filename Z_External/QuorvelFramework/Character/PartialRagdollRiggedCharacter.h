#pragma once
// A rigged character whose single body parts can go limp while the rest stays animated. At start it
// clones the animated skeleton into a physical copy, strips the animated one down to bare transforms for
// the animator, and binds the skins to the copy. Each frame the copy follows the animated skeleton bone by
// bone, except the bones of limp parts (the physics moves them) and of parts blending back.
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Z_External/QuorvelFramework/Character/RagdollBone.h"
#include "Z_External/QuorvelFramework/Character/RiggedCharacter.h"

namespace Quorvel::Character {

class PartialRagdollRiggedCharacter : public RiggedCharacter {
public:
    // When the copy follows: each frame's update, each physics step, or after the frame's updates.
    enum class EUpdateTime { eUpdate = 0, eFixedUpdate = 1, eLateUpdate = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(EUpdateTime, eUpdate, eFixedUpdate, eLateUpdate)

    // Authored.
    Engine::Ref<Engine::Transform> animatedRootTransform;  // root of the skeleton the animator drives
    bool copyOnlyBodyParts = true;                         // only bones with a body part follow
    bool cacheRagdollSkeletons = false;                    // also find followers by body part in a table
    bool rootLocalUpdate = true;                           // the copy's root follows the animated root
    EUpdateTime boneAnimUpdateTime = EUpdateTime::eLateUpdate;

    // Into the ragdoll, a part always takes every part below it along; out of it only with overrideChildren.
    // The character's own ragdoll state and the animator are left alone.
    void SetPartialRagdoll(RiggedBodyPart* bodyPart, bool enabled, bool overrideChildren);
    void SetPartialRagdoll(Engine::HumanBodyBones bodyPart, bool enabled, bool overrideChildren);
    void SetPartialRagdoll(std::string_view partId, bool enabled, bool overrideChildren);
    // Out of the ragdoll, blending its bones (and with overrideChildren those below) back over lerpTime.
    void StopPartialRagdollWithLerpAnim(RiggedBodyPart* bodyPart, bool overrideChildren, float lerpTime);
    void StopPartialRagdollWithLerpAnim(Engine::HumanBodyBones bodyPart, bool overrideChildren,
                                        float lerpTime);
    void StopPartialRagdollWithLerpAnim(std::string_view partId, bool overrideChildren, float lerpTime);

    RagdollBone* RetrieveRagdollBone(const RiggedBodyPart* part);

    void GenerateRagdollSkeleton();
    // The copy's bone for each bone of the first skin, in its bone order; optionally making followers.
    std::vector<Engine::Ref<Engine::Transform>> RetrieveRagdollSkeleton(bool addComponents);
    // The first same-named object strictly below the copy's root (resp. the animated root), depth first.
    Engine::Transform* FindRagdollBone(const Engine::Transform& animatedBone) const;
    Engine::Transform* FindAnimatedBone(const Engine::Transform& ragdollBone) const;
    void UpdateRagdollBones(float deltaTime);

    Engine::Transform* RagdollRoot() const { return ragdollRootTransform.get(); }
    const std::vector<RagdollBone>& RagdollSkeleton() const { return ragdollSkeleton; }

    void DisplayDebugBones() override {}

protected:
    void OnSetup() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    RiggedBodyPart* FindHumanoidPart(Engine::HumanBodyBones bone) const;
    void StripAnimatedSkeleton();
    void AddFollower(Engine::Transform* animated, Engine::Transform* copy, RiggedBodyPart* part);

    Engine::Ref<Engine::Transform> ragdollRootTransform;
    std::vector<RagdollBone> ragdollSkeleton;
    // Body part instance id -> index in ragdollSkeleton; present when cacheRagdollSkeletons is on.
    std::optional<std::unordered_map<int, size_t>> cachedRagdollBones;

    BOOST_DESCRIBE_CLASS(PartialRagdollRiggedCharacter, (RiggedCharacter),
                         (animatedRootTransform, copyOnlyBodyParts, cacheRagdollSkeletons, rootLocalUpdate,
                          boneAnimUpdateTime),
                         (), ())
};

}  // namespace Quorvel::Character
