/*
 * Start chooses the camera before it applies the offset, since the move may need it as its target,
 * and three width-to-height ratios become one factor that scales a single backward move.
 */
#include "Z_External/QuorvelFramework/Mobile/Display/CameraResolutionAdapter.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Screen.h"

ENGINE_REGISTER_TYPE(Quorvel::Mobile::Display::CameraResolutionAdapter, Engine::Behaviour,
                     "Quorvel.Mobile.Display.CameraResolutionAdapter")

namespace Quorvel::Mobile::Display {

void CameraResolutionAdapter::Start() {
    targetCamera = GetCamera();
    ApplyChanges();
}

Engine::Camera* CameraResolutionAdapter::GetCamera() const {
    if (Engine::Camera* own = gameObject().GetComponent<Engine::Camera>()) return own;
    return Engine::Camera::main();
}

void CameraResolutionAdapter::ApplyChanges() {
    if (!targetCamera && !applyOnThisObject) return;
    Engine::Transform& moved = applyOnThisObject ? transform() : targetCamera->transform();
    const float a =
        static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
    const float d = GetFormat(defaultResolution);
    const float m = GetFormat(maxResolution);
    // Both differences are negative on a narrow phone and cancel: 1080 by 1920 gives (0.5625 -
    // 0.8) / (0.4865 - 0.8), about 0.76 of maxOffset. Equal reference shapes would divide by zero,
    // so they move nothing.
    const float t = d == m ? 0.f : std::clamp((a - d) / (m - d), 0.f, 1.f);
    // The move is relative to the current position, so running this twice would pull back twice.
    moved.SetPosition(moved.position() - moved.forward() * (maxOffset * t));
}

}  // namespace Quorvel::Mobile::Display
