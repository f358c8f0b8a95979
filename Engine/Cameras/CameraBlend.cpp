/*
 * Supplies the easing curves of a camera blend and looks up the blend for an ordered pair of
 * camera names.
 */
#include "Engine/Cameras/CameraBlend.h"

#include <algorithm>

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::CameraBlenderSettings, Engine::Object, "Engine.CameraBlenderSettings")

namespace Engine {

// Progress is clamped first, so overshoot ends exactly at 1; Cut gives 1 even at 0. At t = 0.25,
// EaseInOut gives 0.15625, EaseIn 0.0625 and EaseOut 0.4375.
float CameraBlendDefinition::Ease(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    switch (style) {
        case CameraBlendStyle::Cut:
            return 1.f;
        case CameraBlendStyle::EaseInOut:
            return t * t * (3.f - 2.f * t);
        case CameraBlendStyle::EaseIn:
            return t * t;
        case CameraBlendStyle::EaseOut:
            return t * (2.f - t);
        case CameraBlendStyle::Linear:
            return t;
    }
    return t;
}

CameraBlendDefinition CameraBlenderSettings::GetBlendForVirtualCameras(
    std::string_view fromCamera, std::string_view toCamera, const CameraBlendDefinition& fallback) const {
    for (const CustomBlend& b : customBlends)
        if (b.from == fromCamera && b.to == toCamera) return b.blend;
    return fallback;
}

}  // namespace Engine
