/*
 * Checks that Engine::Random can be replayed and that its results stay within their ranges. The
 * generator is one state shared through static calls, so what a test sees depends on every draw
 * before it. The fixture therefore resets the state around each test, and tests that compare
 * sequences seed or restore it explicitly. The range and shape tests draw thousands of values from
 * that known start, so they give the same outcome on each run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "Engine/Core/Random.h"
#include "MathExpect.h"

using Engine::Random;
using Engine::Vector3;

namespace {

// Resetting before a test makes it independent of the order in which tests run; resetting after it
// keeps its draws from leaking into other suites.
struct RandomTest : testing::Test {
    void SetUp() override { Random::Reset(); }
    void TearDown() override { Random::Reset(); }

    // Mixes float, integer and vector draws so that one comparison covers all three, and returns 3
    // * count values. The calls must keep their order, because each one advances the shared state.
    static std::vector<float> Draws(int count) {
        std::vector<float> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(Random::value());
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::insideUnitSphere().x);
        }
        return out;
    }
};

}  // namespace

TEST_F(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    const auto first = Draws(100);
    Random::InitState(42);
    // Replay has to be exact, so the floats are compared without tolerance.
    EXPECT_EQ(Draws(100), first);
    Random::InitState(43);
    EXPECT_NE(Draws(100), first);
}

TEST_F(RandomTest, ResetUsesTheDefaultSeed) {
    // SetUp has just called Reset, so these draws show what it leaves behind.
    const auto first = Draws(20);
    Random::InitState(Random::DefaultSeed);
    EXPECT_EQ(Draws(20), first);
}

TEST_F(RandomTest, SavedStateResumesTheSameSequence) {
    Random::InitState(9);
    // Moves the generator away from its seed, so that the saved state is one from the middle of a
    // sequence.
    Draws(17);
    const Random::State saved = Random::state();
    const auto continued = Draws(50);
    // Reseeding wipes out the current position; only SetState can bring the sequence back.
    Random::InitState(1234);
    Random::SetState(saved);
    EXPECT_EQ(Random::state(), saved);
    EXPECT_EQ(Draws(50), continued);
}

TEST_F(RandomTest, IntRangeExcludesUpperBoundAndCoversAll) {
    struct Case {
        int a, b, low, high;  // expected [low, high]
    };
    // The first argument can be drawn and the second cannot, even when they are reversed: (5, 2)
    // yields 3 to 5.
    const Case cases[] = {{0, 6, 0, 5}, {-3, 2, -3, 1}, {5, 2, 3, 5}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.low) << c.a << ".." << c.b;
            ASSERT_LE(v, c.high) << c.a << ".." << c.b;
            seen.insert(v);
        }
        // All values drawn lie in [low, high], so a set of that size means none was missed. With
        // at most six values, 5000 draws leave practically no chance of a gap.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.high - c.low + 1)) << c.a << ".." << c.b;
    }
    EXPECT_EQ(Random::Range(7, 7), 7);
    for (int i = 0; i < 1000; ++i) {
        // The span of 2^32 - 1 does not fit in an int, so subtracting the bounds as ints would
        // overflow.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_NE(wide, INT_MAX);
        const int reversed = Random::Range(INT_MAX, INT_MIN);
        ASSERT_NE(reversed, INT_MIN);
    }
}

TEST_F(RandomTest, FloatRangeStaysInsideInclusiveBounds) {
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // Neither bound is exact in binary, so rounding in the scaling could push a draw just
        // outside. Unlike the int version, both ends are allowed here.
        const float r = Random::Range(0.1f, 0.3f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.3f);
        const float reversed = Random::Range(2.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 2.0f);
    }
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST_F(RandomTest, PointsFallInsideOrOnTheUnitShapesWithoutBias) {
    Engine::Vector2 circleSum;
    Vector3 sphereSum;
    Vector3 surfaceSum;
    Vector3 forwardSum;
    // The mean of 10000 independent, evenly spread unit vectors has a typical length of 1 /
    // sqrt(10000) = 0.01. The limit of 0.03 below is three times that, and points inside the
    // shapes average out closer still.
    const int count = 10000;
    for (int i = 0; i < count; ++i) {
        const auto inCircle = Random::insideUnitCircle();
        ASSERT_LE(inCircle.magnitude(), 1.0f);
        circleSum += inCircle;
        const Vector3 inSphere = Random::insideUnitSphere();
        ASSERT_LE(inSphere.magnitude(), 1.0f);
        sphereSum += inSphere;
        const Vector3 onSphere = Random::onUnitSphere();
        ASSERT_NEAR(onSphere.magnitude(), 1.0f, 1e-5f);
        surfaceSum += onSphere;
        const Engine::Quaternion q = Random::rotation();
        ASSERT_NEAR(Engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // Evenly spread rotations carry a fixed direction evenly over the sphere, so bias in the
        // rotations shows as a drift of this sum.
        forwardSum += q * Vector3::forward();
    }
    // Every quadrant and octant is reached evenly: the means sit near the centre.
    EXPECT_LT((circleSum / count).magnitude(), 0.03f);
    EXPECT_LT((sphereSum / count).magnitude(), 0.03f);
    EXPECT_LT((surfaceSum / count).magnitude(), 0.03f);
    EXPECT_LT((forwardSum / count).magnitude(), 0.03f);
}
