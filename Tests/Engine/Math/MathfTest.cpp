/*
 * Pins down the scalar helpers of Engine::Mathf, from rounding and wrapping to interpolation,
 * smoothing and powers of two. Most rules are held in tables or short runs of literal inputs with
 * their expected results, and the table loops stream the input so that a failure names its row.
 * The tests share no state. The smoothing tests are the exception to single calls: they feed
 * position and velocity back in frame after frame, as a game loop would.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Engine/Math/Mathf.h"

namespace Mathf = Engine::Mathf;

TEST(Mathf, RoundingHalvesGoToEven) {
    struct Case {
        float value;
        int rounded;
    };
    // Only exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.4999 and
    // 2.5001 still go to the nearest integer.
    const Case cases[] = {{2.5f, 2},  {3.5f, 4},    {-2.5f, -2},  {-3.5f, -4}, {0.5f, 0}, {1.5f, 2},
                          {-0.5f, 0}, {2.4999f, 2}, {2.5001f, 3}, {-2.6f, -3}, {7.0f, 7}, {-0.4f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.rounded) << c.value;
        // EXPECT_EQ compares with ==, which treats -0.0 and 0.0 as equal, so the sign of the zero
        // that -0.5 or -0.4 rounds to is left open.
        EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.rounded)) << c.value;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(Mathf, IntConversionsSaturateInsteadOfOverflowing) {
    // Casting a float outside the int range is undefined behaviour in C++, so the limits have to
    // be applied before the cast. NaN has no nearest limit and is expected to give 0.
    EXPECT_EQ(Mathf::RoundToInt(1e10f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e10f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(Mathf, RepeatAndPingPongWrapNegativeTimes) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat equals t - floor(t / length) * length: -0.5 over 2 is -0.5 + 2 = 1.5. PingPong folds
    // a period of twice the length: -0.5 wraps to 3.5 in a period of 4, which is 1.5 past the peak
    // at 2, so the result is 0.5.
    const Case cases[] = {
        {5.5f, 2.0f, 1.5f, 1.5f},        {-0.5f, 2.0f, 1.5f, 0.5f}, {-2.0f, 2.0f, 0.0f, 2.0f},
        {3.0f, 2.0f, 1.0f, 1.0f},        {4.0f, 2.0f, 0.0f, 0.0f},  {-3.0f, 2.0f, 1.0f, 1.0f},
        {370.0f, 360.0f, 10.0f, 350.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t << " over " << c.length;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t << " over " << c.length;
    }
}

TEST(Mathf, DeltaAngleIsShortestTurnInHalfOpenRange) {
    struct Case {
        float current, target, delta;
    };
    // The range is (-180, 180]: a half turn comes out as +180 whichever way it is asked for, even
    // for a target of -180. Whole turns drop out first, so 540 acts like 180, and 270 is reached
    // by -90.
    const Case cases[] = {{0, 90, 90},   {90, 0, -90},  {10, 350, -20}, {350, 10, 20},
                          {0, 180, 180}, {180, 0, 180}, {0, -180, 180}, {0, 540, 180},
                          {0, 270, -90}, {720, 0, 0},   {-30, 30, 60}};
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
}

TEST(Mathf, AngleLerpsAndStepsCrossZero) {
    // The result continues from the start angle and is not wrapped: 350 plus half of the 20 degree
    // turn is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f, 1e-4f);  // t is clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // A step of 30 covers the remaining 20 degrees, so the target comes back exactly as passed, 10
    // and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
}

TEST(Mathf, MoveTowardsStopsAtTarget) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 20.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(4.0f, 4.0f, 1.0f), 4.0f);
}

TEST(Mathf, LerpClampsAndInverseLerpHandlesDegenerateRange) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 5.0f), 0.5f);
    // A descending range works too: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 15.0f), 1.0f);
    // A range of zero width would divide by zero; the expected answer is 0, even for a value
    // beyond it.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    // The curve is 3t² - 2t³: 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    // The third argument is the interpolation factor, not a position between the first two. Here 3
    // clamps to 1 and gives the end value 4; read as a position it would give the midpoint.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 3.0f), 4.0f);
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-1.5f, 0.0f, 5.0f), 0.0f);
}

TEST(Mathf, ApproximatelyIsRelativeWithATinyFloor) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the operands: 0.5 in a million is 5e-7 and passes, 2 in a million
    // is 2e-6 and fails.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // A purely relative tolerance shrinks to nothing around zero, so a small absolute floor has to
    // take over. It admits Epsilon, the smallest positive float, but not 1e-40, which is about
    // 71,000 times larger.
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-40f));
    EXPECT_FLOAT_EQ(Mathf::Epsilon, 1.401298e-45f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    for (const float target : {10.0f, -10.0f}) {
        float position = 0.0f;
        float velocity = 0.0f;
        float previous = position;
        for (int frame = 0; frame < 200; ++frame) {
            // Velocity is passed by reference and carries the motion from one frame to the next,
            // so it must outlive the loop body. The 200 frames make 4 seconds, over 13 times the
            // smooth time of 0.3, which leaves ample time to settle.
            position = Mathf::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, 0.02f);
            // Motion starts at 0, so comparing magnitudes lets the same two checks serve the
            // positive and the negative target.
            ASSERT_LE(Mathf::Abs(position), Mathf::Abs(target)) << "overshot at frame " << frame;
            ASSERT_GE(Mathf::Abs(position), Mathf::Abs(previous)) << "went back at frame " << frame;
            previous = position;
        }
        EXPECT_NEAR(position, target, 1e-3f);
    }
}

TEST(Mathf, SmoothDampOvershootGuardLandsAtRest) {
    // A huge step would jump past the target; the guard lands on it with zero velocity.
    float velocity = 50.0f;
    const float position = Mathf::SmoothDamp(9.9f, 10.0f, velocity, 0.1f, Mathf::Infinity, 1.0f);
    EXPECT_FLOAT_EQ(position, 10.0f);
    EXPECT_FLOAT_EQ(velocity, 0.0f);
    // A zero step at the target must not divide by the step.
    velocity = 0.0f;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(10.0f, 10.0f, velocity, 0.1f, Mathf::Infinity, 0.0f), 10.0f);
    // Position alone could read 10 while a division by the zero step left NaN or infinity in
    // velocity and spoiled the next frame.
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float position = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 50; ++frame)  // one second
        position = Mathf::SmoothDamp(position, 100.0f, velocity, 0.1f, 5.0f, 0.02f);
    // At 5 units per second, one second covers at most 5 units. The lower bound of 4 shows that
    // the motion runs close to the limit and is not merely held back.
    EXPECT_LE(position, 5.0f + 1e-3f);
    EXPECT_GT(position, 4.0f);
}

TEST(Mathf, SmoothDampAngleTakesTheShortWay) {
    float angle = 350.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 200; ++frame)
        angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, Mathf::Infinity, 0.02f);
    // Going up through 360 ends at 370, the same direction as 10 but unwrapped; the long way down
    // would end near 10.
    EXPECT_NEAR(angle, 370.0f, 1e-2f);
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int next, closest;
    };
    // Closest picks the nearer power and goes up on a tie: 5 gives 4, but 6 lies midway between 4
    // and 8 and gives 8. Zero and negatives are not powers and yield 0; the common bit test n & (n
    // - 1) == 0 would accept 0 unless it is excluded.
    const Case cases[] = {{0, false, 0, 0},     {1, true, 1, 1},        {2, true, 2, 2},  {3, false, 4, 4},
                          {5, false, 8, 4},     {6, false, 8, 8},       {7, false, 8, 8}, {64, true, 64, 64},
                          {65, false, 128, 64}, {100, false, 128, 128}, {-4, false, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}
