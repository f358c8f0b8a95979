#pragma once
// The framework's twin of the game's Timer; the construction sites count their build time with it.
// It differs in IsStarted (true while full), has no ForceSetCurrent, and prints itself otherwise.
#include <string>

#include "Z_External/QuorvelFramework/TimerCore.h"

namespace Quorvel::Utils {

class Timer : public ::Quorvel::detail::TimerBody {
public:
    struct TimerResult : ::Quorvel::detail::TimerSnapshot {
        using TimerSnapshot::TimerSnapshot;
        TimerResult(const Timer& timer, float delta) : TimerSnapshot(timer.duration, timer.current - delta) {}
        std::string ToString() const;
    };

    using TimerBody::TimerBody;

    bool IsStarted() const { return current == duration; }
    TimerResult GetCurrent() const { return TimerResult(duration, current); }
    TimerResult GetNext(float elapsed) const { return TimerResult(duration, current - elapsed); }
    std::string ToString() const;

    BOOST_DESCRIBE_CLASS(Timer, (::Quorvel::detail::TimerBody), (), (), ())
};

}  // namespace Quorvel::Utils
