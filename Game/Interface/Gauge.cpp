/*
 * The front rectangle's width is itself the stored value: SetValue writes it, and Value reads it
 * back as a share of the width recorded in Awake. Visibility is separate: SetDisplay flips a flag,
 * raises the matching event and starts a fade routine, which writes both alphas through the
 * virtual SetAlphaColors, where a derived gauge can step in.
 */
#include "Game/Interface/Gauge.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(Gauge, Engine::Behaviour, "Gauge")

namespace {
void LayOut(Engine::Rectangle* rectangle, float width, float height, const Engine::Color& color) {
    if (!rectangle) return;
    rectangle->pivot = Engine::RectanglePivot::Corner;
    rectangle->width = width;
    rectangle->height = height;
    rectangle->color = color;
    rectangle->transform().SetLocalPosition({-width / 2.f, 0.f, 0.f});
}
}  // namespace

void Gauge::Awake() {
    const Engine::Rectangle* front = gauge.get();
    if (!front) return;
    maxWidth = gaugeWidth;
    // The starting state is read from the front's alpha: anything other than exactly 1 counts as
    // hidden.
    displayed = front->color.a == 1.f;
}

void Gauge::OnValidate() {
    LayOut(gauge.get(), gaugeWidth, gaugeHeight, gaugeColor);
    LayOut(gaugeBackground.get(), gaugeWidth, gaugeHeight, gaugeBackgroundColor);
}

float Gauge::Value() const {
    // The recorded width is 0 until Awake has run with a front rectangle, so the value reads 0
    // instead of dividing by zero.
    return maxWidth > 0.f ? CurrentWidth() / maxWidth : 0.f;
}

void Gauge::SetValue(float normalized) {
    if (Engine::Rectangle* front = gauge.get()) front->width = std::clamp(normalized, 0.f, 1.f) * gaugeWidth;
}

float Gauge::CurrentWidth() const {
    const Engine::Rectangle* front = gauge.get();
    return front ? front->width : 0.f;
}

void Gauge::SetDisplay(bool enabled, bool immediate) {
    if (!gameObject().activeInHierarchy() || displayed == enabled) return;
    // Changed before the events, so their listeners already see the new state.
    displayed = enabled;
    if (enabled)
        OnAppearing.Raise();
    else
        OnDisappearing.Raise();
    // A fade still under way is stopped, or both would write the alphas.
    if (displayAnimationCoroutine) StopRoutine(displayAnimationCoroutine);
    displayAnimationCoroutine = StartRoutine(DisplayAnimation(enabled, immediate));
}

Engine::Routine Gauge::DisplayAnimation(bool appear, bool immediate) {
    if (!gauge || !gaugeBackground) co_return;
    Timer timer(appear ? appearingDuration : disappearingDuration, false);
    const float start = appear ? 0.f : 1.f;
    const float end = appear ? 1.f : 0.f;
    while (true) {
        if (timer.IsOver() || immediate) {
            SetAlphaColors(end);
            co_return;
        }
        timer.Update(Engine::Time::deltaTime());
        // A quarter of the way through, appearing gives alpha 0.25 and disappearing gives 1 - 0.25
        // = 0.75.
        SetAlphaColors(start + (end - start) * std::clamp(timer.NormalizedElapsed(), 0.f, 1.f));
        co_await Engine::NextFrame{};
    }
}

void Gauge::SetFrontColor(const Engine::Color& color) {
    if (Engine::Rectangle* front = gauge.get()) front->color = color;
}

void Gauge::SetBackColor(const Engine::Color& color) {
    if (Engine::Rectangle* back = gaugeBackground.get()) back->color = color;
}

void Gauge::SetAlphaColors(float alpha) {
    // Starts from the authored colours, so a colour given through SetFrontColor or SetBackColor is
    // replaced at the next fade step.
    SetFrontColor(GetColor(gaugeColor, alpha));
    SetBackColor(GetColor(gaugeBackgroundColor, alpha));
}

Engine::Color Gauge::GetColor(Engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}
