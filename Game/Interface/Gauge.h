#pragma once
// A bar in the world drawn with two vector rectangles: the front shows a value between 0 and 1 over the full
// width, the back stays whole. The gauge fades both in and out; derived gauges decide what to show and when.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Shapes.h"

class Gauge : public Engine::Behaviour {
public:
    Engine::Event<> OnAppearing;
    Engine::Event<> OnDisappearing;

    // Authored.
    Engine::Ref<Engine::Rectangle> gauge;
    Engine::Ref<Engine::Rectangle> gaugeBackground;
    Engine::Color gaugeColor{1.f, 0.f, 0.f, 1.f};
    Engine::Color gaugeBackgroundColor{0.f, 0.f, 0.f, 1.f};
    float gaugeWidth = 1.f;
    float gaugeHeight = 0.2f;
    float appearingDuration = 0.5f;
    float disappearingDuration = 1.f;

    // Front width over the full width recorded at wake.
    float Value() const;
    void SetValue(float normalized);
    float CurrentWidth() const;
    bool IsDisplayed() const { return displayed; }
    float AppearingDuration() const { return appearingDuration; }
    float DisappearingDuration() const { return disappearingDuration; }

    // Shows or hides with a fade (at once when immediate); nothing while inactive or already so.
    void SetDisplay(bool enabled, bool immediate);
    void SetFrontColor(const Engine::Color& color);
    void SetBackColor(const Engine::Color& color);
    virtual void SetAlphaColors(float alpha);
    static Engine::Color GetColor(Engine::Color color, float alpha);

    // Lays both rectangles out from the authored size and colours: a corner pivot at (-width / 2, 0, 0), so
    // the bar is centred and shrinks towards its left end.
    void OnValidate();

    void Awake() override;

private:
    Engine::Routine DisplayAnimation(bool appear, bool immediate);

    float maxWidth = 0.f;
    Engine::RoutineHandle displayAnimationCoroutine;
    bool displayed = true;

    BOOST_DESCRIBE_CLASS(Gauge, (Engine::Behaviour),
                         (gauge, gaugeBackground, gaugeColor, gaugeBackgroundColor, gaugeWidth, gaugeHeight,
                          appearingDuration, disappearingDuration),
                         (), ())
};
