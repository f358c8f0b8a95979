/*
 * Fixes the rotation conventions of Engine::Quaternion and checks that its conversions agree with
 * one another. The first test ties rotations to world axes; later ones build on that by comparing
 * with Euler rotations whose effect is then known. Comparisons use the rotation itself, not the
 * four components, except where equality of quaternions is the subject. Degenerate input such as a
 * zero axis, a zero direction or a zero quaternion is expected to give the identity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Math/Quaternion.h"
#include "MathExpect.h"

using Engine::Quaternion;
using Engine::Vector3;
using MathExpect::Near;
using MathExpect::SameAngles;
using MathExpect::SameRotation;

namespace {
// Each non-zero component of a unit vector pointing halfway between two axes, about 0.7071.
const float kHalf = std::sqrt(0.5f);
}

TEST(Quaternion, WorldIsLeftHandedYUpZForward) {
    struct Case {
        const char* name;
        Quaternion rotation;
        Vector3 input, expected;
    };
    // Euler takes pitch about x, yaw about y and roll about z, in degrees. In the pitch then yaw
    // row, pitch leaves right where it is and yaw turns it to back; with yaw first, right would go
    // to back and pitch would then lift it to up.
    const Case cases[] = {
        {"yaw 90 turns forward right", Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
        {"yaw -90 turns forward left", Quaternion::Euler(0, -90, 0), Vector3::forward(), Vector3::left()},
        {"pitch 90 turns forward down", Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
        {"roll 90 turns right up", Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
        {"axis up 90", Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
        {"axis right 90", Quaternion::AngleAxis(90, Vector3::right()), Vector3::up(), Vector3::forward()},
        {"axis forward 90", Quaternion::AngleAxis(90, Vector3::forward()), Vector3::right(), Vector3::up()},
        {"axis up 180", Quaternion::AngleAxis(180, Vector3::up()), Vector3::right(), Vector3::left()},
        {"unnormalised axis", Quaternion::AngleAxis(90, {0, 5, 0}), Vector3::forward(), Vector3::right()},
        {"zero axis is identity", Quaternion::AngleAxis(90, Vector3::zero()), Vector3::forward(),
         Vector3::forward()},
        // z first, then x, then y: any other order gives a different answer for these two.
        {"order z x y, pitch then yaw", Quaternion::Euler(90, 90, 0), Vector3::right(), Vector3::back()},
        {"order z x y, roll then yaw", Quaternion::Euler(0, 90, 90), Vector3::up(), Vector3::forward()},
        {"order z x y, roll then pitch", Quaternion::Euler(90, 0, 90), Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.rotation * c.input, c.expected)) << c.name;
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 euler, readBack;
    };
    // Pitch reads back within 90 degrees of level, so steeper input returns as an equivalent
    // triple: 100 becomes 80 with yaw and roll both turned by 180. At pitch 90 or 270, yaw and
    // roll turn about the same line and cannot be told apart, so roll reads 0 and yaw takes it
    // all: (90, 0, 30) gives yaw 0 - 30 = 330, and (-90, 0, 20) gives 0 + 20 = 20.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, 270, 0}, {0, 270, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 360, 0}, {0, 0, 0}},
        {{30, 0, 0}, {30, 0, 0}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, 0, 270}, {0, 0, 270}},
        {{10, 20, 30}, {10, 20, 30}},
        {{45, 135, 300}, {45, 135, 300}},
        {{350, 10, 5}, {350, 10, 5}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{180, 0, 0}, {0, 180, 180}},
        {{100, 0, 0}, {80, 180, 180}},
        {{90, 0, 0}, {90, 0, 0}},
        {{270, 0, 0}, {270, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 0, 30}, {90, 330, 0}},
        {{270, 45, 0}, {270, 45, 0}},
        {{-90, 0, 20}, {270, 20, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        const Vector3 e = q.eulerAngles();
        EXPECT_TRUE(SameAngles(e, c.readBack, 1e-2f)) << "from " << c.euler;
        // SameAngles ignores whole turns and would accept -30 for 330, so the range needs its own
        // check.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << c.euler;
            EXPECT_LT(e[i], 360.0f) << c.euler;
        }
        // Whatever triple was chosen, it has to rebuild the rotation it was read from.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << "from " << c.euler;
    }
}

TEST(Quaternion, EulerAnglesRoundTripForRandomRotations) {
    // A fixed seed makes the draw number in a failure message enough to find the same rotation
    // again.
    Engine::Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        const Quaternion q = Engine::Random::rotation();
        Quaternion back;
        back.SetEulerAngles(q.eulerAngles());
        ASSERT_TRUE(SameRotation(back, q, 0.02f)) << "draw " << i;
    }
    // The generator is shared by the whole program, so the default seed is put back for whatever
    // runs next.
    Engine::Random::Reset();
}

TEST(Quaternion, LookRotationBuildsBasisFromForwardAndUp) {
    struct Case {
        Vector3 forward, up, expectedRight, expectedUp;
    };
    // Right is up × forward, normalised, and the final up is forward × right. For forward (2, 0,
    // 2) and world up, that gives right (0.7071, 0, -0.7071). When up is parallel to forward the
    // cross product vanishes, so the last two rows need the separate rule described there.
    const Case cases[] = {
        {Vector3::forward(), Vector3::up(), Vector3::right(), Vector3::up()},
        {Vector3::right(), Vector3::up(), Vector3::back(), Vector3::up()},
        {Vector3::back(), Vector3::up(), Vector3::left(), Vector3::up()},
        {Vector3::left(), Vector3::up(), Vector3::forward(), Vector3::up()},
        {{2, 0, 2}, Vector3::up(), {kHalf, 0, -kHalf}, Vector3::up()},
        {{0, 1, 1}, Vector3::up(), Vector3::right(), {0, kHalf, -kHalf}},
        {Vector3::forward(), Vector3::right(), Vector3::down(), Vector3::right()},
        {Vector3::forward(), {0, 1, 1}, Vector3::right(), Vector3::up()},  // up is only a hint
        {Vector3::right(), Vector3::forward(), Vector3::up(), Vector3::forward()},
        // Up along forward: the shortest turn from world forward.
        {Vector3::up(), Vector3::up(), Vector3::right(), Vector3::back()},
        {Vector3::down(), Vector3::up(), Vector3::right(), Vector3::forward()},
    };
    // Forward must be met exactly, while up only settles the roll. Checking all three axes fixes
    // the whole rotation, which forward alone would not.
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized())) << c.forward << " up " << c.up;
        EXPECT_TRUE(Near(q * Vector3::right(), c.expectedRight)) << c.forward << " up " << c.up;
        EXPECT_TRUE(Near(q * Vector3::up(), c.expectedUp)) << c.forward << " up " << c.up;
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    // Straight down is parallel to the up direction used when none is passed, so this takes the
    // shortest turn: a pitch of 90.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoAnother) {
    struct Case {
        Vector3 from, to;
    };
    // Lengths do not matter, only directions. For opposite directions the cross product is zero
    // and any perpendicular axis gives a valid half turn, so the checks do not prescribe which
    // axis is used.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()},
        {Vector3::up(), Vector3::forward()},
        {{0, 0, 5}, {3, 0, 0}},
        {Vector3::forward(), Vector3::back()},
        {Vector3::right(), Vector3::left()},
        {Vector3::up(), Vector3::down()},
        {{1, 2, 3}, {-2, 0.5f, 1}},
        {Vector3::one(), Vector3::one()},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized())) << c.from << " -> " << c.to;
        // Landing on the target is not enough, since an added spin about it would go unnoticed
        // above. Requiring the turn to equal the angle between the two directions rules that out.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-2f)
            << c.from;
    }
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(
        SameRotation(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()));
    Quaternion q;
    q.SetFromToRotation(Vector3::up(), Vector3::right());
    EXPECT_TRUE(Near(q * Vector3::up(), Vector3::right()));
}

TEST(Quaternion, ToAngleAxisRecoversAngleAxis) {
    const Vector3 axis = Vector3{1, 1, 0}.normalized();
    float angle = 0;
    Vector3 readAxis;
    Quaternion::AngleAxis(60, axis).ToAngleAxis(angle, readAxis);
    EXPECT_NEAR(angle, 60.0f, 1e-3f);
    EXPECT_TRUE(Near(readAxis, axis));
    // A turn of -60 about an axis is a turn of 60 about the opposite axis, and the read-back
    // prefers the positive angle.
    Quaternion::AngleAxis(-60, axis).ToAngleAxis(angle, readAxis);
    EXPECT_NEAR(angle, 60.0f, 1e-3f);
    EXPECT_TRUE(Near(readAxis, -axis));
    Quaternion::identity().ToAngleAxis(angle, readAxis);
    // No turn means no particular axis, so only the angle is checked.
    EXPECT_EQ(angle, 0.0f);
}

TEST(Quaternion, SlerpAndLerpTakeTheShorterArc) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};  // the same rotation, the long way round
    const Vector3 halfway{kHalf, 0, kHalf};
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.5f) * Vector3::forward(), halfway));
    // The dot product of a and negatedB is about -0.7071, which marks the long way round. Without
    // flipping one sign, the midpoint would be a yaw of -135 and forward would end up pointing
    // exactly opposite to halfway.
    EXPECT_TRUE(Near(Quaternion::Slerp(a, negatedB, 0.5f) * Vector3::forward(), halfway));
    // At t = 0.5 both weights are equal, so a normalised Lerp and Slerp must agree; at other
    // values they differ.
    EXPECT_TRUE(Near(Quaternion::Lerp(a, negatedB, 0.5f) * Vector3::forward(), halfway));
    // 10 and 350 degrees meet at 0, not 180.
    const Quaternion mid = Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f);
    EXPECT_TRUE(Near(mid * Vector3::forward(), Vector3::forward()));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    // Extrapolating to t = 2 doubles the 45 degree turn into 90, where Slerp would have stopped at
    // 45.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, Quaternion::Euler(0, 45, 0), 2.0f), b));
    // A third of 90 must be 30 degrees. A normalised Lerp would give about 29.3, so this line
    // tells the two apart.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.0f / 3.0f), Quaternion::Euler(0, 30, 0)));
    // Nearly equal rotations take the linear path and stay unit length.
    const Quaternion tiny = Quaternion::Slerp(a, Quaternion::Euler(0, 0.01f, 0), 0.5f);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(tiny, tiny)), 1.0f, 1e-6f);
}

TEST(Quaternion, AngleInverseAndRotateTowards) {
    const Quaternion q = Quaternion::Euler(20, 40, 60);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // Negating all four components leaves the rotation unchanged, so the angle must ignore the
    // sign of the dot product; otherwise it would report a full turn.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30),
                     Quaternion::Euler(0, 30, 0)));
    // A step of 200 is more than the 90 degrees left, so the result stops at the target.
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 200),
                     Quaternion::Euler(0, 90, 0)));
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::right(), Vector3::back()));
    // With yaw first, right turns to back, and pitch then lifts back to up. The line above has the
    // opposite order and ends at back, so swapping operands cannot go unnoticed.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::right(), Vector3::up()));
}

TEST(Quaternion, EqualityIsApproximateOnTheDotProduct) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // The dot product is the cosine of half the angle between the two. At 0.05 degrees it is about
    // 1e-7 below 1 and counts as equal; at 1 degree it is about 3.8e-5 below and does not.
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.05f));
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
    EXPECT_FALSE(q == (Quaternion{-q.x, -q.y, -q.z, -q.w}));  // same rotation, but not the same quaternion
    // Equality looks at the dot product, so lengths matter; the scaled copy has to be brought back
    // to unit length before it is compared.
    Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    scaled.Normalize();
    EXPECT_TRUE(scaled == q);
    EXPECT_TRUE(SameRotation(Quaternion{0, 0, 0, 0}.normalized(), Quaternion::identity()));
}
