/*
 * Simulates mouse and key input frame by frame and checks how AutomaticHandIcon moves, fades and
 * animates a cursor image. Each step moves the cursor towards the pointer within a speed limit and
 * the screen margins; key presses freeze or hide it, and mouse buttons play the configured
 * animator events. The fixture uses a subclass that stays alive, since the component normally
 * removes itself on start, and the last test checks that removal.
 */
#include "Z_External/QuorvelFramework/Video/AutomaticHandIcon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Input/InputScript.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/UI/Image.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Quorvel::Video::AutomaticHandIcon;
using Event = AutomaticHandIcon::HandIconAnimationEvent;

// The cursor as it behaves while it exists: the scene component removes itself when it starts.
class KeptHandIcon : public AutomaticHandIcon {
public:
    void Start() override {}
};

class AutomaticHandIconTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        InputScript::SetMousePresent(true);
        GameObject& object = Make("Hand");
        image = &object.AddComponent<Image>();
        icon = &object.AddComponent<KeptHandIcon>();
        icon->handImage = image;
        icon->targettedObject = &object.transform();
        object.transform().SetPosition({500.f, 500.f, 0.f});
        // Cursor and pointer begin at the same place, so the first frame starts the component
        // without moving it.
        InputScript::MouseMove({500.f, 500.f});
        Step();
    }
    float X() const { return icon->transform().position().x; }
    float Y() const { return icon->transform().position().y; }
    Image* image = nullptr;
    KeptHandIcon* icon = nullptr;
};

TEST_F(AutomaticHandIconTest, TheCursorTrailsThePointerAtItsSpeedOnItsAxes) {
    icon->maxSpeed = {10.f, 10.f};
    InputScript::MouseMove({600.f, 500.f});
    Step();
    // The pointer is 100 pixels away and a step covers at most 10, so one frame reaches 510 and
    // nine more reach 600.
    EXPECT_FLOAT_EQ(X(), 510.f);
    Step(9);
    EXPECT_FLOAT_EQ(X(), 600.f);
    InputScript::MouseMove({605.f, 500.f});
    Step();
    EXPECT_FLOAT_EQ(X(), 605.f) << "within one step it lands on the pointer";

    // Each part of lockAxis lets its axis through: 1 follows the pointer and 0 holds still.
    icon->lockAxis = {1.f, 0.f};
    InputScript::MouseMove({700.f, 700.f});
    // From (605, 500) the pointer is 95 away in x and 200 in y, about 221.4 in all, so x advances
    // by 10 * 95 / 221.4, or about 4.29, and not by the full 10.
    Step();
    // The step keeps the direction to the pointer; only its x part is taken.
    EXPECT_NEAR(X(), 605.f + 10.f * 95.f / std::hypot(95.f, 200.f), 1e-3f);
    EXPECT_FLOAT_EQ(Y(), 500.f) << "y is not followed";

    InputScript::KeyDown(KeyCode::S);
    Step();  // the key is read after the frame's move
    InputScript::KeyUp(KeyCode::S);
    // The position is taken after the frame that read the key, because that frame still moved the
    // cursor.
    const float lockedAt = X();
    InputScript::MouseMove({700.f, 500.f});
    Step(5);
    EXPECT_FLOAT_EQ(X(), lockedAt) << "frozen";
}

TEST_F(AutomaticHandIconTest, TheCursorStaysWithinTheScreenMargins) {
    // This speed covers the longest distance below in one frame, so each case shows the clamping
    // alone. With 100-pixel margins the limits are 100 to 980 in x and 100 to 1820 in y.
    icon->maxSpeed = {5000.f, 5000.f};
    struct Case {
        Vector2 pointer, expected;
    };
    // The default 1080 x 1920 screen with 100-pixel margins.
    for (Case c : {Case{{0.f, 0.f}, {100.f, 100.f}}, Case{{2000.f, 3000.f}, {980.f, 1820.f}},
                   Case{{700.f, 800.f}, {700.f, 800.f}}}) {
        InputScript::MouseMove(c.pointer);
        Step();
        EXPECT_FLOAT_EQ(X(), c.expected.x);
        EXPECT_FLOAT_EQ(Y(), c.expected.y);
    }
}

