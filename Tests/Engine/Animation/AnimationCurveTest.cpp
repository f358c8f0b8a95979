/*
 * Checks curve evaluation against hand-worked values, first between the keys, then outside them
 * under each wrap mode, and last the rules for editing keys. The first two tests run tables of
 * cases and print a label or the modes on failure, so one wrong row can be found without stopping
 * the rest. The later tests change a single curve step by step, and each expectation there depends
 * on the edits before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Engine/Animation/AnimationCurve.h"

namespace Engine {
namespace {

struct CurvePoint {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
};

// Expected values worked by hand from the cubic Hermite basis:
// h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2, tangents scaled by the
// span.
TEST(AnimationCurve, EvaluatesHermiteSegments) {
    // The span is 2, so the outgoing slope 2 counts as 4 and the incoming slope -1 as -2. At s =
    // 0.25, h11 is -0.046875, which is why the last term adds 0.046875*2.
    const AnimationCurve tangents({Keyframe(0.f, 0.f, 0.f, 2.f), Keyframe(2.f, 1.f, -1.f, 0.f)});
    // Time 1.5 is halfway down the second segment, where flat tangents leave 0.5 of the left key's
    // value 1 and nothing from the right key's 0.
    const AnimationCurve hill({Keyframe(0.f, 0.f), Keyframe(1.f, 1.f), Keyframe(2.f, 0.f)});
    // An infinite outgoing tangent turns the segment into a step: 3 up to the right key, and 7
    // from time 1 itself.
    const AnimationCurve step(
        {Keyframe(0.f, 3.f, 0.f, std::numeric_limits<float>::infinity()), Keyframe(1.f, 7.f)});
    const CurvePoint cases[] = {
        {"ease in-out midpoint", AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f), 0.5f, 0.5f},
        {"ease in-out quarter: h01(0.25)", AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f), 0.25f, 0.15625f},
        {"ease in-out over a scaled range", AnimationCurve::EaseInOut(1.f, 10.f, 3.f, 20.f), 2.f, 15.f},
        {"tangents at s=0.25: 0.140625*4 + 0.15625 + 0.046875*2", tangents, 0.5f, 0.8125f},
        {"tangents at s=0.5: 0.125*4 + 0.5 + 0.125*2", tangents, 1.f, 1.25f},
        {"exactly on a key", tangents, 2.f, 1.f},
        {"middle key of three", hill, 1.f, 1.f},
        {"second segment", hill, 1.5f, 0.5f},
        {"linear", AnimationCurve::Linear(0.f, 0.f, 2.f, 4.f), 0.5f, 1.f},
        {"linear, late", AnimationCurve::Linear(0.f, 0.f, 2.f, 4.f), 1.5f, 3.f},
        {"constant", AnimationCurve::Constant(0.f, 1.f, 3.f), 0.4f, 3.f},
        {"stepped tangent holds the left value", step, 0.9f, 3.f},
        {"stepped tangent reaches the right key", step, 1.f, 7.f},
        {"no keys", AnimationCurve(), 0.3f, 0.f},
        {"single key", AnimationCurve({Keyframe(5.f, 2.5f)}), -40.f, 2.5f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

struct WrapCase {
    WrapMode pre;
    WrapMode post;
    float time;
    float expected;
};

// On Linear(0, 0, 1, 1) the value equals the wrapped time, which makes the table readable.
TEST(AnimationCurve, WrapsOutsideItsKeys) {
    // Loop keeps the distance above the next lower whole number, so -0.25 becomes 0.75. PingPong
    // runs back on every second pass: 1.25 lies 0.25 past the end and reads 0.75, and -1.25
    // mirrors to the same place.
    const WrapCase cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, 1.5f, 1.f},
        {WrapMode::Clamp, WrapMode::Clamp, -0.5f, 0.f},
        {WrapMode::Default, WrapMode::Default, 3.f, 1.f},
        {WrapMode::ClampForever, WrapMode::ClampForever, -2.f, 0.f},
        {WrapMode::Loop, WrapMode::Loop, 1.25f, 0.25f},
        {WrapMode::Loop, WrapMode::Loop, 3.75f, 0.75f},
        {WrapMode::Loop, WrapMode::Loop, -0.25f, 0.75f},
        {WrapMode::PingPong, WrapMode::PingPong, 1.25f, 0.75f},
        {WrapMode::PingPong, WrapMode::PingPong, 2.25f, 0.25f},
        {WrapMode::PingPong, WrapMode::PingPong, -0.25f, 0.25f},
        {WrapMode::PingPong, WrapMode::PingPong, -1.25f, 0.75f},
        // Each side follows its own mode.
        {WrapMode::Loop, WrapMode::Clamp, -0.25f, 0.75f},
        {WrapMode::Loop, WrapMode::Clamp, 1.25f, 1.f},
        {WrapMode::Clamp, WrapMode::PingPong, -0.25f, 0.f},
        {WrapMode::Clamp, WrapMode::PingPong, 1.75f, 0.25f},
    };
    for (const auto& c : cases) {
        // A fresh curve for each row, so no wrap mode carries over from the one before.
        AnimationCurve curve = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f)
            << "pre " << static_cast<int>(c.pre) << " post " << static_cast<int>(c.post) << " at " << c.time;
    }
}

// The keys span 2 to 4, so wrapping has to work on the distance from the first key and not on the
// raw time.
TEST(AnimationCurve, WrapsAroundKeysThatDoNotStartAtZero) {
    AnimationCurve curve = AnimationCurve::Linear(2.f, 0.f, 4.f, 1.f);
    curve.postWrapMode = WrapMode::Loop;
    // Time 5 is 3 after the first key, one full span of 2 plus 1, which lands on time 3 and the
    // value 0.5.
    EXPECT_NEAR(curve.Evaluate(5.f), 0.5f, 1e-5f);
    curve.postWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(curve.Evaluate(5.f), 0.5f, 1e-5f);
    // At time 5 both modes give 0.5, so this second sample tells them apart: running back from 4
    // by 1.5 reaches 2.5 and 0.25, where Loop would reach 3.5 and 0.75.
    EXPECT_NEAR(curve.Evaluate(5.5f), 0.25f, 1e-5f);
}

// AddKey and MoveKey return the index at which the key ends up after sorting, so a key added at an
// earlier time gets 0 and shifts the others up.
TEST(AnimationCurve, KeyEditingKeepsTimeOrder) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.f, 10.f), 0);
    EXPECT_EQ(curve.AddKey(0.f, 0.f), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 5.f), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 99.f), -1) << "a second key at the same time is refused";
    ASSERT_EQ(curve.length(), 3);
    // The refused key must not have overwritten the value already stored at that time.
    EXPECT_FLOAT_EQ(curve[1].value, 5.f);

    // Moving the key from time 0 to 2 puts it last; the keys are now at 0.5, 1 and 2.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2.f, 20.f)), 2);
    EXPECT_FLOAT_EQ(curve.keys.back().value, 20.f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(1.f, 0.f)), 0) << "moving onto an occupied time leaves the key";
    EXPECT_FLOAT_EQ(curve[0].value, 5.f);

    curve.RemoveKey(0);
    // Index 7 is out of range and must change nothing, so only the key at 0.5 is gone and those at
    // 1 and 2 remain.
    curve.RemoveKey(7);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve.keys.front().time, 1.f);
}

}  // namespace
}  // namespace Engine
