/*
 * Follows scripted touches and mouse buttons through the four finger queries of MobileInput, one
 * frame at a time. Input is scripted first and the next Step makes it visible, so each expectation
 * describes the frame just run. Finger 0 can be answered by the left mouse button, but a real
 * touch with that id comes first.
 */
#include <gtest/gtest.h>

#include "Engine/Input/InputScript.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Mobile/MobileInput.h"

namespace Engine::Testing {
namespace {

using Quorvel::Mobile::MobileInput;

// The full answer expected for one finger in one frame. The two frame flags hold for a single
// frame, while pressing lasts as long as the finger is down.
struct FingerState {
    bool pressing;
    bool framePressed;
    bool frameReleased;
    Vector2 position;
};

void ExpectFinger(int id, const FingerState& expected, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(MobileInput::IsFingerPressing(id), expected.pressing);
    EXPECT_EQ(MobileInput::IsFingerFramePressed(id), expected.framePressed);
    EXPECT_EQ(MobileInput::IsFingerFrameReleased(id), expected.frameReleased);
    EXPECT_EQ(MobileInput::GetTouchPosition(id), expected.position);
}

class MobileInputTest : public World {};

TEST_F(MobileInputTest, FingerGoesThroughDownHeldAndLifted) {
    // Rules the mouse out, so the answers for finger 0 can come from touches alone.
    InputScript::SetMousePresent(false);
    InputScript::Touch(1, {100, 200});
    Step();
    ExpectFinger(1, {true, true, false, {100, 200}}, "down");
    ExpectFinger(0, {false, false, false, {}}, "another finger id");
    InputScript::Touch(1, {150, 200});
    Step();
    ExpectFinger(1, {true, false, false, {150, 200}}, "moved");
    InputScript::Release(1);
    Step();
    // The position is already zero on the release frame, so a caller that needs the lift point has
    // to keep the last one it read.
    ExpectFinger(1, {false, false, true, {}}, "lifted");
    Step();
    ExpectFinger(1, {false, false, false, {}}, "gone");

    InputScript::Touch(1, {10, 10});
    Step();
    InputScript::Cancel(1);
    Step();
    ExpectFinger(1, {false, false, false, {}}, "a cancelled touch is not a release");
}

TEST_F(MobileInputTest, LeftMouseButtonStandsInForFingerZeroOnly) {
    InputScript::MouseDown(0, {300, 400});
    Step();
    ExpectFinger(0, {true, true, false, {300, 400}}, "mouse down");
    ExpectFinger(1, {false, false, false, {}}, "the mouse is never finger 1");
    InputScript::MouseMove({320, 410});
    Step();
    ExpectFinger(0, {true, false, false, {320, 410}}, "mouse held");
    InputScript::MouseUp(0);
    Step();
    ExpectFinger(0, {false, false, true, {}}, "mouse up");

    InputScript::MouseDown(1, {5, 5});
    Step();
    ExpectFinger(0, {false, false, false, {}}, "only the left button counts");
}

TEST_F(MobileInputTest, ARealFingerZeroHidesTheMouse) {
    InputScript::MouseDown(0, {500, 500});
    InputScript::Touch(0, {10, 20});
    Step();
    ExpectFinger(0, {true, true, false, {10, 20}}, "both down");
    InputScript::Release(0);
    Step();
    // The touch still owns finger 0 on its release frame: the held mouse at (500, 500) neither
    // counts as pressing nor supplies a position.
    ExpectFinger(0, {false, false, true, {}}, "finger lifted while the mouse is held");
    Step();
    // No press is reported when the mouse takes over again, because its button went down two
    // frames earlier.
    ExpectFinger(0, {true, false, false, {500, 500}}, "touch gone: the held mouse answers again");
}

TEST_F(MobileInputTest, WithoutAMouseOnlyTouchesCount) {
    InputScript::SetMousePresent(false);
    // The button is down, yet the missing mouse keeps it from standing in for finger 0.
    InputScript::MouseDown(0, {300, 400});
    Step();
    ExpectFinger(0, {false, false, false, {}}, "no mouse present");
}

}  // namespace
}  // namespace Engine::Testing
