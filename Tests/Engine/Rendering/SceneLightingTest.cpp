// A scene's authored lighting becomes the renderer's settings when it wakes.
#include <gtest/gtest.h>

#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Engine/Rendering/SceneLighting.h"
#include "Tests/Testing/World.h"

namespace Engine {
namespace {

// Adds nothing to World; the name of its own only groups the tests.
class SceneLightingTest : public Testing::World {};

TEST_F(SceneLightingTest, WakingAppliesTheAuthoredLightingAndSun) {
    Light& sun = Make("Sun").AddComponent<Light>();
    GameObject& object = Make("Lighting");
    // Switched off before the component is added, so that waking waits until the fields below are
    // filled in.
    object.SetActive(false);
    SceneLighting& lighting = object.AddComponent<SceneLighting>();
    lighting.ambientSkyColor = Color::red();
    lighting.ambientEquatorColor = Color::green();
    lighting.ambientGroundColor = Color::blue();
    lighting.fog = true;
    lighting.fogColor = Color::white();
    lighting.fogStartDistance = 12.f;
    lighting.fogEndDistance = 80.f;
    lighting.sun = &sun;
    // Shows that assigning the component's fields does not touch the global settings by itself.
    EXPECT_FALSE(RenderSettings::fog()) << "nothing changes before it wakes";
    // Activating the object wakes the component, which copies its values over within this call; no
    // frame has to be stepped.
    object.SetActive(true);

    // Trilight here and Linear below are not authored by the test, yet they are the modes in force
    // after waking. They are the modes that use three ambient colours and a start and end
    // distance.
    EXPECT_EQ(RenderSettings::ambientMode(), AmbientMode::Trilight);
    EXPECT_EQ(RenderSettings::ambientSkyColor(), Color::red());
    EXPECT_EQ(RenderSettings::ambientEquatorColor(), Color::green());
    EXPECT_EQ(RenderSettings::ambientGroundColor(), Color::blue());
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Linear);
    EXPECT_EQ(RenderSettings::fogColor(), Color::white());
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 12.f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 80.f);
    EXPECT_EQ(RenderSettings::sun(), &sun);
}

}  // namespace
}  // namespace Engine
