#pragma once
// The count-down shared by the game's Timer and the framework's Quorvel::Utils::Timer.
// Owners advance it once per frame with the frame's step and poll it; it owns no clock.
#include <cmath>

#include <boost/describe/class.hpp>

#include "Engine/Core/Event.h"

namespace Quorvel::detail {

// 0 is stored as 0.001 s and a negative duration as its absolute value, so no timer divides by zero.
inline float TimerDuration(float requested) {
    return requested == 0.f ? 0.001f : std::fabs(requested);
}

struct TimerSnapshot {
    float duration = 1.f;
    float current = 0.f;

    TimerSnapshot() = default;
    TimerSnapshot(float duration, float current)
        : duration(duration), current(current < 0.f ? 0.f : current) {}

    float Duration() const { return duration; }
    float Current() const { return current; }
    float Remaining() const { return current; }
    float Elapsed() const { return duration - current; }
    float NormalizedElapsed() const { return (duration - current) / duration; }
    float NormalizedRemaining() const { return current / duration; }
    bool IsOver() const { return current <= 0.f; }
};

class TimerBody {
public:
    Engine::Event<> OnTick;  // raised when the timer runs out
    float duration = 1.f;    // authored
    bool loop = true;        // authored

    TimerBody() : current(duration) {}
    TimerBody(float requested, bool loop)
        : duration(TimerDuration(requested)), loop(loop), current(duration) {}
    // Copies the count-down; listeners stay with the original.
    TimerBody(const TimerBody& other) : duration(other.duration), loop(other.loop), current(other.current) {}
    TimerBody& operator=(const TimerBody& other) {
        duration = other.duration;
        loop = other.loop;
        current = other.current;
        return *this;
    }

    float Duration() const { return duration; }
    void SetDuration(float value) { duration = TimerDuration(value); }
    void SetDuration(float newDuration, bool reset) {
        SetDuration(newDuration);
        if (reset) current = duration;
    }
    float Elapsed() const { return duration - current; }
    float NormalizedElapsed() const { return (duration - current) / duration; }
    float Remaining() const { return current; }
    float NormalizedRemaining() const { return current / duration; }
    bool IsOver() const { return !loop && current <= 0.f; }

    // True on the one call on which the timer runs out; a looping timer reloads (overshoot dropped).
    bool Update(float deltaTime) {
        if (current <= 0.f && !loop) return false;
        current -= deltaTime;
        if (current > 0.f) return false;
        current = loop ? duration : 0.f;
        OnTick.Raise();
        return true;
    }
    void Reset() { current = duration; }
    // Keeps the remaining fraction; a run-out timer becomes full. The duration rule applies here too.
    void Squeeze(float newDuration) {
        newDuration = TimerDuration(newDuration);
        current = current > 0.f ? current / duration * newDuration : newDuration;
        duration = newDuration;
    }

    float GetNormalizedCurrent(bool getRemaining) const {
        return getRemaining ? NormalizedRemaining() : NormalizedElapsed();
    }
    template <class Curve>
    float GetAnimationCurveValueFromElapsed(const Curve& curve, bool useNormalized) const {
        return curve.Evaluate(useNormalized ? NormalizedElapsed() : Elapsed());
    }
    template <class Curve>
    float GetAnimationCurveValueFromRemaining(const Curve& curve, bool useNormalized) const {
        return curve.Evaluate(useNormalized ? NormalizedRemaining() : Remaining());
    }
    template <class Curve>
    float GetAnimationCurveValueFromNormalized(const Curve& curve, bool getRemaining) const {
        return curve.Evaluate(GetNormalizedCurrent(getRemaining));
    }

protected:
    float current;

    BOOST_DESCRIBE_CLASS(TimerBody, (), (duration, loop), (), ())
};

}  // namespace Quorvel::detail
