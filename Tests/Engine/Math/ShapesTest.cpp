/*
 * Covers the geometric shapes Ray, Bounds, Plane and Rect with numbers that can be followed by
 * hand. Rays carry unit directions, so the hit distances reported by boxes and planes are in world
 * units. Boundary rules differ between shapes: a box includes its faces, while a rectangle leaves
 * out its far edges and needs real overlap. The ray tables also state which distance is written
 * when there is no hit.
 */
#include <gtest/gtest.h>

#include "Engine/Math/Bounds.h"
#include "Engine/Math/Plane.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Rect.h"
#include "MathExpect.h"

using Engine::Bounds;
using Engine::Plane;
using Engine::Ray;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using MathExpect::Near;

TEST(Ray, DirectionIsNormalisedOnConstruction) {
    const Ray ray({1, 0, 0}, {0, 0, 10});
    EXPECT_TRUE(Near(ray.direction, Vector3::forward()));
    // The argument is a distance only because the direction was scaled to unit length; with the
    // original length of 10 this would land at z = 25.
    EXPECT_TRUE(Near(ray.GetPoint(2.5f), {1, 0, 2.5f}));
}

namespace {

struct BoundsTest : testing::Test {
    // The constructor takes a centre and a full size, while extents holds half of it. Tests may
    // change the box freely, since googletest builds a new fixture for each one.
    Bounds box{{0, 1, 0}, {2, 2, 2}};  // from (-1, 0, -1) to (1, 2, 1)
};

}  // namespace

TEST_F(BoundsTest, SizeMinMaxAndSetters) {
    EXPECT_TRUE(Near(box.extents, {1, 1, 1}));
    EXPECT_TRUE(Near(box.size(), {2, 2, 2}));
    EXPECT_TRUE(Near(box.min(), {-1, 0, -1}));
    EXPECT_TRUE(Near(box.max(), {1, 2, 1}));
    box.SetMinMax({0, 0, 0}, {4, 2, 6});
    EXPECT_TRUE(Near(box.center, {2, 1, 3}));
    EXPECT_TRUE(Near(box.extents, {2, 1, 3}));
    // Moving one corner keeps the opposite one, so centre and extents both have to change: the
    // centre goes from (2, 1, 3) to (2, 2, 3).
    box.SetMax({4, 4, 6});
    EXPECT_TRUE(Near(box.min(), {0, 0, 0}));
    EXPECT_TRUE(Near(box.max(), {4, 4, 6}));
}

TEST_F(BoundsTest, EncapsulateAndExpandGrow) {
    // Only x lies outside, so only the right face moves, from 1 to 3.
    box.Encapsulate(Vector3{3, 0.5f, 0});
    EXPECT_TRUE(Near(box.min(), {-1, 0, -1}));
    EXPECT_TRUE(Near(box.max(), {3, 2, 1}));
    // This box spans y from -5.5 to -4.5 and is within the current x and z, so only the bottom
    // face moves.
    box.Encapsulate(Bounds({0, -5, 0}, {1, 1, 1}));
    EXPECT_TRUE(Near(box.min(), {-1, -5.5f, -1}));
    box.Expand(2.0f);  // size grows by 2, each face moves by 1
    EXPECT_TRUE(Near(box.max(), {4, 3, 2}));
    box.Expand(Vector3{2, 0, 0});
    EXPECT_TRUE(Near(box.max(), {5, 3, 2}));
}

TEST_F(BoundsTest, ContainsAndIntersectsIncludeFaces) {
    EXPECT_TRUE(box.Contains({1, 2, 1}));
    EXPECT_TRUE(box.Contains({0, 1, 0}));
    EXPECT_FALSE(box.Contains({1.01f, 1, 0}));
    EXPECT_TRUE(box.Intersects(Bounds({2, 1, 0}, {2, 2, 2})));  // touching at x = 1
    EXPECT_FALSE(box.Intersects(Bounds({2.1f, 1, 0}, {2, 2, 2})));
    // No faces cross here; a box wholly within another still counts.
    EXPECT_TRUE(box.Intersects(Bounds({0, 1, 0}, {0.5f, 0.5f, 0.5f})));  // inside
}

