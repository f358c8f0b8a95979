#pragma once
// The health bar over a character or a battle: follows anything that has health, hides while full (when
// asked to), vanishes at once at 0 and can print the health as a whole number.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/TextMesh.h"
#include "Game/Characters/IHaveHealth.h"
#include "Game/Interface/Gauge.h"

class GaugeHP : public Gauge {
public:
    // Authored; the health object is any component that has health.
    Engine::Ref<Engine::Behaviour> healthObject;
    bool hideWhenFull = true;
    bool showNumbers = false;
    Engine::Ref<Engine::TextMesh> numbers;
    Engine::Color numbersColor{1.f, 1.f, 1.f, 1.f};

    IHaveHealth* HealthObject() const;
    void SetHealthObject(Engine::Behaviour* object) { healthObject = object; }

    void UpdateGauge();
    // Current over maximum health; 0 without a health object or a maximum.
    float GetNormalizedHealth() const;
    void UpdateNumbers();
    void SetAlphaColors(float alpha) override;

    void Start() override;
    void Update() override { UpdateGauge(); }

private:
    float numbersShownFor = 0.f;

    BOOST_DESCRIBE_CLASS(GaugeHP, (Gauge), (healthObject, hideWhenFull, showNumbers, numbers, numbersColor),
                         (), ())
};
