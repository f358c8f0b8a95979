/*
 * Ties the rendering state into the application's frame and reset cycle through a single system
 * object. The first Ensure() registers it; from then on Render() handles per-frame state and
 * Reset() returns the rendering modules to their defaults. The camera list holds plain pointers it
 * does not own, so a camera must be removed before it is destroyed.
 */
#include "Engine/Rendering/RenderingSystem.h"

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Rendering/Debug.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/ImmediateMode.h"
#include "Engine/Rendering/QualitySettings.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Engine/Rendering/RenderTexture.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/Rendering/Shader.h"

namespace Engine {

RenderingSystem& RenderingSystem::Ensure() {
    static RenderingSystem system;
    static bool registered = false;
    if (!registered) {
        // Set before registering, so a nested call to Ensure() cannot register the system twice.
        registered = true;
        Application::RegisterSystem(system);
    }
    return system;
}

void RenderingSystem::AddCamera(Camera& camera) {
    // Adding a camera again keeps its first position; removing and re-adding moves it to the end.
    if (std::find(enabledCameras.begin(), enabledCameras.end(), &camera) == enabledCameras.end())
        enabledCameras.push_back(&camera);
}

void RenderingSystem::RemoveCamera(Camera& camera) {
    std::erase(enabledCameras, &camera);
}

void RenderingSystem::Render() {
    Graphics::FlushDraws();
    ImmediateMode::BeginFrame();
    Gizmos::Clear();
}

void RenderingSystem::Reset() {
    enabledCameras.clear();
    Graphics::ResetDraws();
    ImmediateMode::BeginFrame();
    Gizmos::Clear();
    Screen::Reset();
    RenderSettings::Reset();
    QualitySettings::Reset();
    Shader::Reset();
    RenderTexture::SetActive(nullptr);
}

}  // namespace Engine
