/*
 * Drives tap, pan and pinch recognisers with scripted fingers and compares the state updates they
 * raise with an expected sequence. Touches are fed through InputScript, Step then runs the frame
 * in which the shared GestureSystem evaluates them, and the handlers wired in SetUp append the
 * results to taps, pans and pinches. A recogniser takes part once it has been added to the system,
 * so a test registers first and touches afterwards. Later tests cover what happens around the
 * recognisers: destruction, engine reset, scene unload and a handler that throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Input/GestureSystem.h"
#include "Engine/Input/InputScript.h"
#include "Engine/Input/PanGestureRecognizer.h"
#include "Engine/Input/ScaleGestureRecognizer.h"
#include "Engine/Input/TapGestureRecognizer.h"
#include "Engine/Scenes/SceneManager.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

// A snapshot taken while the handler runs, because the recogniser's own values change again with
// later frames.
struct Update {
    GestureState state;
    float a = 0.f;  // DeltaX, ScaleDistanceDelta or focus x
    float b = 0.f;  // DeltaY, scaleMultiplier or focus y
};

// Adds the recognisers under test to the gesture system and notes every state update they raise.
class GestureTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        GestureSystem::Instance().SetPixelsPerUnit(100.f);  // round numbers: 1 unit = 100 px
        // At 100 px per unit, pan and pinch need 10 px of change, and a tap may stray 20 px.
        pan.thresholdUnits = 0.1f;
        pinch.thresholdUnits = 0.1f;
        tap.thresholdUnits = 0.2f;
        tap.thresholdSeconds = 0.3f;
        pan.StateUpdated.Add([this](GestureRecognizer&) {
            pans.push_back({pan.state(), pan.DeltaX(), pan.DeltaY()});
        });
        pinch.StateUpdated.Add([this](GestureRecognizer&) {
            pinches.push_back({pinch.state(), pinch.ScaleDistanceDelta(), pinch.scaleMultiplier()});
        });
        // Unlike the other two handlers this one stores an absolute position, so a test can
        // compare it with the last touched point.
        tap.StateUpdated.Add([this](GestureRecognizer&) {
            taps.push_back({tap.state(), tap.focusPosition().x, tap.focusPosition().y});
        });
    }

    // Not part of SetUp: some tests register a single recogniser, and those that call
    // Application::Reset have to register again after it.
    void AddAll() {
        for (GestureRecognizer* g : std::initializer_list<GestureRecognizer*>{&tap, &pan, &pinch})
            GestureSystem::Instance().AddGesture(*g);
    }

    TapGestureRecognizer tap;
    PanGestureRecognizer pan;
    ScaleGestureRecognizer pinch;
    std::vector<Update> taps, pans, pinches;
};

// The size check leaves this helper on a mismatch, which keeps the loop from indexing past the end
// of expected. The calling test carries on after such a failure.
void ExpectUpdates(const std::vector<Update>& actual, const std::vector<Update>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].state, expected[i].state) << "update " << i;
        EXPECT_NEAR(actual[i].a, expected[i].a, 1e-4f) << "update " << i;
        EXPECT_NEAR(actual[i].b, expected[i].b, 1e-4f) << "update " << i;
    }
}

TEST_F(GestureTest, PanBeginsPastItsThresholdThenReportsPixelDeltas) {
    AddAll();
    InputScript::Touch(0, {100, 100});
    Step();
    for (float x : {104.f, 108.f, 112.f, 117.f, 117.f, 120.f}) {  // 10 px threshold crossed at 112
        // The finger also moves in y, half as far as in x. At x = 108 it is at y = 96, 8.9 px from
        // the start, and at x = 112 it is at y = 94, 13.4 px away, so the pan begins there. The
        // next frame goes from (112, 94) to (117, 91.5), which gives the delta 5, -2.5.
        InputScript::Touch(0, {x, 100 - (x - 100) / 2});
        Step();
    }
    InputScript::Release(0);
    Step(2);
    ExpectUpdates(pans, {{GestureState::Began, 0, 0},
                         {GestureState::Executing, 5, -2.5f},
                         {GestureState::Executing, 3, -1.5f},  // no update for the frame that stood still
                         {GestureState::Ended, 0, 0}});
    EXPECT_EQ(pan.state(), GestureState::Possible) << "an ended pan is ready for the next one";
    EXPECT_TRUE(pinches.empty());
    // Must stop the test on failure, since taps[0] is read next. The last position, (120, 90), is
    // 22.4 px from the start and so beyond the tap's 20 px.
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].state, GestureState::Failed) << "a finger that travels is no tap";
}

TEST_F(GestureTest, ASecondFingerJoiningThePanDoesNotJumpIt) {
    AddAll();
    InputScript::Touch(0, {100, 100});
    Step();
    InputScript::Touch(0, {120, 100});
    Step();
    InputScript::Touch(1, {300, 100});  // the centre leaps to 210
    Step();
    // Both fingers move 10 px, taking the centre from 210 to 220. The pan reports those 10 px and
    // raises nothing for the 90 px leap from 120 to 210 in the frame before.
    InputScript::Touch(0, {130, 100});
    InputScript::Touch(1, {310, 100});
    Step();
    ExpectUpdates(pans, {{GestureState::Began, 0, 0}, {GestureState::Executing, 10, 0}});
}

TEST_F(GestureTest, PinchReportsTheChangeOfFingerDistance) {
    GestureSystem::Instance().AddGesture(pinch);
    InputScript::Touch(0, {100, 100});
    InputScript::Touch(1, {200, 100});
    Step();
    InputScript::Touch(1, {205, 100});  // 0.05 units: under the threshold
    Step();
    InputScript::Touch(1, {215, 100});  // 0.15 units: begins
    Step();
    InputScript::Touch(0, {90, 100});  // 125 px apart
    Step();
    InputScript::Touch(1, {190, 100});  // 100 px apart
    Step();
    InputScript::Release(1);
    Step();
    // Each multiplier is relative to the previous frame's distance, not to the start: 115 to 125
    // px gives +0.1 units and 125/115, then 125 to 100 px gives -0.25 units and 0.8. Began and
    // Ended carry the neutral values 0 and 1, so applying them changes nothing.
    ExpectUpdates(pinches, {{GestureState::Began, 0, 1},
                            {GestureState::Executing, 0.1f, 125.f / 115.f},
                            {GestureState::Executing, -0.25f, 100.f / 125.f},
                            {GestureState::Ended, 0, 1}});
}

TEST_F(GestureTest, PanAndPinchExcludeEachOtherUnlessAllowed) {
    // The exclusive round runs first, before any permission for the pair has been given.
    for (bool together : {false, true}) {
        SCOPED_TRACE(together ? "allowed together" : "exclusive");
        Application::Reset();
        pans.clear();
        pinches.clear();
        AddAll();
        if (together) GestureSystem::Instance().AllowSimultaneousExecution(pan, pinch);
        InputScript::Touch(0, {100, 100});
        InputScript::Touch(1, {200, 100});
        Step();
        InputScript::Touch(0, {80, 140});  // centre moves 20 px and the fingers spread
        InputScript::Touch(1, {220, 140});
        Step();
        // The finger distance grows from 100 to 140 px in this frame, so the pinch is past its own
        // threshold too. In the exclusive round it stays Possible because the pan has begun.
        EXPECT_EQ(pan.state(), GestureState::Began);
        EXPECT_EQ(pinch.state(), together ? GestureState::Began : GestureState::Possible);
        InputScript::Release(0);
        InputScript::Release(1);
        Step(2);
    }
}

TEST_F(GestureTest, TapEndsAtTheLiftOrFails) {
    struct Case {
        const char* label;
        std::vector<Vector2> path;  // finger 0, one position per frame, lifted after the last
        bool secondFinger;
        GestureState outcome;
    };
    // The quick tap strays 5.4 px of the allowed 20, the straying one 25 px. Twenty frames at 60
    // per second last 0.33 s, longer than the 0.3 s limit.
    const Case cases[] = {
        {"quick tap", {{300, 400}, {305, 402}}, false, GestureState::Ended},
        {"strays past the threshold", {{300, 400}, {325, 400}}, false, GestureState::Failed},
        {"held too long", std::vector<Vector2>(20, {300, 400}), false, GestureState::Failed},
        {"two fingers on a one-finger tap", {{300, 400}, {300, 400}}, true, GestureState::Failed},
    };
    AddAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        taps.clear();
        for (const Vector2& p : c.path) {
            InputScript::Touch(0, p);
            if (c.secondFinger) InputScript::Touch(1, {500, 500});
            Step();
        }
        InputScript::Release(0);
        if (c.secondFinger) InputScript::Release(1);
        Step(2);
        // Exactly one update per attempt: touching down raises none, and a tap that failed early
        // raises no second one at the lift.
        ASSERT_EQ(taps.size(), 1u);
        EXPECT_EQ(taps[0].state, c.outcome);
        if (c.outcome == GestureState::Ended) {
            EXPECT_EQ(taps[0].a, c.path.back().x);
            EXPECT_EQ(taps[0].b, c.path.back().y);
        }
    }
}

TEST_F(GestureTest, DoubleTapNeedsTheSecondTapInTime) {
    tap.numberOfTapsRequired = 2;
    tap.sequentialTapThresholdSeconds = 0.2f;
    AddAll();
    // Takes two frames, one down and one up, so two calls in a row fall well within the 0.2 s
    // window.
    auto tapOnce = [&] {
        InputScript::Touch(0, {50, 50});
        Step();
        InputScript::Release(0);
        Step();
    };
    tapOnce();
    Step(30);  // half a second: too late for the second tap
    // The earlier tap has expired without raising an update, so this one counts as the first of a
    // new pair and the next call completes it.
    tapOnce();
    EXPECT_TRUE(taps.empty());
    tapOnce();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].state, GestureState::Ended);
}

TEST_F(GestureTest, ARecognizerLeavesTheSystemWhenItGoes) {
    auto temporary = std::make_unique<PanGestureRecognizer>();
    GestureSystem::Instance().AddGesture(*temporary);
    GestureSystem::Instance().AddGesture(pinch);
    // Pairs the temporary with pinch, so destroying it has to undo the pairing as well as the
    // registration.
    GestureSystem::Instance().AllowSimultaneousExecution(*temporary, pinch);
    temporary.reset();
    InputScript::Touch(0, {0, 0});
    Step(2);  // would touch freed memory if it were still listed
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(GestureTest, UnloadingASceneStartsEveryGestureOver) {
    // Twice: an engine reset drops the scene manager's listeners, and the next gestures wire up again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Application::Reset();
        SceneRegistry::Create("Town");
        Scene& cave = SceneRegistry::Create("Cave");
        AddAll();
        EXPECT_EQ(SceneManager::sceneUnloaded.Count(), 1) << "one listener for all gestures";
        InputScript::Touch(0, {100, 100});
        Step();
        InputScript::Touch(0, {150, 100});
        Step();
        // The unload check below proves something only if a gesture is under way: 50 px is past
        // the pan's 10 px.
        ASSERT_EQ(pan.state(), GestureState::Began);

        ASSERT_NE(SceneManager::UnloadSceneAsync(cave), nullptr);
        Step();  // the unload is done in this frame's scene phase, after the gestures ran
        // The finger is still down here, so the return to Possible comes from the unload and not
        // from a lift.
        EXPECT_EQ(pan.state(), GestureState::Possible);
        EXPECT_EQ(tap.state(), GestureState::Possible);
        InputScript::Release(0);
        Step(2);
    }
}

TEST_F(GestureTest, AThrowingHandlerIsLoggedAndInputGoesOn) {
    GestureSystem::Instance().AddGesture(pan);
    // Runs in addition to the recording handler from SetUp. The exception must stay inside the
    // gesture system, or it would escape from Step and end the test.
    pan.StateUpdated.Add([](GestureRecognizer&) { throw std::runtime_error("camera missing"); });
    InputScript::Touch(0, {0, 0});
    Step();
    InputScript::Touch(0, {50, 0});
    Step();
    EXPECT_TRUE(console().Contains(LogType::Error, "A gesture state handler failed: camera missing"));
    // The state change stands although a handler threw while being told of it.
    EXPECT_EQ(pan.state(), GestureState::Began);
}

}  // namespace
}  // namespace Engine::Testing
