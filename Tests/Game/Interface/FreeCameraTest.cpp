// The top-down free camera driven by the gesture manager's pan and pinch events, and the gesture manager
// turning fingers into those events.
#include <cmath>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Input/GestureSystem.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Rendering/Screen.h"
#include "Game/Interface/FreeCameraController.h"
#include "Game/Interface/GestureManager.h"
#include "Tests/Game/Interface/CameraWorld.h"
#include "Tests/Testing/World.h"

namespace InterfaceTesting {
namespace {

// Tests the two halves of the camera control separately: the camera's answer to pan and pinch
// events, and the making of those events out of finger positions. The camera tests raise the
// gesture manager's static events directly, step a frame and compare position and velocity. The
// gesture tests place fingers in the input system, step, and record what the same events report.
// The two halves meet in the units: a pan is a fraction of the screen height, and a positive
// scale, from fingers moving apart, takes the camera closer.
class FreeCameraTest : public Engine::Testing::World {
protected:
    // Started, looking straight down from the given height.
    FreeCameraController& Camera(float height = 40.f, Engine::Vector3 angles = {90.f, 0.f, 0.f}) {
        Engine::GameObject& go = Make("FreeCamera");
        go.transform().SetEulerAngles(angles);
        // The object is inactive while the component is added, so the start height and the angles
        // are in place when the camera starts in the step below.
        go.SetActive(false);
        auto& camera = go.AddComponent<FreeCameraController>();
        camera.startCameraHeight = height;
        go.SetActive(true);
        Step();
        return camera;
    }

