#pragma once
// How the camera brain moves from one live virtual camera to the next: a style and a time, chosen by the
// pair of camera names from a blend settings asset, else the brain's default. A cut takes no time.
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Object.h"

namespace Engine {

enum class CameraBlendStyle { Cut = 0, EaseInOut = 1, EaseIn = 2, EaseOut = 3, Linear = 4 };
BOOST_DESCRIBE_ENUM(CameraBlendStyle, Cut, EaseInOut, EaseIn, EaseOut, Linear)

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.f;

    CameraBlendDefinition() = default;
    CameraBlendDefinition(CameraBlendStyle blendStyle, float seconds) : style(blendStyle), time(seconds) {}

    // Seconds the blend takes: 0 for a cut.
    float duration() const { return style == CameraBlendStyle::Cut || time <= 0.f ? 0.f : time; }
    // Eased progress for a linear progress t in [0, 1].
    float Ease(float t) const;

    BOOST_DESCRIBE_CLASS(CameraBlendDefinition, (), (style, time), (), ())
};

struct CustomBlend {
    std::string from;  // virtual camera object names
    std::string to;
    CameraBlendDefinition blend;

    BOOST_DESCRIBE_CLASS(CustomBlend, (), (from, to, blend), (), ())
};

class CameraBlenderSettings : public Object {
public:
    CameraBlenderSettings() = default;
    explicit CameraBlenderSettings(std::string name) : Object(std::move(name)) {}

    // The first entry for exactly this pair, else `fallback`.
    CameraBlendDefinition GetBlendForVirtualCameras(std::string_view fromCamera, std::string_view toCamera,
                                                    const CameraBlendDefinition& fallback) const;

    std::vector<CustomBlend> customBlends;

    BOOST_DESCRIBE_CLASS(CameraBlenderSettings, (Object), (customBlends), (), ())
};

}  // namespace Engine
