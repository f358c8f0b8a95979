/*
 * Computes a canvas scale factor from the screen size and dpi and writes it to the canvas. Apply
 * gathers the inputs, and ComputeScaleFactor does the arithmetic without touching the canvas.
 */
#include "Engine/UI/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/UI/Canvas.h"

ENGINE_REGISTER_TYPE(Engine::CanvasScaler, Engine::Behaviour, "Engine.CanvasScaler")

namespace Engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ConstantPhysicalSize:
            // A 192 dpi screen with a 96 dpi default gives 2; a dpi of zero or less means unknown
            // and uses the fallback.
            return (dpi > 0.0f ? dpi : fallbackScreenDPI) / defaultSpriteDPI;
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // Avoids dividing by zero in the ratios below.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float byWidth = screen.x / referenceResolution.x;
    const float byHeight = screen.y / referenceResolution.y;
    // A 1600x600 screen against 800x600 has ratios 2 and 1: Expand takes 1, Shrink takes 2.
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space makes halfway between "twice as wide" and "half as tall" come out at 1.
    const float logScale =
        Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), Mathf::Clamp01(matchWidthOrHeight));
    // Ratios 4 and 1 at a match of 0.5 have logs 2 and 0, which blend to 1 and give a factor of 2,
    // where a linear blend would give 2.5.
    return std::exp2(logScale);
}

void CanvasScaler::Apply(Canvas& canvas) const {
    Vector2 screen{float(Screen::width()), float(Screen::height())};
    // A camera may cover only part of the screen, so its own pixel rectangle counts.
    if (canvas.effectiveRenderMode() == RenderMode::ScreenSpaceCamera)
        screen = canvas.worldCamera->pixelRect().size();
    canvas.scaleFactor = ComputeScaleFactor(screen, Screen::dpi());
    canvas.referencePixelsPerUnit = referencePixelsPerUnit;
}

}  // namespace Engine
