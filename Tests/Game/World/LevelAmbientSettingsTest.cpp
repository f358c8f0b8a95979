// Ambient light blending on region entries, step by step on a fixed clock: ambient colours, fog, sun
// colour and intensity, and sun orientation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/MathIo.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Game/World/LevelAmbientSettingsManager.h"
#include "Game/World/RegionTracker.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::Color;
using Engine::Quaternion;
using Engine::RenderSettings;
using Engine::Vector3;

// A quarter has an exact binary value, so four steps add up to 1 without rounding error and the
// blend fractions are exactly 0.25, 0.5, 0.75 and 1.
constexpr float kDt = 0.25f;  // with blends of 1 s: four steps of a quarter each

// Alpha is fixed at 1, so comparing whole colours with EXPECT_EQ also checks that a blend left
// alpha at full.
Color Grey(float v) {
    return {v, v, v, 1.f};
}

// Gives each test a scene with known lighting, a sun, a region tracker and the manager under test.
// Tests raise region entries themselves and move the clock with Step, so each expected value can
// be worked out by hand.
class LevelAmbientSettingsTest : public Engine::Testing::World {
protected:
    // The order matters: the manager takes its defaults from the scene lighting when it starts, so
    // lighting and sun have to be in place before it is added, and the closing step lets it start
    // before a test raises an entry.
    void SetUp() override {
        World::SetUp();
        RenderSettings::SetAmbientSkyColor(Grey(0.2f));
        RenderSettings::SetAmbientEquatorColor(Grey(0.4f));
        RenderSettings::SetAmbientGroundColor(Grey(0.6f));
        RenderSettings::SetFog(true);
        RenderSettings::SetFogColor(Grey(0.5f));
        RenderSettings::SetFogStartDistance(10.f);
        RenderSettings::SetFogEndDistance(50.f);
        sun = &Make("Sun").AddComponent<Engine::Light>();
        sun->type = Engine::LightType::Directional;
        sun->color = Grey(1.f);
        sun->intensity = 1.f;
        // 330 rather than -30, because the default orientation is read back as angles in [0, 360)
        // and compared exactly.
        sun->transform().SetEulerAngles({50.f, 330.f, 0.f});
        RenderSettings::SetSun(sun);
        tracker = &Make("Hero").AddComponent<RegionTracker>();
        tracker->SetEnabled(false);  // regions are entered by hand here
        manager = &Make("Ambient").AddComponent<LevelAmbientSettingsManager>();
        manager->transitionDuration = 1.f;
        Step(1, kDt);
    }

    // Overrides every quantity.
    static RegionData Cave() {
        // Each value differs from the scene's, so a quantity that fails to blend shows up. The
        // sun's red is the exception, 1 on both sides, which is why the step test samples its
        // green.
        RegionData region;
        region.regionName = "Cave";
        region.overrideEnvironmentLighting = true;
        region.environmentLighting = {Grey(1.f), Grey(0.f), Grey(0.2f)};
        region.overrideFogSettings = true;
        region.environmentFog = {true, Grey(0.1f), 20.f, 90.f};
        region.overrideSunSettings = true;
        region.sunSettings = {Color{1.f, 0.5f, 0.f, 1.f}, 3.f};
        region.overrideSunOrientation = true;
        region.sunOrientation = {10.f, 90.f, 0.f};
        return region;
    }
    // Raises the tracker's event directly, so an entry happens at a known point between two steps
    // and needs no hero position or region shape.
    void Enter(const RegionData& region) { tracker->OnRegionEnter.Raise(region); }

    // These pointers do not own their components. A test that destroys one of the objects must not
    // use its pointer afterwards.
    Engine::Light* sun = nullptr;
    RegionTracker* tracker = nullptr;
    LevelAmbientSettingsManager* manager = nullptr;
};

TEST_F(LevelAmbientSettingsTest, TheDefaultsAreTheSceneLightingWhenTheManagerStarts) {
    EXPECT_EQ(manager->DefaultEnvironmentLighting(),
              (LightingSettings::EnvironmentLighting{Grey(0.2f), Grey(0.4f), Grey(0.6f)}));
    EXPECT_EQ(manager->DefaultFogSettings(), (LightingSettings::FogSettings{true, Grey(0.5f), 10.f, 50.f}));
    EXPECT_EQ(manager->DefaultSunSettings(), (LightingSettings::SunSettings{Grey(1.f), 1.f}));
    EXPECT_EQ(manager->DefaultSunOrientation(), (Vector3{50.f, 330.f, 0.f})) << "angles in [0, 360)";
}