    // Takes the delta in fractions of the screen height. Raising the event does not replace a
    // frame: the tests call Step before they look for the movement.
    static void Pan(float x, float y) { GestureManager::OnPanEvent.Raise({x, y}); }
};

TEST_F(FreeCameraTest, APanMovesAgainstTheFingerFasterTheHigherTheCamera) {
    // The movement is proportional to the height: 0.01 of the screen is 4.5 units at height 40 and
    // 9 at height 80, with the sign opposite to the finger's.
    for (const auto& [height, moved] : {std::pair{40.f, -4.5f}, std::pair{80.f, -9.f}}) {
        FreeCameraController& camera = Camera(height);
        const float before = camera.transform().position().x;
        Pan(0.01f, 0.f);
        Step();
        EXPECT_NEAR(camera.transform().position().x - before, moved, 1e-4f) << height;
        // The pan event is static, so a camera left over from the first round would answer the
        // second pan too.
        Engine::DestroyImmediate(camera.gameObject());
    }
}

TEST_F(FreeCameraTest, AfterThePanTheCameraGlidesOnWithTheAverageOfTheLastFramesDecaying) {
    FreeCameraController& camera = Camera();
    const float dt = 0.02f;
    // Pans that grow from frame to frame make the average depend on which frames the history still
    // holds. Equal pans would not show that the first one has dropped out.
    for (int frame = 0; frame < 5; ++frame) {
        Pan(-0.01f * static_cast<float>(frame + 1), 0.f);  // 4.5, 9, ... 22.5 per frame, inside the bounds
        Step(1, dt);
    }
    // The first frame without a pan moves by nothing, records that, and starts gliding with the average of
    // the history: that nothing and the last four pans.
    const float average = 4.5f * (0 + 2 + 3 + 4 + 5) / 5.f;
    Step(1, dt);
    // The average is 4.5 * 14 / 5 = 12.6. The decay is counted from the start of the glide, so its
    // factor is still 1 in this frame.
    EXPECT_NEAR(camera.PanVelocity().x, average * std::exp(-5.f * 0.f), 1e-3f);
    float before = camera.transform().position().x;
    // This frame moves by the full 12.6 and then lowers the velocity by exp(-0.1) to about 11.4,
    // so a move uses the velocity left by the frame before.
    Step(1, dt);
    EXPECT_NEAR(camera.transform().position().x - before, average, 1e-3f);
    EXPECT_NEAR(camera.PanVelocity().x, average * std::exp(-5.f * dt), 1e-3f);
    Step(6, dt);  // 0.14 s later: about half
    EXPECT_NEAR(camera.PanVelocity().x / average, std::exp(-5.f * 7 * dt), 1e-4f);
    EXPECT_NEAR(camera.PanVelocity().x / average, 0.5f, 0.03f);
}

TEST_F(FreeCameraTest, BoundsHoldTheGroundPositionAndTheViewingLineTheHeight) {
    FreeCameraController& camera = Camera(40.f, {45.f, 0.f, 0.f});
    // A pan of a whole screen height would carry the camera 450 units along each axis, so x stops
    // at its bound of 100 and z at 60.
    Pan(-1.f, -1.f);  // 450 units to the right and forward
    Step();
    EXPECT_FLOAT_EQ(camera.transform().position().x, 100.f);
    EXPECT_FLOAT_EQ(camera.transform().position().z, 60.f);
    // The pan leaves a glide behind. These frames let it die down, so the start of the zoom is a
    // resting position.
    Step(200);
    const Engine::Vector3 start = camera.transform().position();
    // From 40 to 100 in height at 45 degrees is about 85 units along the view, so the 150 asked
    // for are cut short. Limiting y alone would push the camera off its viewing line, which the
    // direction check would notice.
    GestureManager::OnScaleEvent.Raise(-2.f);  // 150 units back along the view: far above 100
    Step();
    const Engine::Vector3 zoomed = camera.transform().position();
    EXPECT_NEAR(zoomed.y, 100.f, 1e-3f);
    // Still on the viewing line through where it was.
    const Engine::Vector3 along = (zoomed - start).normalized();
    ExpectNear(along, -camera.transform().forward(), 1e-4f);
    GestureManager::OnScaleEvent.Raise(10.f);  // far below 20
    Step();
    EXPECT_NEAR(camera.transform().position().y, 20.f, 1e-3f);
}

TEST_F(FreeCameraTest, AFocusTravelIgnoresGesturesAndALevelViewKeepsThePosition) {
    FreeCameraController& camera = Camera(40.f, {45.f, 0.f, 0.f});
    // The timer curve gives 0.45 at every point, so the travel lasts 0.45 s, and the straight
    // position curve makes progress equal to elapsed time over 0.45.
    camera.focusTravelTimer = Engine::AnimationCurve::Constant(0.f, 1000.f, 0.45f);
    camera.focusTravelPosition = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    const Engine::Vector3 start = camera.transform().position();
    const Engine::Vector3 end = camera.GetCameraPositionFromFocusPosition({10.f, 0.f, 10.f});
    // At 45 degrees and a height of 40 the view meets the ground 40 units ahead, so the camera has
    // to stand at z = 10 - 40 = -30.
    ExpectNear(end, {10.f, 40.f, -30.f}, 1e-3f);
    Step(1, 0.1f);
    camera.FocusPosition({10.f, 0.f, 10.f}, FreeCameraController::FocusTravelMode::Continuous);
    EXPECT_TRUE(camera.LockCamera());
    // The velocities are read with no step in between, so the gestures must be refused when they
    // arrive and not in the next frame.
    Pan(0.1f, 0.f);
    GestureManager::OnScaleEvent.Raise(1.f);
    EXPECT_EQ(camera.PanVelocity(), Engine::Vector3::zero());
    EXPECT_EQ(camera.ZoomVelocity(), Engine::Vector3::zero());
    // Four steps make 0.4 s, still inside the travel. The fifth reaches 0.5 s and releases the
    // camera without placing it again, so it rests about 0.89 of the way.
    Step(4, 0.1f);
    EXPECT_TRUE(camera.LockCamera());
    Step(1, 0.1f);
    EXPECT_FALSE(camera.LockCamera());
    // The last frame inside the travel placed it at 0.4 s of 0.45 s.
    ExpectNear(camera.transform().position(), start + (end - start) * (0.4f / 0.45f), 1e-3f);

    camera.transform().SetEulerAngles({0.f, 0.f, 0.f});  // level: no viewing line reaches the ground
    const Engine::Vector3 here = camera.transform().position();
    // With no ground point to aim from, the camera's own position is returned, and so even an
    // instant focus leaves it where it is.
    EXPECT_EQ(camera.GetCameraPositionFromFocusPosition({0.f, 0.f, 0.f}), here);
    camera.FocusPosition({0.f, 0.f, 0.f}, FreeCameraController::FocusTravelMode::Instant);
    EXPECT_EQ(camera.transform().position(), here);
}

// Runs a real gesture manager on simulated fingers and stores what its three events report.
class GestureManagerTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        // Width and height differ, so a pan divided by the wrong one would give twice the expected
        // value.
        Engine::Screen::SetResolution(1000, 2000);
        Make("Gestures").AddComponent<GestureManager>();
        Step();
        GestureManager::OnTapEvent.Add(this, &GestureManagerTest::Tapped);
        GestureManager::OnPanEvent.Add(this, &GestureManagerTest::Panned);
        GestureManager::OnScaleEvent.Add(this, &GestureManagerTest::Scaled);
    }
    void TearDown() override {
        // The events are static and outlive the fixture, so handlers bound to this object have to
        // be removed before it goes away.
        GestureManager::OnTapEvent.Remove(this, &GestureManagerTest::Tapped);
        GestureManager::OnPanEvent.Remove(this, &GestureManagerTest::Panned);
        GestureManager::OnScaleEvent.Remove(this, &GestureManagerTest::Scaled);
        World::TearDown();
    }

