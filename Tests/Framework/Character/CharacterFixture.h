#pragma once
// A test world with a floor and the shipped humanoid templates, whose animator plays a clip that holds
// every humanoid bone in a fixed animated pose.
#include <memory>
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

// The path of a bone below the animator's object, as clips name it.
inline std::string PathBelow(const Transform& bone, const Transform& top) {
    std::string path = bone.gameObject().name();
    for (const Transform* t = bone.parent(); t && t != &top; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

class CharacterWorld : public World {
protected:
    void SetUp() override {
        World::SetUp();
        auto& floor = Make("Ground").AddComponent<BoxCollider>();
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.SetSize({20, 1, 20});
    }

    // An unstarted humanoid from a shipped template, its animator playing the animated pose.
    GameObject& Spawn(const std::string& path) {
        GameObject* original = Resources::Load<GameObject>(path);
        EXPECT_NE(original, nullptr) << path;
        GameObject& copy = Instantiate(*original, Vector3::zero(), Quaternion::identity());
        Animator* animator = copy.GetComponent<Animator>();
        EXPECT_NE(animator, nullptr) << path;
        if (animator) animator->SetRuntimeAnimatorController(&PoseController(*animator));
        return copy;
    }

    // One looping state whose clip holds each bone of the pose table at its animated pose.
    AnimatorController& PoseController(const Animator& animator) {
        poseClip = std::make_unique<AnimationClip>("Stickman_Idle", 1.f, true);
        for (const BonePose& p : HumanoidPose()) {
            const Transform* bone = animator.GetBoneTransform(p.bone);
            EXPECT_NE(bone, nullptr) << p.name;
            if (!bone) continue;
            auto hold = [](float value) { return AnimationCurve({Keyframe(0.f, value)}); };
            BoneCurves& curves = poseClip->CurvesOf(PathBelow(*bone, animator.transform()));
            curves.positionX = hold(p.animatedPosition.x);
            curves.positionY = hold(p.animatedPosition.y);
            curves.positionZ = hold(p.animatedPosition.z);
            curves.rotationX = hold(p.animatedEuler.x);
            curves.rotationY = hold(p.animatedEuler.y);
            curves.rotationZ = hold(p.animatedEuler.z);
        }
        poseController = std::make_unique<AnimatorController>("Stickman");
        AnimatorState idle;
        idle.name = "Idle";
        idle.clip = poseClip.get();
        idle.loop = true;
        poseController->AddLayer("Base Layer").states.push_back(idle);
        return *poseController;
    }

    static Transform& Bone(Quorvel::Character::RiggedCharacter& character, const BonePose& p) {
        return character.GetBodyPart(p.bone)->transform();
    }
    // How far a bone is from the animated pose: position distance plus rotation angle in degrees.
    static float OffPose(const Transform& bone, const BonePose& p) {
        return Vector3::Distance(bone.localPosition(), p.animatedPosition) +
               Quaternion::Angle(bone.localRotation(), Quaternion::Euler(p.animatedEuler));
    }

    std::unique_ptr<AnimationClip> poseClip;
    std::unique_ptr<AnimatorController> poseController;
};

}  // namespace Engine::Testing
