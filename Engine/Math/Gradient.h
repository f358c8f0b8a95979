#pragma once
// A colour over a 0..1 position: colour keys give red, green and blue, alpha keys give alpha, each
// interpolated between its neighbouring keys (or held at the nearest key outside them).
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Math/Color.h"

namespace Engine {

struct GradientColorKey {
    Color color = Color::white();
    float time = 0.f;

    BOOST_DESCRIBE_STRUCT(GradientColorKey, (), (color, time))
};

struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;

    BOOST_DESCRIBE_STRUCT(GradientAlphaKey, (), (alpha, time))
};

enum class GradientMode { Blend = 0, Fixed = 1 };
BOOST_DESCRIBE_ENUM(GradientMode, Blend, Fixed)

class Gradient {
public:
    // Authored in time order (SetKeys sorts them).
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    // Blend interpolates; fixed takes the first key at or after the position.
    GradientMode mode = GradientMode::Blend;

    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    bool empty() const { return colorKeys.empty() && alphaKeys.empty(); }
    // White and opaque where a kind of key is missing.
    Color Evaluate(float time) const;

    BOOST_DESCRIBE_CLASS(Gradient, (), (colorKeys, alphaKeys, mode), (), ())
};

}  // namespace Engine