TEST_F(AutomaticHandIconTest, FadingOutHidesAndTheHiddenCursorJumps) {
    InputScript::KeyDown(KeyCode::A);
    Step();
    InputScript::KeyUp(KeyCode::A);
    // Counting starts at 1 because the frame that read the key has already run. The limit of 60
    // keeps a fade that never finishes from hanging the test.
    int frames = 1;
    while (!icon->IsHidden() && frames < 60) {
        Step();
        ++frames;
    }
    // The fade lasts 0.2 seconds, with two frames of tolerance because its end is noticed at a
    // frame boundary.
    EXPECT_NEAR(frames * kFrameTime, 0.2f, 2 * kFrameTime);
    EXPECT_FLOAT_EQ(image->color.a, 0.f);
    EXPECT_FLOAT_EQ(image->color.r, 1.f) << "only the alpha fades";

    InputScript::MouseMove({900.f, 1300.f});  // 894 pixels away
    // While hidden the cursor ignores the speed limit and reaches the pointer in a single frame.
    Step();
    EXPECT_FLOAT_EQ(X(), 900.f);
    EXPECT_FLOAT_EQ(Y(), 1300.f);

    // The same switch works in both directions, so calling it on a hidden cursor fades the image
    // back in.
    icon->SwitchHiddenState();
    Step(15);
    EXPECT_FALSE(icon->IsHidden());
    EXPECT_FLOAT_EQ(image->color.a, 1.f);
}

TEST_F(AutomaticHandIconTest, PressAndReleaseEachPlayTheirEventsOnce) {
    AnimatorController controller("Hand");
    controller.AddParameter("Down", AnimatorControllerParameterType::Trigger);
    controller.AddParameter("Up", AnimatorControllerParameterType::Trigger);
    controller.AddLayer("Base Layer").states.push_back(AnimatorState{"Idle"});
    auto& animator = icon->gameObject().AddComponent<Animator>();
    animator.controller = &controller;
    icon->animator = &animator;
    // Pressing sets Down; releasing sets Up and clears Down, so a single input can play several
    // events.
    icon->animationEvents = {
        Event{AutomaticHandIcon::EInputEvent::eOnTouch, Event::EEventType::eEnableTrigger, "Down"},
        Event{AutomaticHandIcon::EInputEvent::eOnRelease, Event::EEventType::eEnableTrigger, "Up"},
        Event{AutomaticHandIcon::EInputEvent::eOnRelease, Event::EEventType::eDisableTrigger, "Down"}};
    animator.SetEnabled(false);  // keep the triggers set so that they can be read

    InputScript::MouseDown(0);
    Step();
    EXPECT_EQ(icon->currentState, AutomaticHandIcon::ECurrentState::ePressed);
    EXPECT_TRUE(animator.GetBool("Down"));
    // The trigger is cleared by hand so that a repeated press event during the held frames would
    // show up as Down being set again.
    animator.ResetTrigger("Down");
    Step(5);
    EXPECT_FALSE(animator.GetBool("Down")) << "holding plays nothing more";
    InputScript::MouseUp(0);
    Step();
    EXPECT_EQ(icon->currentState, AutomaticHandIcon::ECurrentState::eReleased);
    EXPECT_TRUE(animator.GetBool("Up"));
    EXPECT_FALSE(animator.GetBool("Down"));

    // Without an animator the press is still handled, and the event ends in a logged error.
    icon->animator = nullptr;
    InputScript::MouseDown(0);
    Step();
    EXPECT_TRUE(console().Contains(LogType::Error, "Unable to process anim event, No animator!"));
}

TEST_F(AutomaticHandIconTest, TheSceneComponentRemovesItselfWhenItStarts) {
    GameObject& object = Make("Recorded");
    object.AddComponent<AutomaticHandIcon>();
    Step();
    EXPECT_EQ(object.GetComponent<AutomaticHandIcon>(), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
