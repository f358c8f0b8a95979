// The demo world in the window: the level drawn for a fixed camera after its boot, compared with a stored
// reference image, and the window's mouse steering the joystick the hero walks by. The drawing runs on a
// virtual X server with Mesa's software renderer and is skipped where none can be started.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Window/DesktopWindow.h"
#include "Engine/Window/WindowInput.h"
#include "Game/Interface/CameraController.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Tests/Testing/Screenshots.h"
#include "Tests/Testing/VirtualDisplay.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Mobile/TouchJoystick.h"

namespace {

using namespace Engine;

class DemoWorldWindowTest : public Testing::World {};

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

TEST_F(DemoWorldWindowTest, TheBootedLevelDrawnForAFixedCameraMatchesItsReferenceImage) {
    VANDREL_REQUIRE_DISPLAY();
    constexpr int kWidth = 480, kHeight = 270;
    DesktopWindow window;
    ASSERT_TRUE(window.Open("DemoWorldWindowTest", kWidth, kHeight)) << window.error();
    SceneManager::LoadScene("World");
    Step(2);
    ASSERT_EQ(console().Messages(LogType::Error), std::vector<std::string>{});
    // The gameplay camera (its rig starts switched off), placed over the middle of the level and looking
    // down at it from the south.
    auto* rig = FindObjectOfType<CameraController>(true);
    ASSERT_NE(rig, nullptr);
    (rig->transform().parent() ? rig->transform().parent()->gameObject() : rig->gameObject()).SetActive(true);
    Step();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const auto* grid = FindObjectOfType<Quorvel::HexMap::HexGrid>();
    ASSERT_NE(grid, nullptr);
    const Vector3 middle = (grid->GetCellWorldPosition(0, 0) + grid->GetCellWorldPosition(31, 31)) * 0.5f;
    camera->transform().SetPositionAndRotation(middle + Vector3{0, 80, -68}, Quaternion::Euler(52, 0, 0));
    window.Draw();
    Testing::Shot shot{kWidth, kHeight, {}};
    Gles::SceneRenderer::ReadPixels(kWidth, kHeight, shot.rgba);
    EXPECT_GT(window.renderer().stats().meshes, 500);  // the 32 x 32 cells, most of them in view
    Testing::ExpectMatchesReference(shot, Testing::FixturesOf("Game/Window") / "demo_world.png");
    window.Close();
}

TEST_F(DemoWorldWindowTest, TheMouseSteersTheJoystickFromWhereItPresses) {
    Screen::SetResolution(1280, 720, false);
    auto& stick = Make("Joystick").AddComponent<Quorvel::Mobile::TouchJoystick>();
    stick.analogPlacement = Quorvel::Mobile::TouchJoystick::StickType::Adaptative;
    stick.stickSize = 0.2f;  // 144 pixels across, 72 of radius
    WindowInput input;
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 300, 420));
    Step();
    EXPECT_TRUE(stick.IsInterracting());
    EXPECT_NEAR(stick.CurrentCenterPixel().x, 300, 0.5f);
    EXPECT_NEAR(stick.CurrentCenterPixel().y, 299, 0.5f);  // 720 - 1 - 420: y runs up on the screen

    struct Case {
        int dx, dy;  // window pixels from the press, y down
        float x, y;  // the stick, y up
    };
    for (const Case c : {Case{72, 0, 1, 0}, Case{0, 36, 0, -0.5f}, Case{-200, 0, -1, 0}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        input.Handle(Mouse(SDL_MOUSEMOTION, 300 + c.dx, 420 + c.dy));
        Step();
        EXPECT_NEAR(stick.CurrentStickPosition().x, c.x, 1e-3f);
        EXPECT_NEAR(stick.CurrentStickPosition().y, c.y, 1e-3f);
    }
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 300, 420));
    Step();
    EXPECT_FALSE(stick.IsInterracting());
    // Pressed elsewhere, the stick comes up there.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1000, 100));
    Step();
    EXPECT_NEAR(stick.CurrentCenterPixel().x, 1000, 0.5f);
    EXPECT_NEAR(stick.CurrentCenterPixel().y, 619, 0.5f);
}

}  // namespace
