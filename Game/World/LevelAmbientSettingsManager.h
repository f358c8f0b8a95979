#pragma once
// Makes the look of the world follow the hero's region: on each region entry the ambient colours, the
// fog, the sun's colour and intensity and the sun's orientation blend, each on its own, from where they
// are to the region's overrides, or back to the scene's own lighting for whatever the region leaves alone.
// A new entry restarts each blend from the values reached so far. Blends follow the scaled clock.
#include <array>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Vector3.h"
#include "Game/World/LightingSettings.h"
#include "Game/World/RegionTracker.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class LevelAmbientSettingsManager : public Quorvel::SingletonBehaviour<LevelAmbientSettingsManager> {
public:
    enum class BlendKind : int {
        EnvironmentFog = 0,
        EvironmnentLighting = 1,
        SunSettings = 2,
        SunOverride = 3
    };

    // Authored.
    Engine::Ref<RegionTracker> regionTracker;  // optional: the first tracker in the scene
    float transitionDuration = 5.f;            // s, every blend
    float fogStartDisabledSettings = 200.f;    // where a fog fading in starts when fog was off

    void ChangeEnvironmentLighting(const LightingSettings::EnvironmentLighting& newLighting);
    // Runs only when the new fog is enabled or fog is on now.
    void ChangeFogSettings(const LightingSettings::FogSettings& newFogSettings);
    void ChangeSunSettings(const LightingSettings::SunSettings& newSunSettings);
    void ChangeSunOrientation(const Engine::Vector3& newSunOrientation);
    void OverrideFogEnabled(bool) {}
    void ResetFogSettings() {}

    void RegionTracker_OnRegionEnter(const RegionData& region);
    // Leaving a region changes nothing: the next region (or the defaults) takes over.
    void RegionTracker_OnRegionExit(const RegionData&) {}

    const LightingSettings::EnvironmentLighting& DefaultEnvironmentLighting() const {
        return defaultEnvironmentLighting;
    }
    const LightingSettings::FogSettings& DefaultFogSettings() const { return defaultFogSettings; }
    const LightingSettings::SunSettings& DefaultSunSettings() const { return defaultSunSettings; }
    Engine::Vector3 DefaultSunOrientation() const { return defaultSunOrientation; }

    bool ShouldDontDestroyOnLoad() const override { return false; }

protected:
    void Start() override;
    void SingletonDestroy() override;

private:
    void Restart(BlendKind kind, Engine::Routine blend);
    Engine::Routine BlendEnvironment(LightingSettings::EnvironmentLighting target);
    Engine::Routine BlendFog(LightingSettings::FogSettings target);
    Engine::Routine BlendSun(LightingSettings::SunSettings target);
    Engine::Routine BlendSunOrientation(Engine::Vector3 target);

    LightingSettings::EnvironmentLighting defaultEnvironmentLighting;
    LightingSettings::FogSettings defaultFogSettings;
    LightingSettings::SunSettings defaultSunSettings;
    Engine::Vector3 defaultSunOrientation;
    std::array<Engine::RoutineHandle, 4> blends{};
    Engine::Ref<RegionTracker> subscribed;

    BOOST_DESCRIBE_CLASS(LevelAmbientSettingsManager,
                         (Quorvel::SingletonBehaviour<LevelAmbientSettingsManager>),
                         (regionTracker, transitionDuration, fogStartDisabledSettings), (), ())
};
