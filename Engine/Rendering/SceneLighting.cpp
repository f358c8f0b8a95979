/*
 * Copies a scene's authored lighting into the global RenderSettings once, on waking.
 */
#include "Engine/Rendering/SceneLighting.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::SceneLighting, Engine::Behaviour, "Engine.SceneLighting")

namespace Engine {

// Later edits to the fields do not reach RenderSettings. Ambient intensity and fog density are not
// written, so they keep their current values.
void SceneLighting::Awake() {
    RenderSettings::SetAmbientMode(ambientMode);
    RenderSettings::SetAmbientSkyColor(ambientSkyColor);
    RenderSettings::SetAmbientEquatorColor(ambientEquatorColor);
    RenderSettings::SetAmbientGroundColor(ambientGroundColor);
    RenderSettings::SetFog(fog);
    RenderSettings::SetFogMode(fogMode);
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetFogStartDistance(fogStartDistance);
    RenderSettings::SetFogEndDistance(fogEndDistance);
    RenderSettings::SetSun(sun.get());
}

}  // namespace Engine
