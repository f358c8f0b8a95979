#pragma once
// A pinch: two fingers moving apart or together. It begins once their distance has changed by
// `thresholdUnits`, then each frame the distance changes it executes with the change (in gesture units)
// and the ratio to the previous distance. Ends when the two fingers are no longer exactly two.
#include "Engine/Input/GestureRecognizer.h"

namespace Engine {

class ScaleGestureRecognizer : public GestureRecognizer {
public:
    ScaleGestureRecognizer() {
        thresholdUnits = 0.15f;
        minimumNumberOfTouches = maximumNumberOfTouches = 2;
    }

    // Change of the finger distance since the previous update, in gesture units (0 when it began or ended).
    float ScaleDistanceDelta() const { return distanceDelta; }
    // Current distance over the previous one (1 when it began or ended).
    float scaleMultiplier() const { return multiplier; }

protected:
    void Process(std::span<const Touch> touches, float now) override;
    void OnReset() override;

private:
    float startDistance = 0.f;
    float lastDistance = 0.f;
    float distanceDelta = 0.f;
    float multiplier = 1.f;
    bool tracking = false;
};

}  // namespace Engine
