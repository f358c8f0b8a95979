/*
 * Puts a two-axis touch joystick through its placement modes, dead zone, sizing, fallback inputs,
 * reset and loading from data. A finger in pixels is measured from the stick's centre in radii,
 * limited to length 1, and then optionally remapped outside the dead zone to give the analog
 * value. Centre and size are worked out per frame, so changes to the finger, the screen or the
 * size settings need a Step. The analog flags take effect on the next read. Without a touch, the
 * controller axes are used if they are enabled.
 */
#include <gtest/gtest.h>

#include "Engine/Data/DataFileReader.h"
#include "Engine/Input/InputScript.h"
#include "Engine/Rendering/Screen.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Mobile/TouchJoystick.h"

namespace Engine::Testing {
namespace {

using Quorvel::Mobile::TouchJoystick;

constexpr float kTolerance = 1e-4f;
// On the default 1080 x 1920 portrait screen the stick is 0.2 * 1920 = 384 pixels across.
constexpr float kRadiusPixels = 192.f;
// The middle of the default screen, from which FingerAt measures unless given another origin.
const Vector2 kScreenCentrePixel{540.f, 960.f};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

class TouchJoystickTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // Keeps the mouse out of the way; the one test that steers with it switches it back on.
        InputScript::SetMousePresent(false);
        stick = &Make("Joystick").AddComponent<TouchJoystick>();
    }
    // Puts finger 0 down (or moves it) `radii` stick radii from `origin`, and runs a frame.
    void FingerAt(Vector2 radii, Vector2 origin = kScreenCentrePixel) {
        InputScript::Touch(0, origin + radii * kRadiusPixels);
        Step();
    }
    TouchJoystick* stick = nullptr;
};

TEST_F(TouchJoystickTest, AdaptiveCentreLandsUnderTheFingerSoTheFirstFrameIsStill) {
    // The first touched frame sets the centre and so reads zero. Tests that want a deflection
    // therefore touch at the origin first and move afterwards.
    FingerAt({0.f, 0.f}, {300.f, 500.f});
    EXPECT_TRUE(stick->IsInterracting());
    ExpectNear(stick->CurrentCenterPixel(), {300.f, 500.f}, "centre under the finger");
    ExpectNear(stick->AnalogValue(), {0.f, 0.f}, "first touched frame");
    EXPECT_TRUE(stick->IsInsideDeadzone());

    FingerAt({1.f, 0.f}, {300.f, 500.f});
    ExpectNear(stick->CurrentCenterPixel(), {300.f, 500.f}, "the centre stays while the finger moves");
    ExpectNear(stick->CurrentStickPosition(), {1.f, 0.f}, "one radius right");
    // 400 pixels are about 2.08 radii, so the stick is cut back to length 1 while the adaptive
    // centre stays put.
    FingerAt({400.f / kRadiusPixels, 0.f}, {300.f, 500.f});
    ExpectNear(stick->CurrentStickPosition(), {1.f, 0.f}, "past the rim the stick stays at length 1");

    InputScript::Release(0);
    // Lets the release frame and one more pass without a finger, so the next touch counts as new
    // and picks its own centre.
    Step(2);
    FingerAt({0.f, 0.f}, {800.f, 1500.f});
    ExpectNear(stick->CurrentCenterPixel(), {800.f, 1500.f}, "a new touch re-centres");
}

TEST_F(TouchJoystickTest, DeadZoneRemapKeepsTheDirectionAndClampsEachAxis) {
    struct Case {
        Vector2 radii;
        Vector2 normalised;  // normalizeAnalogOutsideDeadzone on
        Vector2 raw;         // off
    };
    // Remapping stretches the lengths from 0.1 to 1 over 0 to 1: 0.55 becomes 0.45 / 0.9 = 0.5,
    // and 1 stays 1. Inside the dead zone the value is zero with or without remapping.
    const Case cases[] = {
        {{0.05f, 0.f}, {0.f, 0.f}, {0.f, 0.f}},  // inside the dead zone
        {{0.55f, 0.f}, {0.5f, 0.f}, {0.55f, 0.f}},
        {{-0.55f, 0.f}, {-0.5f, 0.f}, {-0.55f, 0.f}},
        {{0.f, -0.55f}, {0.f, -0.5f}, {0.f, -0.55f}},
        {{0.6f, 0.8f}, {0.6f, 0.8f}, {0.6f, 0.8f}},
        {{1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}},
        {{0.3f, 0.4f}, {0.26667f, 0.35556f}, {0.3f, 0.4f}},  // length 0.5: (0.6, 0.8) * 0.4 / 0.9
    };
    // Fixes the adaptive centre in the middle of the screen; the cases then only move the same
    // finger around it.
    FingerAt({0.f, 0.f});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "finger at (" << c.radii.x << ", " << c.radii.y << ") radii");
        FingerAt(c.radii);
        // The stick position is not affected by the dead zone: at 0.05 radii it still reads 0.05,
        // although the analog value is zero.
        ExpectNear(stick->CurrentStickPosition(), c.radii, "raw stick");
        stick->normalizeAnalogOutsideDeadzone = true;
        ExpectNear(stick->AnalogValue(), c.normalised, "normalised");
        stick->normalizeAnalogOutsideDeadzone = false;
        ExpectNear(stick->AnalogValue(), c.raw, "raw");
        // The limit is exclusive: a stick exactly as long as deadZone counts as outside.
        EXPECT_EQ(stick->IsInsideDeadzone(), c.radii.magnitude() < stick->deadZone);
    }
}

