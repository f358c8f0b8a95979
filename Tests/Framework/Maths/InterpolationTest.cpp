/*
 * Compares the easing functions with a table of hand-worked values, then probes progress outside 0
 * to 1, equal ends, exact ends and type numbers outside the table. The table holds values for a
 * run from 0 to 1; since a result is start + (end - start) x that value, the same rows also check
 * other ranges. Rows stand in the order of the type numbers, which the first test enforces. The
 * logging test uses the World fixture for its console.
 */
#include "Z_External/QuorvelFramework/Utils/Interpolation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "Tests/Testing/World.h"

namespace {

using I = Quorvel::Utils::Interpolation;
using Type = I::InterpolationType;

struct CurveCase {
    Type type;
    // Values between the ends may leave 0 to 1, as in the back and elastic rows.
    std::array<float, 5> at;  // progress 0, 0.25, 0.5, 0.75, 1 from 0 to 1
};

// Worked out by hand from the curve formulas (and the constants 1.70158, 2.5949094, period 0.3, phase 0.075).
const CurveCase kCurves[] = {
    {Type::InQuad, {0.f, 0.0625f, 0.25f, 0.5625f, 1.f}},
    {Type::OutQuad, {0.f, 0.4375f, 0.75f, 0.9375f, 1.f}},
    {Type::InOutQuad, {0.f, 0.125f, 0.5f, 0.875f, 1.f}},
    {Type::InCubic, {0.f, 0.015625f, 0.125f, 0.421875f, 1.f}},
    {Type::OutCubic, {0.f, 0.578125f, 0.875f, 0.984375f, 1.f}},
    {Type::InOutCubic, {0.f, 0.0625f, 0.5f, 0.9375f, 1.f}},
    {Type::InQuart, {0.f, 0.00390625f, 0.0625f, 0.3164062f, 1.f}},
    {Type::OutQuart, {0.f, 0.6835938f, 0.9375f, 0.9960938f, 1.f}},
    {Type::InOutQuart, {0.f, 0.03125f, 0.5f, 0.96875f, 1.f}},
    {Type::InQuint, {0.f, 0.0009765625f, 0.03125f, 0.2373047f, 1.f}},
    {Type::OutQuint, {0.f, 0.7626953f, 0.96875f, 0.9990234f, 1.f}},
    {Type::InOutQuint, {0.f, 0.015625f, 0.5f, 0.984375f, 1.f}},
    {Type::InSin, {0.f, 0.07612047f, 0.2928932f, 0.6173166f, 1.f}},
    {Type::OutSine, {0.f, 0.3826834f, 0.7071068f, 0.9238795f, 1.f}},
    {Type::InOutSine, {0.f, 0.1464466f, 0.5f, 0.8535534f, 1.f}},
    // The expo curves miss both ends: 2^-10 at the start, 1 - 2^-10 at the end (half that in-out).
    {Type::InExpo, {0.0009765625f, 0.005524272f, 0.03125f, 0.1767767f, 1.f}},
    {Type::OutExpo, {0.f, 0.8232233f, 0.96875f, 0.9944757f, 0.9990234f}},
    {Type::InOutExpo, {0.0004882812f, 0.015625f, 0.5f, 0.984375f, 0.9995117f}},
    {Type::InCirc, {0.f, 0.03175416f, 0.1339746f, 0.3385622f, 1.f}},
    {Type::OutCirc, {0.f, 0.6614378f, 0.8660254f, 0.9682458f, 1.f}},
    {Type::InOutCirc, {0.f, 0.0669873f, 0.5f, 0.9330127f, 1.f}},
    {Type::Linear, {0.f, 0.25f, 0.5f, 0.75f, 1.f}},
    {Type::Spring, {0.f, 0.6633367f, 1.051016f, 0.9863451f, 1.f}},
    {Type::InBounce, {0.f, 0.02734375f, 0.234375f, 0.5273438f, 1.f}},
    {Type::OutBounce, {0.f, 0.4726562f, 0.765625f, 0.9726562f, 1.f}},
    {Type::InOutBounce, {0.f, 0.1171875f, 0.5f, 0.8828125f, 1.f}},
    {Type::InBack, {0.f, -0.06413656f, -0.0876975f, 0.1825903f, 1.f}},
    {Type::OutBack, {0.f, 0.8174097f, 1.087697f, 1.064137f, 1.f}},
    {Type::InOutBack, {0.f, -0.09968184f, 0.5f, 1.099682f, 1.f}},
    {Type::InElastic, {0.f, -0.005524272f, -0.015625f, 0.08838835f, 1.f}},
    {Type::OutElastic, {0.f, 0.9116117f, 1.015625f, 1.005524f, 1.f}},
    {Type::InOutElastic, {0.f, -0.0078125f, 0.5f, 1.007812f, 1.f}},
};

TEST(Interpolation, EveryCurveAtQuarterSteps) {
    // Adding a type without a row stops the build here.
    static_assert(std::size(kCurves) == I::kTypeCount);
    for (size_t i = 0; i < std::size(kCurves); ++i) {
        const CurveCase& c = kCurves[i];
        // Together with the size check this gives each type exactly one row. It is an assertion
        // because one misplaced row would shift the ones after it too.
        ASSERT_EQ(static_cast<int>(c.type), static_cast<int>(i)) << "table follows the type numbering";
        // Quarter steps are exact in binary, so the progress itself adds no rounding error to the
        // tolerance.
        for (int step = 0; step < 5; ++step)
            EXPECT_NEAR(I::Interpolate(0.f, 1.f, step * 0.25f, c.type), c.at[step], 2e-6f)
                << "type " << i << " at " << step * 0.25f;
    }
}

TEST(Interpolation, ScalesByTheDistanceAndOffsetsByStart) {
    // start 2, end -6: every curve gives 2 + (-8) x its unit value.
    for (const CurveCase& c : kCurves)
        for (int step = 0; step < 5; ++step)
            EXPECT_NEAR(I::Interpolate(2.f, -6.f, step * 0.25f, c.type), 2.f - 8.f * c.at[step], 2e-5f)
                << static_cast<int>(c.type);
}

TEST(Interpolation, EqualEndsGiveStartEverywhere) {
    // With no distance to cover the curve value is multiplied by zero, so even progress of -0.5 or
    // 1.7 must give 4.
    for (const CurveCase& c : kCurves)
        for (float v : {-0.5f, 0.f, 0.3f, 1.f, 1.7f})
            EXPECT_FLOAT_EQ(I::Interpolate(4.f, 4.f, v, c.type), 4.f);
}

TEST(Interpolation, OnlyLinearAndSpringClampTheProgress) {
    EXPECT_FLOAT_EQ(I::Linear(0.f, 10.f, 1.5f), 10.f);
    EXPECT_FLOAT_EQ(I::Linear(0.f, 10.f, -1.f), 0.f);
    // Not clamped: 10 x 1.5 x 1.5 = 22.5, well past the end value.
    EXPECT_FLOAT_EQ(I::EaseInQuad(0.f, 10.f, 1.5f), 22.5f);
    EXPECT_FLOAT_EQ(I::Spring(0.f, 10.f, 0.f), 0.f);
    EXPECT_FLOAT_EQ(I::Spring(0.f, 10.f, 1.f), 10.f);
    EXPECT_FLOAT_EQ(I::Spring(0.f, 10.f, 2.f), 10.f);
}

TEST(Interpolation, ElasticEndsAreExact) {
    for (auto f : {I::EaseInElastic, I::EaseOutElastic, I::EaseInOutElastic}) {
        // Compared without tolerance: the ends must come back as given, not as a nearly equal
        // result of the power and sine terms.
        EXPECT_EQ(f(3.f, 7.f, 0.f), 3.f);
        EXPECT_EQ(f(3.f, 7.f, 1.f), 7.f);
    }
}

TEST(Interpolation, BackDipsBelowStartAndOvershootsEnd) {
    float lowest = 1.f, lowestAt = 0.f, highest = 0.f;
    for (int i = 1; i < 100; ++i) {
        const float v = i / 100.f;
        if (I::EaseInBack(0.f, 1.f, v) < lowest) {
            lowest = I::EaseInBack(0.f, 1.f, v);
            lowestAt = v;
        }
        highest = std::max(highest, I::EaseOutBack(0.f, 1.f, v));
    }
    EXPECT_LT(lowest, 0.f);
    // The cubic 2.70158v^3 - 1.70158v^2 is lowest at v = 2 x 1.70158 / (3 x 2.70158), about 0.42.
    // The tolerance is just over one sample step of 0.01.
    EXPECT_NEAR(lowestAt, 0.42f, 0.011f);
    EXPECT_GT(highest, 1.f);
}

TEST(Interpolation, CircularCurvesStayFiniteOutsideTheirDomain) {
    // Beyond the circle's rim the root's argument is held at 0.
    EXPECT_FLOAT_EQ(I::EaseInCirc(0.f, 1.f, 1.5f), 1.f);
    // Progress minus 1 is -1.5, whose square would put 1 - 2.25 under the root; held at 0, it
    // gives 0.
    EXPECT_FLOAT_EQ(I::EaseOutCirc(0.f, 1.f, -0.5f), 0.f);
    // Twice the progress is -1.5, beyond the rim, so the first half gives 0.5 x (1 - 0). At 1.75
    // the second half gives 0.5 x (0 + 1), the same value.
    EXPECT_FLOAT_EQ(I::EaseInOutCirc(0.f, 1.f, -0.75f), 0.5f);
    EXPECT_FLOAT_EQ(I::EaseInOutCirc(0.f, 1.f, 1.75f), 0.5f);
    for (float v : {-3.f, -0.6f, 1.2f, 4.f})
        for (auto f : {I::EaseInCirc, I::EaseOutCirc, I::EaseInOutCirc})
            EXPECT_FALSE(std::isnan(f(0.f, 1.f, v)));
}

TEST(Interpolation, VectorsAndColoursEaseEveryComponentAlike) {
    // InQuad is 0.25 halfway, so x = 0 + 4 x 0.25, y = 10 + 10 x 0.25 and z = -4 + 4 x 0.25.
    const auto v =
        I::Interpolate(Engine::Vector3{0.f, 10.f, -4.f}, Engine::Vector3{4.f, 20.f, 0.f}, 0.5f, Type::InQuad);
    EXPECT_FLOAT_EQ(v.x, 1.f);
    EXPECT_FLOAT_EQ(v.y, 12.5f);
    EXPECT_FLOAT_EQ(v.z, -3.f);
    // OutQuad is 0.75 halfway: x rises to 6 while y falls from 8 to 2.
    const auto w = I::Interpolate(Engine::Vector2{0.f, 8.f}, Engine::Vector2{8.f, 0.f}, 0.5f, Type::OutQuad);
    EXPECT_FLOAT_EQ(w.x, 6.f);
    EXPECT_FLOAT_EQ(w.y, 2.f);
    const auto c = I::Interpolate(Engine::Color{0.f, 0.f, 0.f, 0.f}, Engine::Color{1.f, 1.f, 1.f, 1.f}, 0.5f,
                                  Type::InCubic);
    EXPECT_FLOAT_EQ(c.r, 0.125f);
    EXPECT_FLOAT_EQ(c.a, 0.125f);  // alpha takes the same curve
}

TEST(Interpolation, BounceQuirksAtTheEnds) {
    EXPECT_FLOAT_EQ(I::EaseOutBounce(0.f, 1.f, 1.f), 1.f);
    EXPECT_FLOAT_EQ(I::EaseInBounce(0.f, 1.f, 0.f), 0.f);
    // The two halves meet here, at half the distance.
    EXPECT_FLOAT_EQ(I::EaseInOutBounce(0.f, 1.f, 0.5f), 0.5f);
}

class InterpolationLog : public Engine::Testing::World {};

TEST_F(InterpolationLog, TypeOutsideTheTableIsLoggedAndEasedLinearly) {
    // 32 is the first number past the table, whose rows run from 0 to 31; the linear fallback
    // gives 0.25 x 10.
    EXPECT_FLOAT_EQ(I::Interpolate(0.f, 10.f, 0.25f, static_cast<Type>(32)), 2.5f);
    EXPECT_FLOAT_EQ(I::Interpolate(0.f, 10.f, 0.5f, static_cast<Type>(-1)), 5.f);
    EXPECT_EQ(console().Count(Engine::LogType::Error), 2);
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Error, "<Interpolation>Interpolation type 32 is out of range"));
}

}  // namespace
