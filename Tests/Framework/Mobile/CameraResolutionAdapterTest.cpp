/*
 * Checks how far an adapter moves a camera, or its own object, back for narrow screens. The screen
 * size has to be set before the frame in which the adapter starts, because the shift is applied
 * only then. The target is the adapter's own object if asked for, else a camera on the same
 * object, else the main camera.
 */
#include "Z_External/QuorvelFramework/Mobile/Display/CameraResolutionAdapter.h"

#include <gtest/gtest.h>

#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Screen.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Quorvel::Mobile::Display::CameraResolutionAdapter;

class CameraResolutionAdapterTest : public World {
protected:
    void TearDown() override {
        // The resolution is held by Screen, not by the world, so it is put back here before it can
        // reach another test.
        Screen::Reset();
        World::TearDown();
    }
    // The camera looks along +z from the origin, so the pull-back shows as a negative z.
    Camera& MakeCamera() {
        GameObject& object = Make("Main Camera");
        object.SetTag("MainCamera");
        return object.AddComponent<Camera>();
    }
};

TEST_F(CameraResolutionAdapterTest, TheNarrowerTheScreenTheFurtherBackOnce) {
    struct Case {
        int width, height;
        float pullBack;
    };
    // The ratio of width to height decides: 0.8 and above give no shift. At 0.75 and 0.5625 the
    // shift grows by about 0.478 per unit below 0.8, but at 0.45, where that slope would give
    // 0.167, 0.15 is expected.
    const Case cases[] = {{1080, 1920, 0.1136f},
                          {1080, 2400, 0.15f},
                          {1536, 2048, 0.0239f},
                          {800, 1000, 0.f},
                          {1200, 1000, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen::SetResolution(c.width, c.height);
        Camera& camera = MakeCamera();
        GameObject& holder = Make("Adapter");
        auto& adapter = holder.AddComponent<CameraResolutionAdapter>();
        Step();
        EXPECT_EQ(adapter.targetCamera.get(), &camera);
        EXPECT_NEAR(camera.transform().position().z, -c.pullBack, 1e-3f);
        Screen::SetResolution(1080, 2400);
        Step();
        EXPECT_NEAR(camera.transform().position().z, -c.pullBack, 1e-3f) << "applied once, when it starts";
        // Both objects go before the next case, so that its adapter finds the new camera and not
        // this one.
        Destroy(camera.gameObject());
        Destroy(holder);
        Step();
    }
}

TEST_F(CameraResolutionAdapterTest, ItsOwnCameraOrItsOwnObjectMove) {
    Screen::SetResolution(1080, 2400);
    MakeCamera();
    GameObject& rig = Make("Rig");
    Camera& own = rig.AddComponent<Camera>();
    rig.AddComponent<CameraResolutionAdapter>();
    GameObject& dolly = Make("Dolly");
    dolly.transform().SetPosition({0.f, 0.f, 1.f});
    // Has to be set before the Step that starts the adapter. The object begins at z = 1, so a
    // shift of 0.15 leaves it at 0.85.
    dolly.AddComponent<CameraResolutionAdapter>().applyOnThisObject = true;
    Step();
    EXPECT_NEAR(own.transform().position().z, -0.15f, 1e-4f);
    EXPECT_NEAR(dolly.transform().position().z, 0.85f, 1e-4f);
    EXPECT_NEAR(Camera::main()->transform().position().z, 0.f, 1e-4f) << "the main camera stays";
}

}  // namespace
}  // namespace Engine::Testing