TEST_F(LevelAmbientSettingsTest, EachKindBlendsStepByStepAndLandsExactlyOnTheStepAfterTheEnd) {
    // Taken before the entry, since the blend writes to this same transform and the starting
    // rotation could not be read back later.
    const Quaternion fromRotation = sun->transform().rotation();
    const Quaternion toRotation = Quaternion::Euler(10.f, 90.f, 0.f);
    // One channel or distance stands for each blended quantity. Sky rises from 0.2 to 1 while
    // equator falls from 0.4 to 0, so both directions are covered.
    struct Sample {
        float sky, equator, fogStart, fogEnd, intensity, sunGreen;
    };
    auto sample = [&] {
        return Sample{RenderSettings::ambientSkyColor().r,
                      RenderSettings::ambientEquatorColor().g,
                      RenderSettings::fogStartDistance(),
                      RenderSettings::fogEndDistance(),
                      sun->intensity,
                      sun->color.g};
    };
    // Step 0 is the entry itself; the fog records its start, waits a frame, then blends one step behind.
    const std::vector<Sample> expected = {
        {0.2f, 0.4f, 10.f, 50.f, 1.f, 1.f},    {0.4f, 0.3f, 10.f, 50.f, 1.5f, 0.875f},
        {0.6f, 0.2f, 12.5f, 60.f, 2.f, 0.75f}, {0.8f, 0.1f, 15.f, 70.f, 2.5f, 0.625f},
        {1.f, 0.f, 17.5f, 80.f, 3.f, 0.5f},    {1.f, 0.f, 20.f, 90.f, 3.f, 0.5f},
    };
    // The sun turns in time with the ambient colours: done at step 4 and held at step 5, while the
    // fog needs that fifth step to arrive.
    const std::vector<float> rotationT = {0.f, 0.25f, 0.5f, 0.75f, 1.f, 1.f};

    Enter(Cave());
    for (size_t step = 0; step < expected.size(); ++step) {
        SCOPED_TRACE(step);
        if (step > 0) Step(1, kDt);
        const Sample s = sample();
        EXPECT_FLOAT_EQ(s.sky, expected[step].sky);
        EXPECT_FLOAT_EQ(s.equator, expected[step].equator);
        EXPECT_FLOAT_EQ(s.fogStart, expected[step].fogStart);
        EXPECT_FLOAT_EQ(s.fogEnd, expected[step].fogEnd);
        EXPECT_FLOAT_EQ(s.intensity, expected[step].intensity);
        EXPECT_FLOAT_EQ(s.sunGreen, expected[step].sunGreen);
        EXPECT_TRUE(RenderSettings::fog());
        // The expected rotation is a Lerp between the two end rotations, not between Euler angles,
        // which would pass through different orientations. The small angle tolerance absorbs
        // rounding in the quaternion arithmetic.
        const Quaternion wanted = Quaternion::Lerp(fromRotation, toRotation, rotationT[step]);
        EXPECT_LT(Quaternion::Angle(sun->transform().rotation(), wanted), 0.01f);
    }
    EXPECT_EQ(RenderSettings::ambientGroundColor(), Grey(0.2f));
    EXPECT_EQ(RenderSettings::fogColor(), Grey(0.1f));
    EXPECT_EQ(sun->transform().rotation(), toRotation) << "the last step sets the target rotation";

    // A region that overrides nothing takes everything back to the scene's own lighting.
    RegionData plain;
    Enter(plain);
    // Four steps complete the one-second blend, and the fifth is for the fog, which runs one step
    // behind.
    Step(5, kDt);
    EXPECT_EQ(RenderSettings::ambientSkyColor(), Grey(0.2f));
    EXPECT_EQ(RenderSettings::ambientGroundColor(), Grey(0.6f));
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 10.f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 50.f);
    EXPECT_EQ(RenderSettings::fogColor(), Grey(0.5f));
    EXPECT_FLOAT_EQ(sun->intensity, 1.f);
    EXPECT_LT(Quaternion::Angle(sun->transform().rotation(), Quaternion::Euler(50.f, 330.f, 0.f)), 0.01f);
}

TEST_F(LevelAmbientSettingsTest, FogFadesInFromFarGreyAndOutOnlyAtItsLastStep) {
    // A scene without fog.
    Engine::DestroyImmediate(&manager->gameObject());
    RenderSettings::SetFog(false);
    // A new manager is needed because the first one already recorded a scene with fog as its
    // default. The old one is destroyed beforehand so that a single manager answers the entries.
    manager = &Make("Ambient").AddComponent<LevelAmbientSettingsManager>();
    manager->transitionDuration = 1.f;
    Step(1, kDt);
    ASSERT_FALSE(manager->DefaultFogSettings().enabled);

    RegionData misty;
    misty.overrideFogSettings = true;
    misty.environmentFog = {true, Color{0.1f, 0.3f, 0.5f, 1.f}, 20.f, 60.f};
    Enter(misty);
    EXPECT_FALSE(RenderSettings::fog()) << "not on the entry itself";
    // With no visible fog to start from, the blend begins at a half-transparent grey 200 units
    // away. The end lies just 0.01 beyond the start, so the two distances never coincide.
    Step(1, kDt);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogColor(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 200.f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 200.01f);
    Step(1, kDt);
    // The first quarter of the way from 200 to 20: 200 - 0.25 * 180 = 155.
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 155.f);
    // Together with the step before, this makes the four quarters of the blend, so colour and
    // distances now equal the region's own values.
    Step(3, kDt);
    EXPECT_EQ(RenderSettings::fogColor(), (Color{0.1f, 0.3f, 0.5f, 1.f}));
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 20.f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 60.f);

    // Fading out: still on through the blend, off at its last step.
    RegionData clear;
    clear.overrideFogSettings = true;
    clear.environmentFog = {false, Grey(0.f), 100.f, 300.f};
    Enter(clear);
    // One step to record the start and three quarters of blending: 20 + 0.75 * (100 - 20) = 80.
    // The fog must still be on here, or it would vanish before it had receded.
    Step(4, kDt);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 80.f);
    Step(1, kDt);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 100.f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 300.f);

    // With fog off and nothing asking for it, no fog blend runs at all.
    RenderSettings::SetFogStartDistance(7.f);
    RegionData plain;
    Enter(plain);
    Step(6, kDt);
    EXPECT_FALSE(RenderSettings::fog());
    // The scene's default start distance is 10, so a blend back to the defaults would have moved
    // the 7 set above.
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 7.f);
}

