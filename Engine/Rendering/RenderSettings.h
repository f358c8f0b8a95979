/*
 * Declares the static access point for scene lighting, together with the enums that select the
 * ambient and fog modes. Callers never create an instance: each getter and setter works on the
 * same global values. Colours pass by value, while the sun passes as a plain pointer.
 */
#pragma once
// Scene-wide lighting: ambient light, fog and the sun.
#include <boost/describe/enum.hpp>

#include "Engine/Math/Color.h"

namespace Engine {

// A forward declaration is enough because only pointers to Light appear here; files that use the
// light must include its header.
class Light;

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
// Boost.Describe knows just the enumerators listed here, so a new one must be added to this list
// as well as to the enum.
BOOST_DESCRIBE_ENUM(AmbientMode, Skybox, Trilight, Flat, Custom)
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
BOOST_DESCRIBE_ENUM(FogMode, Linear, Exponential, ExponentialSquared)

class RenderSettings {
public:
    static AmbientMode ambientMode();
    static void SetAmbientMode(AmbientMode value);
    static Color ambientSkyColor();
    static void SetAmbientSkyColor(Color value);
    static Color ambientEquatorColor();
    static void SetAmbientEquatorColor(Color value);
    static Color ambientGroundColor();
    static void SetAmbientGroundColor(Color value);
    // The flat ambient colour is the sky colour.
    static Color ambientLight() { return ambientSkyColor(); }
    // Shares storage with the sky colour, so setting the flat colour also changes the sky part of
    // a Trilight gradient.
    static void SetAmbientLight(Color value) { SetAmbientSkyColor(value); }
    static float ambientIntensity();
    static void SetAmbientIntensity(float value);

    static bool fog();
    static void SetFog(bool value);
    static Color fogColor();
    static void SetFogColor(Color value);
    static FogMode fogMode();
    static void SetFogMode(FogMode value);
    static float fogDensity();
    static void SetFogDensity(float value);
    static float fogStartDistance();
    static void SetFogStartDistance(float value);
    static float fogEndDistance();
    static void SetFogEndDistance(float value);

    // The directional light the sky follows; null when the scene has none.
    static Light* sun();
    static void SetSun(Light* value);

    static void Reset();
};

}  // namespace Engine
