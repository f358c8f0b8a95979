/*
 * Checks which collision messages physics sends, to whom, and what each record holds. A journal
 * attached to a collider's object writes enters and exits to a list shared by the whole test,
 * keeps the full enter records and only counts the stays. The usual order is to place colliders,
 * attach journals, add bodies and then run fixed steps, since messages arise only while stepping.
 * Comparing the shared list also catches messages that should not have been sent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Tests/Engine/Physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using CollisionTest = PhysicsWorldTest;

TEST_F(CollisionTest, RecordNamesTheOtherSideItsBodyTheContactsAndTheImpactSpeed) {
    auto& ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto& groundLog = Journal(ground);
    auto& ball = Ball("Ball", {1, 2, 0}, 0.5f);
    auto& ballLog = Journal(ball);
    auto& body = Body(ball, 2.f);

    // Stops at the step of first contact, so the records describe the impact itself. The drop of
    // 1.5 units takes about 28 steps; the limit of 100 keeps a missed contact from looping
    // forever.
    for (int i = 0; i < 100 && ballLog.collisions.empty(); ++i) FixedSteps(1);
    ASSERT_EQ(ballLog.collisions.size(), 1u);
    ASSERT_EQ(groundLog.collisions.size(), 1u);

    const CollisionRecord& seenByBall = ballLog.collisions[0];
    EXPECT_EQ(seenByBall.other, "Ground");
    EXPECT_EQ(seenByBall.otherBody, nullptr) << "the ground has no body";
    ASSERT_FALSE(seenByBall.contacts.empty());
    const ContactPoint& contact = seenByBall.contacts[0];
    EXPECT_NEAR(contact.normal.y, 1.f, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(contact.point.x, 1.f, 0.01f);
    EXPECT_NEAR(contact.point.y, 0.f, 0.05f);
    EXPECT_EQ(contact.thisCollider, &ball);
    EXPECT_EQ(contact.otherCollider, &ground);
    // Fallen about 1.5 units: some 5.4 units per second, the ground rising towards the ball.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 5.4f, 0.4f);

    const CollisionRecord& seenByGround = groundLog.collisions[0];
    EXPECT_EQ(seenByGround.other, "Ball");
    EXPECT_EQ(seenByGround.otherBody, &body);
    ASSERT_FALSE(seenByGround.contacts.empty());
    // Each side sees the same contact from its own point of view: normal, collider order and
    // relative velocity are all turned round.
    EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1.f, 1e-3f);
    EXPECT_EQ(seenByGround.contacts[0].thisCollider, &ground);
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -seenByBall.relativeVelocity.y, 1e-4f);

    FixedSteps(5);
    EXPECT_GT(ballLog.stays, 0) << "stay while resting";
    EXPECT_EQ(ballLog.collisions.size(), 1u) << "no second enter while resting";
}

TEST_F(CollisionTest, BodyLeavingTheGroundRaisesExit) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // The ball starts with its underside exactly on the ground, so its enter comes within the
    // first few steps.
    auto& ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    Journal(ball);
    auto& body = Body(ball);
    FixedSteps(3);
    // At 8 units per second it rises almost 0.8 in five steps, clearly breaking contact.
    body.SetVelocity({0, 8, 0});
    FixedSteps(5);
    // Exactly these two lines in this order: stays are counted apart, and the ground has no
    // journal to write its own side.
    EXPECT_THAT(lines(), ElementsAre("Ball CollisionEnter Ground", "Ball CollisionExit Ground"));
}

TEST_F(CollisionTest, ListenerAddedToAPairNobodyHeardHearsItsStaysAndExit) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto& ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    auto& body = Body(ball);
    FixedSteps(5);  // resting, with no one listening on either side
    // The pair is already touching, and the enter is not repeated for the newcomer; from now on it
    // gets the stays and the exit.
    auto& log = Journal(ball);
    FixedSteps(3);
    EXPECT_GT(log.stays, 0);
    body.SetVelocity({0, 8, 0});
    FixedSteps(5);
    EXPECT_THAT(lines(), ElementsAre("Ball CollisionExit Ground")) << "its enter came before it listened";
}

TEST_F(CollisionTest, KinematicAgainstStaticRaisesNothing) {
    Journal(Box("Wall", {0, 0, 0}));
    auto& mover = Box("Mover", {3, 0, 0});
    Journal(mover);
    Body(mover).SetIsKinematic(true);
    // The target is half a unit from the wall's centre, so the two overlap. A kinematic body
    // against a collider without a body raises no collision message on either side.
    mover.GetComponent<Rigidbody>()->MovePosition({0.5f, 0, 0});
    FixedSteps(3);
    EXPECT_TRUE(lines().empty());
}

TEST_F(CollisionTest, BodyObjectHearsCollisionsOfItsChildCollider) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& root = At("Root", {0, 2, 0});
    root.AddComponent<Rigidbody>();
    // The collider is on the child but the body and the journal are on the root; the message has
    // to go to the body's object.
    Journal(root.transform());
    GameObject& foot = Make("Foot", &root.transform());
    foot.AddComponent<SphereCollider>();
    FixedSteps(60);
    ASSERT_FALSE(lines().empty());
    EXPECT_EQ(lines()[0], "Root CollisionEnter Ground");
}

TEST_F(CollisionTest, TwoBodiesEachHearTheOther) {
    auto& a = Ball("A", {0, 0, 0});
    auto& b = Ball("B", {2, 0, 0});
    Journal(a);
    Journal(b);
    auto& ba = Body(a);
    auto& bb = Body(b);
    // Without gravity, and with no ground here, the two stay in line and A runs straight into B.
    ba.SetUseGravity(false);
    bb.SetUseGravity(false);
    ba.SetVelocity({5, 0, 0});
    FixedSteps(20);
    // The order in which the two sides are told is left open, and later lines such as exits are
    // allowed.
    EXPECT_THAT(lines(), ::testing::IsSupersetOf({"A CollisionEnter B", "B CollisionEnter A"}));
    // B started at rest, so its speed can only come from the hit.
    EXPECT_GT(bb.velocity().x, 1.f) << "momentum passed on";
}

}  // namespace
}  // namespace Engine::Testing
