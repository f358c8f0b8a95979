#pragma once
// A tap: fingers down and up again within `thresholdSeconds`, none straying more than `thresholdUnits` from
// where it went down. With several taps required, each must start within `sequentialTapThresholdSeconds` of
// the previous one's end. Reaches Ended (with the focus where the fingers lifted) or Failed; never executes.
#include <vector>

#include "Engine/Input/GestureRecognizer.h"

namespace Engine {

class TapGestureRecognizer : public GestureRecognizer {
public:
    TapGestureRecognizer() { thresholdUnits = 0.3f; }

    float thresholdSeconds = 0.35f;
    float sequentialTapThresholdSeconds = 0.4f;
    int numberOfTapsRequired = 1;

protected:
    void Process(std::span<const Touch> touches, float now) override;
    void OnReset() override;

private:
    struct Start {
        int fingerId;
        Vector2 position;
    };
    void Fail();
    bool Strayed(const Touch& touch);

    std::vector<Start> starts;  // where each followed finger went down
    float startTime = 0.f;
    float lastTapEnd = 0.f;
    int tapsDone = 0;
    int mostFingers = 0;
    bool tracking = false;
    bool waitForLift = false;  // failed: ignore fingers until the screen is clear
};

}  // namespace Engine
