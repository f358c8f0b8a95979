/*
 * Keeps a value inside a range and lets a pointer set it. Setters funnel through Set, which
 * clamps, drops unchanged values and optionally raises the event; presses and drags reach it
 * through FollowPointer, as a fraction along the rectangle.
 */
#include "Engine/UI/Slider.h"
#include "Engine/Core/GameObject.h"

#include <cmath>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/UI/RectTransformUtility.h"

ENGINE_REGISTER_TYPE(Engine::Slider, Engine::Selectable, "Engine.Slider")

namespace Engine {

float Slider::Clamped(float value) const {
    float v = Mathf::Clamp(value, minimum, maximum);
    if (whole) v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    const float next = Clamped(value);
    if (next == current) return;
    current = next;
    if (notify) onValueChanged.Raise(current);
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float value) {
    minimum = value;
    // Applies the current value again under the new limit: raising the minimum to 0.5 moves a
    // value of 0.2 to 0.5 and notifies listeners.
    Set(current, true);
}

void Slider::SetMaxValue(float value) {
    maximum = value;
    Set(current, true);
}

void Slider::SetWholeNumbers(bool value) {
    whole = value;
    Set(current, true);
}

float Slider::normalizedValue() const {
    // A range without width has no meaningful fraction, so it reads as 0.
    return Mathf::Approximately(minimum, maximum) ? 0.0f : Mathf::InverseLerp(minimum, maximum, current);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::Lerp(minimum, maximum, value));
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    FollowPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    FollowPointer(eventData);
}

void Slider::FollowPointer(const PointerEventData& eventData) {
    // Checked here as well because OnPointerDown calls this even when the base class refused the
    // press.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    const auto* rt = GetComponent<RectTransform>();
    Vector2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                   *rt, eventData.position, eventData.pointerPressRaycast.eventCamera.get(), local))
        return;
    const Rect r = rt->rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    float t = vertical ? Mathf::InverseLerp(r.yMin(), r.yMax(), local.y)
                       : Mathf::InverseLerp(r.xMin(), r.xMax(), local.x);
    // Pressing a quarter of the way from the left on a RightToLeft slider turns 0.25 into 0.75,
    // which is 7.5 in a range of 0 to 10.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

}  // namespace Engine
