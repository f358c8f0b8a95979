#pragma once
// A scene's own lighting as authored data: ambient gradient, fog and the sun. When it wakes it makes
// them the renderer's settings, so a scene places it before anything that reads the lighting.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/RenderSettings.h"

namespace Engine {

class SceneLighting : public Behaviour {
public:
    // Authored.
    AmbientMode ambientMode = AmbientMode::Trilight;
    Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
    Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
    Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Ref<Light> sun;  // optional

protected:
    void Awake() override;

private:
    BOOST_DESCRIBE_CLASS(SceneLighting, (Behaviour),
                         (ambientMode, ambientSkyColor, ambientEquatorColor, ambientGroundColor, fog, fogMode,
                          fogColor, fogStartDistance, fogEndDistance, sun),
                         (), ())
};

}  // namespace Engine