TEST_F(BoundsTest, IntersectRay) {
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float distance;
    };
    // Distance runs to the entry point: head on, from z = -5 to the face at -1, is 4. The diagonal
    // covers 2 on both x and z, hence 2√2. A start inside gives 0. The grazing ray has no x
    // movement and lies exactly on the face x = 1, where dividing by the direction would give 0 /
    // 0.
    const Case cases[] = {
        {"head on", Ray({0, 1, -5}, Vector3::forward()), true, 4.0f},
        {"from inside", Ray({0, 1, 0}, Vector3::right()), true, 0.0f},
        {"pointing away", Ray({0, 1, -5}, Vector3::back()), false, 0.0f},
        {"passing beside", Ray({3, 1, -5}, Vector3::forward()), false, 0.0f},
        {"diagonal", Ray({-3, 1, -3}, {1, 0, 1}), true, 2.0f * std::sqrt(2.0f)},
        {"grazing a face", Ray({1, 1, -5}, Vector3::forward()), true, 4.0f},
        {"from above", Ray({0.5f, 10, 0.5f}, Vector3::down()), true, 8.0f},
    };
    for (const Case& c : cases) {
        // Starting from -1, which no row expects, shows that the call writes the distance even on
        // a miss.
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.name;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
    }
}

TEST_F(BoundsTest, ClosestPointAndSqrDistance) {
    EXPECT_TRUE(Near(box.ClosestPoint({5, 1, 0}), {1, 1, 0}));
    EXPECT_TRUE(Near(box.ClosestPoint({0.5f, 1, 0.5f}), {0.5f, 1, 0.5f}));
    // The point is 3 beyond the box in x, 4 beyond in y and within it in z.
    EXPECT_FLOAT_EQ(box.SqrDistance({4, 6, 1}), 9.0f + 16.0f);
    EXPECT_FLOAT_EQ(box.SqrDistance({0, 1, 0}), 0.0f);
}

TEST(Plane, ConstructionAndDistances) {
    // The normal is scaled to unit length, and distance is minus the dot product of normal and
    // point. The signed distance of a point is then dot(normal, point) + distance: 5 - 2 = 3 above
    // the plane, 0 - 2 = -2 below it.
    const Plane ground(Vector3::up() * 3.0f, Vector3{0, 2, 0});  // y = 2
    EXPECT_TRUE(Near(ground.normal, Vector3::up()));
    EXPECT_FLOAT_EQ(ground.distance, -2.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 5, 5}), 3.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 0, 5}), -2.0f);
    EXPECT_TRUE(ground.GetSide({0, 3, 0}));
    EXPECT_FALSE(ground.GetSide({0, 1, 0}));
    EXPECT_TRUE(ground.SameSide({0, 3, 0}, {9, 9, 9}));
    EXPECT_FALSE(ground.SameSide({0, 3, 0}, {0, 1, 0}));
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane({1, 5, 1}), {1, 2, 1}));
    // Here the normal is normalised but the distance is taken as given; halving it along with the
    // normal would move the plane to y = 1.
    const Plane fromDistance({0, 2, 0}, -2.0f);
    EXPECT_TRUE(Near(fromDistance.normal, Vector3::up()));
    EXPECT_FLOAT_EQ(fromDistance.GetDistanceToPoint({0, 2, 0}), 0.0f);
}

TEST(Plane, ThreePointsFaceTheClockwiseSide) {
    // Clockwise seen from above in our left-handed world: the normal points up.
    const Plane p({0, 1, 0}, {0, 1, 1}, {1, 1, 0});
    EXPECT_TRUE(Near(p.normal, Vector3::up()));
    EXPECT_FLOAT_EQ(p.distance, -1.0f);
    const Plane reversed({0, 1, 0}, {1, 1, 0}, {0, 1, 1});
    EXPECT_TRUE(Near(reversed.normal, Vector3::down()));
}

