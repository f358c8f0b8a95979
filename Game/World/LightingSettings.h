#pragma once
// The three parts of a lighting state that regions override and the ambient manager blends.
#include <boost/describe.hpp>

#include "Engine/Math/Color.h"

struct LightingSettings {
    // The ambient gradient.
    struct EnvironmentLighting {
        Engine::Color skyColor{0.f, 0.f, 0.f, 0.f};
        Engine::Color equatorColor{0.f, 0.f, 0.f, 0.f};
        Engine::Color groundColor{0.f, 0.f, 0.f, 0.f};

        bool operator==(const EnvironmentLighting&) const = default;
        BOOST_DESCRIBE_CLASS(EnvironmentLighting, (), (skyColor, equatorColor, groundColor), (), ())
    };

    struct SunSettings {
        Engine::Color lightColor{0.f, 0.f, 0.f, 0.f};
        float intensity = 0.f;

        bool operator==(const SunSettings&) const = default;
        BOOST_DESCRIBE_CLASS(SunSettings, (), (lightColor, intensity), (), ())
    };

    // Linear fog between two distances.
    struct FogSettings {
        bool enabled = false;
        Engine::Color color{0.f, 0.f, 0.f, 0.f};
        float start = 0.f;  // where fog begins
        float end = 0.f;    // where it is full

        bool operator==(const FogSettings&) const = default;
        BOOST_DESCRIBE_CLASS(FogSettings, (), (enabled, color, start, end), (), ())
    };
};
