/*
 * Checks the values that panel transitions write frame by frame, and the curves behind them. The
 * panel tests set up transitions on an inactive object, wake it and then request an open or a
 * close, often through a helper that records one value per frame until the panel settles. A close
 * runs towards the closed value, but its completion puts the opened value back, so recorded closes
 * end with a jump. A second fixture adds an animator whose clips decide how long an opening lasts,
 * and the last tests compare the curve functions without a world.
 */
#include "Z_External/QuorvelFramework/UI/Panels/PanelTransitionKinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Console.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Helper/AnimationHelper.h"
#include "Z_External/QuorvelFramework/UI/Panels/Panel.h"
#include "Z_External/QuorvelFramework/UI/Panels/PanelTransitionTriggerAnimator.h"
#include "Z_External/QuorvelFramework/UI/TransitionUtils.h"
#include "Z_External/QuorvelFramework/Utils/Interpolation.h"

namespace Engine::Testing {
namespace {

using Quorvel::UI::Panel;
using Quorvel::UI::PanelTransition;
using Quorvel::UI::PanelTransitionAlphaBlending;
using Quorvel::UI::PanelTransitionColor;
using Quorvel::UI::PanelTransitionPosition;
using Quorvel::UI::PanelTransitionScale;
using Quorvel::UI::PanelTransitionThreePosition;
using Quorvel::UI::PanelTransitionTriggerAnimator;
using Quorvel::UI::TransitionUtils;
using Quorvel::Utils::Interpolation;
using ELerpType = TransitionUtils::ELerpType;
using Enable = PanelTransition::ETransitionEnable;
using State = Panel::EPanelState;

// Holds the helpers for building, waking and recording a panel. The image pointer follows the
// panel built last, so a test that builds several must keep its own pointer to the earlier ones.
class PanelTransitionKindsTest : public World {
protected:
    static constexpr float kDt = 0.25f;

    // An opened panel with a rect transform and an image, built inactive so that its transition
    // components are in place when it wakes.
    GameObject& MakePanelObject(const std::string& name = "Panel") {
        GameObject& object = Make(name);
        object.SetActive(false);
        object.AddComponent<RectTransform>();
        image = &object.AddComponent<Image>();
        // The colour channels all differ, so an alpha fade that disturbed or swapped them would
        // show.
        image->color = Color{0.2f, 0.4f, 0.6f, 1.f};
        // Keeps the object active after a close, so that its final values can be read and it can
        // be opened again without another wake.
        object.AddComponent<Panel>().disableWhenClosed = false;
        return object;
    }
    // The object must already carry its Panel. With default flags the panel wakes opened without
    // playing anything, which is why tests can request a close straight away.
    Panel& Wake(GameObject& object) {
        object.SetActive(true);
        return *object.GetComponent<Panel>();
    }
    // The value read after every frame until the panel has finished, the first entry being the start value.
    std::vector<float> Run(Panel& panel, bool open, const std::function<float()>& read) {
        if (open)
            panel.Open();
        else
            panel.ForceClosePanel();
        // Read before any step, because the request itself already writes the start value. A
        // one-second transition thus gives five entries: the start and four frames.
        std::vector<float> seen{read()};
        // The limit of 20 frames, or five seconds, makes a panel that never settles fail on the
        // length of the list instead of hanging the run.
        for (int frame = 0; frame < 20 && (panel.CurrentState() == State::eOpenning ||
                                           panel.CurrentState() == State::eClosing);
             ++frame) {
            Step(1, kDt);
            seen.push_back(read());
        }
        return seen;
    }
    float X(GameObject& object) { return object.GetComponent<RectTransform>()->anchoredPosition.x; }

