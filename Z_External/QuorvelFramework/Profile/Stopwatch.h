#pragma once
// A named stopwatch that accumulates elapsed time while running; background operations and profiling
// scopes measure durations with it.
#include <chrono>
#include <cstdint>
#include <string>

namespace Quorvel::Profile {

class Stopwatch {
public:
    explicit Stopwatch(std::string name) : name(std::move(name)) {}

    void Start();
    void Stop();
    void Reset();

    const std::string& Name() const { return name; }
    bool IsRecording() const { return running; }
    double ElapsedSeconds() const;
    double ElapsedMilliseconds() const { return ElapsedSeconds() * 1000.0; }
    int64_t ElapsedTicks() const;  // 100 ns ticks
    std::string ToString() const;

private:
    using Clock = std::chrono::steady_clock;
    std::string name;
    bool running = false;
    Clock::duration accumulated{};
    Clock::time_point startedAt{};
};

}  // namespace Quorvel::Profile
