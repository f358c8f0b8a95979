/*
 * Pins down the geometry and random helpers of MathUtils and Vector3Extansion with hand-worked
 * values. The first four tests are pure calls with no shared state; the last two use a World
 * fixture, which supplies the seed for the random draws. Float results go through ExpectVec or a
 * float comparison, while marker and marker-like values are compared exactly. Several cases fix
 * what happens on degenerate input: zero vectors, a segment of no length, a ray parallel to the
 * plane and an empty list.
 */
#include "Z_External/QuorvelFramework/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Math.h"
#include "Z_External/QuorvelFramework/Vector3Extansion.h"

namespace {

using Engine::Vector3;

void ExpectVec(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(MathUtils, GroundPlaneHelpers) {
    EXPECT_TRUE(MathUtils::IsVector3Same({1, 2, 3}, {1.05f, 2, 3}, 0.1f));
    EXPECT_FALSE(
        MathUtils::IsVector3Same({1, 2, 3}, {1, 2.5f, 3}, 0.5f));  // exactly eps apart is not the same
    ExpectVec(MathUtils::VectorXZ(Vector3{1, 2, 3}), {1, 0, 3});
    ExpectVec(MathUtils::VectorXZ(Engine::Vector2{1, 3}, 2.f), {1, 2, 3});
    ExpectVec(MathUtils::VectorXZ(1.f, 3.f, 2.f), {1, 2, 3});
    ExpectVec(MathUtils::ConvertVectorXZ({4, 5}), {4, 0, 5});
    // The height gap of 107 is ignored: the flat offset is (3, 4), which gives 5.
    EXPECT_FLOAT_EQ(MathUtils::DistanceXZ({0, 100, 0}, {3, -7, 4}), 5.f);
    ExpectVec(Vector3Extansion::SetY({1, 2, 3}, 0.f), {1, 0, 3});
    ExpectVec(Vector3Extansion::SetX({1, 2, 3}, 9.f), {9, 2, 3});
    ExpectVec(Vector3Extansion::SetZ({1, 2, 3}, 9.f), {1, 2, 9});
    ExpectVec(Vector3Extansion::SetCoord({1, 2, 3}, 7.f, 8.f, 9.f), {7, 8, 9});
}

TEST(MathUtils, DirectionsAndOrientations) {
    // Opposite vectors share an orientation, while a zero vector has none, however wide the
    // tolerance.
    EXPECT_TRUE(MathUtils::IsSameOrientation({1, 0, 0}, {-1, 0, 0}, 0.01f));
    EXPECT_FALSE(MathUtils::IsSameOrientation({0, 0, 0}, {1, 0, 0}, 0.5f));
    EXPECT_FALSE(MathUtils::IsSameOrientation({1, 0, 0}, {1, 1, 0}, 0.01f));
    // The measured value is the angle times 57.29578 once more: 1 degree measures about 57.3.
    const Vector3 oneDegree{std::cos(0.017453292f), 0, std::sin(0.017453292f)};
    // The limits 50 and 60 bracket the measured 57.3. A result in plain degrees would be about 1
    // and pass both, so the first check would fail.
    EXPECT_FALSE(MathUtils::IsSameDirection({1, 0, 0}, oneDegree, 50.f));
    EXPECT_TRUE(MathUtils::IsSameDirection({1, 0, 0}, oneDegree, 60.f));
    // Unlike IsSameOrientation, a zero vector is accepted here, even at tolerance 0.
    EXPECT_TRUE(MathUtils::IsSameDirection({0, 0, 0}, {1, 0, 0}, 0.f));
}

TEST(MathUtils, ClosestPointOnLineAndSegment) {
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    struct Case {
        Vector3 point;
        bool limit;
        Vector3 expected;
    };
    // With limit set, the result is clamped to the ends: x = 14 gives 10 and x = -4 gives 0.
    // Without it the line runs on past both ends.
    const Case cases[] = {
        {{5, 3, 0}, true, {5, 0, 0}},    {{14, 3, 0}, true, {10, 0, 0}},  {{-4, 3, 0}, true, {0, 0, 0}},
        {{14, 3, 0}, false, {14, 0, 0}}, {{-4, 3, 0}, false, {-4, 0, 0}},
    };
    for (const Case& c : cases) ExpectVec(MathUtils::ClosestPointOnLine(c.point, a, b, c.limit), c.expected);
    // Both ends coincide, so there is no direction to project on and the answer is that single
    // point.
    ExpectVec(MathUtils::ClosestPointOnLine({3, 3, 3}, {1, 1, 1}, {1, 1, 1}, true), {1, 1, 1});
    EXPECT_FLOAT_EQ(MathUtils::PointLineDistanceXZ({5, 8, 0}, a, b, true), 0.f);  // straight above the middle
    EXPECT_FLOAT_EQ(MathUtils::PointLineDistance({5, 8, 0}, a, b, true), 8.f);
    // The nearest point is the end b; the flat offset from it is (3, 4), so the distance is 5 and
    // the height of 8 plays no part.
    EXPECT_FLOAT_EQ(MathUtils::PointLineDistanceXZ({13, 8, 4}, a, b, true), 5.f);
}

TEST(MathUtils, RayPlaneIntersection) {
    ExpectVec(MathUtils::GetRayPlaneIntersection(Engine::Ray({0, 10, 0}, {0, -1, 0}), {0, 1, 0}, {0, 0, 0}),
              {0, 0, 0});
    ExpectVec(MathUtils::GetRayPlaneIntersection(Engine::Ray({0, 10, 0}, {0, 1, 0}), {0, 1, 0}, {0, 0, 0}),
              {0, 0, 0});  // behind the origin
    // Parallel: the finite marker, never infinity or not-a-number.
    Vector3 hit;
    // The overload with an out parameter returns false and still writes the marker into hit, which
    // the last check reads.
    EXPECT_FALSE(
        MathUtils::GetRayPlaneIntersection(Engine::Ray({0, 10, 0}, {1, 0, 0}), {0, 1, 0}, {0, 0, 0}, hit));
    const Vector3 none =
        MathUtils::GetRayPlaneIntersection(Engine::Ray({0, 10, 0}, {1, 0, 0}), {0, 1, 0}, {0, 0, 0});
    EXPECT_TRUE(std::isfinite(none.x) && std::isfinite(none.y) && std::isfinite(none.z));
    EXPECT_EQ(none.x, Quorvel::Math::NullVector3.x);
    EXPECT_EQ(hit.z, Quorvel::Math::NullVector3.z);
}

class MathUtilsRandom : public Engine::Testing::World {};

TEST_F(MathUtilsRandom, RandomDrawsStayInRange) {
    // A fixed seed makes the 200 draws repeatable, so the check that each element turns up cannot
    // fail by chance.
    SetSeed(7);
    const std::vector<int> values = {10, 20, 30};
    bool seen[3] = {};
    for (int i = 0; i < 200; ++i) {
        const int v = MathUtils::RandomElem(values);
        ASSERT_TRUE(v == 10 || v == 20 || v == 30);
        // Maps 10, 20 and 30 to the indices 0, 1 and 2; the assertion above keeps the index in
        // bounds.
        seen[v / 10 - 1] = true;
        const Vector3 p = MathUtils::RandomInsideCircleXZ(4.f);
        ASSERT_EQ(p.y, 0.f);
        // Compares squared lengths: radius 4 gives 16, plus a little slack for float rounding.
        ASSERT_LE(p.x * p.x + p.z * p.z, 16.0001f);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    const int fixed[] = {5};
    EXPECT_EQ(MathUtils::RandomElem(fixed), 5);
}

TEST_F(MathUtilsRandom, RandomElemOfNothingIsACallerError) {
    const std::vector<int> empty;
    // In a debug build the call has to abort. With NDEBUG defined the macro simply runs the
    // statement, so the inner check then expects 0.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(MathUtils::RandomElem(empty), 0), "");
}

}  // namespace
