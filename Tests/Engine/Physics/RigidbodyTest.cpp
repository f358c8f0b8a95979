/*
 * Steps bodies through the simulation and compares positions and velocities with hand-worked
 * mechanics, at 0.02 s a step. The tests create bodies with the fixture's helpers, set them up and
 * then call FixedSteps, after which the transform and the body's velocity show the result. Gravity
 * is on by default, so tests that need an undisturbed velocity switch it off first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Tests/Engine/Physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using RigidbodyTest = PhysicsWorldTest;

TEST_F(RigidbodyTest, FallingBodyLandsOnABoxAndRestsOnIt) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto& ball = Ball("Ball", {0, 3, 0}, 0.5f);
    auto& body = Body(ball);

    // Ten steps are 0.2 s, by which time the speed is about 1.96 and the ball has dropped about
    // 0.2.
    FixedSteps(10);
    EXPECT_LT(ball.transform().position().y, 3.f) << "gravity pulls the body down";
    EXPECT_LT(body.velocity().y, -1.f);

    // Falling the 2.5 units to the box top takes about 0.7 s, so these further 3 s leave plenty of
    // time to settle.
    FixedSteps(150);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f) << "resting on the box top";
    EXPECT_NEAR(body.velocity().magnitude(), 0.f, 0.05f);
    EXPECT_NEAR(body.position().y, ball.transform().position().y, 1e-5f) << "the transform follows the body";
}

TEST_F(RigidbodyTest, SameInputsGiveTheSameResults) {
    auto run = [this] {
        // Both runs have to start from an empty world. The reset also removes the bodies of the
        // run before, so a run returns its positions as plain floats that outlive them.
        Application::Reset();
        Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 6; ++i)
            bodies.push_back(&Body(Ball("Ball", {0.3f * i, 1.f + 1.1f * i, 0.1f * i}, 0.5f)));
        FixedSteps(120);
        std::vector<float> out;
        for (Rigidbody* b : bodies) {
            const Vector3 p = b->transform().position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    const std::vector<float> first = run();
    // Compared without tolerance: a difference in the last bit of one coordinate fails.
    EXPECT_EQ(first, run());
}

struct ForceCase {
    ForceMode mode;
    float mass;
    Vector3 expected;  // velocity after one step for an argument of (2, 0, 0)
};

class ForceModeTest : public PhysicsWorldTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OneStepGivesTheExpectedVelocity) {
    const ForceCase& c = GetParam();
    auto& body = Body(Ball("Ball", {0, 0, 0}), c.mass);
    body.SetUseGravity(false);
    body.SetAngularDrag(0.f);
    body.AddForce({2, 0, 0}, c.mode);
    FixedSteps(1);
    EXPECT_NEAR(body.velocity().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(body.velocity().y, 0.f, 1e-6f);
}

// Force and acceleration act over one 0.02 s step; impulse divides by mass; velocity change ignores it.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 4.f, {2.f / 4.f * 0.02f, 0, 0}},
                                           ForceCase{ForceMode::Acceleration, 4.f, {2.f * 0.02f, 0, 0}},
                                           ForceCase{ForceMode::Impulse, 4.f, {2.f / 4.f, 0, 0}},
                                           ForceCase{ForceMode::Impulse, 0.5f, {2.f / 0.5f, 0, 0}},
                                           ForceCase{ForceMode::VelocityChange, 4.f, {2.f, 0, 0}},
                                           ForceCase{ForceMode::VelocityChange, 0.5f, {2.f, 0, 0}}));

TEST_F(RigidbodyTest, ForceAtAnOffsetAlsoSpinsTheBody) {
    auto& body = Body(Ball("Ball", {0, 0, 0}), 1.f);
    body.SetUseGravity(false);
    // The impulse of 1 on mass 1 gives the same speed along z as it would at the centre; its lever
    // arm of 1 along x adds the spin.
    body.AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    FixedSteps(1);
    EXPECT_NEAR(body.velocity().z, 1.f, 1e-4f);
    EXPECT_GT(body.angularVelocity().magnitude(), 0.1f);
    // r x F = (1,0,0) x (0,0,1) = (0,-1,0)
    EXPECT_LT(body.angularVelocity().y, 0.f);
}

TEST_F(RigidbodyTest, TorqueModesScaleWithInertiaExceptVelocityChange) {
    auto& light = Body(Ball("Light", {0, 0, 0}), 1.f);
    auto& heavy = Body(Ball("Heavy", {5, 0, 0}), 4.f);
    for (Rigidbody* b : {&light, &heavy}) {
        b->SetUseGravity(false);
        b->SetAngularDrag(0.f);
        b->AddTorque({0, 1, 0}, ForceMode::Impulse);
    }
    FixedSteps(1);
    // Both balls have the same radius, so inertia grows with mass: at four times the mass, the
    // same impulse gives a quarter of the spin.
    EXPECT_NEAR(light.angularVelocity().y, 4.f * heavy.angularVelocity().y, 1e-3f);
    const float before = heavy.angularVelocity().y;
    heavy.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    FixedSteps(1);
    EXPECT_NEAR(heavy.angularVelocity().y - before, 3.f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndGravityAndFollowMovePosition) {
    auto& body = Body(Box("Platform", {0, 1, 0}));
    body.SetIsKinematic(true);
    body.AddForce({10, 0, 0}, ForceMode::VelocityChange);
    FixedSteps(5);
    EXPECT_NEAR(body.transform().position().y, 1.f, 1e-6f);
    EXPECT_NEAR(body.transform().position().x, 0.f, 1e-6f);

    body.MovePosition({2, 1, 0});
    FixedSteps(1);
    EXPECT_NEAR(body.transform().position().x, 2.f, 1e-5f);
}

TEST_F(RigidbodyTest, MovingKinematicBodyPushesADynamicOne) {
    auto& pusher = Body(Box("Pusher", {0, 0, 0}));
    pusher.SetIsKinematic(true);
    auto& ball = Body(Ball("Ball", {1.2f, 0, 0}, 0.5f));
    ball.SetUseGravity(false);
    for (int i = 1; i <= 20; ++i) {
        // The gap is 0.2 at first and closes in about four steps. The pusher's face ends at x =
        // 1.5, so the ball's centre has to be carried beyond it.
        pusher.MovePosition({0.05f * i, 0, 0});
        FixedSteps(1);
    }
    EXPECT_GT(ball.transform().position().x, 1.5f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBody) {
    auto& body = Body(Ball("Ball", {0, 0, 0}));
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    body.transform().SetPosition({10, 0, 0});
    FixedSteps(1);
    // The body starts the step at 10 and moves 1 * 0.02 from there, so the step must not write the
    // old position back.
    EXPECT_NEAR(body.transform().position().x, 10.f + 0.02f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1.f, 1e-4f) << "velocity survives a teleport";
}

TEST_F(RigidbodyTest, FrozenAxesStayPut) {
    auto& body = Body(Ball("Ball", {0, 5, 0}));
    body.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body.AddForce({1, 1, 0}, ForceMode::VelocityChange);
    body.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    FixedSteps(10);
    // Gravity is still on here, so the frozen y axis resists it along with the upward push; x is
    // free and travels about 0.2.
    EXPECT_NEAR(body.transform().position().y, 5.f, 1e-5f);
    EXPECT_GT(body.transform().position().x, 0.1f);
    EXPECT_NEAR(body.angularVelocity().magnitude(), 0.f, 1e-6f);
}

TEST_F(RigidbodyTest, DragSlowsTheBody) {
    auto& body = Body(Ball("Ball", {0, 0, 0}));
    body.SetUseGravity(false);
    body.SetDrag(5.f);
    body.SetVelocity({10, 0, 0});
    FixedSteps(1);
    // Drag divides the speed by 1 + dt * drag, giving 10 / 1.1 = 9.09; multiplying by 1 - dt *
    // drag would give 9.0 and miss the tolerance.
    EXPECT_NEAR(body.velocity().x, 10.f / (1.f + 0.02f * 5.f), 1e-3f);
}

TEST_F(RigidbodyTest, CollidersOfARemovedBodyStayAsStaticColliders) {
    auto& ball = Ball("Ball", {0, 5, 0});
    auto& body = Body(ball);
    EXPECT_EQ(ball.attachedRigidbody(), &body);
    DestroyImmediate(body);
    // The link is cleared at once, with no step between; the collider then stays at y = 5 because
    // no body moves it.
    EXPECT_EQ(ball.attachedRigidbody(), nullptr);
    FixedSteps(10);
    EXPECT_NEAR(ball.transform().position().y, 5.f, 1e-6f);
    EXPECT_TRUE(Physics::CheckSphere({0, 5, 0}, 0.1f));
}

TEST_F(RigidbodyTest, ColliderOnAChildMovesWithTheParentBody) {
    GameObject& root = At("Root", {0, 5, 0});
    auto& body = root.AddComponent<Rigidbody>();
    GameObject& child = Make("Child", &root.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    auto& box = child.AddComponent<BoxCollider>();
    // The collider finds its body on its parent, not on its own object.
    EXPECT_EQ(box.attachedRigidbody(), &body);
    FixedSteps(20);
    EXPECT_LT(child.transform().position().y, 4.5f);
    EXPECT_NEAR(box.bounds().center.y, child.transform().position().y, 0.05f);
}

}  // namespace
}  // namespace Engine::Testing
