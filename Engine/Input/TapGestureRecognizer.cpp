/*
 * Follows a tap from the first finger down to the last one up and counts finished taps until
 * enough have come. Start positions, start time and peak finger count belong to one tap, while
 * tapsDone and lastTapEnd carry over to the next. A failure drops the count and makes Process
 * ignore touches until no finger is down.
 */
#include "Engine/Input/TapGestureRecognizer.h"

#include <algorithm>

namespace Engine {

void TapGestureRecognizer::OnReset() {
    starts.clear();
    tapsDone = mostFingers = 0;
    startTime = lastTapEnd = 0.f;
    tracking = waitForLift = false;
}

void TapGestureRecognizer::Fail() {
    tracking = false;
    tapsDone = 0;
    waitForLift = true;
    SetState(GestureState::Failed);
}

// Also records a finger it has not seen before, so this check changes starts; a joining finger
// never counts as strayed.
bool TapGestureRecognizer::Strayed(const Touch& touch) {
    for (const Start& s : starts)
        if (s.fingerId == touch.fingerId)
            return PixelsToUnits(Vector2::Distance(s.position, touch.position)) > thresholdUnits;
    starts.push_back({touch.fingerId, touch.position});  // a finger joining the tap
    return false;
}

void TapGestureRecognizer::Process(std::span<const Touch> touches, float now) {
    const int down = CountDown(touches);
    if (waitForLift) {
        if (down == 0) waitForLift = false;
        return;
    }
    if (!tracking) {
        if (down == 0) return;
        // Too long a pause restarts the count: with 0.4 s allowed, a finger landing 0.5 s after
        // the last tap begins tap one again.
        if (tapsDone > 0 && now - lastTapEnd > sequentialTapThresholdSeconds) tapsDone = 0;
        tracking = true;
        startTime = now;
        mostFingers = 0;
        starts.clear();
    }
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Canceled || Strayed(t)) {
            Fail();
            return;
        }
    }
    // The peak is kept because fingers may lift on different frames; a two-finger tap still counts
    // as two.
    mostFingers = std::max(mostFingers, down);
    if (mostFingers > maximumNumberOfTouches || now - startTime > thresholdSeconds) {
        Fail();
        return;
    }
    if (down > 0) return;

    // Every finger is up: one tap done.
    tracking = false;
    if (mostFingers < minimumNumberOfTouches) return;
    Vector2 sum;
    for (const Touch& t : touches) sum += t.position;
    focus = sum / static_cast<float>(touches.size());
    lastTapEnd = now;
    if (++tapsDone < numberOfTapsRequired) return;
    tapsDone = 0;
    SetState(GestureState::Ended);
}

}  // namespace Engine
