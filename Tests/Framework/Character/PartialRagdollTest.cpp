/*
 * Checks a character that starts by copying its skeleton into a physical twin, strips the animated
 * original down to transforms and makes the skins follow the twin. One follower per bone then
 * carries the animated pose over to the twin, except for parts that are limp. The fixture spawns
 * the character unstarted, so a test can change its settings before the first Step starts it.
 * After that the tests switch parts or the whole body limp, step time on in known amounts, and
 * compare the twin with the pose table and the list of limp parts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Joint.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"
#include "Tests/Framework/Character/CharacterFixture.h"
#include "Z_External/QuorvelFramework/Character/PartialRagdollRiggedCharacter.h"

// Components that write their destruction into one journal, to see the order a skeleton is stripped in.
namespace Tests {

// Shared by the three journal components below and never emptied by them, so a test clears it
// right before the step it wants to observe.
inline std::vector<std::string> strippedJournal;

// Writes its entry before the base class takes the joint down, so the journal holds the order in
// which destructions begin.
class JournalJoint : public Engine::CharacterJoint {
protected:
    void OnDestroy() override {
        strippedJournal.push_back("joint " + gameObject().name());
        Engine::CharacterJoint::OnDestroy();
    }
    BOOST_DESCRIBE_CLASS(JournalJoint, (Engine::CharacterJoint), (), (), ())
};

class JournalBody : public Engine::Rigidbody {
protected:
    void OnDestroy() override {
        strippedJournal.push_back("body " + gameObject().name());
        Engine::Rigidbody::OnDestroy();
    }
    BOOST_DESCRIBE_CLASS(JournalBody, (Engine::Rigidbody), (), (), ())
};

// Stands for the rest of what a bone may carry: neither joint nor body, so it shows when the last
// group is removed.
class JournalBehaviour : public Engine::Behaviour {
protected:
    void OnDestroy() override { strippedJournal.push_back("other " + gameObject().name()); }
    BOOST_DESCRIBE_CLASS(JournalBehaviour, (Engine::Behaviour), (), (), ())
};

}  // namespace Tests

ENGINE_REGISTER_TYPE(Tests::JournalJoint, Engine::CharacterJoint, "Tests.JournalJoint")
ENGINE_REGISTER_TYPE(Tests::JournalBody, Engine::Rigidbody, "Tests.JournalBody")
ENGINE_REGISTER_TYPE(Tests::JournalBehaviour, Engine::Behaviour, "Tests.JournalBehaviour")

namespace Engine::Testing {
namespace {

using Quorvel::Character::PartialRagdollRiggedCharacter;
using Quorvel::Character::RagdollBone;
using Quorvel::Character::RiggedBodyPart;

// Keeps raw pointers into the test world. Copy and CopyOffPose need a Step first, because the twin
// is built when the character starts.
class PartialRagdollTest : public CharacterWorld {
protected:
    // The base set-up comes first because it makes the floor. A failed assertion here is fatal, so
    // the test body is skipped and may use character without a null check.
    void SetUp() override {
        CharacterWorld::SetUp();
        root = &Spawn("Characters/PartialRagdollHumanoid");
        character = root->GetComponent<PartialRagdollRiggedCharacter>();
        ASSERT_NE(character, nullptr);
    }

    // The animator's bone (animated skeleton) and the copy's bone of a pose entry.
    Transform& Animated(const BonePose& p) const { return *character->Animator()->GetBoneTransform(p.bone); }
    // Bone dereferences the part it looks up, so pass only entries whose bone has a body part.
    Transform& Copy(const BonePose& p) const { return Bone(*character, p); }
    // A bone outside the table yields the first entry, Hips, instead of a failure, so ask only for
    // the seven bones listed there.
    static const BonePose& Pose(HumanBodyBones bone) {
        for (const BonePose& p : HumanoidPose())
            if (p.bone == bone) return p;
        return HumanoidPose().front();
    }
    // Adds distance and degrees into one number, so a small limit such as 0.05 bounds both at
    // once.
    float CopyOffPose(HumanBodyBones bone) const { return OffPose(Copy(Pose(bone)), Pose(bone)); }
    // Names come in BodyParts order and callers compare them in that order. Each call also checks
    // that a part is kinematic exactly when it is not limp.
    std::vector<std::string> LimpParts() const {
        std::vector<std::string> limp;
        for (const auto& part : character->BodyParts()) {
            EXPECT_EQ(part->rigidBody()->isKinematic, !part->IsRagdoll()) << part->gameObject().name();
            if (part->IsRagdoll()) limp.push_back(part->gameObject().name());
        }
        return limp;
    }

    GameObject* root = nullptr;
    PartialRagdollRiggedCharacter* character = nullptr;
};

TEST_F(PartialRagdollTest, StartCopiesTheSkeletonIntoAPhysicalTwinThatTheSkinsFollow) {
    Step();
    Transform* copyRoot = character->RagdollRoot();
    ASSERT_NE(copyRoot, nullptr);
    EXPECT_EQ(copyRoot->gameObject().name(), "Ragdoll_Armature");
    EXPECT_EQ(copyRoot->parent(), &root->transform()) << "placed under the animator's object";
    EXPECT_EQ(copyRoot->localPosition(), Vector3::zero());

    Transform& animatedRoot = *root->transform().Find("Armature");
    // Walks the whole animated skeleton. Any joint, body or collider left on it would be a second
    // set of physics beside the twin.
    for (Component* c : animatedRoot.GetComponentsInChildren<Component>(true))
        EXPECT_NE(dynamic_cast<Transform*>(c), nullptr)
            << c->gameObject().name() << " keeps its transform only";

    ASSERT_EQ(character->GetChildrenCount(), 7);
    for (const BonePose& p : HumanoidPose()) {
        Transform& copy = Copy(p);
        EXPECT_TRUE(copy.IsChildOf(*copyRoot)) << p.name << " is identified by name on the copy";
        EXPECT_EQ(copy.gameObject().name(), p.name);
        EXPECT_NE(copy.GetComponent<Collider>(), nullptr) << p.name;
        EXPECT_FALSE(Animated(p).IsChildOf(*copyRoot)) << "the animator keeps the animated skeleton";
        // Not every part needs a joint. Where there is one, its connected body must lie in the
        // twin, since the bodies of the animated skeleton are gone by now.
        if (auto* joint = copy.GetComponent<Joint>()) {
            EXPECT_TRUE(joint->connectedBody->transform().IsChildOf(*copyRoot))
                << p.name << "'s joint ties the copy";
        }
    }
    auto* skin = root->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_EQ(skin->bones.size(), HumanoidPose().size());
    // Compared index by index, so the skin must keep its bone order when it is pointed at the
    // twin.
    for (size_t i = 0; i < skin->bones.size(); ++i) {
        EXPECT_TRUE(skin->bones[i]->IsChildOf(*copyRoot));
        EXPECT_EQ(skin->bones[i]->gameObject().name(), HumanoidPose()[i].name);
    }

    const auto& followers = character->RagdollSkeleton();
    ASSERT_EQ(followers.size(), 8u) << "the root, then every skin bone with a body part";
    EXPECT_EQ(followers[0].AnimatedBone(), &animatedRoot);
    EXPECT_EQ(followers[0].TargettedBone(), copyRoot);
    EXPECT_EQ(followers[0].BodyPart(), nullptr);
    // Entry 0 is the root, which has no part, so follower i belongs to pose entry i - 1: follower
    // 1 is Hips and follower 7 is RightUpperLeg.
    for (size_t i = 1; i < followers.size(); ++i) {
        EXPECT_EQ(followers[i].TargettedBone(), &Copy(HumanoidPose()[i - 1]));
        EXPECT_EQ(followers[i].BodyPart(), character->GetBodyPart(HumanoidPose()[i - 1].bone));
        EXPECT_EQ(character->RetrieveRagdollBone(followers[i].BodyPart()), &followers[i]);
    }
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

// Builds a two-bone rig by hand so that its components can be the journaling ones. The spine's
// joint refers to the bodies of both spine and hips, so it has to go before either of them.
TEST_F(PartialRagdollTest, TheAnimatedSkeletonLosesJointsThenBodiesThenTheRest) {
    GameObject& rig = Make("Rig");
    rig.transform().SetPosition({5, 3, 0});
    auto& animator = rig.AddComponent<Animator>();
    animator.humanBones = {{"Hips", 0}, {"Spine", 7}};
    GameObject& armature = Make("Armature", &rig.transform());
    GameObject& hips = Make("Hips", &armature.transform());
    GameObject& spine = Make("Spine", &hips.transform());
    spine.transform().SetLocalPosition({0, 0.5f, 0});
    auto& hipsBody = hips.AddComponent<Tests::JournalBody>();
    hips.AddComponent<BoxCollider>();
    hips.AddComponent<RiggedBodyPart>();
    hips.AddComponent<Tests::JournalBehaviour>();
    spine.AddComponent<Tests::JournalBody>();
    spine.AddComponent<BoxCollider>().SetSize({0.5f, 0.4f, 0.5f});
    spine.AddComponent<Tests::JournalJoint>().SetConnectedBody(&hipsBody);
    spine.AddComponent<RiggedBodyPart>();
    auto& skin = Make("Skin", &rig.transform()).AddComponent<SkinnedMeshRenderer>();
    skin.bones = {&hips.transform(), &spine.transform()};
    auto& partial = rig.AddComponent<PartialRagdollRiggedCharacter>();
    // Set before the Step below, because the character needs the root when it starts.
    partial.animatedRootTransform = &armature.transform();
    Tests::strippedJournal.clear();

    Step();
    EXPECT_EQ(Tests::strippedJournal,
              (std::vector<std::string>{"joint Spine", "body Hips", "body Spine", "other Hips"}));
    Tests::strippedJournal.clear();
    ASSERT_EQ(partial.GetChildrenCount(), 2);
    // Two parents up from the twin's spine is its root (Spine, Hips, root), so the copy has kept
    // the hierarchy.
    EXPECT_EQ(partial.GetBodyPart(HumanBodyBones::Spine)->transform().parent()->parent(),
              partial.RagdollRoot());
}

// Ten steps of 0.1 s give the arm a second to fall. The blend of 0.5 s then needs five such steps:
// after four it has covered 0.4 s and is still off the pose, and the fifth lands it.
TEST_F(PartialRagdollTest, OneLimpArmFallsWhileTheRestFollowsTheAnimationThenBlendsBack) {
    Step();
    character->SetPartialRagdoll(HumanBodyBones::LeftUpperArm, true, false);
    Step(10, 0.1f);
    EXPECT_EQ(LimpParts(), std::vector<std::string>{"LeftUpperArm"});
    EXPECT_FALSE(character->IsRagdoll());
    EXPECT_TRUE(character->Animator()->enabled());
    for (const BonePose& p : HumanoidPose()) {
        if (p.bone == HumanBodyBones::LeftUpperArm)
            EXPECT_GT(OffPose(Copy(p), p), 10.f) << "the limp arm dropped from its raised pose";
        else
            EXPECT_LT(OffPose(Copy(p), p), 0.05f) << p.name << " follows the animation";
    }

    character->StopPartialRagdollWithLerpAnim(HumanBodyBones::LeftUpperArm, false, 0.5f);
    // The part stops being limp on the call itself, before any step; only its pose takes time to
    // return.
    EXPECT_TRUE(LimpParts().empty());
    Step(4, 0.1f);
    EXPECT_GT(CopyOffPose(HumanBodyBones::LeftUpperArm), 0.5f) << "still blending";
    Step(1, 0.1f);
    EXPECT_LT(CopyOffPose(HumanBodyBones::LeftUpperArm), 0.05f);
    EXPECT_FALSE(
        character->RetrieveRagdollBone(character->GetBodyPart(HumanBodyBones::LeftUpperArm))->IsLerping());
}

// Going limp spreads to the parts below even with overrideChildren false, while coming back
// spreads only when it is true.
TEST_F(PartialRagdollTest, GoingLimpTakesThePartsBelowButComingBackOnlyWhenTold) {
    struct Case {
        const char* part;
        bool enabled;
        bool overrideChildren;
        std::vector<std::string> limpAfter;
    };
    // The cases run on one character, each from the state the last one left. Spine limp takes Head
    // and both arms; Spine back alone leaves those three; Head back leaves the arms; Spine back
    // with its children clears them. An unknown name changes nothing, so the last list repeats the
    // one before.
    const std::vector<Case> cases = {
        {"Spine", true, false, {"Spine", "Head", "LeftUpperArm", "RightUpperArm"}},
        {"Spine", false, false, {"Head", "LeftUpperArm", "RightUpperArm"}},
        {"Head", false, false, {"LeftUpperArm", "RightUpperArm"}},
        {"Spine", false, true, {}},
        {"Hips",
         true,
         false,
         {"Hips", "Spine", "Head", "LeftUpperArm", "RightUpperArm", "LeftUpperLeg", "RightUpperLeg"}},
        {"NoSuchPart",
         false,
         true,
         {"Hips", "Spine", "Head", "LeftUpperArm", "RightUpperArm", "LeftUpperLeg", "RightUpperLeg"}},
    };
    Step();
    for (const Case& c : cases) {
        character->SetPartialRagdoll(std::string(c.part), c.enabled, c.overrideChildren);
        EXPECT_EQ(LimpParts(), c.limpAfter) << c.part << " " << c.enabled << " " << c.overrideChildren;
        EXPECT_FALSE(character->IsRagdoll());
    }
}

// The blend takes 0.5 s, or five steps of 0.1 s: two run before the whole ragdoll and three after
// it. The ten steps between must not count, or the blend would be over long before.
TEST_F(PartialRagdollTest, TheWholeRagdollSuspendsFollowingAndTheBlendResumesAfterIt) {
    Step();
    character->SetPartialRagdoll(HumanBodyBones::LeftUpperArm, true, false);
    Step(5, 0.1f);
    character->StopPartialRagdollWithLerpAnim(std::string("LeftUpperArm"), false, 0.5f);
    Step(2, 0.1f);
    RagdollBone* arm = character->RetrieveRagdollBone(character->GetBodyPart(HumanBodyBones::LeftUpperArm));
    ASSERT_TRUE(arm->IsLerping());

    character->SetRagdoll(true);
    Step(10, 0.1f);
    EXPECT_TRUE(arm->IsLerping()) << "no follower ran";
    EXPECT_GT(CopyOffPose(HumanBodyBones::Spine), 1.f) << "the copy fell instead of following";

    character->SetRagdoll(false);
    // Third blending step, 0.3 s of 0.5 s: the spine is back on the animation at once, while the
    // arm still blends.
    Step(1, 0.1f);
    EXPECT_LT(CopyOffPose(HumanBodyBones::Spine), 0.05f) << "following resumes";
    EXPECT_TRUE(arm->IsLerping());
    Step(2, 0.1f);
    EXPECT_FALSE(arm->IsLerping());
    EXPECT_LT(CopyOffPose(HumanBodyBones::LeftUpperArm), 0.05f);
}

TEST_F(PartialRagdollTest, FollowersAreFoundByPartWithTheCacheToo) {
    // Set before the first Step, so the character already starts with the cache on.
    character->cacheRagdollSkeletons = true;
    Step();
    for (const auto& part : character->BodyParts()) {
        RagdollBone* follower = character->RetrieveRagdollBone(part.get());
        ASSERT_NE(follower, nullptr) << part->gameObject().name();
        EXPECT_EQ(follower->BodyPart(), part.get());
    }
    character->SetPartialRagdoll(HumanBodyBones::Head, true, false);
    Step(5, 0.1f);
    // A blend time of zero lands the head on the pose in the very next step.
    character->StopPartialRagdollWithLerpAnim(HumanBodyBones::Head, false, 0.f);
    Step(1, 0.1f);
    EXPECT_LT(CopyOffPose(HumanBodyBones::Head), 0.05f);
}

// The frames add up to 0.01 + 0.009 = 0.019 s, which brings no physics step, and then to 0.021 s,
// which does. Until then the twin's spine keeps its rig rotation, 10 degrees off the animated one.
TEST_F(PartialRagdollTest, FollowingOnThePhysicsStepWaitsForAStep) {
    character->boneAnimUpdateTime = PartialRagdollRiggedCharacter::EUpdateTime::eFixedUpdate;
    Step(1, 0.01f);  // starts; the driver writes the animated pose; no physics step yet
    Step(1, 0.009f);
    EXPECT_GT(CopyOffPose(HumanBodyBones::Spine), 1.f) << "no physics step, no following";
    Step(1, 0.002f);
    EXPECT_LT(CopyOffPose(HumanBodyBones::Spine), 0.05f);
}

// The root is cleared before the start. The error is logged and no twin is made, yet the parts are
// still found, now on the authored skeleton, and the whole ragdoll still works.
TEST_F(PartialRagdollTest, WithoutARootItStaysAPlainRiggedCharacter) {
    character->animatedRootTransform = nullptr;
    Step();
    EXPECT_TRUE(console().Contains(
        LogType::Error,
        "<PartialRagdollRiggedCharacter>Unable to setup the partial humanoid (missing root bone)"));
    EXPECT_EQ(character->RagdollRoot(), nullptr);
    ASSERT_EQ(character->GetChildrenCount(), 7) << "the authored skeleton's own parts";
    EXPECT_EQ(&character->GetBodyPart(HumanBodyBones::Head)->transform(),
              root->transform().Find("Armature/Hips/Spine/Head"))
        << "the names still match the animator's own bones";
    character->SetRagdoll(true);
    EXPECT_EQ(LimpParts().size(), 7u);
}

// One follower blending on its own, with blend times and frame times that must never divide by zero.
TEST_F(PartialRagdollTest, AFollowerBlendsByItsTimeAndLandsAtOnceWithoutOne) {
    struct Case {
        float lerpTime;
        float deltaTime;
        float expectedFactor;
    };
    // The factor is deltaTime / lerpTime: 0.1 / 0.5 = 0.2 moves x from 0 to 0.4. A time of zero or
    // less gives 1 and x = 2, even in a frame of no length, where the division would be 0 / 0. A
    // frame of no length within a real blend gives 0.
    const Case cases[] = {
        {0.5f, 0.1f, 0.2f}, {0.f, 0.1f, 1.f}, {-1.f, 0.1f, 1.f}, {0.f, 0.f, 1.f}, {0.5f, 0.f, 0.f}};
    GameObject& animated = Make("Animated");
    GameObject& copy = Make("Copy");
    copy.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& part = copy.AddComponent<RiggedBodyPart>();
    const Vector3 target{2, 0, 0};
    animated.transform().SetLocalPosition(target);
    for (const Case& c : cases) {
        // The follower is new in each case but the copy is shared, so it must go back to the start
        // before the blend begins.
        copy.transform().SetLocalPosition(Vector3::zero());
        RagdollBone follower(&animated.transform(), &copy.transform(), &part);
        follower.StartLerp(c.lerpTime);
        // Called directly with the case's frame time, so neither the world's clock nor a physics
        // step takes part.
        follower.UpdateBone(c.deltaTime);
        const Vector3 at = copy.transform().localPosition();
        EXPECT_TRUE(std::isfinite(at.x)) << c.lerpTime << " " << c.deltaTime;
        EXPECT_NEAR(at.x, target.x * c.expectedFactor, 1e-5f) << c.lerpTime << " " << c.deltaTime;
        EXPECT_EQ(follower.IsLerping(), c.expectedFactor < 1.f);
    }
}

}  // namespace
}  // namespace Engine::Testing
