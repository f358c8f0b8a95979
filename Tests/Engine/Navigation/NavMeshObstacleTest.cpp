/*
 * Places obstacles on the shared test level and checks the holes they cut in the walkable mesh.
 * Two probes read the result: a path across the wall, whose status shows whether the far opening
 * is passable, and a point sample that shows whether one spot is still walkable. Apart from
 * obstacles already there when the mesh is built, a change to an obstacle is followed by a few
 * frames before the probes run, because carving is brought up to date as frames advance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshObstacle.h"
#include "Tests/Engine/Navigation/NavTestLevel.h"

namespace Engine::Testing {
namespace {

class NavMeshObstacleTest : public NavLevel {
protected:
    // Across the wall: only the opening at its far end joins the two sides.
    NavMeshPathStatus CrossingStatus() {
        NavMeshPath path;
        // The returned bool is dropped on purpose: a partial path also counts as success, so only
        // the status tells a blocked opening from a free one.
        NavMesh::CalculatePath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, NavMesh::AllAreas, path);
        return path.status();
    }
    // The sampled point may sit a little above or below, but not to the side.
    bool OnMesh(const Vector3& point) {
        NavMeshHit hit;
        // The search range is wider than the sideways tolerance below. For a point in a hole, 0.1
        // from its rim, the sample succeeds but lands 0.1 to the side, which is over 0.02, so the
        // point counts as off the mesh.
        if (!NavMesh::SamplePosition(point, 0.3f, NavMesh::AllAreas, hit)) return false;
        return Vector2{hit.position.x - point.x, hit.position.z - point.z}.magnitude() < 0.02f;
    }
    // A box filling the opening beyond the wall's end.
    NavMeshObstacle& MakeDoor(bool carveOnlyStationary = false) {
        GameObject& go = Make("Door");
        go.transform().SetPosition({0.f, 1.f, 7.f});
        auto& obstacle = go.AddComponent<NavMeshObstacle>();
        obstacle.shape = NavMeshObstacleShape::Box;
        // Centred on z = 7, a length of 6.5 covers z 3.75 to 10.25, overlapping both the wall's
        // end at 4 and the floor's edge at 10, so no strip is left to slip through.
        obstacle.size = {1.f, 2.f, 6.5f};
        obstacle.carveOnlyStationary = carveOnlyStationary;
        return obstacle;
    }
};

TEST_F(NavMeshObstacleTest, BlocksTheCorridorWhileActiveAndFreesItWhenSwitchedOff) {
    BuildLevel();
    ASSERT_EQ(CrossingStatus(), NavMeshPathStatus::PathComplete);
    NavMeshObstacle& door = MakeDoor();
    Step(2);
    EXPECT_TRUE(door.isCarving());
    EXPECT_EQ(CrossingStatus(), NavMeshPathStatus::PathPartial);

    door.gameObject().SetActive(false);
    Step(2);
    EXPECT_EQ(CrossingStatus(), NavMeshPathStatus::PathComplete);

    door.gameObject().SetActive(true);
    Step(2);
    EXPECT_EQ(CrossingStatus(), NavMeshPathStatus::PathPartial);
    // Disabling only the component must free the way just as deactivating the whole object did
    // above.
    door.SetEnabled(false);
    Step(2);
    EXPECT_EQ(CrossingStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshObstacleTest, ObstaclesPresentAtBuildCarveStraightAway) {
    NavMeshObstacle& door = MakeDoor(true);
    BuildLevel();
    // No frame has run since the build, so this holds only if the build itself takes the obstacle
    // into account, without waiting for the stationary time.
    EXPECT_TRUE(door.isCarving());
    EXPECT_EQ(CrossingStatus(), NavMeshPathStatus::PathPartial);

    // The tiles it carved at the build are known: lifting it opens the way again.
    door.SetEnabled(false);
    Step(2);
    EXPECT_EQ(CrossingStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshObstacleTest, CarvingOnlyWhileStationaryPausesWhileMovingAndResumesAtRest) {
    BuildLevel();
    NavMeshObstacle& door = MakeDoor(true);
    Step(2);
    ASSERT_EQ(CrossingStatus(), NavMeshPathStatus::PathPartial);

    // Sliding along the opening: it stops carving as soon as it moves past the threshold.
    for (int frame = 0; frame < 10; ++frame) {
        // Ten moves of 0.05 bring the door to z = 7.5, covering 4.25 to 10.75. The 0.25 left
        // beside the wall is too narrow for the agent, so the door blocks the way again once it
        // carves.
        door.transform().SetPosition(door.transform().position() + Vector3{0.f, 0.f, 0.05f});
        Step(1);
    }
    EXPECT_FALSE(door.isCarving());
    EXPECT_EQ(CrossingStatus(), NavMeshPathStatus::PathComplete);

    StepSeconds(door.carvingTimeToStationary * 0.5f);
    EXPECT_FALSE(door.isCarving());
    // The two halves add up to the full waiting time since the last move; the extra 0.1 s keeps
    // the check off the exact frame on which carving resumes.
    StepSeconds(door.carvingTimeToStationary * 0.5f + 0.1f);
    EXPECT_TRUE(door.isCarving());
    EXPECT_EQ(CrossingStatus(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshObstacleTest, MovingObstacleWithoutStationaryRuleCarvesWhereItIsNow) {
    BuildLevel();
    GameObject& go = Make("Pillar");
    go.transform().SetPosition({-5.f, 0.f, -5.f});
    auto& pillar = go.AddComponent<NavMeshObstacle>();
    pillar.shape = NavMeshObstacleShape::Capsule;
    pillar.radius = 0.5f;
    Step(2);
    EXPECT_FALSE(OnMesh({-5.f, 0.f, -5.f}));

    go.transform().SetPosition({-5.f, 0.f, 5.f});
    Step(2);
    // The hole at the old place has to close, not just a new one open.
    EXPECT_TRUE(OnMesh({-5.f, 0.f, -5.f}));
    EXPECT_FALSE(OnMesh({-5.f, 0.f, 5.f}));
    // Carved by its radius plus the agent radius.
    EXPECT_FALSE(OnMesh({-5.f, 0.f, 5.8f}));
    // With an agent radius of about 0.5 the hole reaches about 1.0 from the centre at z = 5: 0.8
    // away is inside it, 1.4 away is outside.
    EXPECT_TRUE(OnMesh({-5.f, 0.f, 6.4f}));
}

TEST_F(NavMeshObstacleTest, BoxCarvesAlongItsTurnedAxis) {
    BuildLevel();
    GameObject& go = Make("Plank");
    go.transform().SetPosition({-5.f, 1.f, -3.f});
    go.transform().SetEulerAngles({0.f, 30.f, 0.f});
    auto& plank = go.AddComponent<NavMeshObstacle>();
    plank.size = {0.2f, 2.f, 8.f};
    Step(2);
    // The plank reaches 4 from its centre, so 3.5 along its forward axis is still under it, near
    // the tip.
    const Vector3 along = go.transform().forward() * 3.5f;
    // The same offset with x flipped is where the tip would be if the box were turned the wrong
    // way; it lies about 3 units off the plank's real axis, so it must stay walkable.
    const Vector3 mirrored{-along.x, 0.f, along.z};
    EXPECT_FALSE(OnMesh(Vector3{-5.f, 0.f, -3.f} + along));
    EXPECT_FALSE(OnMesh(Vector3{-5.f, 0.f, -3.f} - along));
    EXPECT_TRUE(OnMesh(Vector3{-5.f, 0.f, -3.f} + mirrored));
}

}  // namespace
}  // namespace Engine::Testing
