/*
 * Pins down the maths helpers with small worked cases: stepping, integer arithmetic,
 * component-wise vectors, lines, planes, rectangles, bounds and convex meshes. The intersection
 * calls return false when there is nothing to meet, and where the output is checked after that it
 * holds the NullVector3 marker. Degenerate input has fixed answers too: a line without length
 * collapses to its point, and a near-zero vector stays zero. The mesh tests share two cubes built
 * in SetUp and place them through the transforms of World objects.
 */
#include "Z_External/QuorvelFramework/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Mesh.h"
#include "Tests/Testing/World.h"

namespace {

using Quorvel::Math;
using Geometry = Quorvel::Math::Geometry;
using Engine::Vector2;
using Engine::Vector3;

void ExpectVec(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Math, StepMovesTowardsTargetWithoutPassing) {
    struct Case {
        float value, target, step, expected;
    };
    const Case cases[] = {
        {5, 5, 1, 5},  {0, 10, 3, 3}, {9, 10, 3, 10},
        {10, 0, 4, 6}, {1, 0, 4, 0},  {5, 10, -2, 3},  // a negative step walks away without bound
        {5, 0, -2, 7},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Math::Step(c.value, c.target, c.step), c.expected) << c.value << "->" << c.target;
        // The table holds whole numbers, so the casts lose nothing and the integer overload must
        // agree with the float one.
        EXPECT_FLOAT_EQ(Math::Step(int(c.value), int(c.target), int(c.step)), c.expected);
    }
    // The same step on every axis: the vector does not head straight for the target.
    ExpectVec(Math::Step(Vector3{0, 0, 0}, Vector3{10, 1, 0}, 2.f), {2, 1, 0});
    // One step per axis: x moves by 1, y would pass 10 with a step of 20 and stops there, z goes
    // down by 3.
    ExpectVec(Math::Step(Vector3{0, 0, 0}, Vector3{10, 10, -10}, Vector3{1, 20, 3}), {1, 10, -3});
    const Vector2 v = Math::Step(Vector2{0, 5}, Vector2{1, 0}, 2.f);
    EXPECT_FLOAT_EQ(v.x, 1.f);
    EXPECT_FLOAT_EQ(v.y, 3.f);
    // Integer steps never wrap past the target.
    EXPECT_FLOAT_EQ(Math::Step(INT_MAX - 1, INT_MAX, INT_MAX), float(INT_MAX));
}

TEST(Math, IntegerHelpersNeverOverflow) {
    struct ModCase {
        int a, b, expected;
    };
    // For a positive b the result lies in 0 to b - 1, so -1 mod 5 is 4, where the C++ remainder is
    // -1. INT_MIN with -1 is listed because the built-in remainder overflows on it.
    const ModCase mods[] = {
        {-1, 5, 4},           {7, 5, 2}, {-5, 5, 0}, {INT_MIN, -1, 0}, {-1, INT_MAX, INT_MAX - 1},
        {INT_MAX, INT_MAX, 0}};
    for (const ModCase& c : mods) EXPECT_EQ(Math::Mod(c.a, c.b), c.expected) << c.a << " mod " << c.b;
    EXPECT_FLOAT_EQ(Math::Mod(-7.5f, 5.f), 2.5f);

    struct TriCase {
        int value;
        int64_t expected;
    };
    // The value is n(n - 1) / 2, so 5 gives 10, and below 2 it is 0. The INT_MAX case needs the
    // product formed in 64 bits.
    const TriCase tris[] = {{-4, 0}, {0, 0}, {1, 0}, {2, 1}, {5, 10}, {INT_MAX, 2305843005992468481LL}};
    for (const TriCase& c : tris) EXPECT_EQ(Math::TriangularNumber(c.value), c.expected) << c.value;

    // At equal distance GetFurtherFromZero returns the second argument and GetCloserFromZero the
    // first.
    EXPECT_EQ(Math::GetFurtherFromZero(-3, 3), 3);
    EXPECT_EQ(Math::GetCloserFromZero(-3, 3), -3);
    // INT_MIN has no positive counterpart in int, so negating it to compare sizes would overflow;
    // it still has to count as further from zero than INT_MAX.
    EXPECT_EQ(Math::GetFurtherFromZero(INT_MIN, INT_MAX), INT_MIN);
    EXPECT_EQ(Math::GetFurtherFromZero(INT_MAX, INT_MIN), INT_MIN);
    EXPECT_EQ(Math::GetCloserFromZero(INT_MIN, 5), 5);
    EXPECT_EQ(Math::GetCloserFromZero(7, INT_MIN), 7);
    EXPECT_FLOAT_EQ(Math::GetFurtherFromZero(-4.f, 2.f), -4.f);
    EXPECT_FLOAT_EQ(Math::GetCloserFromZero(-4.f, 2.f), 2.f);
}

