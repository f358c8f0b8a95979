#pragma once
// Base of the touch gesture recognisers. Each frame the gesture system hands every added recogniser the
// frame's touches; a recogniser moves through its states and raises StateUpdated on every change and on
// every update while it executes. Distances are in gesture units (GestureSystem::pixelsPerUnit pixels).
#include <span>

#include "Engine/Core/Event.h"
#include "Engine/Input/Touch.h"
#include "Engine/Math/Vector2.h"

namespace Engine {

enum class GestureState { Possible = 0, Began, Executing, Ended, Failed };

class GestureRecognizer {
public:
    GestureRecognizer() = default;
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    Event<GestureRecognizer&> StateUpdated;

    // Settings.
    float thresholdUnits = 0.f;
    int minimumNumberOfTouches = 1;
    int maximumNumberOfTouches = 1;

    GestureState state() const { return currentState; }
    // Centre of the touches the gesture follows, in screen pixels.
    Vector2 focusPosition() const { return focus; }

    // Forgets whatever the gesture was following and goes back to Possible, without a callback.
    void ResetState();

protected:
    friend class GestureSystem;
    virtual void Process(std::span<const Touch> touches, float now) = 0;
    virtual void OnReset() = 0;

    void SetState(GestureState value);
    // Raises StateUpdated for an update that keeps the state (an executing gesture moved).
    void RaiseUpdate();
    // Whether the gesture may start executing now: no other executing gesture excludes it.
    bool MayBegin() const;
    // Ended and Failed last one frame; then the gesture is Possible again.
    void SettleFinishedState();
    // Began or Executing.
    bool running() const;
    // For gestures that follow a finger set: outside [minimum, maximum] fingers the gesture forgets the
    // set (OnReset) and, if it was running, ends. True when the count is out of range.
    bool EndOutsideTouchRange(int down);
    // A running gesture moved: it executes, raising StateUpdated once for this update.
    void Execute();

    static float PixelsToUnits(float pixels);
    static int CountDown(std::span<const Touch> touches);
    static Vector2 CentreOfDown(std::span<const Touch> touches);
    // A finger went down or up this frame: the followed set changed.
    static bool SetChanged(std::span<const Touch> touches);

    Vector2 focus;

private:
    GestureState currentState = GestureState::Possible;
    bool attached = false;  // added to the gesture system
};

}  // namespace Engine
