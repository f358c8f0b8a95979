/*
 * Builds one-line texts of a running timer and of a snapshot of it, both from their duration and
 * current time.
 */
#include "Z_External/QuorvelFramework/Utils/Timer.h"

#include "Engine/Core/Text.h"

namespace Quorvel::Utils {

using Engine::Text::Bool;
using Engine::Text::General;

std::string Timer::ToString() const {
    // Current counts down from duration, as GetNext's subtraction shows, so it is printed again as
    // the remaining time.
    return "Timer: duration:" + General(duration) + " - current:" + General(current) +
           " - loop:" + Bool(loop) + " - remaining:" + General(current) +
           " - normlized(Elapsed:" + General(NormalizedElapsed()) +
           ", Remaining:" + General(NormalizedRemaining()) + ")";
}

std::string Timer::TimerResult::ToString() const {
    return "TimerResult: duration:" + General(duration) + " - current:" + General(current) +
           " - remaining:" + General(current) + " - normlized(Elapsed:" + General(NormalizedElapsed()) +
           ", Remaining:" + General(NormalizedRemaining()) + ")";
}

}  // namespace Quorvel::Utils
