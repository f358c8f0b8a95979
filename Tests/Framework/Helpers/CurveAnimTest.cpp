/*
 * Checks that curves tagged with an axis bit mask feed the right components of a vector, and that
 * applying them at a time in seconds first divides by the duration. The curves are straight ramps,
 * so the expected values can be worked out by hand.
 */
#include "Z_External/QuorvelFramework/Anim/CurveAnim.h"

#include <gtest/gtest.h>

namespace {

using Anim::CurveAnim;
using Target = CurveAnim::VectorTarget;

CurveAnim::AnimCurve Ramp(int target, float from, float to) {
    return {static_cast<Target>(target), Engine::AnimationCurve::Linear(0.f, from, 1.f, to)};
}

TEST(CurveAnim, AxisMasksPickTheFirstCoveringCurve) {
    CurveAnim anim;
    EXPECT_FLOAT_EQ(anim.Duration(), 1.f);
    EXPECT_EQ(anim.EvaluateNormalized(0.5f), Engine::Vector3::zero());  // no curves: every axis 0

    anim.curves = {Ramp(1, 0.f, 10.f), Ramp(7, 1.f, 3.f)};
    EXPECT_EQ(anim.EvaluateNormalized(0.5f),
              (Engine::Vector3{5.f, 2.f, 2.f}));  // x from the first, y and z shared
    EXPECT_FLOAT_EQ(anim.EvaluateNormalized(0.5f, static_cast<Target>(0)), 5.f);  // 0 matches the first curve
    EXPECT_FLOAT_EQ(anim.EvaluateNormalized(1.f, static_cast<Target>(3)),
                    3.f);  // x and y together: only 7 covers

    anim.curves = {Ramp(2, 0.f, 1.f), Ramp(4, 0.f, 2.f)};
    EXPECT_EQ(anim.EvaluateNormalized(1.f), (Engine::Vector3{0.f, 1.f, 2.f}));
    // Mask 6 asks for one curve that covers y and z together; masks 2 and 4 cover one each, so
    // neither matches and the result is 0.
    EXPECT_FLOAT_EQ(anim.EvaluateNormalized(1.f, static_cast<Target>(6)), 0.f);
}

TEST(CurveAnim, ApplyNormalisesByTheDuration) {
    CurveAnim anim;
    anim.duration = 2.f;
    anim.curves = {Ramp(7, 0.f, 4.f)};
    Engine::Vector3 scale;
    anim.Apply(2.f, scale);
    EXPECT_EQ(scale, (Engine::Vector3{4.f, 4.f, 4.f}));
    // 0.5 s of 2 s is 0.25, where the ramp from 0 to 4 gives 1.
    anim.Apply(0.5f, scale);
    EXPECT_EQ(scale, (Engine::Vector3{1.f, 1.f, 1.f}));
}

}  // namespace
