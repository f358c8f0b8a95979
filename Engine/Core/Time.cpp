/*
 * Guards the settings of the frame clock, restores its defaults, and supplies the wall clock. The
 * wall clock reads the system time until Set or Advance pins it; from then on it stands still and
 * moves only through those two, until UseSystemClock releases it. Time::Reset does not touch the
 * pin.
 */
#include "Engine/Core/Time.h"

#include <atomic>
#include <chrono>
#include <ctime>

#include "Engine/Core/Console.h"

namespace Engine {

void Time::SetFixedDeltaTime(float value) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(value > 0.f)) {
        Console::LogWarning("Time: fixedDeltaTime must be positive; keeping the current value");
        return;
    }
    fixedDelta = value;
}

void Time::SetTimeScale(float value) {
    if (!(value >= 0.f)) {
        Console::LogWarning("Time: timeScale must be zero or positive; keeping the current value");
        return;
    }
    scale = value;
}

void Time::Reset() {
    delta = unscaledDelta = 0.f;
    timeValue = unscaledTimeValue = fixedTimeValue = realtime = 0.0;
    fixedDelta = 0.02f;
    scale = 1.f;
    maxDelta = 1.f / 3.f;
    frames = 0;
    inFixedStep = false;
}

namespace {
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;

std::atomic<bool> pinned{false};
std::atomic<int64_t> pinnedUtc{0};
std::atomic<int64_t> pinnedOffset{0};

int64_t SystemLocalOffsetSeconds(std::time_t now) {
    std::tm local{};
    std::tm utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    return static_cast<int64_t>(local.tm_gmtoff);
}
}  // namespace

int64_t WallClock::UtcNowSeconds() {
    if (pinned.load()) return pinnedUtc.load();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t WallClock::LocalNowTicks() {
    if (pinned.load()) return kUnixEpochTicks + (pinnedUtc.load() + pinnedOffset.load()) * kTicksPerSecond;
    using namespace std::chrono;
    auto now = system_clock::now();
    auto ticks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    return kUnixEpochTicks + ticks + SystemLocalOffsetSeconds(system_clock::to_time_t(now)) * kTicksPerSecond;
}

void WallClock::Set(int64_t utcSeconds, int64_t localOffsetSeconds) {
    // The flag is stored last, so a thread that sees an unpinned clock become pinned finds both
    // values in place.
    pinnedUtc.store(utcSeconds);
    pinnedOffset.store(localOffsetSeconds);
    pinned.store(true);
}

void WallClock::Advance(int64_t seconds) {
    // Freezes an unpinned clock at the present second first. The offset defaults to zero here, so
    // local time then equals UTC.
    if (!pinned.load()) Set(UtcNowSeconds());
    pinnedUtc.fetch_add(seconds);
}

void WallClock::UseSystemClock() {
    pinned.store(false);
}
bool WallClock::isPinned() {
    return pinned.load();
}

}  // namespace Engine
