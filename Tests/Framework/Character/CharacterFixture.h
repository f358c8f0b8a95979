#pragma once
// A test world with a floor, the shipped humanoid templates and a stand-in for animation: the animator
// writes no poses here, so a pose driver writes a fixed animated pose onto the humanoid bones in every
// Update while the animator is enabled, which is when the animator would have written it.
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Resources/Resources.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Character/RiggedCharacter.h"

namespace Engine::Testing {

struct BonePose {
    HumanBodyBones bone;
    const char* name;
    Vector3 localPosition;  // where the rig has the bone
    Vector3 animatedPosition;
    Vector3 animatedEuler;
};

// The shipped humanoid: its rig positions and the pose the driver animates it into.
inline const std::vector<BonePose>& HumanoidPose() {
    static const std::vector<BonePose> pose = {
        {HumanBodyBones::Hips, "Hips", {0, 1, 0}, {0, 0.9f, 0.1f}, {0, 15, 0}},
        {HumanBodyBones::Spine, "Spine", {0, 0.3f, 0}, {0, 0.3f, 0}, {10, 0, 0}},
        {HumanBodyBones::Head, "Head", {0, 0.3f, 0}, {0, 0.3f, 0}, {0, 30, 0}},
        {HumanBodyBones::LeftUpperArm, "LeftUpperArm", {-0.25f, 0.15f, 0}, {-0.25f, 0.15f, 0}, {0, 0, -80}},
        {HumanBodyBones::RightUpperArm, "RightUpperArm", {0.25f, 0.15f, 0}, {0.25f, 0.15f, 0}, {0, 0, 80}},
        {HumanBodyBones::LeftUpperLeg, "LeftUpperLeg", {-0.1f, -0.1f, 0}, {-0.1f, -0.1f, 0}, {20, 0, 0}},
        {HumanBodyBones::RightUpperLeg, "RightUpperLeg", {0.1f, -0.1f, 0}, {0.1f, -0.1f, 0}, {-20, 0, 0}},
    };
    return pose;
}

class PoseDriver : public Behaviour {
public:
    void Update() override {
        Animator* animator = GetComponent<Animator>();
        if (!animator || !animator->enabled()) return;
        for (const BonePose& p : HumanoidPose()) {
            if (Transform* bone = animator->GetBoneTransform(p.bone)) {
                bone->SetLocalPosition(p.animatedPosition);
                bone->SetLocalRotation(Quaternion::Euler(p.animatedEuler));
            }
        }
    }
};

class CharacterWorld : public World {
protected:
    void SetUp() override {
        World::SetUp();
        auto& floor = Make("Ground").AddComponent<BoxCollider>();
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.SetSize({20, 1, 20});
    }

    // An unstarted humanoid from a shipped template, driven by the pose driver.
    GameObject& Spawn(const std::string& path) {
        GameObject* original = Resources::Load<GameObject>(path);
        EXPECT_NE(original, nullptr) << path;
        GameObject& copy = Instantiate(*original, Vector3::zero(), Quaternion::identity());
        copy.AddComponent<PoseDriver>();
        return copy;
    }

    static Transform& Bone(Quorvel::Character::RiggedCharacter& character, const BonePose& p) {
        return character.GetBodyPart(p.bone)->transform();
    }
    // How far a bone is from the animated pose: position distance plus rotation angle in degrees.
    static float OffPose(const Transform& bone, const BonePose& p) {
        return Vector3::Distance(bone.localPosition(), p.animatedPosition) +
               Quaternion::Angle(bone.localRotation(), Quaternion::Euler(p.animatedEuler));
    }
};

}  // namespace Engine::Testing
