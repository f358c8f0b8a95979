/*
 * Checks that a gradient blends or steps between its keys, and that Perlin noise is smooth,
 * repeatable and bounded. The gradient is compared with a table of exact colours, the noise by
 * properties measured over a grid of samples and at extreme inputs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Math/Gradient.h"
#include "Engine/Math/Mathf.h"

namespace Engine {
namespace {

TEST(GradientTest, ColoursAndAlphasBlendBetweenTheirOwnKeys) {
    Gradient g;
    // Given out of order: SetKeys sorts them.
    g.SetKeys({{Color::blue(), 1.f}, {Color::red(), 0.f}}, {{0.f, 0.75f}, {1.f, 0.25f}});
    struct Case {
        float time;
        Color blend, fixed;
    };
    // Colour and alpha run on separate keys. At 0.25 the colour is a quarter of the way to blue
    // while alpha is still 1, as its first key sits there; at 0.5 alpha is halfway between 0.25
    // and 0.75. In fixed mode a key exactly at the sampled time counts, so alpha at 0.25 stays 1.
    const Case cases[] = {
        {-1.f, {1, 0, 0, 1}, {1, 0, 0, 1}},  // held at the first keys
        {0.f, {1, 0, 0, 1}, {1, 0, 0, 1}},
        {0.5f, {0.5f, 0, 0.5f, 0.5f}, {0, 0, 1, 0}},  // fixed takes the next keys
        {0.25f, {0.75f, 0, 0.25f, 1}, {0, 0, 1, 1}},
        {0.75f, {0.25f, 0, 0.75f, 0}, {0, 0, 1, 0}},
        {2.f, {0, 0, 1, 0}, {0, 0, 1, 0}},  // held at the last keys
    };
    for (const Case& c : cases) {
        g.mode = GradientMode::Blend;
        EXPECT_EQ(g.Evaluate(c.time), c.blend) << c.time;
        g.mode = GradientMode::Fixed;
        EXPECT_EQ(g.Evaluate(c.time), c.fixed) << c.time;
    }
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::white()) << "no keys: white and opaque";
    Gradient onlyAlpha;
    // Without colour keys the colour is white, and the single alpha key holds for any time.
    onlyAlpha.SetKeys({}, {{0.5f, 0.f}});
    EXPECT_EQ(onlyAlpha.Evaluate(0.9f), (Color{1, 1, 1, 0.5f}));
}

TEST(PerlinNoiseTest, SmoothRepeatableNoiseInTheUnitRange) {
    // Gradient noise is zero at whole-number points, which lands on 0.5 once mapped to the unit
    // range.
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j)
            EXPECT_FLOAT_EQ(Mathf::PerlinNoise(float(i), float(j)), 0.5f) << i << ", " << j;

    float low = 1.f, high = 0.f, steepest = 0.f;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            // The uneven steps sample many different places within the cells, and x stays negative
            // throughout, from -37.3 to about -10.
            const float x = -37.3f + i * 0.137f, y = 11.9f + j * 0.113f;
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.f);
            ASSERT_LE(n, 1.f);
            low = std::min(low, n);
            high = std::max(high, n);
            // Measures the change over a step of 0.001 in each direction; the limit of 0.01 below
            // allows a slope of about 10.
            steepest = std::max({steepest, std::abs(Mathf::PerlinNoise(x + 1e-3f, y) - n),
                                 std::abs(Mathf::PerlinNoise(x, y + 1e-3f) - n)});
            ASSERT_EQ(n, Mathf::PerlinNoise(x, y)) << "the same point, the same value";
        }
    EXPECT_LT(low, 0.25f) << "the field is not flat";
    EXPECT_GT(high, 0.75f);
    EXPECT_LT(steepest, 0.01f) << "no jumps between close points";
    EXPECT_NE(Mathf::PerlinNoise(0.3f, 0.7f), Mathf::PerlinNoise(0.7f, 0.3f));

    // The demo terrain's random offsets reach hundreds of units; huge and broken inputs stay in range.
    for (float far : {250.5f, -249.25f, 3.0e9f, -1.0e30f}) {
        // 3.0e9 and -1.0e30 do not fit a 32-bit integer, so the cell cannot be found by a plain
        // cast to int.
        const float n = Mathf::PerlinNoise(far, far * 0.5f + 0.3f);
        EXPECT_GE(n, 0.f);
        EXPECT_LE(n, 1.f);
    }
    EXPECT_EQ(Mathf::PerlinNoise(NAN, 1.f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(1.f, INFINITY), 0.5f);
}

}  // namespace
}  // namespace Engine