TEST(Plane, Raycast) {
    const Plane ground(Vector3::up(), Vector3::zero());
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float enter;
    };
    // A plane can be hit from either side. The slanted ray drops 1/√2 per unit travelled, so a
    // height of 3 takes 3√2. A plane behind the ray is no hit, yet enter still receives the
    // negative distance, while a parallel ray writes 0.
    const Case cases[] = {
        {"straight down", Ray({0, 3, 0}, Vector3::down()), true, 3.0f},
        {"slanted", Ray({0, 3, 0}, {0, -1, 1}), true, 3.0f * std::sqrt(2.0f)},
        {"from below", Ray({0, -2, 0}, Vector3::up()), true, 2.0f},
        {"parallel", Ray({0, 3, 0}, Vector3::forward()), false, 0.0f},
        {"plane behind", Ray({0, 3, 0}, Vector3::up()), false, -3.0f},
    };
    for (const Case& c : cases) {
        float enter = 99.0f;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << c.name;
        EXPECT_NEAR(enter, c.enter, 1e-4f) << c.name;
    }
}

TEST(Plane, FlipAndTranslate) {
    Plane p(Vector3::up(), Vector3{0, 2, 0});
    const Plane f = p.flipped();
    EXPECT_TRUE(Near(f.normal, Vector3::down()));
    EXPECT_FLOAT_EQ(f.GetDistanceToPoint({0, 5, 0}), -3.0f);
    // Only movement along the normal matters, so the 4 in x has no effect. The static form leaves
    // p at y = 2, which is why the member call below ends at 2 - 2 = 0.
    const Plane moved = Plane::Translate(p, {4, 1, 0});  // now y = 3
    EXPECT_FLOAT_EQ(moved.GetDistanceToPoint({0, 3, 0}), 0.0f);
    p.Translate({0, -2, 0});  // now y = 0
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3::zero()), 0.0f);
    p.Flip();
    EXPECT_TRUE(Near(p.normal, Vector3::down()));
}

TEST(Rect, EdgesCentreAndSetters) {
    Rect r{1, 2, 4, 6};
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_TRUE(Near(r.center(), {3, 5}));
    // Setting an edge changes the size and not the position of the opposite edge, whereas
    // SetCenter moves the rectangle and keeps its size.
    r.SetXMin(0);  // the right edge stays
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.width, 5.0f);
    r.SetYMax(10);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.height, 8.0f);
    r.SetCenter({0, 0});
    EXPECT_TRUE(Near(r.min(), {-2.5f, -4}));
    EXPECT_TRUE(Near(r.size(), {5, 8}));
    // The arguments are two corners, while the braces hold a corner and a size: 4 - 1 = 3 wide and
    // 6 - 2 = 4 high.
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), (Rect{1, 2, 3, 4}));
}

TEST(Rect, ContainsHalfOpenAndOverlapsNeedsArea) {
    const Rect r{0, 0, 10, 10};
    // Low edges belong to the rectangle and high edges do not, so a point on the border between
    // two adjoining rectangles is in just one of them.
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({9.99f, 5}));
    EXPECT_FALSE(r.Contains({10, 5}));
    EXPECT_FALSE(r.Contains({-0.01f, 5}));
    EXPECT_TRUE(r.Overlaps({9, 9, 5, 5}));
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // shares an edge only
    EXPECT_TRUE(r.Overlaps({2, 2, 1, 1}));
}

TEST(Rect, NormalizedCoordinates) {
    const Rect r{10, 20, 100, 50};
    // Each axis is the low edge plus the fraction of the size: 10 + 0.5 * 100 = 60 and 20 + 0.5 *
    // 50 = 45.
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, {0.5f, 0.5f}), {60, 45}));
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, {2, -1}), {110, 20}));  // clamped
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, {35, 30}), {0.25f, 0.2f}));
    // Outside points clamp as well: the raw values would be -0.1 and 1.6.
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, {0, 100}), {0, 1}));
}
