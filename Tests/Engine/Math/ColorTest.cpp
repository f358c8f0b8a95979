/*
 * Checks colour conversion to and from HSV and 8-bit channels, then arithmetic, blending and
 * derived values. The conversions are tested in both directions, with attention to rounding,
 * clamping and hue wrap-around.
 */
#include <gtest/gtest.h>

#include "Engine/Math/Color.h"
#include "MathExpect.h"

using Engine::Color;
using Engine::Color32;

TEST(Color, HsvRoundTrips) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of the full circle. For the last row the maximum is 0.4 and the minimum
    // 0.2, so s = 0.2 / 0.4 = 0.5 and h = (2 + (0.3 - 0.2) / 0.2) / 6 = 0.4167. Greys have no hue
    // and report 0.
    const Case cases[] = {
        {Color::red(), 0.0f, 1.0f, 1.0f},
        {Color::green(), 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue(), 2.0f / 3.0f, 1.0f, 1.0f},
        {Color::cyan(), 0.5f, 1.0f, 1.0f},
        {Color::magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
        {Color::gray(), 0.0f, 0.0f, 0.5f},
        {Color::black(), 0.0f, 0.0f, 0.0f},
        {{0.5f, 0.25f, 0.25f, 1.0f}, 0.0f, 0.5f, 0.5f},
        {{0.2f, 0.4f, 0.3f, 1.0f}, 0.4166667f, 0.5f, 0.4f},
    };
    for (const Case& c : cases) {
        // Starts outside the valid range, so an output that is never written fails even where 0 is
        // expected.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb;
        // Converts back from the table's values, not the computed ones, so errors in the two
        // directions cannot cancel out.
        EXPECT_TRUE(Color::HSVToRGB(c.h, c.s, c.v) == c.rgb) << c.rgb << " from hsv " << c.h << ' ' << c.s;
    }
}

TEST(Color, HsvBrightValuesClampOnlyWithoutHdr) {
    EXPECT_FLOAT_EQ(Color::HSVToRGB(0.0f, 1.0f, 2.0f).r, 2.0f);
    EXPECT_FLOAT_EQ(Color::HSVToRGB(0.0f, 1.0f, 2.0f, false).r, 1.0f);
    EXPECT_TRUE(Color::HSVToRGB(1.0f, 1.0f, 1.0f) == Color::red());  // hue wraps
}

TEST(Color, Color32ConversionRoundsAndClamps) {
    // 0.5 * 255 = 127.5 becomes 128 and 0.498 * 255 = 126.99 becomes 127; truncation would give
    // 127 and 126.
    EXPECT_EQ(Color32(Color{1.0f, 0.0f, 0.5f, 0.498f}), (Color32{255, 0, 128, 127}));
    EXPECT_EQ(Color32(Color{1.5f, -1.0f, 0.2f, 1.0f}), (Color32{255, 0, 51, 255}));
    EXPECT_TRUE(Color(Color32{255, 0, 51, 255}) == (Color{1.0f, 0.0f, 0.2f, 1.0f}));
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const Color32 c{byte, byte, byte, byte};
        ASSERT_EQ(Color32(Color(c)), c) << value;
    }
}

TEST(Color, ArithmeticAndDerivedValues) {
    // Alpha is added like the other channels and nothing is clamped, hence 2.
    EXPECT_TRUE(Color::red() + Color::green() == (Color{1, 1, 0, 2}));
    EXPECT_TRUE(Color::white() * Color::gray() == Color::gray());
    EXPECT_TRUE(Color::white() * 0.5f == (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(Color::white() / 2.0f == 0.5f * Color::white());
    EXPECT_TRUE(Color::white() - Color::white() == Color::clear());
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 2.0f) == Color::white());
    EXPECT_TRUE(Color::LerpUnclamped(Color::black(), Color::white(), 0.5f) == (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
    EXPECT_FLOAT_EQ(Color::red().grayscale(), 0.299f);
    // Alpha does not count: the result is 3 although alpha is 9.
    EXPECT_FLOAT_EQ((Color{0.2f, 3.0f, 0.5f, 9.0f}).maxColorComponent(), 3.0f);
    EXPECT_TRUE(Color::grey() == Color::gray());
    EXPECT_FALSE(Color::red() == Color::magenta());
}
