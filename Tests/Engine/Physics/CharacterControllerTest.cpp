/*
 * Moves a capsule character against boxes and ramps and checks where it ends up, which contacts it
 * reports and whether it counts as grounded. Every test starts on the same ground, whose top is at
 * y = 0, with a character pressed down onto it or onto a ramp. Movement is given as a displacement
 * per call, not a speed, and the walking helper adds gravity and runs one fixed step after each
 * move. With the capsule 2 high, its feet are 1 below its position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Math/Mathf.h"
#include "Tests/Engine/Physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

// A hero on flat ground, settled by gravity; moves are given per fixed step like the hero's own code.
class CharacterControllerTest : public PhysicsWorldTest {
protected:
    void SetUp() override {
        PhysicsWorldTest::SetUp();
        Box("Ground", {0, -0.5f, 0}, {60, 1, 60});
    }

    CharacterController& Hero(Vector3 at = {0, 1.2f, 0}) {
        auto& c = At("Hero", at).AddComponent<CharacterController>();
        // Up to 2 units downwards in ten small moves, enough to close the gap left by the spawn
        // heights used here, so the grounded state is known before the test begins.
        for (int i = 0; i < 10; ++i) c.Move({0, -0.2f, 0});
        return c;
    }

    // Walks with a gravity that resets while grounded, as the hero does.
    void Walk(CharacterController& c, Vector3 perStep, int steps) {
        float fall = 0.f;
        for (int i = 0; i < steps; ++i) {
            // 0.02 * 0.02 * 9.81, about 0.004, is what one step of gravity adds to the
            // displacement per step. In the air it builds up as in free fall; on the ground it
            // restarts, leaving just enough push to keep contact without storing up speed.
            fall = c.isGrounded() ? 0.02f * 0.02f * 9.81f : fall + 0.02f * 0.02f * 9.81f;
            c.Move(perStep + Vector3{0, -fall, 0});
            FixedSteps(1);
        }
    }

    // A ramp rising along +x at `degrees`, its top surface passing through the origin.
    void Ramp(float degrees) {
        auto& ramp = Box("Ramp", {0, 0, 0}, {20, 1, 10});
        // The box is shifted down by half its thickness so that its top passes through the pivot;
        // turning it then keeps the surface on the origin at any angle.
        ramp.SetCenter({0, -0.5f, 0});
        ramp.transform().SetRotation(Quaternion::Euler(0, 0, degrees));
        // Hands the new rotation to physics now, so the character's first moves meet the tilted
        // ramp.
        Physics::SyncTransforms();
    }
};

TEST_F(CharacterControllerTest, SettlesOnTheGroundKeepingTheSkinWidth) {
    auto& c = Hero();
    EXPECT_TRUE(c.isGrounded());
    EXPECT_EQ(c.collisionFlags(), CollisionFlags::Below);
    // Capsule bottom = position - height / 2; it floats by about the skin width.
    EXPECT_NEAR(c.transform().position().y - 1.f, c.skinWidth, 0.01f);
}

TEST_F(CharacterControllerTest, WalkingIntoAWallSlidesAlongIt) {
    Box("Wall", {2, 1, 0}, {1, 2, 20});
    auto& c = Hero();
    Walk(c, {0.1f, 0, 0.1f}, 40);
    const Vector3 p = c.transform().position();
    // The forty moves add up to 4 in x and in z; the wall cuts x short and must leave z whole.
    EXPECT_NEAR(p.x, 1.5f - c.radius - c.skinWidth, 0.02f) << "held off the wall face at x = 1.5";
    EXPECT_NEAR(p.z, 4.f, 0.05f) << "the sideways part of the move is kept";
    EXPECT_TRUE(HasFlag(c.collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(c.isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsAStepNoHigherThanTheStepOffset) {
    Box("Step", {3, 0.125f, 0}, {2, 0.25f, 4});
    auto& c = Hero();
    // Sixty moves of 0.05 make 3 units, carrying the character from 0 past the step's face at x =
    // 2 if it can climb the 0.25.
    Walk(c, {0.05f, 0, 0}, 60);
    const Vector3 p = c.transform().position();
    EXPECT_GT(p.x, 2.5f);
    EXPECT_NEAR(p.y - 1.f, 0.25f + c.skinWidth, 0.02f) << "standing on the step";
    EXPECT_TRUE(c.isGrounded());
}

TEST_F(CharacterControllerTest, IsStoppedByALedgeAboveTheStepOffset) {
    Box("Ledge", {3, 0.25f, 0}, {2, 0.5f, 4});
    auto& c = Hero();
    Walk(c, {0.05f, 0, 0}, 60);
    // The 0.5 ledge starts at x = 2, so the capsule's centre must stay a radius short of it.
    EXPECT_LT(c.transform().position().x, 2.f - c.radius + 0.01f);
    EXPECT_NEAR(c.transform().position().y - 1.f, c.skinWidth, 0.02f);
}

TEST_F(CharacterControllerTest, StaysGroundedOnASlopeBelowTheLimit) {
    Ramp(25.f);
    // At x = 3 a 25 degree ramp is 3 * tan 25, about 1.4, high. The feet start at 2.2 and the
    // settling moves close the 0.8 between them.
    auto& c = Hero({3, 3.2f, 0});
    const Vector3 settled = c.transform().position();
    // Gravity is the only movement here, so any drift would be the character slipping on a slope
    // it should stand on.
    Walk(c, Vector3::zero(), 100);
    EXPECT_TRUE(c.isGrounded());
    EXPECT_NEAR((c.transform().position() - settled).magnitude(), 0.f, 0.01f) << "no creeping down";

    Walk(c, {0.05f, 0, 0}, 40);  // up the slope
    // Two units up a 25 degree slope raise it by at least 2 * sin 25, about 0.85; 0.7 leaves some
    // room.
    EXPECT_GT(c.transform().position().y, settled.y + 0.7f);
    EXPECT_TRUE(c.isGrounded());
}

TEST_F(CharacterControllerTest, SlidesOffASlopeAboveTheLimit) {
    Ramp(60.f);
    auto& c = Hero({3, 6.4f, 0});
    const Vector3 start = c.transform().position();
    Walk(c, Vector3::zero(), 40);
    const Vector3 end = c.transform().position();
    EXPECT_FALSE(c.isGrounded());
    EXPECT_LT(end.y, start.y - 0.5f) << "it slides down";
    EXPECT_LT(end.x, start.x - 0.2f) << "down the slope, which falls towards -x";
}

TEST_F(CharacterControllerTest, CannotWalkUpASlopeAboveTheLimit) {
    Ramp(60.f);
    auto& c = Hero({-6, 1.2f, 0});
    Walk(c, {0.05f, 0, 0}, 150);
    // The 7.5 units asked for would end at x = 1.5, where the ramp is about 2.6 high. Standing
    // height is about 1, so staying below 1.5 shows it was held at the foot.
    EXPECT_LT(c.transform().position().y, 1.5f);
}

TEST_F(CharacterControllerTest, HitsTheCeilingWhenMovingUp) {
    Box("Ceiling", {0, 3, 0}, {4, 1, 4});
    auto& c = Hero();
    const CollisionFlags flags = c.Move({0, 2, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    // The ceiling's underside is at 2.5; the head, 1 above the position, stops a skin width below
    // it.
    EXPECT_NEAR(c.transform().position().y + 1.f, 2.5f - c.skinWidth, 0.02f);
}

TEST_F(CharacterControllerTest, VelocityIsTheDistanceMovedOverTheFrameTime) {
    auto& c = Hero();
    Walk(c, {0.1f, 0, 0}, 3);
    EXPECT_NEAR(c.velocity().x, 0.1f / 0.02f, 1e-3f);
}

TEST_F(CharacterControllerTest, DisabledControllerDoesNotMoveAndSaysSo) {
    auto& c = Hero();
    const Vector3 before = c.transform().position();
    c.SetEnabled(false);
    EXPECT_EQ(c.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(c.transform().position(), before);
    EXPECT_TRUE(
        console().Contains(LogType::Warning, "CharacterController.Move called on inactive controller"));
}

TEST_F(CharacterControllerTest, ReportsEachSurfaceItHits) {
    // Sits on the same object as the controller to receive its hit messages.
    struct Hits : Behaviour {
        std::vector<std::string> names;
        void OnControllerColliderHit(const ControllerColliderHit& hit) override {
            names.push_back(hit.collider->gameObject().name());
        }
    };
    Box("Wall", {2, 1, 0}, {1, 2, 20});
    auto& c = Hero();
    auto& hits = c.gameObject().AddComponent<Hits>();
    // One move goes both sideways and down, so it has to report the wall and the ground alike.
    c.Move({3, -0.1f, 0});
    EXPECT_NE(std::find(hits.names.begin(), hits.names.end(), "Wall"), hits.names.end());
    EXPECT_NE(std::find(hits.names.begin(), hits.names.end(), "Ground"), hits.names.end());
}

TEST_F(CharacterControllerTest, TeleportThroughTheTransformIsRespected) {
    auto& c = Hero();
    c.SetEnabled(false);
    c.transform().SetPosition({10, 1.2f, 10});
    // The position is changed while the controller is disabled and synced before it is enabled, so
    // it resumes from the new place. The move that follows is straight down, so any change in x
    // would mean it was pulled back.
    Physics::SyncTransforms();
    c.SetEnabled(true);
    c.Move({0, -0.5f, 0});
    EXPECT_NEAR(c.transform().position().x, 10.f, 1e-5f);
    EXPECT_TRUE(c.isGrounded());
}

TEST_F(CharacterControllerTest, DynamicBodiesBumpIntoIt) {
    auto& c = Hero();
    auto& ball = Ball("Ball", {0, 4, 0}, 0.3f);
    Body(ball);
    FixedSteps(60);
    // In 60 steps, 1.2 s, a free fall covers about 7 units. Had it missed the capsule, the ball
    // would lie on the ground with its centre near 0.3.
    EXPECT_GT(ball.transform().position().y, 1.f) << "landed on the capsule, not through it";
    (void)c;
}

}  // namespace
}  // namespace Engine::Testing
