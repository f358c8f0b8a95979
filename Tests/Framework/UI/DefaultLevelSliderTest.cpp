/*
 * Checks a level progress bar with its two level labels: how it sets itself up on waking, and how
 * it moves to a new value frame by frame. MakeLevelSlider builds the parts under an inactive
 * object and activates it once they are connected. Run then steps fixed frames and records the bar
 * after each, so a move can be compared value by value. UpdateSlider already takes the first step
 * of a move inside the call, so the recorded values begin with the second.
 */
#include "Z_External/QuorvelFramework/UI/DefaultLevelSlider.h"

#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/UIText.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/UI/TextModifier.h"

namespace Engine::Testing {
namespace {

using Quorvel::UI::DefaultLevelSlider;
using Quorvel::UI::TextModifier;

// Frames of a tenth of a second.
class DefaultLevelSliderTest : public World {
protected:
    static constexpr float kDt = 0.1f;

    DefaultLevelSlider& MakeLevelSlider(bool withNextLabel = true) {
        GameObject& object = Make("Progress");
        object.SetActive(false);
        bar = &Make("Bar", &object.transform()).AddComponent<Slider>();
        current = &Make("Current", &object.transform()).AddComponent<UIText>();
        auto& levelSlider = object.AddComponent<DefaultLevelSlider>();
        levelSlider.slider = bar;
        levelSlider.currentLevelNumber = &current->gameObject();
        // Without the label both the component's reference and the fixture's next stay null.
        if (withNextLabel) {
            next = &Make("Next", &object.transform()).AddComponent<UIText>();
            levelSlider.nextLevelNumber = &next->gameObject();
        }
        levelSlider.updateType = DefaultLevelSlider::EUpdateType::eLerp;
        object.SetActive(true);
        return levelSlider;
    }
    // The slider's value after each frame, `frames` frames long.
    std::vector<float> Run(int frames) {
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            Step(1, kDt);
            seen.push_back(bar->value());
        }
        return seen;
    }
    void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected) {
        // Stops before the loop reads past the end of the shorter list.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "frame " << i;
    }

    Slider* bar = nullptr;
    UIText* current = nullptr;
    UIText* next = nullptr;
};

TEST_F(DefaultLevelSliderTest, WakingSetsUpTheSliderAndTheLevelNumbers) {
    DefaultLevelSlider& levelSlider = MakeLevelSlider();
    EXPECT_FALSE(bar->interactable);
    EXPECT_EQ(bar->maxValue(), 1.f);
    EXPECT_EQ(current->text, "1");
    EXPECT_EQ(next->text, "2");
    levelSlider.SetLevelNumber(4);
    EXPECT_EQ(current->text, "4");
    EXPECT_EQ(next->text, "5");
}

TEST_F(DefaultLevelSliderTest, AMissingLabelOrSliderIsSkipped) {
    DefaultLevelSlider& levelSlider = MakeLevelSlider(false);
    levelSlider.SetLevelNumber(4);
    EXPECT_EQ(current->text, "4");
    GameObject& bare = Make("Bare");
    // Without a slider the call must not crash; the component reports the missing reference as an
    // error.
    bare.AddComponent<DefaultLevelSlider>().UpdateSlider(0.5f);
    EXPECT_TRUE(console().Contains(LogType::Error, "Unable to Initialize, missing slider reference"));

    // A modifier without an object reads as empty text and ignores writes.
    TextModifier none(nullptr);
    EXPECT_FALSE(none.IsAvailable());
    EXPECT_EQ(none.text(), "");
    none.SetText("ignored");
}

TEST_F(DefaultLevelSliderTest, SmoothMovesTakeTheDistanceOverTheSpeedBothWays) {
    DefaultLevelSlider& levelSlider = MakeLevelSlider();
    levelSlider.updateType = DefaultLevelSlider::EUpdateType::eImmediate;
    levelSlider.UpdateSlider(0.2f);
    EXPECT_FLOAT_EQ(bar->value(), 0.2f);
    levelSlider.updateType = DefaultLevelSlider::EUpdateType::eLerp;

    Step(1, kDt);  // the first step of a move uses the frame time of the frame it is called in
    // At the default speed a frame of 0.1 s moves the bar by 0.1. From 0.2 the call itself reaches
    // 0.3, four frames later it stands at 0.7, and the fifth frame shows that it stays there.
    levelSlider.UpdateSlider(0.7f);
    EXPECT_NEAR(bar->value(), 0.3f, 1e-4f);
    ExpectValues(Run(5), {0.4f, 0.5f, 0.6f, 0.7f, 0.7f});

    // From 0.7 the call reaches 0.6, so the first recorded frame is already at 0.5.
    levelSlider.UpdateSlider(0.5f);  // down: the same rule, a positive duration
    ExpectValues(Run(3), {0.5f, 0.5f, 0.5f});

    levelSlider.UpdateSlider(0.9f);
    // The call went from 0.5 to 0.6 and this frame to 0.7, where the next move interrupts it.
    ExpectValues(Run(1), {0.7f});
    levelSlider.UpdateSlider(0.1f);  // a new move starts from where the slider is
    EXPECT_NEAR(bar->value(), 0.6f, 1e-4f);

    // Distance divided by a speed of zero gives no usable duration, so the value is set directly.
    levelSlider.updateSpeed = 0.f;
    levelSlider.UpdateSlider(0.8f);
    EXPECT_FLOAT_EQ(bar->value(), 0.8f) << "no speed: at once";
}

TEST_F(DefaultLevelSliderTest, TimeScaleZeroHoldsTheMove) {
    DefaultLevelSlider& levelSlider = MakeLevelSlider();
    Step(1, kDt);
    Time::SetTimeScale(0.f);
    // Runs a frame at scale zero first, so that the step taken inside UpdateSlider has a frame
    // time of zero as well.
    Step(1, kDt);
    levelSlider.UpdateSlider(1.f);
    ExpectValues(Run(3), {0.f, 0.f, 0.f});
    Time::SetTimeScale(1.f);
    // The distance of 1 needs ten frames of 0.1; two more leave room for rounding.
    Run(12);
    EXPECT_FLOAT_EQ(bar->value(), 1.f);
}

}  // namespace
}  // namespace Engine::Testing