// The second entry arrives halfway through the first blend. Each quantity must leave from its
// current value, take a full new second, and no longer be pulled towards the cave's values.
TEST_F(LevelAmbientSettingsTest, ANewEntryRestartsEveryBlendFromWhereItStands) {
    Enter(Cave());
    Step(2, kDt);  // sky 0.6, fog start 12.5, intensity 2
    RegionData dusk;
    dusk.overrideEnvironmentLighting = true;
    dusk.environmentLighting = {Grey(0.f), Grey(0.f), Grey(0.f)};
    dusk.overrideFogSettings = true;
    dusk.environmentFog = {true, Grey(0.f), 32.5f, 50.f};
    dusk.overrideSunSettings = true;
    dusk.sunSettings = {Grey(0.f), 0.f};
    Enter(dusk);
    // From 0.6 to 0 in four steps is 0.15 a step. The intensity likewise drops from 2 by 0.5 a
    // step.
    const std::vector<float> sky = {0.6f, 0.45f, 0.3f, 0.15f, 0.f};
    // The fog holds 12.5 for one step while it records its start, then moves by a quarter of 32.5
    // - 12.5, which is 5 a step. Had the old blend kept running, step 1 would show 15.
    const std::vector<float> fogStart = {12.5f, 12.5f, 17.5f, 22.5f, 27.5f, 32.5f};
    const std::vector<float> intensity = {2.f, 1.5f, 1.f, 0.5f, 0.f};
    for (size_t step = 0; step < fogStart.size(); ++step) {
        SCOPED_TRACE(step);
        if (step > 0) Step(1, kDt);
        // The ambient and sun lists are one entry shorter than the fog's, so the index has to be
        // checked before they are read.
        if (step < sky.size()) EXPECT_FLOAT_EQ(RenderSettings::ambientSkyColor().r, sky[step]);
        if (step < intensity.size()) EXPECT_FLOAT_EQ(sun->intensity, intensity[step]);
        EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), fogStart[step]);
    }
}

TEST_F(LevelAmbientSettingsTest, PausedTimeHoldsEveryBlend) {
    Enter(Cave());
    Step(2, kDt);
    Engine::Time::SetTimeScale(0.f);
    // The first paused frame still shows the step the clock had reached; from then on nothing moves.
    Step(1, kDt);
    EXPECT_FLOAT_EQ(RenderSettings::ambientSkyColor().r, 0.8f);
    // Many frames at zero time scale: a blend that counted frames or used unscaled time would have
    // finished by now. The values held are those of step 3 in the step-by-step test, with the fog
    // one step behind.
    Step(20, kDt);
    EXPECT_FLOAT_EQ(RenderSettings::ambientSkyColor().r, 0.8f);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 15.f);
    EXPECT_FLOAT_EQ(sun->intensity, 2.5f);
    Engine::Time::SetTimeScale(1.f);
    Step(3, kDt);
    EXPECT_FLOAT_EQ(RenderSettings::ambientSkyColor().r, 1.f);
    EXPECT_FLOAT_EQ(sun->intensity, 3.f);
}

TEST_F(LevelAmbientSettingsTest, WithoutASunOnlyAmbientAndFogChange) {
    // Both the fixture's pointer and the one in RenderSettings are cleared, so nothing refers to
    // the destroyed light when the cave's sun overrides arrive.
    Engine::DestroyImmediate(&sun->gameObject());
    sun = nullptr;
    RenderSettings::SetSun(nullptr);
    Enter(Cave());
    // Six steps are more than the fog's five, so the remaining blends have finished. The error
    // count then shows that the sun overrides were skipped without a complaint.
    Step(6, kDt);
    EXPECT_EQ(RenderSettings::ambientSkyColor(), Grey(1.f));
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 20.f);
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
}

TEST_F(LevelAmbientSettingsTest, ADestroyedManagerNoLongerListens) {
    Engine::DestroyImmediate(&manager->gameObject());
    Enter(Cave());
    Step(6, kDt);
    EXPECT_EQ(RenderSettings::ambientSkyColor(), Grey(0.2f));
    // The subscription itself has to be gone. Otherwise the tracker, which outlives the manager,
    // would call into a destroyed component at the next entry.
    EXPECT_TRUE(tracker->OnRegionEnter.Empty());
}

}  // namespace
