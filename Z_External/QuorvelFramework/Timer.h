#pragma once
// The game's count-down timer: every cooldown, autosave interval and display duration is one.
#include <string>

#include "Z_External/QuorvelFramework/TimerCore.h"

class Timer : public Quorvel::detail::TimerBody {
public:
    struct TimerResult : Quorvel::detail::TimerSnapshot {
        using TimerSnapshot::TimerSnapshot;
        TimerResult(const Timer& timer, float delta) : TimerSnapshot(timer.duration, timer.current - delta) {}
        std::string ToString() const;
    };

    using TimerBody::TimerBody;

    // Running: strictly between full and run out.
    bool IsStarted() const { return current > 0.f && current < duration; }
    // 0 makes a cooldown ready at once.
    void ForceSetCurrent(float value) { current = value < 0.f ? 0.f : value; }
    TimerResult GetCurrent() const { return TimerResult(duration, current); }
    TimerResult GetNext(float elapsed) const { return TimerResult(duration, current - elapsed); }
    std::string ToString() const;

    BOOST_DESCRIBE_CLASS(Timer, (Quorvel::detail::TimerBody), (), (), ())
};