    Image* image = nullptr;
};

// Pointwise also requires equal lengths, so a match proves the number of frames as well as each
// value to within 1e-5.
auto Near(std::vector<float> expected) {
    return ::testing::Pointwise(::testing::FloatNear(1e-5f), std::move(expected));
}

// Closing from 0.6 to 0.2 in one second lowers alpha by 0.1 per frame: 0.5, 0.4, 0.3. The fourth
// frame would reach 0.2, but the completed close replaces it with 0.6.
TEST_F(PanelTransitionKindsTest, AlphaKeepsTheColourAndColourSetsItAll) {
    GameObject& object = MakePanelObject();
    auto& fade = object.AddComponent<PanelTransitionAlphaBlending>();
    fade.images = {image, nullptr};  // absent entries are skipped
    fade.closedAlpha = 0.2f;
    fade.opennedAlpha = 0.6f;
    Panel& panel = Wake(object);
    EXPECT_THAT(Run(panel, false, [&] { return image->color.a; }), Near({0.6f, 0.5f, 0.4f, 0.3f, 0.6f}))
        << "the close ends on the opened value: every transition leaves it behind";
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    EXPECT_FLOAT_EQ(image->color.b, 0.6f);

    // Added once the panel has already closed, so the test starts this transition itself and no
    // panel completion touches its values.
    auto& tint = object.AddComponent<PanelTransitionColor>();
    tint.images = {image};
    tint.closedColor = Color{1.f, 0.f, 0.f, 1.f};
    tint.opennedColor = Color{0.f, 0.f, 1.f, 1.f};
    tint.animationDuration = 0.5f;
    tint.Initialize(PanelTransition::ETransitionType::eOpen);
    EXPECT_EQ(image->color, tint.closedColor);
    // Half of the half-second duration: red falls from 1 to 0 and blue rises from 0 to 1, so both
    // stand at 0.5.
    Step(1, kDt);
    EXPECT_FLOAT_EQ(image->color.r, 0.5f);
    EXPECT_FLOAT_EQ(image->color.b, 0.5f);
    EXPECT_TRUE(tint.Executing());
    Step(1, kDt);
    EXPECT_EQ(image->color, tint.opennedColor);
    EXPECT_FALSE(tint.Executing());
}

// The square easing gives y = -80 * t * t: at t = 0.25, 0.5 and 0.75 that is -5, -20 and -45. Its
// fourth value, -80, is never recorded because the completed close writes the opened position
// first.
TEST_F(PanelTransitionKindsTest, PositionScaleAndSlideFollowTheirCurves) {
    GameObject& object = MakePanelObject();
    auto& move = object.AddComponent<PanelTransitionPosition>();
    move.closedPos = {0.f, -80.f};
    move.openPos = {0.f, 0.f};
    move.lerpType = ELerpType::eInQuad;
    auto& scale = object.AddComponent<PanelTransitionScale>();
    scale.closeScale = {0.f, 0.f};
    scale.openScale = {2.f, 2.f};
    scale.animationDuration = 0.f;  // the final value at the first step
    Panel& panel = Wake(object);
    RectTransform& rect = *object.GetComponent<RectTransform>();
    EXPECT_THAT(Run(panel, false, [&] { return rect.anchoredPosition.y; }),
                Near({0.f, -5.f, -20.f, -45.f, 0.f}))
        << "eased by the square, then the opened position is left behind";
    EXPECT_EQ(rect.localScale(), (Vector3{2.f, 2.f, 0.f})) << "z is set to 0";

    // The two transitions start together but end separately. The scale with no duration is
    // finished after one step, while the move keeps the panel opening for three more.
    panel.Open();
    EXPECT_EQ(rect.localScale(), Vector3::zero());
    Step(1, kDt);
    EXPECT_EQ(rect.localScale(), (Vector3{2.f, 2.f, 0.f}));
    EXPECT_FALSE(scale.Executing());
    EXPECT_TRUE(move.Executing());
}

// The two directions use different pairs of points. A close runs from openPos to endPos at 100 per
// frame, and an open starts over at startPos, not where the close went, covering 400 in two
// frames.
TEST_F(PanelTransitionKindsTest, ThreePositionSlidesInFromOneSideAndOutToTheOther) {
    GameObject& object = MakePanelObject();
    auto& slide = object.AddComponent<PanelTransitionThreePosition>();
    slide.startPos = {-400.f, 0.f};
    slide.openPos = {0.f, 0.f};
    slide.endPos = {400.f, 0.f};
    slide.animationOpenDuration = 0.5f;
    Panel& panel = Wake(object);
    EXPECT_THAT(Run(panel, false, [&] { return X(object); }), Near({0.f, 100.f, 200.f, 300.f, 0.f}));
    EXPECT_THAT(Run(panel, true, [&] { return X(object); }), Near({-400.f, -200.f, 0.f}));
    // Each direction has its own duration. Only the opening one was changed, so the close still
    // reports the default of one second.
    EXPECT_FLOAT_EQ(panel.GetTransitionTime(PanelTransition::ETransitionType::eOpen), 0.5f);
    EXPECT_FLOAT_EQ(panel.GetTransitionTime(PanelTransition::ETransitionType::eClose), 1.f);
}

TEST_F(PanelTransitionKindsTest, AnOpenOnlyTransitionSkipsTheCloseYetAppliesItsOpenedValue) {
    GameObject& object = MakePanelObject();
    auto& move = object.AddComponent<PanelTransitionPosition>();
    move.enableTransition = Enable::eOpenOnly;
    move.closedPos = {-10.f, 0.f};
    move.openPos = {10.f, 0.f};
    Panel& panel = Wake(object);
    // A position that is neither the closed -10 nor the opened 10, so the checks can tell an
    // untouched value from a written one.
    object.GetComponent<RectTransform>()->anchoredPosition = {3.f, 0.f};
    panel.ForceClosePanel();
    EXPECT_FALSE(move.Executing());
    EXPECT_FLOAT_EQ(X(object), 3.f);
    // The close completes during this step, and the completion writes 10 even though the
    // transition never ran.
    Step(1, kDt);
    EXPECT_EQ(panel.CurrentState(), State::eClosed) << "nothing runs, so the close completes at once";
    EXPECT_FLOAT_EQ(X(object), 10.f);

    EXPECT_TRUE(move.ShouldExecute(PanelTransition::ETransitionType::eOpen));
    // The setting is read at each call, so changing it on a panel that has long been awake takes
    // effect at once.
    move.enableTransition = Enable::eCloseOnly;
    EXPECT_FALSE(move.ShouldExecute(PanelTransition::ETransitionType::eOpen));
    EXPECT_TRUE(move.ShouldExecute(PanelTransition::ETransitionType::eClose));
}

TEST_F(PanelTransitionKindsTest, ATransitionWithoutAPanelReportsIt) {
    // This object stays active, so the component wakes as soon as it is added and reports the
    // error without any frame having run.
    GameObject& object = Make("Loose");
    object.AddComponent<PanelTransitionAlphaBlending>();
    EXPECT_TRUE(
        console().Contains(LogType::Error,
                           "Unable to link the panel action to a panel (PanelTransition components need a "
                           "Panel to be executed"));
}

// Idle loops; "Show" moves to Showing (half a second), which goes on to Shown at its end.
class TriggerAnimatorTest : public PanelTransitionKindsTest {
protected:
    void SetUp() override {
        PanelTransitionKindsTest::SetUp();
        idle = std::make_unique<AnimationClip>("Idle", 1.f, true);
        showing = std::make_unique<AnimationClip>("Showing", 0.5f, false);
        shown = std::make_unique<AnimationClip>("Shown", 1.f, true);
        controller = std::make_unique<AnimatorController>("Panel");
        controller->AddParameter("Show", AnimatorControllerParameterType::Trigger);
        auto& base = controller->AddLayer("Base Layer");
        // back() means the state pushed last, so a state's transitions have to be added before the
        // next state. The order matters to the tests as well: Showing is expected at index 1.
        base.states.push_back(State("Idle", idle.get(), true));
        base.states.back().transitions.push_back(Transition("Showing", false));
        base.states.back().transitions.back().conditions.push_back({AnimatorConditionMode::If, "Show", 0.f});
        base.states.push_back(State("Showing", showing.get(), false));
        // Has an exit time and no condition, so it is taken when Showing has played through,
        // whereas the one above waits for the trigger alone.
        base.states.back().transitions.push_back(Transition("Shown", true));
        base.states.push_back(State("Shown", shown.get(), true));
    }
    // Has the same name as the State alias. Tests of this fixture can still write State::eClosed,
    // because a name before :: is looked up among types and namespaces, never functions.
    static AnimatorState State(std::string name, AnimationClip* clip, bool loop) {
        AnimatorState state;
        state.name = std::move(name);
        state.clip = clip;
        state.loop = loop;
        return state;
    }
    static AnimatorStateTransition Transition(std::string to, bool atExit) {
        AnimatorStateTransition transition;
        transition.destinationState = std::move(to);
        transition.hasExitTime = atExit;
        return transition;
    }
    // The number of frames the opening took, with the animator's layer-0 clip after each one.
    int Open(PanelTransitionTriggerAnimator::EAnimationType type, std::vector<std::string>& clips) {
        GameObject& object = MakePanelObject();
        auto& animator = object.AddComponent<Animator>();
        animator.controller = controller.get();
        auto& trigger = object.AddComponent<PanelTransitionTriggerAnimator>();
        trigger.animator = &animator;
        trigger.openTrigger = "Show";
        trigger.openAnimationType = type;
        Panel& panel = *object.GetComponent<Panel>();
        // Opens without a Wake first. Waking would leave the panel opened with nothing played;
        // this way the activation happens inside the request and the opening transition really
        // runs.
        panel.Open();
        int frames = 0;
        // The limit of 40 frames ends the loop if the wait never finishes, so a fault shows as a
        // failed comparison.
        while (panel.CurrentState() == Panel::EPanelState::eOpenning && frames < 40) {
            Step(1, kDt);
            ++frames;
            // Read after the step, so it shows where the animator ended the frame. The transition,
            // which updates earlier in the frame, sees that clip only in the next one.
            const AnimationClip* clip =
                Quorvel::Helper::AnimationHelper::GetCurrentPlayedAnimationClip(animator);
            clips.push_back(clip ? clip->name() : "none");
        }
        return frames;
    }
    // The controller's states hold plain pointers to these clips. It is declared after them and is
    // therefore destroyed before them.
    std::unique_ptr<AnimationClip> idle, showing, shown;
    std::unique_ptr<AnimatorController> controller;
};

TEST_F(TriggerAnimatorTest, ADualWaitEndsWhenTheAnimatorMovesToAnotherClip) {
    std::vector<std::string> clips;
    const int frames = Open(PanelTransitionTriggerAnimator::EAnimationType::eDualAnimation, clips);
    // The clip seen at the sequence's second step is Showing; the opening completes on the frame that
    // first finds another one playing (the animator moves on after the frame's updates).
    EXPECT_EQ(clips, (std::vector<std::string>{"Showing", "Shown", "Shown"}));
    EXPECT_EQ(frames, 3);
}

TEST_F(TriggerAnimatorTest, ASingleWaitEndsAtTheEndOfTheCurrentState) {
    std::vector<std::string> clips;
    // Has to happen before Open. With the transition to Shown in place, the animator would leave
    // the state whose end this test waits for. The controller is rebuilt in SetUp, so other tests
    // are not affected.
    controller->layers[0].states[1].transitions.clear();  // Showing stays once played through
    Open(PanelTransitionTriggerAnimator::EAnimationType::eSingleAnimation, clips);
    // Showing lasts two frames of 0.25 s; the frame after it reached its end completes the opening.
    EXPECT_EQ(clips, (std::vector<std::string>{"Showing", "Showing", "Showing"}));
}

TEST_F(TriggerAnimatorTest, WithoutAnAnimatorEachStartReportsAndEndsAtOnce) {
    GameObject& object = MakePanelObject();
    object.AddComponent<PanelTransitionTriggerAnimator>();
    Panel& panel = Wake(object);
    panel.ForceClosePanel();
    // One error and not two: the silent wake started no transition, so only the close has
    // reported. The open further down adds the second.
    EXPECT_EQ(console().Count(LogType::Error), 1);
    EXPECT_TRUE(console().Contains(LogType::Error, "Unable to trigger the transitions"));
    Step(1, kDt);
    EXPECT_EQ(panel.CurrentState(), State::eClosed);
    panel.Open();
    Step(1, kDt);
    EXPECT_EQ(panel.CurrentState(), State::eOpenned);
    EXPECT_EQ(console().Count(LogType::Error), 2);
}

TEST(TransitionUtilsTest, EveryCurveIsTheFrameworkCurveOfTheSameNumber) {
    // The same number is cast to both enums and used as an index into the function table, so all
    // three must keep the same order. Adding or moving a curve in one of them breaks this test.
    for (int n = 0; n < Interpolation::kTypeCount; ++n) {
        SCOPED_TRACE(n);
        for (float value : {0.f, 0.3f, 0.5f, 1.f, 1.5f}) {
            const float expected = Interpolation::Interpolate(
                -2.f, 5.f, value, static_cast<Interpolation::InterpolationType>(n));
            EXPECT_EQ(TransitionUtils::Lerp(-2.f, 5.f, value, static_cast<ELerpType>(n)), expected);
            EXPECT_EQ(TransitionUtils::functions[n](-2.f, 5.f, value), expected);
        }
    }
    EXPECT_EQ(TransitionUtils::EaseOutBounce(0.f, 1.f, 0.4f), Interpolation::EaseOutBounce(0.f, 1.f, 0.4f));
    // Past the end the curves differ: linear is held at the end value, 10, while the square goes
    // on to 1.5 * 1.5 * 10 = 22.5. Callers that need an end value must limit the input themselves.
    EXPECT_FLOAT_EQ(TransitionUtils::Lerp(0.f, 10.f, 1.5f, ELerpType::eLinear), 10.f);
    EXPECT_FLOAT_EQ(TransitionUtils::Lerp(0.f, 10.f, 1.5f, ELerpType::eInQuad), 22.5f);
}

// The square turns 0.5 into 0.25, applied to each component's own range: y goes from 10 to 10 + 10
// * 0.25 = 12.5. Alpha is eased like the other channels.
TEST(TransitionUtilsTest, VectorsAndColoursAreEasedPerComponent) {
    const Vector2 v = TransitionUtils::Lerp(Vector2{0.f, 10.f}, Vector2{4.f, 20.f}, 0.5f, ELerpType::eInQuad);
    EXPECT_EQ(v, (Vector2{1.f, 12.5f}));
    const Vector3 w =
        TransitionUtils::Lerp(Vector3{0.f, 0.f, 8.f}, Vector3{4.f, 2.f, 0.f}, 0.5f, ELerpType::eLinear);
    EXPECT_EQ(w, (Vector3{2.f, 1.f, 4.f}));
    const Color c = TransitionUtils::Lerp(Color{0.f, 0.f, 0.f, 0.f}, Color{1.f, 0.5f, 0.f, 1.f}, 0.5f,
                                          ELerpType::eInQuad);
    EXPECT_EQ(c, (Color{0.25f, 0.125f, 0.f, 0.25f}));
}

}  // namespace
}  // namespace Engine::Testing
