/*
 * Formats a timer, or a snapshot of one, as a single line of text.
 */
#include "Z_External/QuorvelFramework/Timer.h"

#include "Engine/Core/Text.h"

using Engine::Text::Bool;
using Engine::Text::General;

// With duration 10 and 4 remaining, Elapsed gives 6, NormalizedElapsed 0.6 and NormalizedRemaining
// 0.4.
std::string Timer::ToString() const {
    return "Timer: Current:" + General(duration) + " - current:" + General(Elapsed()) +
           " - remaining:" + General(current) + " - loop:" + Bool(loop) +
           " - normlized(Elapsed:" + General(NormalizedElapsed()) +
           ", Remaining:" + General(NormalizedRemaining()) + ")";
}

// Leaves out the loop flag, which a snapshot does not carry.
std::string Timer::TimerResult::ToString() const {
    return "Timer: Current:" + General(duration) + " - current:" + General(Elapsed()) +
           " - remaining:" + General(current) + " - normlized(Elapsed:" + General(NormalizedElapsed()) +
           ", Remaining:" + General(NormalizedRemaining()) + ")";
}
