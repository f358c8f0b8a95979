#pragma once
// One named region of a level: the quadrilaterals it covers on the ground, its priority where regions
// overlap, and the music and lighting it overrides.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Mesh.h"
#include "Game/World/LightingSettings.h"
#include "Z_External/QuorvelFramework/Audio/MusicAsset.h"

class RegionData {
public:
    // Corners in world space. Seen from above they run clockwise, so the faces look up at the sky and
    // the downward region ray meets them.
    struct Quad {
        Engine::Vector3 a;
        Engine::Vector3 b;
        Engine::Vector3 c;
        Engine::Vector3 d;

        const Engine::Vector3* begin() const { return &a; }
        const Engine::Vector3* end() const { return &d + 1; }
        Engine::Vector3 Center() const { return (a + b + c + d) / 4.f; }
        // Half the cross product of the diagonals.
        float Area() const;

        BOOST_DESCRIBE_CLASS(Quad, (), (a, b, c, d), (), ())
    };

    // Authored.
    std::string regionName = "Default";
    int priority = 0;
    Engine::Ref<Quorvel::Audio::MusicAsset> regionMusic;
    bool overrideEnvironmentLighting = false;
    LightingSettings::EnvironmentLighting environmentLighting;
    bool overrideSunSettings = false;
    LightingSettings::SunSettings sunSettings;
    bool overrideFogSettings = false;
    LightingSettings::FogSettings environmentFog;
    bool overrideSunOrientation = false;
    Engine::Vector3 sunOrientation{50.f, -30.f, 0.f};  // Euler angles, degrees
    std::vector<Quad> quads;

    const std::string& RegionName() const { return regionName; }
    const std::string& ToString() const { return regionName; }
    int Priority() const { return priority; }
    Quorvel::Audio::MusicAsset* RegionMusic() const { return regionMusic.get(); }
    bool OverrideEnvironmentLighting() const { return overrideEnvironmentLighting; }
    const LightingSettings::EnvironmentLighting& RegionEnvironmentLighting() const {
        return environmentLighting;
    }
    bool OverrideSunSettings() const { return overrideSunSettings; }
    const LightingSettings::SunSettings& RegionSunSettings() const { return sunSettings; }
    bool OverrideFogSettings() const { return overrideFogSettings; }
    const LightingSettings::FogSettings& EnvironmentFog() const { return environmentFog; }
    bool OverrideSunOrientation() const { return overrideSunOrientation; }
    Engine::Vector3 SunOrientation() const { return sunOrientation; }
    const std::vector<Quad>& Quads() const { return quads; }
    bool IsValid() const { return !quads.empty(); }

    // Two triangles per quad, (a, b, d) and (b, c, d).
    std::unique_ptr<Engine::Mesh> GenerateRegionMesh(bool readable) const;
    // The quads' centres averaged, each weighing its area in whole 500-unit steps rounded up. A region
    // whose quads have no area at all gives the plain average of its corners, with a warning; one without
    // quads gives none.
    std::optional<Engine::Vector3> GetCenter() const;

    BOOST_DESCRIBE_CLASS(RegionData, (),
                         (regionName, priority, regionMusic, overrideEnvironmentLighting, environmentLighting,
                          overrideSunSettings, sunSettings, overrideFogSettings, environmentFog,
                          overrideSunOrientation, sunOrientation, quads),
                         (), ())
};
