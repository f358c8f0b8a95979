/*
 * Ties bodies together with joints and lets them fall, checking that the ties hold, that bending
 * stays limited and that losing a body does no harm. The ragdoll tests share a chain of two
 * capsules built in SetUp, with the joint on the thigh and the hips as its connected body; no step
 * runs during set-up, so each test can still change the bodies first. The last two tests build
 * their own bodies for a fixed joint and for a joint tied to the world.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Physics/Joint.h"
#include "Tests/Engine/Physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

// Two capsules, hips above thigh, tied at the hip by a character joint; the thigh is given a kick so
// the chain folds and topples as it falls.
class RagdollTest : public PhysicsWorldTest {
protected:
    void SetUp() override {
        PhysicsWorldTest::SetUp();
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        hips = &Limb("Hips", {0, 3, 0});
        thigh = &Limb("Thigh", {0, 2, 0});
        joint = &thigh->gameObject().AddComponent<CharacterJoint>();
        // In the thigh's own space, half its height up: 2 + 0.5 = 2.5 in the world, the same point
        // as the bottom of the hips at 3 - 0.5. The joint thus starts without strain.
        joint->anchor = {0, 0.5f, 0};
        // The twist axis runs along the limb and the swing axis lies across it, so folding at the
        // hip counts as swing.
        joint->axis = {0, 1, 0};
        joint->swingAxis = {1, 0, 0};
        joint->SetConnectedBody(hips);
        // VelocityChange ignores mass, so the thigh gets 2 units per second sideways although it
        // weighs 5.
        thigh->AddForce({2, 0, 0}, ForceMode::VelocityChange);
    }

    Rigidbody& Limb(const std::string& name, Vector3 at) {
        auto& capsule = At(name, at).AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.2f);
        capsule.SetHeight(1.f);
        return Body(capsule, 5.f);
    }

    // Distance between where each body holds the hip.
    float HipGap() const {
        // Each body carries its own copy of the hip point. With a perfect joint they coincide; the
        // tests allow 0.05 for the solver.
        return Vector3::Distance(thigh->transform().TransformPoint({0, 0.5f, 0}),
                                 hips->transform().TransformPoint({0, -0.5f, 0}));
    }

    Rigidbody* hips = nullptr;
    Rigidbody* thigh = nullptr;
    CharacterJoint* joint = nullptr;
};

TEST_F(RagdollTest, ChainFallsAndSettlesOnTheGroundStillJoined) {
    FixedSteps(25);
    EXPECT_LT(hips->transform().position().y, 2.9f) << "falling";
    EXPECT_LT(HipGap(), 0.05f);

    FixedSteps(300);
    for (Rigidbody* limb : {hips, thigh}) {
        // A limb lying flat has its centre about its radius, 0.2, above the ground. The lower
        // bound below catches a limb that has sunk in.
        EXPECT_LT(limb->transform().position().y, 0.6f) << limb->gameObject().name() << " lies on the ground";
        EXPECT_GT(limb->transform().position().y, 0.1f) << limb->gameObject().name() << " above the ground";
        EXPECT_LT(limb->velocity().magnitude(), 0.05f) << limb->gameObject().name() << " at rest";
    }
    EXPECT_LT(HipGap(), 0.05f) << "the joint holds";
}

TEST_F(RagdollTest, JointLimitsKeepTheThighWithinTheCone) {
    FixedSteps(300);
    // Both limbs start upright, so the angle between their up axes is the whole bend at the joint.
    // The extra 8 degrees allow for the solver overshooting the limit.
    const float bend = Vector3::Angle(hips->transform().up(), thigh->transform().up());
    EXPECT_LT(bend, 40.f + 8.f) << "swing limited to about 40 degrees";
}

TEST_F(RagdollTest, RemovingABodyFirstDropsItsJointQuietly) {
    // The hips go while the thigh's joint still refers to them; the joint has to let go without
    // logging an error.
    DestroyImmediate(*hips);
    FixedSteps(100);
    EXPECT_LT(thigh->transform().position().y, 0.6f) << "the thigh falls on its own";
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(RagdollTest, RagdollPartsStartKinematicAndFallWhenReleased) {
    for (Rigidbody* limb : {hips, thigh}) limb->SetIsKinematic(true);
    FixedSteps(20);
    // Kinematic bodies ignore gravity, so the hips stay exactly where they were placed.
    EXPECT_NEAR(hips->transform().position().y, 3.f, 1e-5f);
    for (Rigidbody* limb : {hips, thigh}) limb->SetIsKinematic(false);
    FixedSteps(20);
    // In 20 steps, 0.4 s, free fall covers about 0.8, taking the hips from 3 to about 2.2.
    EXPECT_LT(hips->transform().position().y, 2.5f);
    EXPECT_LT(HipGap(), 0.05f);
}

TEST_F(PhysicsWorldTest, FixedJointKeepsTwoBodiesTogether) {
    auto& a = Body(Box("A", {0, 5, 0}));
    auto& b = Body(Box("B", {1, 5, 0}));
    auto& fixed = b.gameObject().AddComponent<FixedJoint>();
    fixed.SetConnectedBody(&a);
    // Only b is pulled down, so its weight acts through the joint and the pair sinks together. The
    // checks compare the two with each other, not with their starting height.
    a.SetUseGravity(false);
    FixedSteps(50);
    EXPECT_NEAR(Vector3::Distance(a.transform().position(), b.transform().position()), 1.f, 0.02f);
    EXPECT_GT(a.transform().position().y - b.transform().position().y, -0.05f) << "b hangs on a";
}

TEST_F(PhysicsWorldTest, JointWithoutConnectedBodyHoldsToTheWorld) {
    auto& hanging = Body(Box("Lamp", {0, 5, 0}));
    auto& joint = hanging.gameObject().AddComponent<CharacterJoint>();
    joint.anchor = {0, 0.5f, 0};
    // With null the joint holds to a fixed point in the world, the anchor's place at 5 + 0.5.
    // Without it the lamp would drop nearly 5 units in these 50 steps.
    joint.SetConnectedBody(nullptr);
    FixedSteps(50);
    EXPECT_NEAR(hanging.transform().TransformPoint({0, 0.5f, 0}).y, 5.5f, 0.02f);
}

}  // namespace
}  // namespace Engine::Testing