    void Tapped(Engine::Vector2 position) { taps.push_back(position); }
    void Panned(Engine::Vector2 delta) { pans.push_back(delta); }
    void Scaled(float delta) { scales.push_back(delta); }

    // Calling FingerDown again for a finger that is already down moves it, and the tests use this
    // to drag.
    static Engine::InputSystem& Fingers() { return Engine::InputSystem::Instance(); }
    // Converts gesture units to pixels with the gesture system's own scale, so the tests hold
    // whatever that scale is.
    static float Pixels(float units) { return units * Engine::GestureSystem::Instance().pixelsPerUnit(); }

    std::vector<Engine::Vector2> taps;
    std::vector<Engine::Vector2> pans;
    std::vector<float> scales;
};

TEST_F(GestureManagerTest, APanStartsPastItsThresholdAndReportsPixelsOverTheScreenHeight) {
    const float threshold = Pixels(0.4f);
    Fingers().FingerDown(0, {500.f, 500.f});
    Step();
    // Stops at nine tenths of the threshold, where nothing may be reported. The next position, at
    // 1.1 times, starts the pan.
    Fingers().FingerDown(0, {500.f + threshold * 0.9f, 500.f});
    Step();
    EXPECT_TRUE(pans.empty());
    Fingers().FingerDown(0, {500.f + threshold * 1.1f, 500.f});
    Step();
    Fingers().FingerDown(0, {500.f + threshold * 1.1f + 40.f, 520.f});
    Step();
    ASSERT_FALSE(pans.empty());
    // The last event holds just the movement since the previous frame: 40 and 20 pixels over 2000
    // are 0.02 and 0.01.
    EXPECT_NEAR(pans.back().x, 40.f / 2000.f, 1e-6f);
    EXPECT_NEAR(pans.back().y, 20.f / 2000.f, 1e-6f);
    Fingers().FingerUp(0, false);
    Step();
    EXPECT_TRUE(taps.empty());  // held too long and too far for a tap
}

TEST_F(GestureManagerTest, ATapReportsWhereItLiftedAndAPinchItsDistanceChange) {
    Fingers().FingerDown(0, {300.f, 400.f});
    Step();
    Fingers().FingerUp(0, false);
    Step();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], Engine::Vector2(300.f, 400.f));

    // Both fingers go down before the step, so the pinch begins from a distance of 200 pixels.
    // Spreading to 400 gets the gesture going, and the last event then reports just the final
    // change, converted to gesture units.
    Fingers().FingerDown(1, {400.f, 1000.f});
    Fingers().FingerDown(2, {600.f, 1000.f});
    Step();
    Fingers().FingerDown(1, {300.f, 1000.f});
    Fingers().FingerDown(2, {700.f, 1000.f});
    Step();
    Fingers().FingerDown(1, {250.f, 1000.f});
    Fingers().FingerDown(2, {750.f, 1000.f});
    Step();
    ASSERT_FALSE(scales.empty());
    EXPECT_NEAR(scales.back(), 100.f / Pixels(1.f), 1e-4f);  // 400 to 500 pixels apart
}

}  // namespace
}  // namespace InterfaceTesting
