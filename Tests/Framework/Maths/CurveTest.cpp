/*
 * Checks a Bezier curve against a closed formula: direct evaluation, cached samples, lookups and
 * partial polylines between the samples, and curves with nothing to sample. Changing a control
 * point after the cache was read has to show in the next read.
 */
#include "Z_External/QuorvelFramework/Utils/Curve.h"

#include <gtest/gtest.h>

#include "Z_External/QuorvelFramework/Math.h"

namespace {

using Engine::Vector3;
using Quorvel::Utils::Curve;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

Curve Arch() {
    Curve curve;
    curve.SetPoints({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    // A count of 4 means four equal steps, hence five samples at 0, 0.25, 0.5, 0.75 and 1.
    curve.SetPointCount(4);
    return curve;
}

// A quadratic curve: B(t) = (2t, 4t(1 - t), 0).
Vector3 Analytic(float t) {
    return {2 * t, 4 * t * (1 - t), 0};
}

TEST(CurveTest, PointsFollowTheBezierAndTheCacheSamplesItEvenly) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    ExpectNear(Curve::GetCurvedPosition(points, 0.5f), {1, 1, 0});
    ExpectNear(Curve::GetCurvedPosition(points, -1.f), {0, 0, 0});
    ExpectNear(Curve::GetCurvedPosition(points, 2.f), {2, 0, 0});
    Curve curve = Arch();
    ASSERT_EQ(curve.CurvePoints().size(), 5u);
    for (int i = 0; i <= 4; ++i) ExpectNear(curve.CurvePoints()[static_cast<size_t>(i)], Analytic(i / 4.f));
    // 0.6 x 4 = 2.4, so the result lies four tenths of the way from sample 2 to sample 3: (1.2,
    // 0.9, 0), on the chord and not on the curve.
    ExpectNear(curve.GetPositionComputed(0.6f), Analytic(0.5f) + (Analytic(0.75f) - Analytic(0.5f)) * 0.4f);
    ExpectNear(curve.GetPositionComputed(5.f), {2, 0, 0});
}

TEST(CurveTest, PartialPolylinesStopAtTheAskedPosition) {
    Curve curve = Arch();
    auto half = curve.GetComputedCurvePointsTo(0.5f);
    ASSERT_EQ(half.size(), 3u);
    ExpectNear(half[2], Analytic(0.5f));
    auto more = curve.GetComputedCurvePointsTo(0.6f);
    // Still three points: the last is the blend at 0.6, not the sample at 0.5.
    ASSERT_EQ(more.size(), 3u);
    ExpectNear(more[2], Analytic(0.5f) + (Analytic(0.75f) - Analytic(0.5f)) * 0.4f);
    EXPECT_EQ(curve.GetComputedCurvePointsTo(0.f).size(), 1u);
    EXPECT_EQ(curve.GetComputedCurvePointsTo(1.f).size(), 5u);
}

TEST(CurveTest, TooFewPointsOrABadIndexLeaveNothingToWalk) {
    Curve line;
    line.AddPoint({0, 0, 0});
    line.AddPoint({1, 0, 0});
    // Two control points give no samples, so the lookups below fall back to the marker or an empty
    // list.
    EXPECT_TRUE(line.CurvePoints().empty());
    EXPECT_EQ(line.GetPositionComputed(0.5f), Quorvel::Math::NullVector3);
    EXPECT_TRUE(line.GetComputedCurvePointsTo(0.5f).empty());
    EXPECT_EQ(line.GetPoint(2), Quorvel::Math::NullVector3);

    Curve curve = Arch();
    // Fills the cache first, so that the last check proves it is rebuilt.
    curve.CurvePoints();
    curve.SetPoint({9, 9, 9}, 3);
    EXPECT_EQ(curve.GetPoint(2), (Vector3{2, 0, 0}));
    curve.SetPoint({4, 0, 0}, 2);
    ExpectNear(curve.CurvePoints().back(), {4, 0, 0});  // a change rebuilds the cache
}

}  // namespace
