/*
 * Binds to one resource value and redraws from its change event. Initialize sets the icon, moves
 * the listener and draws at once; later changes arrive through RefreshValue, which sets
 * visibility, pulse, colour and text in that order. With increments on, the text is a sum gathered
 * over a time window that Update counts down.
 */
#include "Game/Interface/ResourceDisplaySlot.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ResourceDisplaySlot, Engine::Behaviour, "ResourceDisplaySlot")

// The listener is bound to the slot, so a destroyed slot is skipped and dropped by the value's event even
// when the value's owner went first.
void ResourceDisplaySlot::Initialize(Engine::Sprite* iconSprite, ResourceValue& boundValue,
                                     bool showMaximum) {
    displayMaxValue = showMaximum;
    if (Engine::Image* image = icon.get()) image->sprite = iconSprite;
    if (value && value != &boundValue) value->OnChanged.Remove(this, &ResourceDisplaySlot::RefreshValue);
    // Binding the same value again skips both the removal and this call, so the slot never listens
    // to it twice.
    if (value != &boundValue) boundValue.OnChanged.Add(this, &ResourceDisplaySlot::RefreshValue);
    value = &boundValue;
    RefreshValue(boundValue);
}

void ResourceDisplaySlot::RefreshValue(ResourceValue& changed) {
    if (&changed != value) return;
    gameObject().SetActive(!(hideIfEmpty && changed.Current() == 0));
    std::string text = DisplayedValue(changed);
    // Checked after SetActive above, so a slot that has just been hidden starts no pulse and one
    // that has just been shown can.
    if (pulseOnValueChanged && gameObject().activeInHierarchy()) {
        StopAllRoutines();
        StartRoutine(Pulse());
    }
    Engine::UIText* label = textMesh.get();
    if (!label) return;
    label->color = changed.Current() < changed.Maximum() ? notFullColor : fullColor;
    if (displayMaxValue) text += "/" + std::to_string(changed.Maximum());
    label->text = std::move(text);
}

// A decrease reads with its own sign ("-5"), a gain or no change with a plus ("+5", "+0").
std::string ResourceDisplaySlot::DisplayedValue(const ResourceValue& changed) {
    // Beyond making text, this call advances the running sum, so it must run once per change: 10
    // to 15 reads "+5", and a drop to 12 inside the same window reads "+2".
    if (!showIncrements) return std::to_string(changed.Current());
    const int change = changed.Current() - changed.Previous();
    if (incrementOngoing) {
        currentIncrement += change;
    } else {
        incrementOngoing = true;
        // Set by the first change of a window and not extended by later ones. When it runs out the
        // text stays, and the next change starts a new sum.
        incrementCountdown = incrementDuration;
        currentIncrement = change;
    }
    return currentIncrement < 0 ? std::to_string(currentIncrement) : "+" + std::to_string(currentIncrement);
}

void ResourceDisplaySlot::Update() {
    if (!incrementOngoing) return;
    incrementCountdown -= Engine::Time::deltaTime();
    if (incrementCountdown < 0.f) incrementOngoing = false;
}

Engine::Routine ResourceDisplaySlot::Pulse() {
    transform().SetLocalScale(Engine::Vector3::one());
    float elapsed = 0.f;
    // A duration of 0 skips the loop and leaves the scale at one. Otherwise the last frame may
    // evaluate the curve slightly past 1, and that scale remains.
    while (elapsed < pulseDuration) {
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
        const float scale = pulseScaleAnimation.Evaluate(pulseDuration > 0.f ? elapsed / pulseDuration : 1.f);
        transform().SetLocalScale({scale, scale, scale});
    }
}

void ResourceDisplaySlot::OnDisable() {
    // A slot disabled in mid-pulse would otherwise keep a partial scale when it is shown again.
    if (pulseOnValueChanged) transform().SetLocalScale(Engine::Vector3::one());
}
