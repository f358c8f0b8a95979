#pragma once
// The frame clock. The application advances it; tests set it through the fixture.
#include <cstdint>

namespace Engine {

class Time {
public:
    // Scaled frame time; inside a fixed step it is the fixed step (already in scaled time).
    static float deltaTime() { return inFixedStep ? fixedDelta : delta; }
    static float unscaledDeltaTime() { return inFixedStep ? fixedDelta : unscaledDelta; }
    static float time() {
        return inFixedStep ? static_cast<float>(fixedTimeValue) : static_cast<float>(timeValue);
    }
    static double timeAsDouble() { return inFixedStep ? fixedTimeValue : timeValue; }
    static float unscaledTime() { return static_cast<float>(unscaledTimeValue); }
    static double unscaledTimeAsDouble() { return unscaledTimeValue; }
    static float fixedTime() { return static_cast<float>(fixedTimeValue); }
    static float fixedDeltaTime() { return fixedDelta; }
    static void SetFixedDeltaTime(float value);
    static float timeScale() { return scale; }
    static void SetTimeScale(float value);
    static float maximumDeltaTime() { return maxDelta; }
    static void SetMaximumDeltaTime(float value) { maxDelta = value; }
    static int frameCount() { return frames; }
    static float realtimeSinceStartup() { return static_cast<float>(realtime); }
    static double realtimeSinceStartupAsDouble() { return realtime; }
    static bool inFixedTimeStep() { return inFixedStep; }

private:
    friend class Application;
    friend class FrameClock;
    static void Reset();

    static inline float delta = 0.f;
    static inline float unscaledDelta = 0.f;
    static inline double timeValue = 0.0;
    static inline double unscaledTimeValue = 0.0;
    static inline double fixedTimeValue = 0.0;
    static inline double realtime = 0.0;
    static inline float fixedDelta = 0.02f;
    static inline float scale = 1.f;
    static inline float maxDelta = 1.f / 3.f;
    static inline int frames = 0;
    static inline bool inFixedStep = false;
};

// Wall clock: UTC in whole seconds and local time in 100 ns ticks since year 1. Tests pin it.
class WallClock {
public:
    static int64_t UtcNowSeconds();
    static int64_t LocalNowTicks();

    // Pins the clock (UTC seconds since 1970; the local clock follows with the given offset).
    static void Set(int64_t utcSeconds, int64_t localOffsetSeconds = 0);
    static void Advance(int64_t seconds);
    static void UseSystemClock();
    static bool isPinned();
};

}  // namespace Engine
