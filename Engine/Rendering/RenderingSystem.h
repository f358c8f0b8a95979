#pragma once
// The renderer's place in the frame: keeps the enabled cameras in enable order, clears last frame's
// immediate-mode record before the OnGUI pass, and returns every render setting to its default on Reset.
#include <vector>

#include "Engine/Core/EngineSystem.h"

namespace Engine {

class Camera;

class RenderingSystem : public EngineSystem {
public:
    // Registers the system with the application the first time anything of the renderer is used.
    static RenderingSystem& Ensure();

    const std::vector<Camera*>& cameras() const { return enabledCameras; }
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    void Render() override;
    void Reset() override;

private:
    std::vector<Camera*> enabledCameras;
};

}  // namespace Engine
