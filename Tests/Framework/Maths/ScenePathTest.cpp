/*
 * Walks, cuts and edits a small path built from waypoints, where each neighbouring pair of
 * waypoints forms a line. Queries project the given point onto the nearest line first and then
 * work along the path from there. Lines are derived from the waypoints and cached, so edits have
 * to be followed by a fresh list. Comparing entries with Lines() shows where a result reuses the
 * path's own line.
 */
#include "Z_External/QuorvelFramework/ScenePath.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// An L: 10 along x, then 10 along z.
ScenePath Ell() {
    ScenePath path;
    path.AddWaypoint({0, 0, 0});
    path.AddWaypoint({10, 0, 0});
    path.AddWaypoint({10, 0, 10});
    return path;
}

TEST(ScenePathTest, ClosestPointsAndTiesGoToTheLaterLine) {
    ScenePath path = Ell();
    // The first point is nearest to the line along x, the second to the line along z; each is
    // dropped at right angles onto its line.
    ExpectNear(path.GetClosestPoint({4, 3, -2}), {4, 0, 0});
    ExpectNear(path.GetClosestPoint({14, 0, 6}), {10, 0, 6});
    // (12, 0, -2) is as near to the corner from both lines: the second one wins.
    EXPECT_EQ(path.GetClosestLine({12, 0, -2}), path.Lines()[1]);
    ExpectNear(path.GetDirection({3, 0, 1}), {1, 0, 0});
}

TEST(ScenePathTest, WalkingFollowsThePathAndStopsAtItsEnd) {
    ScenePath path = Ell();
    struct Case {
        Vector3 from;
        float distance;
        Vector3 expected;
    };
    // Distance 0 still projects the start onto the path, so the height of 5 is lost. From x = 2 a
    // walk of 12 uses 8 to reach the corner and 4 along z; only 18 are left in all, so 100 stops
    // at the end.
    for (Case c : {Case{{2, 5, 0}, 0.f, {2, 0, 0}}, Case{{2, 0, 0}, 5.f, {7, 0, 0}},
                   Case{{2, 0, 0}, 12.f, {10, 0, 4}}, Case{{2, 0, 0}, 100.f, {10, 0, 10}}}) {
        SCOPED_TRACE(c.distance);
        ExpectNear(path.GetNextPositionOnLine(c.from, c.distance), c.expected);
    }
}

TEST(ScenePathTest, CuttingSplitsThePathExactlyOnce) {
    ScenePath path = Ell();
    // The cut lies on the second line. The front part is the whole first line plus a piece from z
    // = 0 to 3, hence three points; the back part is one piece from z = 3 to 10, hence two.
    const auto before = path.GetStartToPosition({10, 0, 3}, false);
    const auto after = path.GetPositionToEnd({10, 0, 3}, false);
    auto points = ScenePath::ConvertLinesToPoints(before);
    ASSERT_EQ(points.size(), 3u);
    ExpectNear(points.back(), {10, 0, 3});
    EXPECT_EQ(before[0], path.Lines()[0]) << "whole lines are the path's own";
    points = ScenePath::ConvertLinesToPoints(after);
    ASSERT_EQ(points.size(), 2u);
    ExpectNear(points.front(), {10, 0, 3});
    ExpectNear(points.back(), {10, 0, 10});
    // With true the line holding the cut is returned whole, not trimmed at the position.
    EXPECT_EQ(path.GetStartToPosition({10, 0, 3}, true).back(), path.Lines()[1]);
    EXPECT_EQ(ScenePath::ConvertLinesToPoints(path.Lines()), path.Waypoints());
}

TEST(ScenePathTest, APathOfOnePointHasNothingToWalk) {
    ScenePath path;
    path.AddWaypoint({3, 0, 3});
    EXPECT_FALSE(path.IsValid());
    EXPECT_EQ(path.Start(), Vector3::zero());
    EXPECT_TRUE(path.Lines().empty());
    EXPECT_EQ(path.GetNextPositionOnLine({1, 1, 1}, 2.f), Vector3::zero());
    EXPECT_TRUE(path.GetStartToPosition({1, 1, 1}, true).empty());
    EXPECT_EQ(path.LastLine(), nullptr);

    // Inserting in front of the only waypoint makes the first line, running from the new point to
    // the old one. Lines() was already read while empty, so this also needs the cache rebuilt.
    path.InsertWaypoint(0, {0, 0, 0});
    ASSERT_EQ(path.Lines().size(), 1u);
    ExpectNear(path.LastLine()->end, {3, 0, 3});
    path.RemoveWaypoint(0);
    EXPECT_TRUE(path.Lines().empty()) << "an edit drops the cache";
}

}  // namespace