TEST(Math, BetweenAverageAndComponentwise) {
    EXPECT_TRUE(Math::IsBetween(5, 5, 10));
    EXPECT_TRUE(Math::IsBetween(10, 5, 10));
    EXPECT_FALSE(Math::IsBetween(10.5f, 5.f, 10.f));
    EXPECT_TRUE(Math::IsBetween(std::string("b"), std::string("a"), std::string("c")));

    const std::vector<Vector3> points = {{0, 0, 0}, {2, 4, 6}, {4, 2, 0}};
    ExpectVec(Math::Average(points), {2, 2, 2});
    // An empty list gives zero instead of a division by its count.
    ExpectVec(Math::Average({}), Vector3::zero());

    ExpectVec(Math::ClampVector(Vector3{-1, 5, 20}, Vector3{0, 0, 0}, Vector3{10, 10, 10}), {0, 5, 10});
    // With min above max a value below min still gets min.
    ExpectVec(Math::ClampVector(Vector3{-1, 7, 0}, Vector3{5, 5, 5}, Vector3{1, 1, 1}), {5, 1, 5});
    ExpectVec(Math::DivideVector(Vector3{4, 9, 1}, Vector3{2, 3, 4}), {2, 3, 0.25f});
    EXPECT_EQ(Math::AbsVector({-3, 4}), (Engine::Vector2Int{3, 4}));
    EXPECT_EQ(Math::MultiplyVector(Engine::Vector3Int{1, -2, 3}, Engine::Vector3Int{4, 5, 6}),
              (Engine::Vector3Int{4, -10, 18}));
    // (3, 4, 0) is exactly 5 long, so both comparisons include equality. 0.1 on z lifts the
    // squared length from 25 to 25.01, and 3.9 on y lowers it to 24.21.
    EXPECT_TRUE(Math::IsDistanceLowEqFast({3, 4, 0}, 5.f));
    EXPECT_FALSE(Math::IsDistanceLowEqFast({3, 4, 0.1f}, 5.f));
    EXPECT_TRUE(Math::IsDistanceSupEqast({3, 4, 0}, 5.f));
    EXPECT_FALSE(Math::IsDistanceSupEqast({3, 3.9f, 0}, 5.f));
}

