/*
 * Checks a character whose own skeleton switches between animation and physics. The first Step
 * starts it and collects its parts; SetRagdoll then flips the parts and the animator together, and
 * ExitRagdollWithLerp leads back to the animation over the following frames. Its first step only
 * sets the blend up, and the pose starts to move with the next one, which is why the step counts
 * in these tests matter. Other tests cover finding parts, forces, ignored bodies and the relay of
 * collisions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/SphereCollider.h"
#include "Tests/Framework/Character/CharacterFixture.h"

namespace Engine::Testing {
namespace {

using Quorvel::Character::RiggedBodyPart;
using Quorvel::Character::RiggedCharacter;

// Spawns the character unstarted, so a test can add objects or change the clip before its first
// Step.
class RiggedCharacterTest : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        root = &Spawn("Characters/RagdollHumanoid");
        character = root->GetComponent<RiggedCharacter>();
        ASSERT_NE(character, nullptr);
    }

    // Checks the flag and the body's kinematic setting together, as they must stay opposite. It
    // passes on an empty part list, so the number of parts has to be checked elsewhere.
    void ExpectParts(bool ragdoll) const {
        for (const auto& part : character->BodyParts()) {
            EXPECT_EQ(part->IsRagdoll(), ragdoll) << part->gameObject().name();
            EXPECT_EQ(part->rigidBody()->isKinematic, !ragdoll) << part->gameObject().name();
        }
    }
    // Falls for a second in the ragdoll at frames of 0.1 s.
    void FallAsRagdoll() {
        character->SetRagdoll(true);
        Step(10, 0.1f);
    }

    GameObject* root = nullptr;
    RiggedCharacter* character = nullptr;
};

// The order puts a parent before the parts below it and finishes the spine's branch before the
// legs; other tests compare against or index into this list.
TEST_F(RiggedCharacterTest, StartsAnimatedWithAPartOnEveryRigidBodyInSearchOrder) {
    Step();
    std::vector<std::string> names;
    for (const auto& part : character->BodyParts()) names.push_back(part->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Hips", "Spine", "Head", "LeftUpperArm", "RightUpperArm",
                                               "LeftUpperLeg", "RightUpperLeg"}));
    EXPECT_EQ(character->GetChildrenCount(), 7);
    ASSERT_NE(character->Animator(), nullptr) << "the only animator below is found";
    EXPECT_TRUE(character->Animator()->enabled());
    EXPECT_FALSE(character->IsRagdoll());
    ExpectParts(false);
    EXPECT_EQ(character->GetBodyPart(HumanBodyBones::Spine)->ChildrenParts().size(), 3u) << "head and arms";
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

// Both lookups must give the same part, and a bone without a part gives null, so callers have to
// check the result.
TEST_F(RiggedCharacterTest, BodyPartsAreFoundByHumanoidBoneAndByExactName) {
    Step();
    for (const BonePose& p : HumanoidPose()) {
        RiggedBodyPart* part = character->GetBodyPart(p.bone);
        ASSERT_NE(part, nullptr) << p.name;
        EXPECT_EQ(part->gameObject().name(), p.name);
        EXPECT_EQ(character->GetBodyPart(std::string(p.name)), part);
    }
    EXPECT_EQ(character->GetBodyPart(HumanBodyBones::LeftHand), nullptr) << "mapped to no part";
    EXPECT_EQ(character->GetBodyPart(HumanBodyBones::LastBone), nullptr);
    EXPECT_EQ(character->GetBodyPart(std::string("head")), nullptr) << "names compare case-sensitively";

    struct MaskCase {
        HumanBodyBones bone;
        AvatarMaskBodyPart mask;
    };
    // The mask is derived from the bone: Hips gives Body and LeftUpperArm gives LeftArm. Spine
    // gives LastBodyPart, so a caller must expect that value from a valid part too.
    for (MaskCase c : {MaskCase{HumanBodyBones::Hips, AvatarMaskBodyPart::Body},
                       MaskCase{HumanBodyBones::Head, AvatarMaskBodyPart::Head},
                       MaskCase{HumanBodyBones::LeftUpperArm, AvatarMaskBodyPart::LeftArm},
                       MaskCase{HumanBodyBones::RightUpperLeg, AvatarMaskBodyPart::RightLeg},
                       MaskCase{HumanBodyBones::Spine, AvatarMaskBodyPart::LastBodyPart}})
        EXPECT_EQ(character->GetBodyPart(c.bone)->GetMaskPart(), c.mask) << static_cast<int>(c.bone);
}

TEST_F(RiggedCharacterTest, RagdollSimulatesEveryPartAndSwitchesTheAnimatorOff) {
    Step();
    character->SetRagdoll(true);
    EXPECT_TRUE(character->IsRagdoll());
    EXPECT_FALSE(character->Animator()->enabled());
    ExpectParts(true);

    // Turning the animator on by hand makes a repeated switch visible: if the second call were
    // applied again, the animator would be off.
    character->Animator()->SetEnabled(true);
    character->SetRagdoll(true);
    EXPECT_TRUE(character->Animator()->enabled()) << "an unchanged state touches nothing";

    character->SetRagdoll(false);
    EXPECT_FALSE(character->IsRagdoll());
    EXPECT_TRUE(character->Animator()->enabled());
    ExpectParts(false);
}

// Hips is above the other six parts, so switching it with its children reaches all seven.
TEST_F(RiggedCharacterTest, APartSwitchedWithItsChildrenTakesTheWholeSubtree) {
    Step();
    character->GetBodyPart(HumanBodyBones::Hips)->SetIsRagdoll(true, true);
    ExpectParts(true);
    EXPECT_FALSE(character->IsRagdoll()) << "the character's own state is not the parts'";
}

// Each of the seven parts takes the whole impulse, so the total along z is 7 * -30 = -210,
// whatever the joints pass between the parts.
TEST_F(RiggedCharacterTest, TheKillImpulseMovesOnlyARagdollAndEveryPartTakesAllOfIt) {
    const Vector3 impulse{0, 12.5f, -30};
    Step();
    const Vector3 standing = character->GetBodyPart(HumanBodyBones::Hips)->transform().position();
    // Still animated, so the force must be ignored. The clip holds one constant pose, which is why
    // the positions can be compared exactly.
    character->AddRagdollForce(impulse, ForceMode::Impulse);
    Step(5, Time::fixedDeltaTime());
    EXPECT_EQ(character->GetBodyPart(HumanBodyBones::Hips)->transform().position(), standing);

    character->SetRagdoll(true);
    character->AddRagdollForce(impulse, ForceMode::Impulse);
    // One physics step only, so the velocities are read before the parts can reach the floor.
    Step(1, Time::fixedDeltaTime());
    // The joints pass momentum between the parts, but the total is what each part was given, summed.
    float mass = 0.f, momentumZ = 0.f;
    for (const auto& part : character->BodyParts()) {
        mass += part->rigidBody()->mass;
        // Measured along z because gravity does not act on that axis and would change the sum
        // along y.
        momentumZ += part->rigidBody()->mass * part->GetCurrentVelocity().z;
    }
    EXPECT_NEAR(momentumZ, impulse.z * 7.f, 1.f);
    // With about 210 in total this holds only if the mean speed is above 10, which a single
    // impulse of 30 split among the parts would not reach.
    EXPECT_LT(mass * 10.f, -momentumZ) << "far more than one impulse shared among the parts";

    Step(10, Time::fixedDeltaTime());
    const Vector3 thrown = character->GetBodyPart(HumanBodyBones::Hips)->transform().position();
    EXPECT_LT(thrown.z, standing.z - 1.f);
    EXPECT_GT(thrown.y, standing.y) << "lifted by the upward part";
}

TEST_F(RiggedCharacterTest, AForceByBoneReachesThatPartOnly) {
    Step();
    character->SetRagdoll(true);
    // The limits are loose because the joints pass on part of the push: the head keeps more than 1
    // of its 5, and the leg picks up less than 1.
    character->AddRagdollForce(HumanBodyBones::Head, {5, 0, 0}, ForceMode::VelocityChange);
    Step(1, Time::fixedDeltaTime());
    EXPECT_GT(character->GetBodyPart(HumanBodyBones::Head)->GetCurrentVelocity().x, 1.f);
    EXPECT_LT(std::abs(character->GetBodyPart(HumanBodyBones::LeftUpperLeg)->GetCurrentVelocity().x), 1.f);
    character->SetRagdoll(false);
    EXPECT_EQ(character->GetBodyPart(HumanBodyBones::Head)->GetCurrentVelocity(), Vector3::zero())
        << "an animated part reports no velocity";
}

// The prop hangs below Spine with a body of its own, so it would become an eighth part if it were
// not listed as ignored. The list is filled before the first Step, when parts are collected.
TEST_F(RiggedCharacterTest, AnIgnoredRigidBodyIsNoPartAndKeepsItsOwnSetting) {
    GameObject& prop = Make("Prop", root->transform().Find("Armature/Hips/Spine"));
    prop.transform().SetLocalPosition({0, 0, 0.4f});
    prop.AddComponent<SphereCollider>().SetRadius(0.05f);
    auto& body = prop.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    character->ignoreRigidbodyAsCharacterPart.emplace_back(&body);
    Step();
    EXPECT_EQ(prop.GetComponent<RiggedBodyPart>(), nullptr);
    EXPECT_EQ(character->GetChildrenCount(), 7);
    character->SetRagdoll(true);
    // A real part would turn non-kinematic here.
    EXPECT_TRUE(body.isKinematic);
    character->SetRagdoll(false);
    EXPECT_TRUE(body.isKinematic);
}

// The blend back: ragdoll, then ExitRagdollWithLerp(0.5) at frames of 0.1 s.
TEST_F(RiggedCharacterTest, BlendBackReachesTheAnimatedPoseAfterFiveSteps) {
    // Timeline of the six steps after the call: the first leaves the ragdoll and puts the bones at
    // their rig positions, and the next five blend by a fifth each.
    Step();
    FallAsRagdoll();
    character->ExitRagdollWithLerp(0.5f);
    EXPECT_TRUE(character->IsRagdoll()) << "the blend takes its first step after the frame's updates";

    Step(1, 0.1f);
    EXPECT_FALSE(character->IsRagdoll());
    EXPECT_TRUE(character->Animator()->enabled());
    ExpectParts(false);
    for (const BonePose& p : HumanoidPose())
        EXPECT_EQ(Bone(*character, p).localPosition(), p.localPosition)
            << p.name << ": rig position restored";

    // Three blending steps of 0.1 s out of 0.5 s give 0.6, so the hips are at y = 1 - 0.6 * 0.1 =
    // 0.94 and z = 0.06.
    Step(3, 0.1f);
    const BonePose& hips = HumanoidPose().front();
    EXPECT_EQ(Bone(*character, hips).localPosition(),
              Vector3::Lerp(hips.localPosition, hips.animatedPosition, 0.6f));
    Step(1, 0.1f);
    // At 0.8 of the way. Most bones have the same rig and animated position, so for them the
    // difference left is in the rotation.
    for (const BonePose& p : HumanoidPose()) EXPECT_GT(OffPose(Bone(*character, p), p), 0.01f) << p.name;
    Step(1, 0.1f);
    for (const BonePose& p : HumanoidPose()) EXPECT_LT(OffPose(Bone(*character, p), p), 0.05f) << p.name;

    // Further steps must change nothing once the blend has ended.
    Step(3, 0.1f);
    EXPECT_TRUE(character->Animator()->enabled());
    EXPECT_FALSE(character->IsRagdoll());
}

// The blend lands on the pose the clip gives at each frame's time, not on one captured before it.
TEST_F(RiggedCharacterTest, BlendBackLandsOnTheClipPoseAsTheClipPlays) {
    // The clip is changed in place, since the controller points to this same object. The hips now
    // turn 90 degrees in 2 s, or 4.5 degrees per frame of 0.1 s, so a target captured even one
    // frame earlier would miss the 0.05 limit below.
    poseClip->length = 2.f;
    poseClip->CurvesOf("Armature/Hips").rotationY = AnimationCurve::Linear(0.f, 0.f, 2.f, 90.f);
    Step();
    FallAsRagdoll();
    character->ExitRagdollWithLerp(0.3f);
    Step(1, 0.1f);
    const BonePose& hipsPose = HumanoidPose().front();
    Transform& hips = Bone(*character, hipsPose);
    // Normalized time times length is the time played in seconds, wrapped to the 2 s loop and
    // turned at 45 degrees a second: 0.3 * 2 s = 0.6 s gives 27 degrees.
    auto clipHips = [this] {
        const AnimatorStateInfo info = character->Animator()->GetCurrentAnimatorStateInfo(0);
        return Quaternion::Euler(0, 45.f * std::fmod(info.normalizedTime() * info.length(), 2.f), 0);
    };
    Step(2, 0.1f);
    EXPECT_GT(Quaternion::Angle(hips.localRotation(), clipHips()), 1.f) << "two thirds of the way";
    // The first of these frames completes the blend of 0.3 s; the other four check that the hips
    // stay on the moving clip.
    for (int frame = 0; frame < 5; ++frame) {
        Step(1, 0.1f);
        EXPECT_LT(Quaternion::Angle(hips.localRotation(), clipHips()), 0.05f) << "frame " << frame;
        EXPECT_LT(Vector3::Distance(hips.localPosition(), hipsPose.animatedPosition), 1e-4f) << frame;
    }
    EXPECT_GT(character->Animator()->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.3f)
        << "the clip moved on meanwhile";
}

TEST_F(RiggedCharacterTest, ZeroBlendTimesAndPausedFramesNeverBreakThePose) {
    struct Case {
        const char* what;
        float lerpTime;
        float timeScale;
        bool reachesPose;
    };
    // A blend time of zero or less lands in the first blending step even when the frame has no
    // length. A real blend gets no time while paused, so the bones stay at the rig positions the
    // set-up step gave them.
    const Case cases[] = {
        {"no blend time", 0.f, 1.f, true},
        {"negative blend time", -1.f, 1.f, true},
        {"no blend time while paused", 0.f, 0.f, true},
        {"a blend while paused", 0.5f, 0.f, false},
    };
    Step();
    for (const Case& c : cases) {
        FallAsRagdoll();
        // Set only after the fall, which needs time to run.
        Time::SetTimeScale(c.timeScale);
        character->ExitRagdollWithLerp(c.lerpTime);
        Step(2, 0.1f);  // the set-up step and one blending step
        for (const BonePose& p : HumanoidPose()) {
            const Transform& bone = Bone(*character, p);
            const Vector3 at = bone.localPosition();
            EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << c.what;
            EXPECT_TRUE(std::isfinite(bone.localRotation().w)) << c.what;
            if (c.reachesPose)
                EXPECT_LT(OffPose(bone, p), 0.05f) << c.what << " " << p.name;
            else
                EXPECT_EQ(at, p.localPosition) << c.what << " " << p.name << " holds the frozen pose";
        }
        // The time scale is static and would carry over into the next case, whose fall would then
        // stand still.
        Time::SetTimeScale(1.f);
        Step(1, 0.1f);
    }
}

// The blend is broken off after its first blending step. The ten steps that follow last 1 s,
// longer than the 0.4 s it had left, so a blend still running would have finished and shown itself
// by then.
TEST_F(RiggedCharacterTest, RagdollDuringTheBlendEndsItWithoutTouchingTheAnimator) {
    Step();
    FallAsRagdoll();
    character->ExitRagdollWithLerp(0.5f);
    Step(2, 0.1f);
    character->SetRagdoll(true);
    EXPECT_FALSE(character->Animator()->enabled());
    Step(10, 0.1f);
    EXPECT_TRUE(character->IsRagdoll());
    EXPECT_FALSE(character->Animator()->enabled()) << "the ended blend left the animator off";
    ExpectParts(true);

    // A new blend must still work after the broken one.
    character->ExitRagdollWithLerp(0.f);
    Step(2, 0.1f);
    for (const BonePose& p : HumanoidPose()) EXPECT_LT(OffPose(Bone(*character, p), p), 0.05f) << p.name;
}

// If the first blend were still in charge, one step would cover only 0.1 / 10 = 0.01 of the way
// and leave the bones far from the pose.
TEST_F(RiggedCharacterTest, ExitingTwiceBeforeTheFirstStepKeepsTheLaterBlend) {
    Step();
    FallAsRagdoll();
    character->ExitRagdollWithLerp(10.f);
    character->ExitRagdollWithLerp(0.f);
    Step(2, 0.1f);
    for (const BonePose& p : HumanoidPose()) EXPECT_LT(OffPose(Bone(*character, p), p), 0.05f) << p.name;
}

// Records the relay: the character event first, then the hook with the collision record.
class RecordingCharacter : public RiggedCharacter {
public:
    std::vector<std::string> journal;

protected:
    // The collision's object is the one the part ran into, so an entry reads as part, then
    // obstacle.
    void OnCharacterPartCollide(RiggedBodyPart& part, const Collision& collision) override {
        journal.push_back("hook " + part.gameObject().name() + " " + collision.gameObject()->name());
    }
};

TEST_F(RiggedCharacterTest, PartCollisionsReachTheCharacter) {
    // Replaces the template's own character with the recording one. The fixture's character
    // pointer must not be used after this.
    DestroyImmediate(*character);
    auto& recording = root->AddComponent<RecordingCharacter>();
    // The event also names its sender, and an entry from any other character gets a different
    // prefix, which the comparison below rejects.
    recording.OnPartCollide.Add([&recording](RiggedCharacter& who, RiggedBodyPart& part) {
        recording.journal.push_back((&who == &recording ? "event " : "event of another ") +
                                    part.gameObject().name());
    });
    Step();
    recording.SetRagdoll(true);
    Step(30, Time::fixedDeltaTime());
    // Fatal if it fails, because the first two entries are read by index below.
    ASSERT_GE(recording.journal.size(), 2u);
    // Takes the part's name from the event entry, so that the hook entry can be required to name
    // the same part.
    const std::string part = recording.journal[0].substr(std::string("event ").size());
    EXPECT_EQ(recording.journal[0], "event " + part);
    EXPECT_EQ(recording.journal[1], "hook " + part + " Ground");
    // The legs are mirrored, pitched 20 degrees forward and back, so either one may land first.
    EXPECT_TRUE(part == "LeftUpperLeg" || part == "RightUpperLeg") << part << " touched the ground first";
}

// The marker is a part component on an object with no body. It reports the error when it starts,
// and the character does not count it.
TEST_F(RiggedCharacterTest, APartWithoutARigidBodyIsReported) {
    Make("Marker", root->transform().Find("Armature/Hips/Spine")).AddComponent<RiggedBodyPart>();
    Step();
    EXPECT_TRUE(console().Contains(
        LogType::Error,
        "<RiggedBodyPart>Unable to find a RigidBody attached to the rigged body part Marker"));
    EXPECT_EQ(character->GetChildrenCount(), 7) << "the character lists rigid bodies only";
}

}  // namespace
}  // namespace Engine::Testing
