/*
 * Drives a slider with one finger and checks its centre, its stick position and its final value.
 * The finger position along one axis becomes a stick position from 0 to 1 around the centre, and
 * that becomes a value from -1 to 1. The placement mode decides where the centre lies and whether
 * it moves; without a finger the value comes from a default rule instead. Each change of the
 * finger takes a Step to be seen.
 */
#include "Z_External/QuorvelFramework/Mobile/OneAxisAnalog.h"

#include <gtest/gtest.h>

#include "Engine/Input/InputScript.h"
#include "Engine/Rendering/Screen.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Quorvel::Mobile::AnalogPlacement;
using Quorvel::Mobile::OneAxisAnalog;
using Rule = Quorvel::Mobile::FloatDefaultAnalogValue::EDefaultValueReturn;

constexpr float kTolerance = 1e-4f;

class OneAxisAnalogTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // Without a mouse, only the scripted finger can move the slider.
        InputScript::SetMousePresent(false);
        analog = &Make("Slider").AddComponent<OneAxisAnalog>();
    }
    // Finger 0 at a fraction of the screen on both axes (x along the width, y along the height).
    void FingerAt(float x, float y = 0.5f) {
        InputScript::Touch(
            0, {x * static_cast<float>(Screen::width()), y * static_cast<float>(Screen::height())});
        Step();
    }
    OneAxisAnalog* analog = nullptr;
};

TEST_F(OneAxisAnalogTest, AdaptiveCentreThenEachHalfScalesToItsEnd) {
    FingerAt(0.4f);
    EXPECT_TRUE(analog->IsInterracting());
    EXPECT_NEAR(analog->CurrentCenter(), 0.4f, kTolerance);
    EXPECT_NEAR(analog->GetAnalogValue(), 0.f, kTolerance);
    struct Row {
        float x, stick, value;
    };
    // The slider reaches 0.3 to each side of the centre at 0.4. A finger at 0.25 is 0.15 to the
    // left, half the reach, so the stick is at 0.25 and the value is -0.5. At 0.05 the finger is
    // past the end and the stick is clamped to 0.
    for (Row row :
         {Row{0.25f, 0.25f, -0.5f}, Row{0.7f, 1.f, 1.f}, Row{0.05f, 0.f, -1.f}, Row{0.55f, 0.75f, 0.5f}}) {
        FingerAt(row.x);
        EXPECT_NEAR(analog->CurrentCenter(), 0.4f, kTolerance) << row.x;
        EXPECT_NEAR(analog->CurrentStickPosition(), row.stick, kTolerance) << row.x;
        EXPECT_NEAR(analog->GetAnalogValue(), row.value, kTolerance) << row.x;
    }
}

TEST_F(OneAxisAnalogTest, DynamicCentreIsDraggedAlongAndFixedCentreStays) {
    analog->analogPlacement = AnalogPlacement::Type::Dynamic;
    FingerAt(0.4f);
    // The finger goes 0.4 from the centre but the reach is 0.3, so the centre is pulled along to
    // 0.8 - 0.3 = 0.5.
    FingerAt(0.8f);
    EXPECT_NEAR(analog->CurrentCenter(), 0.5f, kTolerance);
    EXPECT_NEAR(analog->CurrentStickPosition(), 1.f, kTolerance);
    FingerAt(0.5f);
    EXPECT_NEAR(analog->CurrentStickPosition(), 0.5f, kTolerance);
    EXPECT_NEAR(analog->GetAnalogValue(), 0.f, kTolerance);

    // Ends the touch before the placement changes, so the fixed slider begins with a finger of its
    // own.
    InputScript::Release(0);
    Step();
    analog->analogPlacement = AnalogPlacement::Type::Fixed;
    analog->fixedCenterPosition = 0.6f;
    FingerAt(0.9f);
    EXPECT_NEAR(analog->CurrentCenter(), 0.6f, kTolerance);
    EXPECT_NEAR(analog->GetAnalogValue(), 1.f, kTolerance);
}

TEST_F(OneAxisAnalogTest, AVerticalSliderReadsOnlyTheHeight) {
    analog->analogType = OneAxisAnalog::EAxisOrientation::eVertical;
    FingerAt(0.1f, 0.5f);
    // The large move in x would push a horizontal slider to its end. Only the drop from 0.5 to
    // 0.35 counts, half the reach downwards.
    FingerAt(0.9f, 0.35f);
    EXPECT_NEAR(analog->CurrentStickPosition(), 0.25f, kTolerance);
    EXPECT_NEAR(analog->GetAnalogValue(), -0.5f, kTolerance);
}

TEST_F(OneAxisAnalogTest, AReleasedSliderReportsItsDefaultRule) {
    FingerAt(0.4f);
    FingerAt(0.7f);
    InputScript::Release(0);
    Step();
    EXPECT_FALSE(analog->IsInterracting());
    // A stick position of 0 is also what a finger at the low end gives, so IsInterracting is
    // needed to tell the two apart.
    EXPECT_EQ(analog->CurrentStickPosition(), 0.f);
    struct Case {
        Rule rule;
        float expected;
    };
    // The centre is what the slider reads with the finger at its centre.
    for (Case c : {Case{Rule::eReturnMin, -1.f}, Case{Rule::eReturnMax, 1.f}, Case{Rule::eReturnCenter, 0.f},
                   Case{Rule::eReturnSpecific, 0.25f}}) {
        // The rule is read when the value is asked for, so no frame is needed between the cases.
        // The 0.25 is set for each rule but shows up only under eReturnSpecific.
        analog->defaultValue.defaultReturnRule = c.rule;
        analog->defaultValue.defaultValue = 0.25f;
        EXPECT_FLOAT_EQ(analog->GetAnalogValue(), c.expected) << static_cast<int>(c.rule);
    }
}

}  // namespace
}  // namespace Engine::Testing
