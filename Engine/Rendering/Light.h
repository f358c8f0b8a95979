/*
 * Keeps a light's settings as public fields with defaults and no logic of its own. The
 * Boost.Describe lists expose the enumerators and fields by name to code that walks them, so a new
 * field stays invisible there until it is added to the list.
 */
#pragma once
// A light source; the renderer model keeps its settings for the lighting code and tests.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Math/Color.h"

namespace Engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
BOOST_DESCRIBE_ENUM(LightType, Spot, Directional, Point, Area)
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
BOOST_DESCRIBE_ENUM(LightShadows, None, Hard, Soft)

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    float bounceIntensity = 1.0f;
    // -1 sets every bit of the mask.
    int cullingMask = -1;

    BOOST_DESCRIBE_CLASS(Light, (Behaviour),
                         (type, color, intensity, range, spotAngle, shadows, shadowStrength, bounceIntensity,
                          cullingMask),
                         (), ())
};

}  // namespace Engine
