/*
 * Blends ambient colours, fog and sun towards new targets whenever the tracker reports a region
 * entered. Start subscribes to the tracker and records the scene's own look, which serves as the
 * target for each aspect a region does not override. The region handler passes four targets to the
 * Change methods, and Restart runs each blend as a coroutine in the slot of its kind. The
 * coroutines take their starting values from RenderSettings and the sun light and write their
 * steps back there, so a restarted blend goes on from the current look.
 */
#include "Game/World/LevelAmbientSettingsManager.h"

#include <algorithm>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(LevelAmbientSettingsManager, Engine::Behaviour, "LevelAmbientSettingsManager")

using Engine::Color;
using Engine::RenderSettings;
using Engine::Vector3;

namespace {

// The clamp matters because the blends use unclamped interpolation: a progress above 1 would carry
// colours and distances past their targets.
float Progress(const Timer& timer) {
    return std::clamp(timer.NormalizedElapsed(), 0.f, 1.f);
}

float Mix(float from, float to, float t) {
    return from + (to - from) * t;
}

LightingSettings::EnvironmentLighting CurrentEnvironment() {
    return {RenderSettings::ambientSkyColor(), RenderSettings::ambientEquatorColor(),
            RenderSettings::ambientGroundColor()};
}

void ApplyEnvironment(const LightingSettings::EnvironmentLighting& lighting) {
    RenderSettings::SetAmbientSkyColor(lighting.skyColor);
    RenderSettings::SetAmbientEquatorColor(lighting.equatorColor);
    RenderSettings::SetAmbientGroundColor(lighting.groundColor);
}

void ApplyFogShape(Color color, float start, float end) {
    RenderSettings::SetFogColor(color);
    RenderSettings::SetFogStartDistance(start);
    RenderSettings::SetFogEndDistance(end);
}

}  // namespace

void LevelAmbientSettingsManager::Start() {
    if (!regionTracker) regionTracker = Engine::FindObjectOfType<RegionTracker>();
    if (RegionTracker* tracker = regionTracker.get()) {
        tracker->OnRegionEnter.Add(this, &LevelAmbientSettingsManager::RegionTracker_OnRegionEnter);
        tracker->OnRegionExit.Add(this, &LevelAmbientSettingsManager::RegionTracker_OnRegionExit);
        // Remembered apart from the public regionTracker field, which can be reassigned later, so
        // that the handlers are removed from the tracker they were added to.
        subscribed = tracker;
    }
    blends = {};
    // These are the values that later region entries return to, so they must be read before a
    // blend has changed them.
    defaultEnvironmentLighting = CurrentEnvironment();
    defaultFogSettings = {RenderSettings::fog(), RenderSettings::fogColor(),
                          RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance()};
    if (const Engine::Light* sun = RenderSettings::sun()) {
        defaultSunOrientation = sun->transform().eulerAngles();
        defaultSunSettings = {sun->color, sun->intensity};
    }
}

void LevelAmbientSettingsManager::SingletonDestroy() {
    if (RegionTracker* tracker = subscribed.get()) {
        tracker->OnRegionEnter.Remove(this, &LevelAmbientSettingsManager::RegionTracker_OnRegionEnter);
        tracker->OnRegionExit.Remove(this, &LevelAmbientSettingsManager::RegionTracker_OnRegionExit);
    }
    subscribed.Reset();
}

void LevelAmbientSettingsManager::RegionTracker_OnRegionEnter(const RegionData& region) {
    ChangeEnvironmentLighting(region.OverrideEnvironmentLighting() ? region.RegionEnvironmentLighting()
                                                                   : defaultEnvironmentLighting);
    ChangeFogSettings(region.OverrideFogSettings() ? region.EnvironmentFog() : defaultFogSettings);
    ChangeSunSettings(region.OverrideSunSettings() ? region.RegionSunSettings() : defaultSunSettings);
    ChangeSunOrientation(region.OverrideSunOrientation() ? region.SunOrientation() : defaultSunOrientation);
}

void LevelAmbientSettingsManager::Restart(BlendKind kind, Engine::Routine blend) {
    // The enum value is the array index, so the kinds must stay within 0 to 3 while there are four
    // slots.
    Engine::RoutineHandle& slot = blends[static_cast<int>(kind)];
    // Two blends of one kind would write the same settings in turn each frame, so the old one is
    // stopped before its successor starts.
    if (slot) StopRoutine(slot);
    slot = StartRoutine(std::move(blend));
}

void LevelAmbientSettingsManager::ChangeEnvironmentLighting(
    const LightingSettings::EnvironmentLighting& newLighting) {
    // The coroutine takes its target by value and so keeps its own copy across frames, however
    // long the referenced object lives.
    Restart(BlendKind::EvironmnentLighting, BlendEnvironment(newLighting));
}

