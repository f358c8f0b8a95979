/*
 * Follows the distance between two fingers in gesture units and reports each change as a
 * difference and a ratio to the previous distance.
 */
#include "Engine/Input/ScaleGestureRecognizer.h"

#include <cmath>

namespace Engine {
namespace {

// Distance between the first two fingers that are down.
float FingerSpread(std::span<const Touch> touches) {
    // Touch order picks the pair; a third finger affects only the focus.
    const Touch* first = nullptr;
    for (const Touch& t : touches) {
        if (!t.isDown()) continue;
        if (!first)
            first = &t;
        else
            return Vector2::Distance(first->position, t.position);
    }
    return 0.f;
}

}  // namespace

void ScaleGestureRecognizer::OnReset() {
    startDistance = lastDistance = distanceDelta = 0.f;
    multiplier = 1.f;
    tracking = false;
}

void ScaleGestureRecognizer::Process(std::span<const Touch> touches, float /*now*/) {
    if (EndOutsideTouchRange(CountDown(touches))) return;
    focus = CentreOfDown(touches);
    const float spread = PixelsToUnits(FingerSpread(touches));
    if (!tracking || SetChanged(touches)) {
        // A new finger set restarts the measurement, so a different pair's spread is not taken for
        // scaling.
        startDistance = lastDistance = spread;
        tracking = true;
        return;
    }
    if (!running()) {
        // The absolute value lets fingers closing or opening start it.
        if (std::abs(spread - startDistance) < thresholdUnits || !MayBegin()) return;
        lastDistance = spread;
        distanceDelta = 0.f;
        multiplier = 1.f;
        SetState(GestureState::Began);
        return;
    }
    distanceDelta = spread - lastDistance;
    if (distanceDelta == 0.f) return;
    // Going from 2 to 3 units gives a delta of 1 and a multiplier of 1.5. A previous distance of 0
    // gives 1, avoiding the division.
    multiplier = lastDistance > 0.f ? spread / lastDistance : 1.f;
    lastDistance = spread;
    Execute();
}

}  // namespace Engine
