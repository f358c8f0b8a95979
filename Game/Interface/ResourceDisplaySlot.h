#pragma once
// One resource amount with its icon, bound to a resource value and redrawn at each of its changes; it can
// read as a running "+N" of the recent changes, show the maximum, pulse, and hide while empty.
#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UIText.h"
#include "Game/City/ResourceValue.h"

class ResourceDisplaySlot : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::UIText> textMesh;
    Engine::Color fullColor = Engine::Color::white();
    Engine::Color notFullColor = Engine::Color::white();
    bool hideIfEmpty = false;
    bool showIncrements = false;
    float incrementDuration = 1.f;
    bool pulseOnValueChanged = false;
    float pulseDuration = 0.25f;
    Engine::AnimationCurve pulseScaleAnimation = Engine::AnimationCurve::Constant(0.f, 1.f, 1.f);
    bool displayMaxValue = false;

    // Binds the value (it must outlive the slot or stay unchanged once the slot is gone) and draws it.
    void Initialize(Engine::Sprite* iconSprite, ResourceValue& boundValue, bool showMaximum);
    void RefreshValue(ResourceValue& changed);
    void SetIncrementsDuration(float seconds) { incrementDuration = seconds; }
    ResourceValue* Value() const { return value; }

    void Update() override;
    void OnDisable() override;

private:
    std::string DisplayedValue(const ResourceValue& changed);
    Engine::Routine Pulse();

    ResourceValue* value = nullptr;
    bool incrementOngoing = false;
    float incrementCountdown = 0.f;
    int currentIncrement = 0;

    BOOST_DESCRIBE_CLASS(ResourceDisplaySlot, (Engine::Behaviour),
                         (icon, textMesh, fullColor, notFullColor, hideIfEmpty, showIncrements,
                          incrementDuration, pulseOnValueChanged, pulseDuration, pulseScaleAnimation,
                          displayMaxValue),
                         (), ())
};
