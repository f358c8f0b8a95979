/*
 * Checks how scripted touches and mouse input become clicks on one button once a frame samples
 * them. InputScript only queues what fingers and mouse do; Step runs the frame that routes it to
 * the UI, and the button's listener counts clicks. The order is therefore script, Step, then
 * expect. The table test rebuilds the world for each case, so no press or count carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Engine/Input/InputScript.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UISystem.h"
#include "Tests/Engine/UI/UiWorld.h"

namespace Engine::Testing {
namespace {

// A 300 x 300 button in the middle of a phone screen, clicked by scripted fingers and mouse over frames.
class PointerFeedTest : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        Build();
    }

    // A fresh button with nothing pressed and no input pending.
    void Build() {
        // The count is zeroed here because the table test calls Build again within one fixture.
        clicks = 0;
        Canvas& canvas = MakeCanvas();
        RectTransform& rt = MakeRect("Play", canvas, {.size = {300, 300}});
        rt.gameObject().AddComponent<Image>();
        button = &rt.gameObject().AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
    }

    // The button covers 390 to 690 across and 810 to 1110 up the screen, so the first point is on
    // it and the second is well off it.
    const Vector2 centre{540, 960};
    const Vector2 outside{100, 100};
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(PointerFeedTest, AScriptedTouchClicksTheButtonWhenTheFrameSamplesIt) {
    // The finger id is 3 rather than 0, so a pointer lookup that ignored the id would show up
    // here.
    InputScript::Touch(3, centre);
    EXPECT_FALSE(UIInput::IsPointerOverGameObject(3)) << "nothing moves before the frame samples input";
    Step();
    EXPECT_TRUE(UIInput::IsPointerOverGameObject(3)) << "routed under its finger id";
    EXPECT_TRUE(button->isPointerDown());
    InputScript::Release(3);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPointerDown());
    // Further frames without new input must not repeat the click.
    Step(3);
    EXPECT_EQ(clicks, 1) << "one release, one click";
}

TEST_F(PointerFeedTest, WhatTheFramesFeedDecidesTheClick) {
    using Frame = std::function<void()>;
    // One scripted step per frame; an empty function stands for a frame in which nothing new
    // happens. The expected count shares its name with the fixture's counter, hence c.clicks
    // against clicks below.
    struct Case {
        const char* name;
        std::vector<Frame> frames;  // scripted before each stepped frame
        int clicks;
    };
    // Local copies let the [=] lambdas hold the two points by value instead of capturing the
    // fixture's this pointer.
    const Vector2 centre = this->centre;
    const Vector2 outside = this->outside;
    const Case cases[] = {
        {"touched and lifted before one frame",
         {[=] {
              // Press and release both arrive before a single sample, and the tap must still count
              // as one click.
              InputScript::Touch(0, centre);
              InputScript::Release(0);
          },
          [] {}},
         1},
        {"finger slides off before lifting",
         {[=] { InputScript::Touch(0, centre); }, [=] { InputScript::Touch(0, outside); },
          [] { InputScript::Release(0); }},
         0},
        {"finger slides back on before lifting",
         {[=] { InputScript::Touch(0, centre); }, [=] { InputScript::Touch(0, outside); },
          [=] {
              // 20 pixels to the right is x = 560, still on the button. Leaving it in between does
              // not spoil the click, as only the place of release matters.
              InputScript::Touch(0, centre + Vector2{20, 0});
          },
          [] { InputScript::Release(0); }},
         1},
        {"touch cancelled", {[=] { InputScript::Touch(0, centre); }, [] { InputScript::Cancel(0); }}, 0},
        {"two fingers, each its own pointer",
         {[=] {
              // Finger 2 lifts first and off the button; that must not end or click the press that
              // finger 1 holds.
              InputScript::Touch(1, centre);
              InputScript::Touch(2, outside);
          },
          [] { InputScript::Release(2); }, [] { InputScript::Release(1); }},
         1},
        {"mouse click", {[=] { InputScript::MouseDown(0, centre); }, [] { InputScript::MouseUp(0); }}, 1},
        {"mouse dragged off",
         {[=] { InputScript::MouseDown(0, centre); }, [=] { InputScript::MouseMove(outside); },
          [] { InputScript::MouseUp(0); }},
         0},
        {"right mouse button",
         {[=] { InputScript::MouseDown(1, centre); }, [] { InputScript::MouseUp(1); }},
         0},
        {"mouse while a finger is down",
         {[=] {
              // While a finger is down the mouse is not heard, so its press on the button gives no
              // click even though the finger is elsewhere.
              InputScript::Touch(0, outside);
              InputScript::MouseDown(0, centre);
          },
          [] { InputScript::MouseUp(0); }, [] { InputScript::Release(0); }},
         0},
        {"finger lands while the mouse holds the button",
         {[=] { InputScript::MouseDown(0, centre); }, [=] { InputScript::Touch(0, outside); },
          [] { InputScript::Release(0); }, [] { InputScript::MouseUp(0); }},
         0},
        {"no mouse present",
         {[=] {
              // With the mouse marked as absent, its press and release are dropped.
              InputScript::SetMousePresent(false);
              InputScript::MouseDown(0, centre);
          },
          [] { InputScript::MouseUp(0); }},
         0},
    };
    for (const Case& c : cases) {
        // Reset comes before Build, which then points button at the new object.
        Application::Reset();
        Screen::SetResolution(1080, 1920);
        Build();
        for (const Frame& frame : c.frames) {
            frame();
            Step();
        }
        // One more frame after the script lets a late or repeated click show before the count is
        // compared.
        Step();
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // A released mouse counts as over nothing, even where it was let go on top of the button.
        EXPECT_FALSE(UIInput::IsPointerOverGameObject(UISystem::kMousePointerId)) << c.name;
    }
}

TEST_F(PointerFeedTest, TheMouseIsPointerMinusOne) {
    InputScript::MouseDown(0, centre);
    Step();
    EXPECT_TRUE(UIInput::IsPointerOverGameObject(UISystem::kMousePointerId));
    // Pointer 0 is a finger, so the left mouse button, also numbered 0, must not appear under that
    // id.
    EXPECT_FALSE(UIInput::IsPointerOverGameObject(0));
    InputScript::MouseUp(0);
    Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Engine::Testing
