/*
 * Pins down the arithmetic of the float and integer vector types with small cases worked out by
 * hand. Float results are mostly compared through Near or a tolerance, while thresholds and
 * integer vectors are compared exactly. The cases concentrate on edges: zero-length input,
 * opposite directions, steps larger than the distance left, and ties in rounding. The axes follow
 * from the expected values: right is +x, up is +y and forward is +z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Math/Vector3Int.h"
#include "Engine/Math/Vector4.h"
#include "MathExpect.h"

using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Engine::Vector3Int;
using Engine::Vector4;
using MathExpect::Near;

// The limit itself counts as too short: a length of 1e-5 gives zero, while 2e-5 is scaled up to
// full length.
TEST(Vector, NormalisingAtOrBelowThresholdGivesZero) {
    EXPECT_EQ((Vector3{1e-5f, 0.0f, 0.0f}).normalized().x, 0.0f);
    EXPECT_FLOAT_EQ((Vector3{2e-5f, 0.0f, 0.0f}).normalized().x, 1.0f);
    EXPECT_EQ((Vector2{0.0f, 1e-5f}).normalized().y, 0.0f);
    EXPECT_EQ((Vector4{0.0f, 0.0f, 0.0f, 1e-5f}).normalized().w, 0.0f);
    // A 3-4-5 triangle: dividing by the length 5 gives 0.6 and 0.8.
    Vector3 v{3.0f, 0.0f, 4.0f};
    v.Normalize();
    EXPECT_TRUE(Near(v, {0.6f, 0.0f, 0.8f}, 1e-6f));
    EXPECT_FLOAT_EQ(v.magnitude(), 1.0f);
}

// The cut lies somewhere between the two squared distances noted below. Because of the tolerance,
// equality does not carry along a chain: a may equal b and b equal c while a and c differ.
TEST(Vector, EqualityIsApproximate) {
    const Vector3 a{1.0f, 2.0f, 3.0f};
    EXPECT_TRUE(a == (Vector3{1.0f, 2.0f, 3.0f + 5e-6f}));   // squared distance 2.5e-11
    EXPECT_FALSE(a == (Vector3{1.0f, 2.0f, 3.0f + 2e-5f}));  // squared distance 4e-10
    EXPECT_TRUE(a != (Vector3{1.0f, 2.0f, 3.0f + 2e-5f}));
    EXPECT_TRUE((Vector2{1.0f, 1.0f}) == (Vector2{1.0f + 5e-6f, 1.0f}));
    EXPECT_FALSE((Vector4{1.0f, 1.0f, 1.0f, 1.0f}) == (Vector4{1.0f, 1.0f, 1.0f, 1.001f}));
}

TEST(Vector, CrossIsAlgebraicAndSignedAngleFollowsLeftHandedTurns) {
    // Forward (0, 0, 1) crossed with right (1, 0, 0) gives (0, 1, 0), so swapping the operands
    // would point down.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
    struct Case {
        Vector3 from, to, axis;
        float angle;
    };
    // The sign tells whether the turn agrees with the axis, so swapping the two directions or
    // flipping the axis negates it. Forward to back has a zero cross product and thus no side of
    // its own; the result is then +180.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90.0f},
        {Vector3::forward(), Vector3::left(), Vector3::up(), -90.0f},
        {Vector3::right(), Vector3::forward(), Vector3::up(), -90.0f},
        {Vector3::forward(), {1.0f, 0.0f, 1.0f}, Vector3::up(), 45.0f},
        {Vector3::forward(), Vector3::right(), Vector3::down(), -90.0f},
        {Vector3::forward(), Vector3::forward(), Vector3::up(), 0.0f},
        {Vector3::forward(), Vector3::back(), Vector3::up(), 180.0f},
        {Vector3::up(), Vector3::forward(), Vector3::right(), 90.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.angle, 1e-4f) << c.from << " -> " << c.to;
        // The plain angle has no sign, hence the absolute value of the expected one.
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.angle), 1e-4f) << c.from << " -> " << c.to;
    }
}

TEST(Vector, AngleIsZeroForDegenerateAndPreciseWhenNearlyParallel) {
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // The cosine here is about 1 - 5e-7, only some eight float steps below 1. An arc cosine of
    // that rounded value would miss by about 0.001 degrees, far outside the 1e-5 allowed.
    EXPECT_NEAR(Vector3::Angle({1.0f, 0.0f, 0.0f}, {1.0f, 1e-3f, 0.0f}), 0.0572958f, 1e-5f);
    EXPECT_NEAR(Vector2::Angle({1.0f, 0.0f}, {-1.0f, 0.0f}), 180.0f, 1e-4f);
    // In two dimensions a turn from +x to +y is positive, which is counterclockwise with y
    // pointing up.
    EXPECT_NEAR(Vector2::SignedAngle({1.0f, 0.0f}, {0.0f, 1.0f}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({0.0f, 1.0f}, {1.0f, 0.0f}), -90.0f, 1e-4f);
}

TEST(Vector, ProjectionsAndReflection) {
    // The direction need not have unit length: the dot product 6 over the squared length 4 gives
    // 1.5, and 1.5 times (2, 0, 0) is (3, 0, 0).
    EXPECT_TRUE(Near(Vector3::Project({3.0f, 4.0f, 0.0f}, {2.0f, 0.0f, 0.0f}), {3.0f, 0.0f, 0.0f}));
    // A zero direction would mean dividing by zero, so the result has to be the zero vector.
    EXPECT_TRUE(Near(Vector3::Project({3.0f, 4.0f, 0.0f}, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3.0f, 4.0f, 5.0f}, {0.0f, 2.0f, 0.0f}), {3.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(Near(Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::up()), {1.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(Near(Vector2::Reflect({1.0f, -1.0f}, Vector2::up()), {1.0f, 1.0f}));
    EXPECT_TRUE(Near(Vector2::Perpendicular({1.0f, 0.0f}), {0.0f, 1.0f}));
}

TEST(Vector, MoveTowardsAndClampMagnitude) {
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero(), {10.0f, 0.0f, 0.0f}, 3.0f), {3.0f, 0.0f, 0.0f}));
    // A step of 3 towards a point 1 away stops on the point and does not pass it.
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero(), {1.0f, 0.0f, 0.0f}, 3.0f), {1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(Vector2::MoveTowards({0.0f, 0.0f}, {0.0f, 4.0f}, 1.0f), {0.0f, 1.0f}));
    // Length 10 is cut to 5, so each component is halved; the shorter vector on the next line
    // stays as it is.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0.0f, 6.0f, 8.0f}, 5.0f), {0.0f, 3.0f, 4.0f}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0.0f, 1.0f, 0.0f}, 5.0f), {0.0f, 1.0f, 0.0f}));
    // A factor of 3 is held at 1 by Lerp, while LerpUnclamped runs on to three times the way.
    EXPECT_TRUE(Near(Vector3::Lerp(Vector3::zero(), Vector3::one(), 3.0f), Vector3::one()));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 3.0f), Vector3::one() * 3.0f));
}

TEST(Vector, SlerpTurnsAlongTheArcAndBlendsLength) {
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 0.5f), {h, 0.0f, h}));
    // Direction and length are blended separately: halfway between lengths 2 and 4 is 3, and
    // halfway through 90 degrees is 45.
    const Vector3 blended = Vector3::Slerp({0.0f, 0.0f, 2.0f}, {4.0f, 0.0f, 0.0f}, 0.5f);
    EXPECT_NEAR(blended.magnitude(), 3.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(blended, Vector3::forward()), 45.0f, 1e-3f);
    // Opposite directions still turn through a perpendicular.
    const Vector3 half = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    // Opposite vectors give no unique plane to turn in, so only the length and the right angle are
    // checked, not which perpendicular was picked.
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward()), 0.0f, 1e-4f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 2.0f), Vector3::right()));
}

TEST(Vector, RotateTowardsLimitsTurnAndLengthChange) {
    const float h = std::sqrt(0.5f);
    // The angle limit covers half of the 90 degree turn, and the length may grow from 1 towards 2
    // by 0.5, ending at 1.5.
    const Vector3 r =
        Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 2.0f, Engine::Mathf::PI / 4, 0.5f);
    EXPECT_TRUE(Near(r, Vector3{h, 0.0f, h} * 1.5f));
    // Limits beyond what is left, here 10 radians for a quarter turn, must land on the target and
    // not spin past it.
    EXPECT_TRUE(
        Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 10.0f, 10.0f), Vector3::right()));
}

TEST(Vector, SmoothDampArrivesWithoutOvershoot) {
    const Vector3 target{3.0f, 0.0f, -4.0f};
    Vector3 position = Vector3::zero();
    // The velocity is carried from call to call and updated in place, so it has to live outside
    // the loop.
    Vector3 velocity = Vector3::zero();
    for (int frame = 0; frame < 200; ++frame) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.25f, Engine::Mathf::Infinity, 0.02f);
        // The target lies 5 units from the origin where the motion starts, so a greater length
        // means it went too far.
        ASSERT_LE(position.magnitude(), 5.0f + 1e-5f) << "overshot at frame " << frame;
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));
    Vector2 position2{};
    Vector2 velocity2{};
    for (int frame = 0; frame < 200; ++frame)
        position2 =
            Vector2::SmoothDamp(position2, {1.0f, 1.0f}, velocity2, 0.25f, Engine::Mathf::Infinity, 0.02f);
    EXPECT_TRUE(Near(position2, {1.0f, 1.0f}, 1e-3f));
}

TEST(Vector, ConversionsAndIndexing) {
    // Widening fills the new component with zero and narrowing drops the last one.
    EXPECT_TRUE(Near(Vector3(Vector2{1.0f, 2.0f}), {1.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(Near(Vector2(Vector3{1.0f, 2.0f, 3.0f}), {1.0f, 2.0f}));
    EXPECT_TRUE(Near(Vector3(Vector4{1.0f, 2.0f, 3.0f, 4.0f}), {1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(Vector4(Vector3{1.0f, 2.0f, 3.0f}).w, 0.0f);
    Vector3 v{1.0f, 2.0f, 3.0f};
    // Writing through the index must change the named field, which the next line reads.
    v[2] = 7.0f;
    EXPECT_EQ(v.z, 7.0f);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.0f);
    v.Set(4.0f, 5.0f, 6.0f);
    v += Vector3::one();
    EXPECT_TRUE(Near(v, {5.0f, 6.0f, 7.0f}));
    EXPECT_TRUE(Near(-v / 2.0f, {-2.5f, -3.0f, -3.5f}));
}

TEST(VectorInt, RoundingFloorsAndExactEquality) {
    // Flooring goes towards negative infinity, so -0.5 becomes -1 and not 0.
    EXPECT_EQ(Vector3Int::FloorToInt({-0.5f, 1.5f, 2.9f}), (Vector3Int{-1, 1, 2}));
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Text formatting differs, as it
    // rounds 2.5 to "3".
    EXPECT_EQ(Vector3Int::RoundToInt({2.5f, 3.5f, -2.5f}), (Vector3Int{2, 4, -2}));
    EXPECT_EQ(Vector3Int::CeilToInt({-0.5f, 1.1f, 2.0f}), (Vector3Int{0, 2, 2}));
    EXPECT_EQ(Vector2Int::RoundToInt({0.5f, 1.5f}), (Vector2Int{0, 2}));
    EXPECT_NE((Vector3Int{1, 2, 3}), (Vector3Int{1, 2, 4}));
    EXPECT_FLOAT_EQ(Vector3Int::Distance({0, 0, 0}, {2, 3, 6}), 7.0f);
    EXPECT_FLOAT_EQ((Vector2Int{3, 4}).magnitude(), 5.0f);
    EXPECT_TRUE(Near(Vector3(Vector3Int{1, -2, 3}), {1.0f, -2.0f, 3.0f}));
}

TEST(VectorInt, HashKeepsPermutedCellsApart) {
    std::unordered_set<Vector3Int> cells{{1, 2, 3}, {3, 2, 1}, {1, 2, 3}, {2, 1, 3}};
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_TRUE(cells.contains({3, 2, 1}));
    // Equal hashes would still be legal for the set, but a mix that ignored order would make
    // permuted cells collide.
    EXPECT_NE(std::hash<Vector3Int>{}({1, 2, 3}), std::hash<Vector3Int>{}({3, 2, 1}));
    EXPECT_NE(std::hash<Vector2Int>{}({1, 2}), std::hash<Vector2Int>{}({2, 1}));
    // The repeated tile collapses, leaving three, with -1 and 1 kept distinct.
    std::unordered_set<Vector2Int> tiles{{0, 1}, {1, 0}, {0, 1}, {-1, 0}};
    EXPECT_EQ(tiles.size(), 3u);
}
