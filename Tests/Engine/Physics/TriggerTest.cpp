/*
 * Drives a physics world in fixed steps and checks which trigger and collision callbacks arrive,
 * in what order and at which moment. Tests place boxes and balls through the fixture, attach a
 * journal to the objects whose events matter, advance the world and compare the collected text. A
 * line names the object that heard the event first and the other party last. Lines pile up for the
 * whole test, so later expectations repeat earlier ones. An object without a journal still takes
 * part in contacts but leaves no line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Engine/Core/Layers.h"
#include "Engine/Core/Lifecycle.h"
#include "Tests/Engine/Physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using TriggerTest = PhysicsWorldTest;

TEST_F(TriggerTest, BodyFallingThroughAStaticTriggerEntersThenExits) {
    auto& zone = Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    Journal(zone);
    auto& ball = Ball("Ball", {0, 2, 0}, 0.25f);
    Journal(ball);
    Body(ball);

    // The ball starts above the zone and has nothing to land on, so one run of steps covers
    // approach, overlap and departure. Both sides keep a journal, hence two lines per event.
    FixedSteps(60);
    EXPECT_THAT(lines(), ElementsAre("Zone TriggerEnter Ball", "Ball TriggerEnter Zone",
                                     "Zone TriggerExit Ball", "Ball TriggerExit Zone"));
    EXPECT_GT(zone.GetComponent<PhysicsJournal>()->stays, 0) << "stay is raised while inside";
}

TEST_F(TriggerTest, StaticColliderInAStaticTriggerRaisesNothing) {
    Journal(Box("Zone", {0, 0, 0}, {2, 2, 2}, true));
    Journal(Box("Crate", {0, 0, 0}));
    FixedSteps(5);
    EXPECT_TRUE(lines().empty());
}

TEST_F(TriggerTest, CharacterControllerWalkingThroughATriggerEntersAndExits) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    Journal(Box("Zone", {3, 1, 0}, {1, 2, 4}, true));
    GameObject& hero = At("Hero", {0, 1.1f, 0});
    auto& controller = hero.AddComponent<CharacterController>();
    Journal(controller);
    // Sixty moves of 0.1 carry the hero from x = 0 to about x = 6, well past the zone centred at x
    // = 3. Each move is followed by one step, because the steps are what compare the overlaps.
    for (int i = 0; i < 60; ++i) {
        controller.Move({0.1f, -0.05f, 0});
        FixedSteps(1);
    }
    EXPECT_THAT(lines(), ElementsAre("Zone TriggerEnter Hero", "Hero TriggerEnter Zone",
                                     "Zone TriggerExit Hero", "Hero TriggerExit Zone"));
}

TEST_F(TriggerTest, TriggerMovedByAKinematicBodyMeetsAStaticTrigger) {
    Journal(Box("Zone", {0, 0, 0}, {1, 1, 1}, true));
    auto& sensor = Ball("Sensor", {5, 0, 0}, 0.5f, true);
    Journal(sensor);
    auto& body = Body(sensor);
    // Kinematic keeps the sensor at x = 5 instead of letting it fall, so the first steps prove
    // that distance alone keeps the journal empty.
    body.SetIsKinematic(true);
    FixedSteps(2);
    EXPECT_TRUE(lines().empty());

    body.MovePosition({0.5f, 0, 0});
    FixedSteps(1);
    EXPECT_THAT(lines(), ElementsAre("Zone TriggerEnter Sensor", "Sensor TriggerEnter Zone"));
    body.MovePosition({5, 0, 0});
    FixedSteps(1);
    // The fourth line is the sensor's own exit; the zone's comes first, as it did on entry.
    EXPECT_EQ(lines().size(), 4u);
    EXPECT_EQ(lines()[2], "Zone TriggerExit Sensor");
}

TEST_F(TriggerTest, ColliderEnabledInsideATriggerEntersAtTheNextStep) {
    Journal(Box("Zone", {0, 0, 0}, {4, 4, 4}, true));
    auto& ball = Ball("Ball", {0, 0, 0});
    Body(ball).SetUseGravity(false);
    // Disabled before any step has run, so the overlap at the origin has never been seen by the
    // simulation.
    ball.SetEnabled(false);
    FixedSteps(3);
    EXPECT_TRUE(lines().empty());

    ball.SetEnabled(true);
    EXPECT_TRUE(lines().empty()) << "nothing before the step";
    FixedSteps(1);
    EXPECT_THAT(lines(), ElementsAre("Zone TriggerEnter Ball"));
}

// Every way a collider can leave while inside a trigger sends the exit at once.
struct LeaveCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. It gets
    // the collider and reaches the owning object through it.
    void (*leave)(SphereCollider& ball);
};

class TriggerLeaveTest : public PhysicsWorldTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeaveTest, SendsTheExit) {
    Journal(Box("Zone", {0, 0, 0}, {4, 4, 4}, true));
    auto& ball = Ball("Ball", {0, 0, 0});
    // Without gravity the ball would stay inside for good, so an exit can come only from the way
    // of leaving under test.
    Body(ball).SetUseGravity(false);
    FixedSteps(1);
    ASSERT_THAT(lines(), ElementsAre("Zone TriggerEnter Ball"));

    // The ball is not used after this call: two of the cases have destroyed it, which leaves the
    // reference dangling.
    GetParam().leave(ball);
    EXPECT_THAT(lines(), ElementsAre("Zone TriggerEnter Ball", "Zone TriggerExit Ball"));
    FixedSteps(3);
    EXPECT_EQ(lines().size(), 2u) << "no second exit and no new enter";
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerLeaveTest,
    ::testing::Values(LeaveCase{"Disable", [](SphereCollider& b) { b.SetEnabled(false); }},
                      LeaveCase{"Deactivate", [](SphereCollider& b) { b.gameObject().SetActive(false); }},
                      LeaveCase{"DestroyCollider", [](SphereCollider& b) { DestroyImmediate(b); }},
                      LeaveCase{"DestroyObject",
                                [](SphereCollider& b) { DestroyImmediate(b.gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, DeferredDestroySendsTheExitAtTheEndOfTheFrame) {
    Journal(Box("Zone", {0, 0, 0}, {4, 4, 4}, true));
    auto& ball = Ball("Ball", {0, 0, 0});
    Body(ball).SetUseGravity(false);
    FixedSteps(1);
    Destroy(ball.gameObject());
    // Destroy only schedules the removal, so the journal still holds just the enter until the next
    // step has run.
    EXPECT_EQ(lines().size(), 1u);
    FixedSteps(1);
    EXPECT_THAT(lines(), ElementsAre("Zone TriggerEnter Ball", "Zone TriggerExit Ball"));
}

TEST_F(TriggerTest, SwitchingToTriggerAtRunTimeTurnsTheCollisionIntoATrigger) {
    auto& zone = Box("Zone", {0, 0, 0}, {4, 1, 4});
    Journal(zone);
    auto& ball = Ball("Ball", {0, 0.9f, 0}, 0.5f);
    Body(ball).SetUseGravity(false);
    FixedSteps(1);
    EXPECT_THAT(lines(), ElementsAre("Zone CollisionEnter Ball"));
    // The pair changes kind while the shapes still overlap: the old collision is closed with an
    // exit before the trigger enter is sent.
    zone.SetIsTrigger(true);
    FixedSteps(1);
    EXPECT_THAT(lines(),
                ElementsAre("Zone CollisionEnter Ball", "Zone CollisionExit Ball", "Zone TriggerEnter Ball"));
}

TEST_F(TriggerTest, LayerMatrixBlocksAPair) {
    const int ghosts = 8;
    Layers::SetName(ghosts, "Ghosts");
    // Blocks layer 8 against layer 0, where the zone and the ground stay. One entry covers
    // triggers and solid contacts alike.
    Layers::SetCollides(0, ghosts, false);
    Journal(Box("Zone", {0, 0, 0}, {4, 4, 4}, true));
    Box("Ground", {0, -3, 0}, {10, 1, 10});
    auto& ghost = Ball("Ghost", {0, 0, 0});
    ghost.gameObject().SetLayer(ghosts);
    Body(ghost);
    FixedSteps(100);
    EXPECT_TRUE(lines().empty()) << "no trigger event across blocked layers";
    // A ball stopped by the ground would rest above y = -3, so a height below -5 proves that it
    // fell through.
    EXPECT_LT(ghost.transform().position().y, -5.f) << "and no collision with the ground either";

    // Layer changes take effect at the next step.
    auto& ball = Ball("Ball", {0, 0, 0});
    ball.gameObject().SetLayer(ghosts);
    Body(ball).SetUseGravity(false);
    FixedSteps(1);
    EXPECT_TRUE(lines().empty());
    ball.gameObject().SetLayer(0);
    FixedSteps(1);
    EXPECT_THAT(lines(), ElementsAre("Zone TriggerEnter Ball"));
}

TEST_F(TriggerTest, EventsFollowColliderCreationOrder) {
    // Created first but given its journal last, so the expected order can come only from the
    // colliders and not from the listeners. ZoneB before ZoneA rules out sorting by name.
    auto& late = Ball("Late", {10, 0, 0}, 0.5f, true);
    Journal(Box("ZoneB", {0, 0, 0}, {1, 1, 1}, true));
    Journal(Box("ZoneA", {0, 0, 0}, {1, 1, 1}, true));
    Journal(late);
    Body(late).SetIsKinematic(true);
    late.GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
    FixedSteps(1);
    // Late was created first, so its pairs come in the order ZoneB, ZoneA.
    EXPECT_THAT(lines(), ElementsAre("Late TriggerEnter ZoneB", "ZoneB TriggerEnter Late",
                                     "Late TriggerEnter ZoneA", "ZoneA TriggerEnter Late"));
}

TEST_F(TriggerTest, RigidBodyObjectHearsItsChildCollidersTriggers) {
    Journal(Box("Zone", {0, 0, 0}, {4, 4, 4}, true));
    GameObject& root = At("Root", {0, 0, 0});
    // The body sits on the root while the only collider sits on the child. The zone is told about
    // the child, but the root's journal hears the event.
    root.AddComponent<Rigidbody>().SetUseGravity(false);
    Journal(root.transform());
    GameObject& hand = Make("Hand", &root.transform());
    hand.AddComponent<SphereCollider>();
    FixedSteps(1);
    EXPECT_THAT(lines(), ElementsAre("Zone TriggerEnter Hand", "Root TriggerEnter Zone"));
}

TEST_F(TriggerTest, CallbackThatDestroysTheOtherColliderIsSafe) {
    struct Killer : Behaviour {
        // Destroys the other object in the middle of the event's delivery. The zone is the older
        // collider, so its callback runs before the ball would have been told.
        void OnTriggerEnter(Collider& other) override { DestroyImmediate(other.gameObject()); }
    };
    auto& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    zone.gameObject().AddComponent<Killer>();
    auto& ball = Ball("Ball", {0, 0, 0});
    Journal(ball);
    Body(ball).SetUseGravity(false);
    FixedSteps(3);
    EXPECT_EQ(GameObject::Find("Ball"), nullptr);
    EXPECT_TRUE(lines().empty()) << "the destroyed side hears nothing: "
                                 << (lines().empty() ? "" : lines()[0]);
}

TEST_F(TriggerTest, ThrowingCallbackIsLoggedAndPlayGoesOn) {
    struct Thrower : Behaviour {
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    auto& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    // The thrower shares its object with the journal, so the journal's line shows that one
    // component's exception does not cut off the others.
    zone.gameObject().AddComponent<Thrower>();
    Journal(zone);
    Body(Ball("Ball", {0, 0, 0})).SetUseGravity(false);
    FixedSteps(1);
    EXPECT_TRUE(console().Contains(LogType::Exception, "boom") || console().Contains(LogType::Error, "boom"));
    EXPECT_THAT(lines(), ElementsAre("Zone TriggerEnter Ball"));
}

}  // namespace
}  // namespace Engine::Testing
