#pragma once
// Interface helpers: centring a horizontal scroll view, the canvas scale for a screen size, button bindings.
#include <functional>

#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"

namespace Quorvel::Helper {

class UIHelper {
public:
    UIHelper() = delete;

    using ButtonEvent = std::function<void()>;

    static void FocusHorizontalScrollRectOnCenter(Engine::ScrollRect& scrollRect,
                                                  const Engine::RectTransform& rectTransform,
                                                  float normalizedPosition);
    static void FocusHorizontalScrollRectOnCenter(Engine::ScrollRect& scrollRect, float UIWidth,
                                                  float normalizedPosition);
    // The horizontal position that brings the point at normalizedPosition of the content to the centre of a
    // view UIWidth wide: 0.5 stays 0.5 and the ends move out by the same offset.
    static float GetHorizontalScrollRectOnCenterValue(const Engine::ScrollRect& scrollRect, float UIWidth,
                                                      float normalizedPosition);
    static float GetCanvasScalerScale(float width, float height, const Engine::CanvasScaler& canvasScaler);
    // A click calls dispatch (when there is one); no button, nothing.
    static void RegisterButtonEvent(Engine::Button* button, ButtonEvent dispatch);
};

}  // namespace Quorvel::Helper
