/*
 * Turns UI measurements into a scroll position and a canvas scale, and binds button clicks; both
 * focus calls end in one formula, and the overload taking a width writes its result back.
 */
#include "Z_External/QuorvelFramework/Helper/UIHelper.h"

#include <algorithm>
#include <cmath>

namespace Quorvel::Helper {

void UIHelper::FocusHorizontalScrollRectOnCenter(Engine::ScrollRect& scrollRect,
                                                 const Engine::RectTransform& rectTransform,
                                                 float normalizedPosition) {
    FocusHorizontalScrollRectOnCenter(scrollRect, rectTransform.sizeDelta.x, normalizedPosition);
}

void UIHelper::FocusHorizontalScrollRectOnCenter(Engine::ScrollRect& scrollRect, float UIWidth,
                                                 float normalizedPosition) {
    // Read and written back whole, so the vertical position is kept.
    Engine::Vector2 position = scrollRect.normalizedPosition();
    position.x = GetHorizontalScrollRectOnCenterValue(scrollRect, UIWidth, normalizedPosition);
    scrollRect.SetNormalizedPosition(position);
}

float UIHelper::GetHorizontalScrollRectOnCenterValue(const Engine::ScrollRect& scrollRect, float UIWidth,
                                                     float normalizedPosition) {
    const float contentWidth = scrollRect.content ? scrollRect.content->sizeDelta.x : 0.f;
    // Content 1000 wide in a view of 200 gives (1000 / 800 - 1) / 2 = 0.125, so 0 maps to -0.125
    // and 1 to 1.125.
    const float offset = (std::fabs(contentWidth) / std::fabs(contentWidth - UIWidth) - 1.f) / 2.f;
    const float t = std::clamp(normalizedPosition, 0.f, 1.f);
    return t + offset * (2.f * t - 1.f);
}

float UIHelper::GetCanvasScalerScale(float width, float height, const Engine::CanvasScaler& canvasScaler) {
    const Engine::Vector2 reference = canvasScaler.referenceResolution;
    const float m = canvasScaler.matchWidthOrHeight;
    // Weighted geometric mean: 1600x300 against 800x600 gives 2 at m = 0, 0.5 at m = 1 and 1 at m
    // = 0.5.
    return std::pow(width / reference.x, 1.f - m) * std::pow(height / reference.y, m);
}

void UIHelper::RegisterButtonEvent(Engine::Button* button, ButtonEvent dispatch) {
    if (!button) return;
    button->onClick.Add(button, [dispatch = std::move(dispatch)] {
        // Calling an empty std::function would throw.
        if (dispatch) dispatch();
    });
}

}  // namespace Quorvel::Helper
