/*
 * Holds the scene's ambient, fog and sun values in one shared state that the static accessors read
 * and write. Getters go straight to State(), so reading never registers the rendering system,
 * while setters go through Write(), which does. That registration is what lets
 * RenderingSystem::Reset reach the Reset here and undo the changes. Values are stored as given,
 * without range checks.
 */
#include "Engine/Rendering/RenderSettings.h"

#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/RenderingSystem.h"

namespace Engine {

namespace {
struct LightingState {
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color sky{0.212f, 0.227f, 0.259f, 1.0f};
    Color equator{0.114f, 0.125f, 0.133f, 1.0f};
    Color ground{0.047f, 0.043f, 0.035f, 1.0f};
    float ambientIntensity = 1.0f;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    Ref<Light> sun;
};
// Built on the first call, so code running during static initialisation elsewhere still finds the
// defaults in place.
LightingState& State() {
    static LightingState state;
    return state;
}
// Every write goes through here so that Reset is wired before the first change.
LightingState& Write() {
    RenderingSystem::Ensure();
    return State();
}
}  // namespace

AmbientMode RenderSettings::ambientMode() {
    return State().ambientMode;
}
void RenderSettings::SetAmbientMode(AmbientMode value) {
    Write().ambientMode = value;
}
Color RenderSettings::ambientSkyColor() {
    return State().sky;
}
// This is also the value behind ambientLight(), so a change here changes the flat ambient colour
// too.
void RenderSettings::SetAmbientSkyColor(Color value) {
    Write().sky = value;
}
Color RenderSettings::ambientEquatorColor() {
    return State().equator;
}
void RenderSettings::SetAmbientEquatorColor(Color value) {
    Write().equator = value;
}
Color RenderSettings::ambientGroundColor() {
    return State().ground;
}
void RenderSettings::SetAmbientGroundColor(Color value) {
    Write().ground = value;
}
float RenderSettings::ambientIntensity() {
    return State().ambientIntensity;
}
void RenderSettings::SetAmbientIntensity(float value) {
    Write().ambientIntensity = value;
}

bool RenderSettings::fog() {
    return State().fog;
}
void RenderSettings::SetFog(bool value) {
    Write().fog = value;
}
Color RenderSettings::fogColor() {
    return State().fogColor;
}
void RenderSettings::SetFogColor(Color value) {
    Write().fogColor = value;
}
FogMode RenderSettings::fogMode() {
    return State().fogMode;
}
void RenderSettings::SetFogMode(FogMode value) {
    Write().fogMode = value;
}
float RenderSettings::fogDensity() {
    return State().fogDensity;
}
void RenderSettings::SetFogDensity(float value) {
    Write().fogDensity = value;
}
float RenderSettings::fogStartDistance() {
    return State().fogStart;
}
// Start and end are stored independently and not compared, so callers may set them in either
// order.
void RenderSettings::SetFogStartDistance(float value) {
    Write().fogStart = value;
}
float RenderSettings::fogEndDistance() {
    return State().fogEnd;
}
void RenderSettings::SetFogEndDistance(float value) {
    Write().fogEnd = value;
}

Light* RenderSettings::sun() {
    return State().sun.get();
}
void RenderSettings::SetSun(Light* value) {
    // Null is accepted and leaves the scene without a sun.
    Write().sun = value;
}

void RenderSettings::Reset() {
    // Uses State() and not Write(), because a reset has no need to register the system. Replacing
    // the whole struct also drops the reference to the sun, so the old scene's light is not
    // carried over.
    State() = LightingState{};
}

}  // namespace Engine
