/*
 * Checks how Camera converts points between world, screen and viewport space, and how it chooses
 * the main camera, its pixel rectangle and its visible layers. The fixture's MakeCamera builds a
 * tagged, posed camera; the tests then compare conversions with hand-worked numbers or send a
 * point out and back. Screen and the camera list are static state outside any one camera, so tests
 * that expect exact pixels set the resolution before converting. In all results x and y are the
 * position on the screen or viewport and z is the depth in front of the camera in world units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/RenderTexture.h"
#include "Engine/Rendering/Screen.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

// Compares component by component with an absolute tolerance. A failure is reported at these lines
// and not at the caller, so loops that call this need a SCOPED_TRACE to show which case failed.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public World {
protected:
    // The tag and pose are set before the Camera is added, so the component never exists without
    // them. The default tag makes the camera a candidate for Camera::main().
    Camera& MakeCamera(Vector3 position, Vector3 euler, const std::string& tag = "MainCamera") {
        GameObject& go = Make("Camera");
        go.SetTag(tag);
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // The untagged camera is made first, so creation order alone would give the wrong answer
    // below.
    Camera& other = MakeCamera({}, {}, "Untagged");
    Camera& first = MakeCamera({}, {});
    Camera& second = MakeCamera({}, {});
    EXPECT_EQ(Camera::main(), &first);
    EXPECT_EQ(Camera::allCamerasCount(), 3);
    // Disabling the component and deactivating its object (below) both take a camera out of the
    // choice. With both tagged ones gone, main() is null and does not fall back to the untagged
    // camera.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&other});
}

TEST_F(CameraTest, PerspectiveProjectsOntoTheScreenByFieldOfView) {
    Screen::SetResolution(1000, 1000);
    Camera& camera = MakeCamera({0, 0, -10}, {});
    camera.fieldOfView = 90.0f;  // half height at depth d is d
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {500, 500, 10});
    // At depth 10 half the view is 10 units, so x = 10 is the right edge: 500 + 10 / 10 * 500 =
    // 1000. Below, y = -5 gives 500 - 250 = 250, so screen y grows upward.
    ExpectNear(camera.WorldToScreenPoint({10, 0, 0}), {1000, 500, 10});
    ExpectNear(camera.WorldToScreenPoint({0, -5, 0}), {500, 250, 10});
    ExpectNear(camera.WorldToViewportPoint({-10, 10, 0}), {0, 1, 10});
}

TEST_F(CameraTest, TurnedCameraLooksAlongItsForward) {
    Screen::SetResolution(800, 600);
    Camera& camera = MakeCamera({5, 0, 0}, {0, 90, 0});  // looks down +x, its right is -z
    ExpectNear(camera.WorldToScreenPoint({15, 0, 0}), {400, 300, 10});
    EXPECT_GT(camera.WorldToScreenPoint({15, 0, -1}).x, 400.0f);
    // A point behind the camera is still converted; the negative z is how a caller can tell.
    EXPECT_LT(camera.WorldToScreenPoint({-5, 0, 0}).z, 0.0f);  // behind the camera
}

TEST_F(CameraTest, OrthographicUsesSizeAndAspect) {
    Screen::SetResolution(1000, 500);
    Camera& camera = MakeCamera({0, 0, -10}, {});
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    // Half the height is 5 and half the width 5 * 2 = 10, so this is the top right corner. Depth
    // 40 does not move x or y, as it would in perspective.
    ExpectNear(camera.WorldToScreenPoint({10, 5, 30}), {1000, 500, 40});
    ExpectNear(camera.ScreenToWorldPoint({0, 0, 10}), {-10, -5, 0});
    // A set aspect replaces the one from the screen: half the width becomes 5, so x = 5 now
    // reaches the right edge at pixel 1000.
    camera.SetAspect(1.0f);
    ExpectNear(camera.WorldToScreenPoint({5, 0, 0}), {1000, 250, 10});
}

struct Pose {
    Vector3 position;
    Vector3 euler;
    bool orthographic;
};

TEST_F(CameraTest, WorldToScreenAndBackReturnsThePoint) {
    const Pose poses[] = {
        {{0, 0, -10}, {0, 0, 0}, false},    {{3, 12, -8}, {50, 20, 0}, false},
        {{-4, 6, 2}, {30, 200, 10}, false}, {{0, 20, 0}, {90, 0, 0}, true},
        {{1, 2, 3}, {10, 45, 5}, true},
    };
    // The third pose faces away from (1, 2, 5), so the round trip covers negative depth too.
    const Vector3 points[] = {{0, 0, 0}, {1, 2, 5}, {-3, 0.5f, 4}, {2, -1, 7}};
    Camera& camera = MakeCamera({}, {});
    // One camera serves all poses, so a matrix kept from an earlier pose or projection would fail
    // here.
    for (const Pose& pose : poses) {
        camera.transform().SetPosition(pose.position);
        camera.transform().SetEulerAngles(pose.euler);
        camera.orthographic = pose.orthographic;
        for (const Vector3& p : points) {
            SCOPED_TRACE(testing::Message()
                         << "camera at " << pose.position.x << "," << pose.position.y << ","
                         << pose.position.z << " point " << p.x << "," << p.y << "," << p.z);
            const Vector3 screen = camera.WorldToScreenPoint(p);
            // The z from the first conversion carries the depth; without it the way back could not
            // place the point along its ray. Two conversions add up rounding, hence the wider
            // tolerance.
            ExpectNear(camera.ScreenToWorldPoint(screen), p, 2e-3f);
            ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p)), p, 2e-3f);
        }
    }
}

TEST_F(CameraTest, RayThroughTheScreenCentreFollowsForwardFromTheNearPlane) {
    Camera& camera = MakeCamera({2, 10, -6}, {40, 30, 0});
    const Vector3 centre{Screen::width() * 0.5f, Screen::height() * 0.5f, 0};
    const Vector3 forward = camera.transform().forward();
    for (bool orthographic : {false, true}) {
        camera.orthographic = orthographic;
        const Ray ray = camera.ScreenPointToRay(centre);
        // The ray starts on the near plane, not at the camera's position, in both projections.
        ExpectNear(ray.origin, camera.transform().position() + forward * camera.nearClipPlane);
        ExpectNear(ray.direction, forward);
    }
}

TEST_F(CameraTest, RaysOfOtherPointsPassThroughTheirWorldPoints) {
    Camera& camera = MakeCamera({0, 8, -8}, {45, 0, 0});
    const Vector3 target{3, 0, 2};
    const Vector3 screen = camera.WorldToScreenPoint(target);
    const Ray ray = camera.ScreenPointToRay(screen);
    // With a unit direction this is the distance along the ray to the point nearest the target. If
    // the ray passes through the target, that nearest point is the target itself.
    const float along = Vector3::Dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 2e-3f);
}

TEST_F(CameraTest, ViewportRectAndTargetTextureShapeThePixelRect) {
    Screen::SetResolution(1080, 1920);
    Camera& camera = MakeCamera({}, {});
    camera.rect = {0.5f, 0.0f, 0.5f, 0.5f};
    // The normalized rect scales by the screen: x = 0.5 * 1080 = 540 and height = 0.5 * 1920 =
    // 960. The viewport centre is then 540 + 270 = 810 across and 480 up.
    EXPECT_EQ(camera.pixelRect(), (Rect{540, 0, 540, 960}));
    EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 960.0f);
    ExpectNear(camera.ViewportToScreenPoint({0.5f, 0.5f, 1}), {810, 480, 1});
    ExpectNear(camera.ScreenToViewportPoint({540, 960, 2}), {0, 1, 2});

    RenderTexture target(256, 128, 24);
    camera.targetTexture = &target;
    // Back to the full rect, so the pixel size is the whole texture's and no longer depends on the
    // screen.
    camera.rect = {0, 0, 1, 1};
    EXPECT_EQ(camera.pixelWidth(), 256);
    EXPECT_EQ(camera.pixelHeight(), 128);
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera& camera = MakeCamera({}, {});
    // A new camera shows even the highest bit of a 32-bit mask.
    EXPECT_TRUE(camera.IsLayerVisible(31));
    camera.cullingMask = (1 << 0) | (1 << 5);
    EXPECT_TRUE(camera.IsLayerVisible(5));
    EXPECT_FALSE(camera.IsLayerVisible(4));
}

TEST_F(CameraTest, ScreenKeepsTestSettingsUntilReset) {
    Screen::SetResolution(800, 600);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 800, 600}));
    Screen::SetSafeArea({0, 40, 800, 520});
    // A refused size logs an error and leaves the earlier width in place.
    Screen::SetResolution(-1, 10);
    EXPECT_TRUE(console().Contains(LogType::Error, "is not a screen size"));
    EXPECT_EQ(Screen::width(), 800);
    // Reset brings back the portrait default and drops the safe area set above, which then covers
    // the full screen again.
    Application::Reset();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
}

}  // namespace
}  // namespace Engine::Testing
