/*
 * Feeds touches, mouse, scroll and keys through InputScript and checks what Input reports frame by
 * frame. Fed events become visible with the next Step, which also moves touch phases on and ends
 * the one-frame button and key changes, so the tests alternate between feeding and stepping.
 * Misuse is checked through the messages it leaves on the console. One test reads the keyboard
 * from a component's Update instead, and the last one checks that an engine reset clears the
 * devices.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Input/InputScript.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

class InputTest : public World {};

// Keeps the order of Input::touches, so comparing the whole list checks the number and order of
// the fingers along with their phases.
std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> phases;
    for (const Touch& t : Input::touches()) phases.push_back(t.phase);
    return phases;
}

TEST_F(InputTest, ScriptedFingerGoesThroughItsPhasesFrameByFrame) {
    // The rows form one continuous story: each starts from the finger as the row before left it,
    // so they cannot be reordered or run alone.
    struct Frame {
        const char* label;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*script)();
        int count;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    const Frame frames[] = {
        {"down",
         [] {
             InputScript::Touch(3, {100, 200});
         },
         1,
         TouchPhase::Began,
         {100, 200},
         {0, 0}},
        {"held still", [] {}, 1, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {"dragged",
         [] {
             InputScript::Touch(3, {110, 195});
         },
         1,
         TouchPhase::Moved,
         {110, 195},
         {10, -5}},
        {"same spot again",
         [] {
             // The phase follows from the change in position: feeding the same spot again gives
             // Stationary, just like feeding nothing.
             InputScript::Touch(3, {110, 195});
         },
         1,
         TouchPhase::Stationary,
         {110, 195},
         {0, 0}},
        {"lifted", [] { InputScript::Release(3); }, 1, TouchPhase::Ended, {110, 195}, {0, 0}},
        {"gone", [] {}, 0, TouchPhase::Began, {}, {}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.label);
        f.script();
        Step();
        ASSERT_EQ(Input::touchCount(), f.count);
        // With no touch left there is nothing to query, so the phase and positions in the "gone"
        // row are placeholders.
        if (f.count == 0) continue;
        // The argument is an index into the current touches, not a finger id, so finger 3 is found
        // at 0.
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, f.phase);
        EXPECT_EQ(t.position, f.position);
        EXPECT_EQ(t.deltaPosition, f.delta);
    }
}

TEST_F(InputTest, FingersKeepTheirOrderAndTheirOwnPhases) {
    InputScript::Touch(0, {10, 10});
    Step();
    InputScript::Touch(1, {50, 50});
    // Fed after finger 1 in the same frame, yet finger 0 still comes first in the list.
    InputScript::Touch(0, {12, 10});
    Step();
    EXPECT_EQ(Phases(), (std::vector{TouchPhase::Moved, TouchPhase::Began}));
    InputScript::Cancel(0);
    Step();
    EXPECT_EQ(Phases(), (std::vector{TouchPhase::Canceled, TouchPhase::Stationary}));
    // A cancelled touch is shown for one frame and then removed, which moves finger 1 up to index
    // 0.
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, ATapWithinOneFrameStillShowsBeganThenEnded) {
    InputScript::Touch(0, {5, 5});
    // Both events arrive before a single Step. They are spread over two frames, so code that polls
    // once per frame sees the touch begin and end.
    InputScript::Release(0);
    Step();
    EXPECT_EQ(Phases(), (std::vector{TouchPhase::Began}));
    Step();
    EXPECT_EQ(Phases(), (std::vector{TouchPhase::Ended}));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MisusedTouchQueriesAreReported) {
    InputScript::Release(7);
    // The warning is logged by the call itself, before any frame has run.
    EXPECT_TRUE(
        console().Contains(LogType::Warning, "InputScript.Release: finger 7 is not touching the screen"));
    Step();
    // An index out of range logs an error and still returns a touch, with finger id 0, rather than
    // throwing.
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(
        console().Contains(LogType::Error, "Input.GetTouch(0): index out of range, there are 0 touches"));
}

TEST_F(InputTest, MouseButtonsAreHeldAndChangeForOneFrame) {
    EXPECT_TRUE(Input::mousePresent());
    InputScript::MouseDown(0, {320, 240});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), (Vector3{320, 240, 0}));
    Step();
    // The down flag lasts one frame, while the held state stays until the button is released.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    InputScript::MouseUp(0);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // A click fed between two frames is not lost: down in one, up in the next.
    InputScript::MouseDown(1);
    InputScript::MouseUp(1);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));

    InputScript::MouseDown(5);
    EXPECT_TRUE(console().Contains(LogType::Error, "mouse button 5 does not exist"));
    InputScript::SetMousePresent(false);
    // Takes effect at once, without a Step in between.
    EXPECT_FALSE(Input::mousePresent());
}

TEST_F(InputTest, ScrollIsTheSumFedSinceTheLastFrame) {
    InputScript::Scroll({0, 1});
    InputScript::Scroll({0, 2});
    Step();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 3}));
    // The sum 1 + 2 = 3 belongs to one frame. Without new scrolling the next frame reads zero.
    Step();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 0}));
}

TEST_F(InputTest, KeysAreHeldAndChangeForOneFrame) {
    InputScript::KeyDown(KeyCode::I);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::I));
    EXPECT_TRUE(Input::GetKey(KeyCode::I));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::I));
    EXPECT_TRUE(Input::GetKey(KeyCode::I));
    InputScript::KeyUp(KeyCode::I);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::I));
    EXPECT_FALSE(Input::GetKey(KeyCode::I));
}

TEST_F(InputTest, AxesReadArrowsAndWasdRaw) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::W, KeyCode::D}, 1, 1},  // a diagonal is not normalised
        {{KeyCode::DownArrow, KeyCode::LeftArrow}, -1, -1},
        {{KeyCode::LeftArrow, KeyCode::RightArrow}, 0, 0},
        {{KeyCode::UpArrow, KeyCode::W}, 0, 1},  // both keys of one direction still read 1
        {{KeyCode::S, KeyCode::UpArrow}, 0, 0},
    };
    for (const Case& c : cases) {
        for (KeyCode key : c.held) InputScript::KeyDown(key);
        Step();
        // Both the raw and the plain query are expected to give the full value in the first frame
        // after the key press, so neither may ease towards it.
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << testing::PrintToString(c.held);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << testing::PrintToString(c.held);
        // Keys stay held until released, so leftovers would spoil the next case: with W and D
        // still down, DownArrow and LeftArrow would read 0, 0 instead of -1, -1.
        for (KeyCode key : c.held) InputScript::KeyUp(key);
        Step();
    }
}

TEST_F(InputTest, AnUnknownAxisIsReportedOnce) {
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    // Asked twice on purpose: the error count below must stay at one, so that polling a missing
    // axis every frame does not flood the console.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(console().Count(LogType::Error), 1);
    EXPECT_TRUE(console().Contains(LogType::Error, "Input axis 'Mouse X' is not set up"));
}

// Reads the keyboard in Update, as game code does.
class KeyWatcher : public Behaviour {
public:
    // Gets one entry per frame in which Space counts as just pressed, so a held key that kept
    // reporting down would show up as extra entries.
    std::vector<int> downFrames;
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Space)) downFrames.push_back(Time::frameCount());
    }
};

TEST_F(InputTest, UpdateSeesWhatWasFedBeforeItsFrame) {
    auto& watcher = Make("Watcher").AddComponent<KeyWatcher>();
    Step(2);
    // Two frames have run, so the press belongs to frame 3. Step(3) goes on to frame 5 with the
    // key still held, and only 3 may be recorded.
    InputScript::KeyDown(KeyCode::Space);
    Step(3);
    EXPECT_EQ(watcher.downFrames, (std::vector<int>{3}));
}

TEST_F(InputTest, ResetForgetsEveryDevice) {
    InputScript::KeyDown(KeyCode::W);
    InputScript::MouseDown(0);
    InputScript::Touch(0, {1, 1});
    InputScript::SetMousePresent(false);
    // Lets the devices take on the fed state, so the reset has something to clear.
    Step();
    Application::Reset();
    // Runs a frame after the reset, so events that were still queued would show up in the checks
    // below.
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

}  // namespace
}  // namespace Engine::Testing
