/*
 * Turns the moving centre of the fingers into pan updates: the finger range is checked first, then
 * a changed finger set, and only then the start threshold or the movement.
 */
#include "Engine/Input/PanGestureRecognizer.h"

namespace Engine {

void PanGestureRecognizer::OnReset() {
    start = last = delta = Vector2::zero();
    tracking = false;
}

void PanGestureRecognizer::Process(std::span<const Touch> touches, float /*now*/) {
    if (EndOutsideTouchRange(CountDown(touches))) return;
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
    if (!running()) {
        if (PixelsToUnits(Vector2::Distance(start, centre)) < thresholdUnits || !MayBegin()) return;
        last = centre;
        // The travel that passed the threshold is not reported as movement.
        delta = Vector2::zero();
        SetState(GestureState::Began);
        return;
    }
    delta = centre - last;
    last = centre;
    // A resting centre leaves the pan running but raises nothing.
    if (delta != Vector2::zero()) Execute();
}

}  // namespace Engine
