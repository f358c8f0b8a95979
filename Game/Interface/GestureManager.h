/*
 * Listeners subscribe to static events and need no instance, while the instance owns the
 * recognisers and holds the authored thresholds. The recognisers are created in Start, so their
 * accessors return null before that.
 */
#pragma once
// Sets up one tap, one pan and one pinch recogniser and republishes what they report as class-wide events:
// a finished tap's screen position, a pan step divided by the screen height, and a pinch's distance change.
#include <memory>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Input/GestureRecognizer.h"
#include "Engine/Input/PanGestureRecognizer.h"
#include "Engine/Input/ScaleGestureRecognizer.h"
#include "Engine/Input/TapGestureRecognizer.h"
#include "Engine/Math/Vector2.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class GestureManager : public Quorvel::SingletonBehaviour<GestureManager> {
public:
    using GestureEvent = Engine::Event<Engine::Vector2>;
    using GestureScaleEvent = Engine::Event<float>;

    static constexpr float kScaleThresholdUnit = 0.0015f;

    // These events have static storage: they outlast any one manager, and their subscriptions are
    // not tied to the instance that raises them.
    static inline GestureEvent OnFingerDownEvent;  // never raised
    static inline GestureEvent OnFingerUpEvent;    // never raised
    static inline GestureEvent OnTapEvent;
    static inline GestureEvent OnPanEvent;
    static inline GestureScaleEvent OnScaleEvent;

    // Authored.
    bool exclusivePan = false;
    float panThresholdUnit = 0.4f;
    float tapThresholdSeconds = 0.4f;
    float tapSequentialThresholdSeconds = 2.f;
    float tapThresholdUnit = 0.4f;

    // The last pan step that was raised, not a running total. It is not reset when the pan ends,
    // so it can't tell whether a pan is under way.
    const Engine::Vector2& PanDeltaMove() const { return panDeltaMove; }
    Engine::TapGestureRecognizer* TapGesture() const { return tapGesture.get(); }
    Engine::PanGestureRecognizer* PanGesture() const { return panGesture.get(); }
    Engine::ScaleGestureRecognizer* ScaleGesture() const { return scaleGesture.get(); }

protected:
    void Start() override;

private:
    void TapGestureCallback(Engine::GestureRecognizer& gesture);
    void PanGestureCallback(Engine::GestureRecognizer& gesture);
    void ScaleGestureCallback(Engine::GestureRecognizer& gesture);

    // Owned here, while the gesture system is handed plain references to the same objects in
    // Start.
    std::unique_ptr<Engine::TapGestureRecognizer> tapGesture;
    std::unique_ptr<Engine::PanGestureRecognizer> panGesture;
    std::unique_ptr<Engine::ScaleGestureRecognizer> scaleGesture;
    Engine::Vector2 panDeltaMove = Engine::Vector2::zero();

    BOOST_DESCRIBE_CLASS(GestureManager, (Quorvel::SingletonBehaviour<GestureManager>),
                         (exclusivePan, panThresholdUnit, tapThresholdSeconds, tapSequentialThresholdSeconds,
                          tapThresholdUnit),
                         (), ())
};
