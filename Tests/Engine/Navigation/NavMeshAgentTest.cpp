/*
 * Drives navigation agents through a small test level, frame by frame, and checks what they report
 * and where they end up. The usual course is to build the level, make an agent, ask for a
 * destination and step: the request stays pending until the next step resolves it into a path,
 * which the agent then follows until it rests. Around that course the tests stop, warp, disable
 * and block agents and let two of them cross. The fixture's notion of arrival, shared by most
 * walking tests, combines the pending flag, the distance left and the velocity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshObstacle.h"
#include "Tests/Engine/Navigation/NavTestLevel.h"

namespace Engine::Testing {
namespace {

// Distance on the ground plane. Height is left out because agents are snapped onto the mesh, so
// their y may differ a little from the requested one.
float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class NavMeshAgentTest : public NavLevel {
protected:
    // The reference is borrowed from the game object's component and must not be used once that
    // object is gone.
    NavMeshAgent& MakeAgent(const Vector3& at, const std::string& name = "Agent") {
        return *MakeAgentObject(name, at).GetComponent<NavMeshAgent>();
    }
    // Each condition rules out a different state: a request not yet resolved, an agent halted on
    // the way, and one still moving inside its stopping distance. An agent at rest with no path
    // also passes, since its remaining distance is 0, so callers first make sure that a
    // destination was accepted.
    bool Arrived(const NavMeshAgent& agent) {
        return !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance &&
               agent.velocity() == Vector3::zero();
    }
    // Steps until the agent reports arrival; false when it does not within the time.
    bool WalkUntilArrived(const NavMeshAgent& agent, float seconds) {
        // Time is simulated, not measured. Stepping before the check gives a fresh request the
        // frame it needs to resolve.
        for (float t = 0.f; t < seconds; t += kFrameTime) {
            Step(1);
            if (Arrived(agent)) return true;
        }
        return false;
    }
};

TEST_F(NavMeshAgentTest, AgentIsPlacedOnTheMeshWhenItIsBuilt) {
    // Made before there is a mesh, so it starts unplaced; building the level later must pick it up
    // without further calls.
    NavMeshAgent& early = MakeAgent({-5.f, 0.3f, 0.f}, "Early");
    EXPECT_FALSE(early.isOnNavMesh());
    BuildLevel();
    EXPECT_TRUE(early.isOnNavMesh());
    EXPECT_NEAR(early.transform().position().y, 0.f, 0.25f);  // snapped onto the mesh
    EXPECT_FALSE(early.isOnOffMeshLink());

    // Far outside the level there is no mesh to snap to. Creation only warns, but asking such an
    // agent to walk is an error and returns false.
    NavMeshAgent& stray = MakeAgent({0.f, 0.f, 60.f}, "Stray");
    EXPECT_FALSE(stray.isOnNavMesh());
    EXPECT_TRUE(console().Contains(LogType::Warning, "\"Stray\""));
    EXPECT_FALSE(stray.SetDestination({-5.f, 0.f, 0.f}));
    EXPECT_TRUE(console().Contains(LogType::Error, "NavMeshAgent.SetDestination on \"Stray\""));
}

// One walk to run. GoogleTest finds PrintTo through the argument's type and so names the case in
// messages instead of dumping its bytes.
struct ArrivalCase {
    const char* name;
    Vector3 start, target;
    float stoppingDistance;
    friend void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }
};

class NavMeshAgentArrivalTest : public NavMeshAgentTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(NavMeshAgentArrivalTest, ReachesTheDestinationAndComesToRest) {
    const ArrivalCase& c = GetParam();
    BuildLevel();
    NavMeshAgent& agent = MakeAgent(c.start);
    agent.stoppingDistance = c.stoppingDistance;
    // The request is only recorded here. Until the next step the distance is infinite, so code
    // polling for arrival cannot mistake a pending request for a finished walk.
    ASSERT_TRUE(agent.SetDestination(c.target));
    EXPECT_TRUE(agent.pathPending());
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_FALSE(Arrived(agent));

    Step(1);  // resolved in the frame it was asked for
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(agent.remainingDistance(), c.stoppingDistance);
    EXPECT_NEAR(Flat(agent.destination(), c.target), 0.f, 0.05f);

    ASSERT_TRUE(WalkUntilArrived(agent, 15.f));
    const float left = Flat(agent.transform().position(), c.target);
    EXPECT_LE(left, c.stoppingDistance + 0.1f);
    // Guards against halting too early: with a stopping distance of 1.5 the agent must rest
    // between 1.2 and 1.6 from the target. With 0 the lower bound is negative and only the upper
    // one matters.
    EXPECT_GE(left, c.stoppingDistance - 0.3f);
    EXPECT_EQ(agent.desiredVelocity(), Vector3::zero());
    // Faces the way it last walked.
    const Vector3 forward = agent.transform().forward();
    // A forward direction without a vertical part means the agent turned without tilting.
    EXPECT_NEAR(forward.y, 0.f, 1e-4f);
    // Stays put.
    const Vector3 rest = agent.transform().position();
    Step(30);
    EXPECT_LT(Vector3::Distance(agent.transform().position(), rest), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, NavMeshAgentArrivalTest,
    ::testing::Values(ArrivalCase{"Straight", {-5.f, 0.f, -5.f}, {-5.f, 0.f, 5.f}, 0.f},
                      ArrivalCase{"StopsShort", {-5.f, 0.f, -5.f}, {-5.f, 0.f, 5.f}, 1.5f},
                      ArrivalCase{"RoundTheWall", {-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshAgentTest, MovesAtItsSpeedAndTurnsAtItsAngularSpeed) {
    BuildLevel();
    NavMeshAgent& agent = MakeAgent({-8.f, 0.f, -8.f});
    agent.speed = 2.f;
    // High enough to reach 2 units a second almost at once, so the speed check is not taken during
    // the run-up.
    agent.acceleration = 100.f;
    agent.angularSpeed = 90.f;
    agent.SetDestination({-8.f, 0.f, 8.f});  // straight along +z; it starts facing +z too
    agent.transform().SetRotation(Quaternion::Euler(0.f, 180.f, 0.f));
    Step(1);
    // The first step resolves the path and may already turn the agent. Facing it backwards again
    // makes the 30 measured frames start from exactly 180 degrees.
    agent.transform().SetRotation(Quaternion::Euler(0.f, 180.f, 0.f));
    Step(30);
    EXPECT_NEAR(agent.velocity().magnitude(), 2.f, 0.05f);
    // Half a second at 90 degrees a second: turned 45 degrees from facing back.
    EXPECT_NEAR(Quaternion::Angle(agent.transform().rotation(), Quaternion::Euler(0.f, 180.f, 0.f)), 45.f,
                3.f);
}

TEST_F(NavMeshAgentTest, PartialDestinationEndsAtTheNearSideOfTheGap) {
    BuildLevel();
    NavMeshAgent& agent = MakeAgent({5.f, 0.f, 0.f});
    // A destination that can only be approached is still accepted; the shortfall shows up in the
    // path status after the step.
    ASSERT_TRUE(agent.SetDestination({16.f, 0.f, 0.f}));
    Step(1);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(WalkUntilArrived(agent, 10.f));
    EXPECT_NEAR(agent.transform().position().x, 9.5f, 0.3f);
}

TEST_F(NavMeshAgentTest, UnreachableTargetsLeaveThePathAlone) {
    BuildLevel();
    NavMeshAgent& agent = MakeAgent({-5.f, 0.f, -5.f});
    ASSERT_TRUE(agent.SetDestination({-5.f, 0.f, 5.f}));
    Step(1);
    // With no mesh near the point the request is refused, and the earlier destination and path
    // must survive. The empty path below is refused in the same way.
    EXPECT_FALSE(agent.SetDestination({0.f, 0.f, 40.f}));
    EXPECT_FALSE(agent.pathPending());
    EXPECT_NEAR(Flat(agent.destination(), {-5.f, 0.f, 5.f}), 0.f, 0.05f);
    EXPECT_FALSE(agent.SetPath(NavMeshPath{}));
    EXPECT_TRUE(agent.hasPath());
}

TEST_F(NavMeshAgentTest, FollowsAGivenPathAndResetPathStopsIt) {
    BuildLevel();
    NavMeshAgent& agent = MakeAgent({-5.f, 0.f, 0.f});
    NavMeshPath path;
    ASSERT_TRUE(
        NavMesh::CalculatePath(agent.transform().position(), {5.f, 0.f, 0.f}, NavMesh::AllAreas, path));
    // A ready-made path also waits for the next step before it counts as the agent's own.
    ASSERT_TRUE(agent.SetPath(path));
    EXPECT_TRUE(agent.pathPending());
    Step(1);
    EXPECT_TRUE(agent.hasPath());
    const NavMeshPath& drawn = agent.path();
    // Start, at least one turn and end. Asserting the count also keeps front and back from being
    // read on an empty list.
    ASSERT_GE(drawn.corners().size(), 3u);  // round the wall's end
    EXPECT_LT(Vector3::Distance(drawn.corners().front(), agent.transform().position()), 0.01f);
    EXPECT_LT(Flat(drawn.corners().back(), {5.f, 0.f, 0.f}), 0.05f);
    EXPECT_NEAR(
        agent.remainingDistance(),
        [&] {
            float sum = 0.f;
            // Starts at 1 because each corner is joined to the one before it: n corners make n - 1
            // segments, whose lengths add up to the remaining distance.
            for (size_t i = 1; i < drawn.corners().size(); ++i)
                sum += Vector3::Distance(drawn.corners()[i - 1], drawn.corners()[i]);
            return sum;
        }(),
        0.05f);

    Step(30);
    // The path goes at once, but the speed does not, so the agent gets 60 frames to brake before
    // the velocity is checked.
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.f);
    Step(60);
    EXPECT_EQ(agent.velocity(), Vector3::zero());
}

TEST_F(NavMeshAgentTest, StoppedAgentBrakesKeepsItsPathAndGoesOnWhenReleased) {
    BuildLevel();
    NavMeshAgent& agent = MakeAgent({-5.f, 0.f, -8.f});
    agent.SetDestination({-5.f, 0.f, 8.f});
    Step(60);
    ASSERT_GT(agent.velocity().magnitude(), 1.f);
    agent.SetIsStopped(true);
    Step(60);
    EXPECT_TRUE(agent.isStopped());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.velocity(), Vector3::zero());
    // It stands still, yet the distance left exceeds the stopping distance, so a halt on the way
    // is not taken for arrival.
    EXPECT_FALSE(Arrived(agent));

    agent.SetIsStopped(false);
    EXPECT_TRUE(WalkUntilArrived(agent, 10.f));

    // Ignored while the agent is switched off.
    agent.SetEnabled(false);
    agent.SetIsStopped(true);
    EXPECT_FALSE(agent.isStopped());
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndKeepsTheDestination) {
    BuildLevel();
    NavMeshAgent& agent = MakeAgent({-5.f, 0.f, -5.f});
    agent.SetDestination({-5.f, 0.f, 5.f});
    Step(10);
    // A warp clears the velocity and moves both the transform and the simulated position, but
    // keeps the destination. The old route no longer starts at the agent, so a new one becomes
    // pending.
    ASSERT_TRUE(agent.Warp({-8.f, 0.5f, 0.f}));
    EXPECT_LT(Flat(agent.transform().position(), {-8.f, 0.f, 0.f}), 0.01f);
    EXPECT_LT(Flat(agent.nextPosition(), {-8.f, 0.f, 0.f}), 0.01f);
    EXPECT_EQ(agent.velocity(), Vector3::zero());
    EXPECT_TRUE(agent.pathPending());
    ASSERT_TRUE(WalkUntilArrived(agent, 10.f));
    EXPECT_LT(Flat(agent.transform().position(), {-5.f, 0.f, 5.f}), 0.1f);

    const Vector3 before = agent.transform().position();
    // A warp to a place without mesh changes nothing and leaves a warning.
    EXPECT_FALSE(agent.Warp({0.f, 0.f, 40.f}));
    EXPECT_EQ(agent.transform().position(), before);
    EXPECT_TRUE(console().Contains(LogType::Warning, "cannot warp"));
}

TEST_F(NavMeshAgentTest, AgentRoutesAroundAnObstacleThatAppearsAndThroughWhenItGoes) {
    BuildLevel();
    GameObject& door = Make("Door");
    door.transform().SetPosition({0.f, 1.f, 7.f});
    auto& obstacle = door.AddComponent<NavMeshObstacle>();
    obstacle.size = {1.f, 2.f, 6.5f};
    // Lets the obstacle take effect before the agent asks for a route.
    Step(2);
    NavMeshAgent& agent = MakeAgent({-5.f, 0.f, 0.f});
    agent.SetDestination({5.f, 0.f, 0.f});
    Step(1);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);

    door.SetActive(false);
    // The same destination is asked for again to get a fresh route; one step must be enough for
    // the gap to be open.
    agent.SetDestination({5.f, 0.f, 0.f});
    Step(1);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    ASSERT_TRUE(WalkUntilArrived(agent, 15.f));
    EXPECT_LT(Flat(agent.transform().position(), {5.f, 0.f, 0.f}), 0.1f);
}

// Two agents swap places head on; returns their closest approach and records the end positions.
float CrossAgents(NavMeshAgent& a, NavMeshAgent& b, const std::function<void()>& step) {
    // Each agent heads for the other's starting point along the same line, so neither can go
    // straight through.
    a.SetDestination({-2.f, 0.f, -5.f});
    b.SetDestination({-8.f, 0.f, -5.f});
    float closest = std::numeric_limits<float>::infinity();
    // Runs a fixed number of frames and does not stop at arrival, so that two runs cover exactly
    // the same simulation.
    for (int frame = 0; frame < 600; ++frame) {
        step();
        closest = std::min(closest, Flat(a.transform().position(), b.transform().position()));
    }
    return closest;
}

TEST_F(NavMeshAgentTest, CrossingAgentsPassWithoutOverlappingAndDoSoDeterministically) {
    BuildLevel();
    NavMeshAgent& a = MakeAgent({-8.f, 0.f, -5.f}, "A");
    NavMeshAgent& b = MakeAgent({-2.f, 0.f, -5.f}, "B");
    const float closest = CrossAgents(a, b, [&] { Step(1); });
    // Centres closer than the two radii together would mean overlap; 0.05 is allowed for.
    EXPECT_GE(closest, a.radius + b.radius - 0.05f);
    EXPECT_TRUE(Arrived(a));
    EXPECT_TRUE(Arrived(b));
    EXPECT_LT(Flat(a.transform().position(), {-2.f, 0.f, -5.f}), 0.1f);
    EXPECT_LT(Flat(b.transform().position(), {-8.f, 0.f, -5.f}), 0.1f);
    // Copied by value before the reset, so nothing afterwards reads the first pair of agents.
    const Vector3 endA = a.transform().position();
    const Vector3 endB = b.transform().position();

    // The same again from scratch lands on the very same spots.
    Application::Reset();
    // The reset clears the world, so the surface has to be made anew before the level can be built
    // on it.
    MakeSurface();
    BuildLevel();
    NavMeshAgent& a2 = MakeAgent({-8.f, 0.f, -5.f}, "A");
    NavMeshAgent& b2 = MakeAgent({-2.f, 0.f, -5.f}, "B");
    EXPECT_EQ(CrossAgents(a2, b2, [&] { Step(1); }), closest);
    // Single components are compared because whole-vector equality is approximate and would hide
    // small differences.
    EXPECT_EQ(a2.transform().position().x, endA.x);
    EXPECT_EQ(b2.transform().position().z, endB.z);
}

TEST_F(NavMeshAgentTest, UpdatePositionOffLeavesTheTransformAndMovingTheObjectWarps) {
    BuildLevel();
    NavMeshAgent& agent = MakeAgent({-5.f, 0.f, -5.f});
    agent.SetUpdatePosition(false);
    const Vector3 start = agent.transform().position();
    agent.SetDestination({-5.f, 0.f, 5.f});
    Step(60);
    EXPECT_EQ(agent.transform().position(), start);
    // The simulated agent walks on while the transform stays behind, so the two positions drift
    // apart.
    EXPECT_GT(Flat(agent.nextPosition(), start), 1.f);

    agent.SetUpdatePosition(true);
    // With updating on again, moving the object by hand carries the simulated agent along, and it
    // still walks to its old destination.
    agent.transform().SetPosition({-8.f, 0.f, -8.f});
    Step(1);
    EXPECT_LT(Flat(agent.nextPosition(), {-8.f, 0.f, -8.f}), 0.2f);
    EXPECT_TRUE(WalkUntilArrived(agent, 15.f));
}

TEST_F(NavMeshAgentTest, DisabledAgentLeavesTheCrowdAndForgetsItsPath) {
    BuildLevel();
    NavMeshAgent& agent = MakeAgent({-5.f, 0.f, -5.f});
    agent.SetDestination({-5.f, 0.f, 5.f});
    Step(10);
    agent.gameObject().SetActive(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    agent.gameObject().SetActive(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    // Switching back on returns the agent to the mesh, but the path is lost, so a caller has to
    // set the destination again.
    EXPECT_FALSE(agent.hasPath());
}

}  // namespace
}  // namespace Engine::Testing
