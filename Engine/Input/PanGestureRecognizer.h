#pragma once
// A pan: between the minimum and maximum number of fingers moving together. It begins once their centre has
// travelled `thresholdUnits`, then each frame the centre moves it executes with the movement in pixels.
// Fingers joining or leaving do not jump the centre. Ends when the finger count leaves the range.
#include "Engine/Input/GestureRecognizer.h"

namespace Engine {

class PanGestureRecognizer : public GestureRecognizer {
public:
    PanGestureRecognizer() {
        thresholdUnits = 0.2f;
        maximumNumberOfTouches = 2;
    }

    // Movement of the centre since the previous update, in pixels (0 when it began or ended).
    float DeltaX() const { return delta.x; }
    float DeltaY() const { return delta.y; }

protected:
    void Process(std::span<const Touch> touches, float now) override;
    void OnReset() override;

private:
    Vector2 start;
    Vector2 last;
    Vector2 delta;
    bool tracking = false;
};

}  // namespace Engine
