/*
 * Checks that two UI images follow an on-screen joystick. A finger moves the joystick, and in the
 * same frame the display copies its circle to the bounds image and its stick to the knob, turning
 * screen pixels into local positions. The images are active only while a finger steers and both
 * components are enabled. The drawn stick stops short of the rim, but that limit stays in the
 * display and does not change what the joystick reports.
 */
#include "Z_External/QuorvelFramework/Mobile/TouchJoystickDisplay.h"

#include <gtest/gtest.h>

#include "Engine/Input/InputScript.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Mobile/TouchJoystick.h"

namespace Engine::Testing {
namespace {

using Quorvel::Mobile::TouchJoystick;
using Quorvel::Mobile::TouchJoystickDisplay;

constexpr float kTolerance = 1e-3f;
// On the default 1080 x 1920 screen the stick's circle is 0.2 * 1920 = 384 pixels across.
constexpr float kCirclePixels = 384.f;

// An overlay canvas over the whole screen, the display on it, and the bounds image with the stick image as
// its child.
class TouchJoystickDisplayTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        InputScript::SetMousePresent(false);
        // Created ahead of the display, which is never handed a joystick here and looks one up in
        // the scene as it wakes.
        stick = &Make("Joystick").AddComponent<TouchJoystick>();
        GameObject& canvasObject = Make("Canvas");
        canvasObject.AddComponent<RectTransform>();
        canvasObject.AddComponent<Canvas>();
        GameObject& displayObject = Make("Display", &canvasObject.transform());
        RectTransform& area = displayObject.AddComponent<RectTransform>();
        // Anchors at opposite corners with no extra size stretch the display over the whole
        // canvas, which the local positions expected below rely on.
        area.anchorMin = {0.f, 0.f};
        area.anchorMax = {1.f, 1.f};
        area.sizeDelta = {0.f, 0.f};
        bounds = &Make("Bounds", &displayObject.transform()).AddComponent<RectTransform>();
        knob = &Make("Knob", &bounds->transform()).AddComponent<RectTransform>();
        display = &displayObject.AddComponent<TouchJoystickDisplay>();
        display->joyBounds = bounds;
        display->joyPosition = knob;
        // Runs one frame with no finger down, so the tests begin with the bounds image hidden.
        Step();
    }
    // The result is relative to the parent: the display's rectangle for the bounds, and the centre
    // of the bounds for the knob while it is their child.
    Vector2 Local(const RectTransform& rect) const {
        const Vector3 p = rect.transform().localPosition();
        return {p.x, p.y};
    }
    TouchJoystick* stick = nullptr;
    TouchJoystickDisplay* display = nullptr;
    RectTransform* bounds = nullptr;
    RectTransform* knob = nullptr;
};

TEST_F(TouchJoystickDisplayTest, TheImagesFollowTheStickWhileAFingerSteers) {
    EXPECT_EQ(display->joystick.get(), stick) << "found in the scene when it wakes";
    EXPECT_FALSE(bounds->gameObject().activeSelf());

    InputScript::Touch(0, {300.f, 500.f});
    Step();
    ASSERT_TRUE(bounds->gameObject().activeSelf());
    EXPECT_TRUE(knob->gameObject().activeSelf());
    // The display's rectangle covers the screen with its pivot at the centre (540, 960).
    EXPECT_NEAR(Local(*bounds).x, 300.f - 540.f, kTolerance);
    EXPECT_NEAR(Local(*bounds).y, 500.f - 960.f, kTolerance);
    EXPECT_NEAR(bounds->sizeDelta.x, kCirclePixels, kTolerance);
    EXPECT_NEAR(bounds->sizeDelta.y, kCirclePixels, kTolerance);
    EXPECT_NEAR(knob->sizeDelta.x, kCirclePixels * 0.25f, kTolerance) << "a quarter of the bounds";

    // Past the rim the joystick reads 1 and the stick is drawn at 0.95 radii.
    InputScript::Touch(0, {300.f + 400.f, 500.f});
    Step();
    EXPECT_NEAR(stick->CurrentStickPosition().x, 1.f, kTolerance) << "the joystick is left alone";
    EXPECT_NEAR(Local(*knob).x, 0.95f * kCirclePixels * 0.5f, kTolerance);
    EXPECT_NEAR(Local(*knob).y, 0.f, kTolerance);
    EXPECT_NEAR(display->GetStickPixelPosition().x, 300.f + 0.95f * kCirclePixels * 0.5f, kTolerance);

    InputScript::Release(0);
    Step();
    EXPECT_FALSE(bounds->gameObject().activeSelf()) << "hidden on the release frame";
    EXPECT_FALSE(knob->gameObject().activeSelf());
}

TEST_F(TouchJoystickDisplayTest, DisablingTheJoystickOrTheDisplayHides) {
    InputScript::Touch(0, {300.f, 500.f});
    Step();
    stick->SetEnabled(false);
    // The display learns of the disabled joystick when it next updates, so a frame is needed.
    // Disabling the display itself, further down, hides the images at once.
    Step();
    EXPECT_FALSE(bounds->gameObject().activeSelf());
    // The finger was never lifted, so the images come back without a new touch.
    stick->SetEnabled(true);
    Step();
    EXPECT_TRUE(bounds->gameObject().activeSelf());
    display->SetEnabled(false);
    EXPECT_FALSE(bounds->gameObject().activeSelf());
    EXPECT_FALSE(knob->gameObject().activeSelf());
}

TEST_F(TouchJoystickDisplayTest, WithoutBoundsTheStickImageOnlyShowsAndHides) {
    // The knob stays where it is: placing it needs the bounds' coordinates.
    knob->transform().SetParent(&display->transform());
    display->joyBounds = nullptr;
    knob->transform().SetLocalPosition({7.f, 8.f, 0.f});
    InputScript::Touch(0, {300.f, 500.f});
    Step();
    EXPECT_TRUE(knob->gameObject().activeSelf());
    // The finger would put a placed image at x = 300 - 540 = -240; an unchanged 7 shows that only
    // its visibility was touched.
    EXPECT_NEAR(Local(*knob).x, 7.f, kTolerance);
    InputScript::Release(0);
    Step();
    EXPECT_FALSE(knob->gameObject().activeSelf());
}

}  // namespace
}  // namespace Engine::Testing
