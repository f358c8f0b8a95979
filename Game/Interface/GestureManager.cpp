/*
 * Start builds three recognisers, hooks a callback to each and registers them with the gesture
 * system; the callbacks then turn state updates into the static events. The authored settings are
 * read only in Start, so later changes to them have no effect on the running recognisers.
 */
#include "Game/Interface/GestureManager.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/GestureSystem.h"
#include "Engine/Rendering/Screen.h"

ENGINE_REGISTER_TYPE(GestureManager, Engine::Behaviour, "GestureManager")

void GestureManager::Start() {
    Engine::GestureSystem& system = Engine::GestureSystem::Instance();

    tapGesture = std::make_unique<Engine::TapGestureRecognizer>();
    tapGesture->thresholdUnits = tapThresholdUnit;
    tapGesture->thresholdSeconds = tapThresholdSeconds;
    tapGesture->minimumNumberOfTouches = tapGesture->maximumNumberOfTouches = 1;
    tapGesture->sequentialTapThresholdSeconds = tapSequentialThresholdSeconds;
    tapGesture->StateUpdated.Add(this, &GestureManager::TapGestureCallback);
    system.AddGesture(*tapGesture);

    panGesture = std::make_unique<Engine::PanGestureRecognizer>();
    panGesture->thresholdUnits = panThresholdUnit;
    panGesture->minimumNumberOfTouches = 1;
    panGesture->maximumNumberOfTouches = 2;
    panGesture->StateUpdated.Add(this, &GestureManager::PanGestureCallback);
    system.AddGesture(*panGesture);

    scaleGesture = std::make_unique<Engine::ScaleGestureRecognizer>();
    scaleGesture->thresholdUnits = kScaleThresholdUnit;
    scaleGesture->StateUpdated.Add(this, &GestureManager::ScaleGestureCallback);
    system.AddGesture(*scaleGesture);

    // The gesture system starts every gesture over when a scene unloads.
    if (!exclusivePan) system.AllowSimultaneousExecution(*panGesture, *scaleGesture);
}

void GestureManager::TapGestureCallback(Engine::GestureRecognizer& gesture) {
    // Only the Ended state counts, so the earlier states of a tap raise nothing.
    if (gesture.state() == Engine::GestureState::Ended) OnTapEvent.Raise(gesture.focusPosition());
}

void GestureManager::PanGestureCallback(Engine::GestureRecognizer& gesture) {
    if (gesture.state() != Engine::GestureState::Executing) return;
    const float width = static_cast<float>(Engine::Screen::width());
    const float height = static_cast<float>(Engine::Screen::height());
    // A screen without size would divide by zero; the step is dropped and panDeltaMove keeps its
    // previous value.
    if (width <= 0.f || height <= 0.f) return;
    const auto& pan = static_cast<const Engine::PanGestureRecognizer&>(gesture);
    // The width cancels out, so both axes share one scale: on a 1920 by 1080 screen a DeltaX of
    // 108 gives 108 / 1920 * (1920 / 1080) = 0.1.
    panDeltaMove = Engine::Vector2{pan.DeltaX() / width, pan.DeltaY() / width} * (width / height);
    OnPanEvent.Raise(panDeltaMove);
}

void GestureManager::ScaleGestureCallback(Engine::GestureRecognizer& gesture) {
    // There is no state test here, unlike the other two callbacks, so every state update raises
    // the event. The cast holds because this callback is added to scaleGesture alone.
    OnScaleEvent.Raise(static_cast<const Engine::ScaleGestureRecognizer&>(gesture).ScaleDistanceDelta());
}