TEST(Geometry, LinesAndSegments) {
    // Foot of the perpendicular on the infinite line.
    ExpectVec(Geometry::ClosestPointOnLine({5, 3, 0}, {0, 0, 0}, {1, 0, 0}), {5, 0, 0});
    // Two equal points give no direction, so the answer is that point.
    ExpectVec(Geometry::ClosestPointOnLine({5, 3, 0}, {2, 2, 0}, {2, 2, 0}), {2, 2, 0});
    const Vector2 foot = Geometry::ClosestPointOnLine2D({3, 5}, {0, 1}, {10, 1});
    EXPECT_FLOAT_EQ(foot.x, 3.f);
    EXPECT_FLOAT_EQ(foot.y, 1.f);

    struct SegmentCase {
        Vector3 point, expected;
    };
    const SegmentCase segments[] = {
        {{5, 3, 0}, {5, 0, 0}}, {{-4, 1, 0}, {0, 0, 0}}, {{14, -1, 0}, {10, 0, 0}}};
    for (const SegmentCase& c : segments)
        ExpectVec(Geometry::ClosestPointOnSegment(c.point, {0, 0, 0}, {10, 0, 0}), c.expected);
    // A segment whose ends coincide is that one point.
    ExpectVec(Geometry::ClosestPointOnSegment({4, 4, 4}, {1, 2, 3}, {1, 2, 3}), {1, 2, 3});

    // The upward ray meets the line at y = 3 and the downward one leads away from it; starting on
    // the line counts as no hit.
    EXPECT_TRUE(Geometry::LineIntersectRay2D({0, 0}, {0, 1}, {-5, 3}, {5, 3}));
    EXPECT_FALSE(Geometry::LineIntersectRay2D({0, 0}, {0, -1}, {-5, 3}, {5, 3}));
    EXPECT_FALSE(Geometry::LineIntersectRay2D({0, 3}, {0, 1}, {-5, 3}, {5, 3}));  // origin on the line

    Vector3 p1, p2;
    // The second line runs along z at height 5, so the two pass closest at x = 0, z = 0.
    ASSERT_TRUE(Geometry::ClosestPointsOnTwoLines({0, 0, 0}, {1, 0, 0}, {0, 5, 2}, {0, 0, 1}, p1, p2));
    ExpectVec(p1, {0, 0, 0});
    ExpectVec(p2, {0, 5, 0});
    // Parallel lines have no single closest pair, so the points found by the previous call are
    // overwritten with the marker.
    EXPECT_FALSE(Geometry::ClosestPointsOnTwoLines({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, p1, p2));
    EXPECT_EQ(p1.x, Math::NullVector3.x);
    EXPECT_EQ(p2.y, Math::NullVector3.y);
}

TEST(Geometry, PlanesAndTheirIntersections) {
    Vector3 normal, point;
    Geometry::PlaneFrom3Points({0, 0, 0}, {3, 0, 0}, {0, 0, 3}, normal, point);
    ExpectVec(normal, {0, -1, 0});  // cross(b - a, c - a) in our left-handed world
    ExpectVec(point, {1, 0, 1});    // the centroid

    Vector3 hit;
    const Engine::Ray down({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(Geometry::RayPlaneIntersection(down, {0, 1, 0}, {0, 2, 0}, hit));
    ExpectVec(hit, {0, 2, 0});
    // A plane behind the origin is found behind it.
    ASSERT_TRUE(Geometry::RayPlaneIntersection(down, {0, 1, 0}, {0, 12, 0}, hit));
    ExpectVec(hit, {0, 12, 0});
    // Parallel: no hit, the marker stays.
    EXPECT_FALSE(
        Geometry::RayPlaneIntersection(Engine::Ray({0, 10, 0}, {1, 0, 0}), {0, 1, 0}, {0, 0, 0}, hit));
    EXPECT_EQ(hit.x, Math::NullVector3.x);
    // A longer direction does not move the hit point.
    ASSERT_TRUE(Geometry::LinePlaneIntersection({0, 10, 0}, {0, -7, 0}, {0, 1, 0}, {0, 0, 0}, hit));
    ExpectVec(hit, {0, 0, 0});
    // The line falls 4 while moving 2 along x, so from x = 1 it lands at x = 3.
    ASSERT_TRUE(Geometry::LinePlaneIntersection({1, 4, 1}, {2, -4, 0}, {0, 1, 0}, {0, 0, 0}, hit));
    ExpectVec(hit, {3, 0, 1});
}

TEST(Geometry, RectanglesInSpace) {
    // A 4 x 2 rectangle on the ground, corner at the origin, right along x, up along z.
    const Vector3 n{0, 1, 0}, origin{0, 0, 0}, right{1, 0, 0}, up{0, 0, 1};
    const Vector2 size{4, 2};
    struct Case {
        Vector3 linePoint;
        bool inside;
    };
    // The lines drop straight down from height 5, so x and z of the starting point decide the
    // result.
    const Case cases[] = {
        {{1, 5, 1}, true},   {{4, 5, 2}, true},   // far edges are inside
        {{0, 5, 1}, false},  {{1, 5, 0}, false},  // edges through the corner have zero projection
        {{-1, 5, 1}, false}, {{4.5f, 5, 1}, false}, {{1, 5, 2.5f}, false},
    };
    for (const Case& c : cases) {
        Vector3 hit;
        EXPECT_EQ(Geometry::LineRectIntersection(c.linePoint, {0, -1, 0}, n, origin, right, up, size, hit),
                  c.inside)
            << c.linePoint.x << "," << c.linePoint.z;
        if (c.inside) ExpectVec(hit, {c.linePoint.x, 0, c.linePoint.z});
    }
    Vector3 hit;
    // Comes from below, against the back of the rectangle: the side it is hit from does not
    // matter.
    EXPECT_TRUE(
        Geometry::RayRectIntersection(Engine::Ray({2, -3, 1}, {0, 1, 0}), n, origin, right, up, size, hit));
    EXPECT_FALSE(Geometry::LineRectIntersection({1, 5, 1}, {1, 0, 0}, n, origin, right, up, size, hit));

    // The height of 7 drops out, because only the parts along right and up are measured.
    const Vector2 local = Geometry::GetRectLocalPosition({3, 7, 1.5f}, n, origin, right, up, size);
    EXPECT_FLOAT_EQ(local.x, 3.f);
    EXPECT_FLOAT_EQ(local.y, 1.5f);
    const Vector2 mirrored = Geometry::GetRectLocalPosition({-3, 0, 1.5f}, n, origin, right, up, size);
    EXPECT_FLOAT_EQ(mirrored.x, 3.f);  // lengths, never negative
    const Vector2 normalized = Geometry::GetRectNormalizedPosition({3, 0, 1.5f}, n, origin, right, up, size);
    EXPECT_FLOAT_EQ(normalized.x, 0.75f);
    EXPECT_FLOAT_EQ(normalized.y, 0.75f);
}

TEST(Geometry, AnglesDirectionsAndLengths) {
    EXPECT_NEAR(Geometry::AngleBetweenVectorAxisY({0, 0, 1}, {1, 0, 0}), 90.f, 1e-4f);
    EXPECT_NEAR(Geometry::AngleBetweenVectorAxisY({1, 0, 0}, {0, 0, 1}), -90.f, 1e-4f);
    // Only x and z count. (0, 5, 0) has nothing left in that plane and gives 0.
    EXPECT_FLOAT_EQ(Geometry::AngleBetweenVectorAxisY({0, 5, 0}, {1, 0, 0}), 0.f);
    EXPECT_NEAR(Geometry::AngleBetweenVectorAxisYAbs({1, 9, 0}, {-1, -3, 0}), 180.f, 1e-3f);

    EXPECT_TRUE(Geometry::VectorSameDirection({0, 0, 0}, {0, 0, 0}));
    // Two zero vectors count as alike, but a zero vector matches no real direction.
    EXPECT_FALSE(Geometry::VectorSameDirection({0, 0, 0}, {1, 0, 0}));
    EXPECT_TRUE(Geometry::VectorSameDirection({2, 0, 0}, {7, 0, 0}));
    // About 5.7 degrees apart, a cosine of 0.995; the next pair is 45 degrees apart, a cosine of
    // 0.707.
    EXPECT_TRUE(Geometry::VectorSameDirection({1, 0.1f, 0}, {1, 0, 0}, 0.01f));
    EXPECT_FALSE(Geometry::VectorSameDirection({1, 1, 0}, {1, 0, 0}, 0.01f));
    EXPECT_TRUE(Geometry::VectorNearZero({0.001f, 0, 0}, 0.01f));

    ExpectVec(Geometry::SetVectorLength({3, 0, 4}, 10.f), {6, 0, 8});
    // Treated as zero: stretching so short a vector to 10 would magnify the rounding errors in its
    // direction.
    ExpectVec(Geometry::SetVectorLength({1e-6f, 0, 0}, 10.f), {0, 0, 0});
    // The offset from the pivot, (1, 0, 0), turns to (0, 0, -1), and the pivot is then added back.
    ExpectVec(Geometry::RotatePointAroundPivot({2, 0, 0}, {1, 0, 0}, {0, 90, 0}), {1, 0, -1});
    const Vector2 cw = Geometry::PerpendicularClockwise({1, 2});
    const Vector2 ccw = Geometry::PerpendicularCounterClockwise({1, 2});
    EXPECT_EQ(cw, (Vector2{2, -1}));
    EXPECT_EQ(ccw, (Vector2{-2, 1}));
}

TEST(Geometry, CroppingIntegerBounds) {
    // Each edge moves alone; the opposite edge stays.
    const Engine::RectInt cropped = Geometry::CropBoundsForAdjust({10, 8}, {-2, 3, 15, 10});
    EXPECT_EQ(cropped, Engine::RectInt::MinMaxRect(0, 3, 10, 8));
    const Engine::RectInt inside = Geometry::CropBoundsForAdjust({10, 8}, {1, 1, 2, 2});
    EXPECT_EQ(inside, (Engine::RectInt{1, 1, 2, 2}));
    // The position becomes relative to the outer corner, 7 - 5 and 9 - 6, and the size is kept.
    EXPECT_EQ(Geometry::CropBoundsLocal({5, 6, 10, 10}, {7, 9, 3, 2}), (Engine::RectInt{2, 3, 3, 2}));
}

class MeshMath : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        MakeCube(cube);
        MakeCube(small);
    }
    // A unit cube centred on the origin with outward-facing triangles (clockwise seen from outside).
    static void MakeCube(Engine::Mesh& mesh) {
        mesh.SetVertices({{-.5f, -.5f, -.5f},
                          {.5f, -.5f, -.5f},
                          {.5f, .5f, -.5f},
                          {-.5f, .5f, -.5f},
                          {-.5f, -.5f, .5f},
                          {.5f, -.5f, .5f},
                          {.5f, .5f, .5f},
                          {-.5f, .5f, .5f}});
        mesh.SetTriangles({0, 3, 2, 0, 2, 1, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                           3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
    }
    Engine::Mesh cube, small;
};

TEST_F(MeshMath, ConvexContainment) {
    // A point is inside when it is not in front of a face, so the test suits convex meshes and
    // depends on the outward winding.
    EXPECT_TRUE(Math::IsPointInside(cube, {0, 0, 0}));
    EXPECT_TRUE(Math::IsPointInside(cube, {0.5f, 0, 0}));  // on the surface
    EXPECT_FALSE(Math::IsPointInside(cube, {0.6f, 0, 0}));
    EXPECT_FALSE(Math::IsPointInside(cube, {0, -0.7f, 0}));
    EXPECT_TRUE(Math::IsPointInside(Engine::Mesh{}, {100, 0, 0}));  // no triangles: everything inside

    auto& holder = Make("Holder");
    holder.transform().SetPosition({10, 0, 0});
    // The point is taken into the holder's space: 10.2 - 10 = 0.2, inside the cube. The world
    // origin becomes -10 on x, outside.
    EXPECT_TRUE(Math::IsPointInside(cube, holder.transform(), {10.2f, 0, 0}));
    EXPECT_FALSE(Math::IsPointInside(cube, holder.transform(), {0, 0, 0}));

    EXPECT_TRUE(Math::MeshColliding(cube, small));
    auto& other = Make("Other");
    // The small cube now spans 10.3 to 11.3 on x and the held one 9.5 to 10.5, an overlap of 0.2.
    other.transform().SetPosition({10.8f, 0, 0});
    EXPECT_TRUE(Math::MeshColliding(small, other.transform(), cube, holder.transform()));
    // Now it starts at 11.5, which leaves a gap of 1.
    other.transform().SetPosition({12, 0, 0});
    EXPECT_FALSE(Math::MeshColliding(small, other.transform(), cube, holder.transform()));
}

TEST(Math, ModByZeroIsACallerError) {
    // A debug build must die here. With NDEBUG gtest only runs the statement, so a release build
    // checks that the result is 0.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(Math::Mod(3, 0), 0), "");
}

}  // namespace