TEST_F(TouchJoystickTest, FixedCentreNeverMoves) {
    stick->analogPlacement = TouchJoystick::StickType::Fixed;
    stick->fixedCenterPosition = {0.25f, 0.25f};
    // A quarter of 1080 is 270 and a quarter of 1920 is 480.
    const Vector2 fixedPixel{270.f, 480.f};
    // No touch at the centre is needed first, because a fixed centre does not jump to the finger:
    // 0.55 radii give 0.5 straight away.
    FingerAt({0.55f, 0.f}, fixedPixel);
    ExpectNear(stick->CurrentCenter(), {0.25f, 0.25f}, "fixed centre");
    ExpectNear(stick->AnalogValue(), {0.5f, 0.f}, "a fixed stick steers from its first frame");
    // Three radii away is far enough to drag a dynamic centre, so this tells the two placements
    // apart.
    FingerAt({3.f, 0.f}, fixedPixel);
    ExpectNear(stick->CurrentCenter(), {0.25f, 0.25f}, "still fixed");
}

TEST_F(TouchJoystickTest, DynamicCentreTrailsTheFingerAtItsReach) {
    stick->analogPlacement = TouchJoystick::StickType::Dynamic;
    FingerAt({0.f, 0.f});
    FingerAt({0.5f, 0.f});
    ExpectNear(stick->CurrentCenterPixel(), kScreenCentrePixel, "within reach the centre stays");
    // The finger is 400 pixels out and the reach is 192, so the centre follows by 208 pixels.
    InputScript::Touch(0, kScreenCentrePixel + Vector2{400.f, 0.f});
    Step();
    ExpectNear(stick->CurrentCenterPixel(), kScreenCentrePixel + Vector2{400.f - kRadiusPixels, 0.f},
               "one radius behind the finger");
    ExpectNear(stick->CurrentStickPosition(), {1.f, 0.f}, "stick at the rim");

    stick->maxDynamicPlacementDelta = 0.1f;  // normalised: 108 pixels of slack
    // The centre may now lag by 192 + 108 = 300 pixels, so it lies 700 to the right of the middle.
    // That is x = 1240 on a screen 1080 wide: neither the finger nor the centre is held inside the
    // screen.
    InputScript::Touch(0, kScreenCentrePixel + Vector2{1000.f, 0.f});
    Step();
    ExpectNear(stick->CurrentCenterPixel(), kScreenCentrePixel + Vector2{1000.f - kRadiusPixels - 108.f, 0.f},
               "reach plus slack behind");
}

TEST_F(TouchJoystickTest, StickSizeFollowsTheReferenceSide) {
    // The size in pixels is worked out in a frame even with no finger down. It is 0.2 of the
    // chosen side: 384 for a height of 1920 and 216 for a width of 1080.
    Step();
    ExpectNear(stick->StickSizePixel(), {384.f, 384.f}, "height reference");
    ExpectNear(stick->AnalogSize(), stick->StickSize() * 0.5f, "radius is half the diameter");
    stick->screenReferenceForSize = TouchJoystick::StickSizeReference::Width;
    Step();
    ExpectNear(stick->StickSizePixel(), {216.f, 216.f}, "width reference");
    // The width is now 1920, so the same setting gives 384 again; the size follows the current
    // resolution and not the one at the start.
    Screen::SetResolution(1920, 1080);
    Step();
    ExpectNear(stick->StickSizePixel(), {384.f, 384.f}, "landscape, width reference");
}

