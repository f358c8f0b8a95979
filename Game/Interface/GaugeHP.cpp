/*
 * Update runs UpdateGauge, which reads the health object afresh, settles visibility first and
 * writes the bar value and number only while the gauge is displayed. Every health read goes
 * through HealthObject, so a missing health object leaves the gauge as it is in UpdateGauge and
 * counts as 0 in GetNormalizedHealth.
 */
#include "Game/Interface/GaugeHP.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GaugeHP, Gauge, "GaugeHP")

IHaveHealth* GaugeHP::HealthObject() const {
    // Casts from the component to the interface; the result is null for an empty reference or a
    // component without IHaveHealth, so callers test it.
    return dynamic_cast<IHaveHealth*>(healthObject.get());
}

float GaugeHP::GetNormalizedHealth() const {
    const IHaveHealth* health = HealthObject();
    return health ? health->NormalizedHealth() : 0.f;
}

void GaugeHP::Start() {
    if (hideWhenFull) SetDisplay(GetNormalizedHealth() < 1.f, true);
    if (showNumbers)
        UpdateNumbers();
    else if (Engine::TextMesh* text = numbers.get())
        text->gameObject().SetActive(false);
}

void GaugeHP::UpdateGauge() {
    const IHaveHealth* health = HealthObject();
    if (!health) return;
    if (health->GetCurrentHealth() <= 0.f && gameObject().activeInHierarchy()) {
        SetDisplay(false, true);
        return;
    }
    const float fraction = GetNormalizedHealth();
    if (hideWhenFull) SetDisplay(fraction < 1.f, false);
    if (IsDisplayed()) {
        SetValue(fraction);
        UpdateNumbers();
    }
}

void GaugeHP::UpdateNumbers() {
    Engine::TextMesh* text = numbers.get();
    const IHaveHealth* health = HealthObject();
    if (!text || !health) return;
    // A still health costs no new text.
    const float current = health->GetCurrentHealth();
    // numbersShownFor starts at 0, so the empty-text test is what lets a first health of 0 be
    // written into a blank label.
    if (current == numbersShownFor && !text->text.empty()) return;
    numbersShownFor = current;
    text->text = Engine::Text::Format(current, "F0");
}

void GaugeHP::SetAlphaColors(float alpha) {
    Gauge::SetAlphaColors(alpha);
    if (Engine::TextMesh* text = numbers.get(); text && showNumbers)
        text->color = GetColor(numbersColor, alpha);
}