void LevelAmbientSettingsManager::ChangeFogSettings(const LightingSettings::FogSettings& newFogSettings) {
    if (newFogSettings.enabled || RenderSettings::fog())
        Restart(BlendKind::EnvironmentFog, BlendFog(newFogSettings));
}

void LevelAmbientSettingsManager::ChangeSunSettings(const LightingSettings::SunSettings& newSunSettings) {
    Restart(BlendKind::SunSettings, BlendSun(newSunSettings));
}

void LevelAmbientSettingsManager::ChangeSunOrientation(const Vector3& newSunOrientation) {
    Restart(BlendKind::SunOverride, BlendSunOrientation(newSunOrientation));
}

// Each blend: one step per frame; the step after the timer ran out sets the target exactly.
Engine::Routine LevelAmbientSettingsManager::BlendEnvironment(LightingSettings::EnvironmentLighting target) {
    const LightingSettings::EnvironmentLighting from = CurrentEnvironment();
    Timer timer(transitionDuration, false);
    while (!timer.IsOver()) {
        const float t = Progress(timer);
        ApplyEnvironment({Color::LerpUnclamped(from.skyColor, target.skyColor, t),
                          Color::LerpUnclamped(from.equatorColor, target.equatorColor, t),
                          Color::LerpUnclamped(from.groundColor, target.groundColor, t)});
        // The timer advances after the step is applied, so the first step uses the starting
        // progress; the last advance ends the loop and leaves the exact target to the line after
        // it.
        timer.Update(Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
    ApplyEnvironment(target);
}

// A fog fading in starts grey and far away; one fading out stays on until its last step.
Engine::Routine LevelAmbientSettingsManager::BlendFog(LightingSettings::FogSettings target) {
    Color fromColor{0.5f, 0.5f, 0.5f, 0.5f};
    float fromStart = fogStartDisabledSettings;
    // The small gap keeps the end beyond the start: with the default of 200 the fade begins at 200
    // to 200.01. Halfway to a target start of 20, the start distance is 110.
    float fromEnd = fogStartDisabledSettings + 0.01f;
    if (RenderSettings::fog()) {
        fromColor = RenderSettings::fogColor();
        fromStart = RenderSettings::fogStartDistance();
        fromEnd = RenderSettings::fogEndDistance();
    }
    co_await Engine::NextFrame{};
    // No frame wait lies between switching the fog on and the next ApplyFogShape, so the fog is
    // not shown with the colour and distances left from before.
    if (target.enabled && !RenderSettings::fog()) RenderSettings::SetFog(true);
    Timer timer(transitionDuration, false);
    while (!timer.IsOver()) {
        const float t = Progress(timer);
        ApplyFogShape(Color::LerpUnclamped(fromColor, target.color, t), Mix(fromStart, target.start, t),
                      Mix(fromEnd, target.end, t));
        timer.Update(Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
    ApplyFogShape(target.color, target.start, target.end);
    RenderSettings::SetFog(target.enabled);
}

Engine::Routine LevelAmbientSettingsManager::BlendSun(LightingSettings::SunSettings target) {
    // The light is fetched once, so a sun assigned to RenderSettings during the blend is not
    // picked up by it.
    const Engine::Ref<Engine::Light> sun = RenderSettings::sun();
    if (!sun) co_return;
    const Color fromColor = sun->color;
    const float fromIntensity = sun->intensity;
    Timer timer(transitionDuration, false);
    while (!timer.IsOver()) {
        const float t = Progress(timer);
        sun->color = Color::LerpUnclamped(fromColor, target.lightColor, t);
        sun->intensity = Mix(fromIntensity, target.intensity, t);
        timer.Update(Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
        if (!sun) co_return;  // the sun went away mid-blend
    }
    sun->color = target.lightColor;
    sun->intensity = target.intensity;
}

Engine::Routine LevelAmbientSettingsManager::BlendSunOrientation(Vector3 target) {
    const Engine::Ref<Engine::Light> sun = RenderSettings::sun();
    if (!sun) co_return;
    const Engine::Quaternion from = sun->transform().rotation();
    // Targets arrive as Euler angles and are converted once; the blend itself runs between two
    // rotations.
    const Engine::Quaternion to = Engine::Quaternion::Euler(target);
    Timer timer(transitionDuration, false);
    while (!timer.IsOver()) {
        sun->transform().SetRotation(Engine::Quaternion::Lerp(from, to, Progress(timer)));
        timer.Update(Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
        // The light can be destroyed while the coroutine is suspended, so it is tested after each
        // wait and before the next use.
        if (!sun) co_return;
    }
    sun->transform().SetRotation(to);
}