TEST_F(TouchJoystickTest, UntouchedTheAxesStandInAndAFullDiagonalIsClamped) {
    InputScript::KeyDown(KeyCode::D);
    InputScript::KeyDown(KeyCode::W);
    Step();
    EXPECT_FALSE(stick->IsInterracting());
    ExpectNear(stick->GetCurrentAnalog(), {1.f, 1.f}, "raw axes");
    // The two keys make a vector of length 1.414. Remapped, the result is the diagonal at length
    // 1, about 0.707 on each axis; with remapping off the raw (1, 1) comes through.
    ExpectNear(stick->AnalogValue(), {0.70711f, 0.70711f}, "each remapped axis clamped to 1");
    EXPECT_FALSE(stick->IsInsideDeadzone()) << "only a touching stick reports its dead zone";
    stick->normalizeAnalogOutsideDeadzone = false;
    ExpectNear(stick->AnalogValue(), {1.f, 1.f}, "unremapped");

    // With no touch and the axes off there is no input left, although both keys are still held.
    stick->enableControllerDeviceInput = false;
    ExpectNear(stick->AnalogValue(), {0.f, 0.f}, "axes switched off");

    stick->enableControllerDeviceInput = true;
    FingerAt({0.f, 0.f});
    // The finger goes left while the D key still pushes right, so the sign shows which input was
    // used.
    FingerAt({-0.55f, 0.f});
    stick->normalizeAnalogOutsideDeadzone = true;
    ExpectNear(stick->AnalogValue(), {-0.5f, 0.f}, "a touch wins over the keys");
}

TEST_F(TouchJoystickTest, TheMouseSteersWhereThereIsOne) {
    InputScript::SetMousePresent(true);
    // The press sets the centre as a touch would, and the move by one radius then gives full
    // deflection.
    InputScript::MouseDown(0, {100.f, 100.f});
    Step();
    InputScript::MouseMove({100.f + kRadiusPixels, 100.f});
    Step();
    ExpectNear(stick->AnalogValue(), {1.f, 0.f}, "mouse drag");
}

TEST_F(TouchJoystickTest, DisablingResetsTheStick) {
    FingerAt({0.f, 0.f}, {200.f, 300.f});
    FingerAt({0.8f, 0.f}, {200.f, 300.f});
    // No Step follows: the reset happens within the call, while the finger is still down. The
    // centre leaves (200, 300) and is back at the normalised middle of the screen.
    stick->SetEnabled(false);
    EXPECT_FALSE(stick->IsInterracting());
    ExpectNear(stick->CurrentCenter(), {0.5f, 0.5f}, "back to the screen centre");
    ExpectNear(stick->CurrentStickPosition(), {0.f, 0.f}, "stick at rest");
    ExpectNear(stick->AnalogValue(), {0.f, 0.f}, "no steering");
}

TEST_F(TouchJoystickTest, ADataFileAuthorsTheStickByFieldAndEnumNames) {
    // Fields are matched by their member names and enum values by their names as text. The dynamic
    // placement, the width reference and the disabled device input differ from the defaults, so a
    // field that was skipped would show up below.
    const DataFileResult result = DataFileReader::Read(R"({"objects": [{"name": "Hud", "components": [
        {"type": "Quorvel.Mobile.TouchJoystick", "fields": {"deadZone": 0.2, "analogPlacement": "Dynamic",
         "fixedCenterPosition": {"x": 0.3, "y": 0.7}, "screenReferenceForSize": "Width",
         "enableControllerDeviceInput": false}}]}]})",
                                                       "Hud.scene.json", "Hud");
    // Stops here with the reader's own message on failure, before roots[0] is used.
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.roots.size(), 1u);
    const TouchJoystick* authored = result.roots[0]->GetComponent<TouchJoystick>();
    ASSERT_NE(authored, nullptr);
    EXPECT_FLOAT_EQ(authored->deadZone, 0.2f);
    EXPECT_EQ(authored->analogPlacement, TouchJoystick::StickType::Dynamic);
    ExpectNear(authored->fixedCenterPosition, {0.3f, 0.7f}, "authored centre");
    EXPECT_EQ(authored->screenReferenceForSize, TouchJoystick::StickSizeReference::Width);
    EXPECT_FALSE(authored->enableControllerDeviceInput);
    EXPECT_FLOAT_EQ(authored->stickSize, 0.2f) << "unauthored fields keep their defaults";
}

}  // namespace
}  // namespace Engine::Testing
