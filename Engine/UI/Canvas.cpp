/*
 * Registers canvases with the UI system while they are enabled and fits screen-space ones to the
 * screen or to their camera. UpdatePlacement lets an enabled scaler choose the scale factor, then
 * derives size, position and scale from it. The effective render mode, not the authored one,
 * decides the branch, and parent walks decide which canvas is the root.
 */
#include "Engine/UI/Canvas.h"

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/UISystem.h"

ENGINE_REGISTER_TYPE(Engine::Canvas, Engine::Behaviour, "Engine.Canvas")

namespace Engine {

void Canvas::Awake() {
    RequireRectTransform(*this);
}

void Canvas::OnEnable() {
    UISystem::Instance().AddCanvas(*this);
    // Placed at once, so that its rectangle is right before the UI system's next update.
    if (isRootCanvas()) UpdatePlacement();
}

void Canvas::OnDisable() {
    UISystem::Instance().RemoveCanvas(*this);
}

// Only canvases above are examined; this one's own enabled state plays no part.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* above = t->GetComponent<Canvas>(); above && above->isActiveAndEnabled())
            return false;
    return true;
}

// The walk goes on to the top and each active canvas found replaces the last, so the outermost one
// wins.
Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* above = t->GetComponent<Canvas>(); above && above->isActiveAndEnabled()) root = above;
    return *root;
}

RenderMode Canvas::effectiveRenderMode() const {
    if (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera) return RenderMode::ScreenSpaceOverlay;
    return renderMode;
}

Camera* Canvas::eventCamera() const {
    switch (effectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return worldCamera.get();
        case RenderMode::WorldSpace:
            return worldCamera ? worldCamera.get() : Camera::main();
    }
    return nullptr;
}

void Canvas::UpdatePlacement() {
    // Must run first: it writes the scaleFactor read below. World canvases get the factor too,
    // although they are not moved.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Apply(*this);
    const RenderMode mode = effectiveRenderMode();
    if (mode == RenderMode::WorldSpace) return;
    RectTransform& rt = rectTransform();
    Transform& t = transform();
    const float scale = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    rt.anchorMin = rt.anchorMax = Vector2::zero();
    rt.pivot = {0.5f, 0.5f};
    if (mode == RenderMode::ScreenSpaceOverlay) {
        const Vector2 screen{float(Screen::width()), float(Screen::height())};
        // On a 1920x1080 screen with scale 2 the canvas is 960x540 units, centred at (960, 540)
        // and scaled by 2, so it covers the screen exactly.
        rt.sizeDelta = screen / scale;
        t.SetPositionAndRotation({screen.x * 0.5f, screen.y * 0.5f, 0.0f}, Quaternion::identity());
        t.SetLocalScale({scale, scale, scale});
    } else {
        // effectiveRenderMode yields camera mode only when worldCamera is set, so no null check is
        // needed here.
        const Camera& camera = *worldCamera;
        const Rect pixels = camera.pixelRect();
        // World height visible at planeDistance. An orthographic size of 5 gives 10 units whatever
        // the distance; in perspective it grows with the distance.
        const float viewHeight =
            camera.orthographic ? 2.0f * camera.orthographicSize
                                : 2.0f * planeDistance * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
        const float unitsPerPixel = pixels.height > 0.0f ? viewHeight / pixels.height : 1.0f;
        const Transform& eye = camera.transform();
        rt.sizeDelta = pixels.size() / scale;
        t.SetPositionAndRotation(eye.position() + eye.forward() * planeDistance, eye.rotation());
        // With 10 units over 1000 pixels and scale 2, one canvas unit is 0.02 world units; the
        // canvas is 500 units high and so spans the 10 visible units.
        const float world = unitsPerPixel * scale;
        t.SetLocalScale({world, world, world});
    }
    rt.Refresh();
}

void Canvas::ForceUpdateCanvases() {
    UISystem::Instance().UpdateCanvases();
}

}  // namespace Engine
