#include "Engine/Input/PanGestureRecognizer.h"

namespace Engine {

void PanGestureRecognizer::OnReset() {
    start = last = delta = Vector2::zero();
    tracking = false;
}

void PanGestureRecognizer::Process(std::span<const Touch> touches, float /*now*/) {
    const GestureState s = state();
    const bool running = s == GestureState::Began || s == GestureState::Executing;
    const int down = CountDown(touches);
    if (down < minimumNumberOfTouches || down > maximumNumberOfTouches) {
        tracking = false;
        if (running) {
            delta = Vector2::zero();
            SetState(GestureState::Ended);
        }
        return;
    }
    const Vector2 centre = CentreOfDown(touches);
    if (!tracking || SetChanged(touches)) {
        // A new finger set: measure from its own centre, carrying over the distance already travelled.
        if (tracking)
            start += centre - last;
        else
            start = centre;
        focus = centre;
        last = centre;
        tracking = true;
        return;
    }
    focus = centre;
    if (!running) {
        if (PixelsToUnits(Vector2::Distance(start, centre)) < thresholdUnits || !MayBegin()) return;
        last = centre;
        delta = Vector2::zero();
        SetState(GestureState::Began);
        return;
    }
    delta = centre - last;
    last = centre;
    if (delta == Vector2::zero()) return;
    if (s == GestureState::Executing)
        RaiseUpdate();
    else
        SetState(GestureState::Executing);
}

}  // namespace Engine
