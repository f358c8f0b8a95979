/*
 * Adds up the time between starts and stops on a steady clock, so changes to the system time do
 * not affect it. Finished spans sit in accumulated, and reading a running watch adds the open span
 * without closing it.
 */
#include "Z_External/QuorvelFramework/Profile/Stopwatch.h"

#include "Engine/Core/Text.h"
#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Profile {

void Stopwatch::Start() {
    if (running) {
        Log::LogMsg(Log::MsgType::Warning, "StopWatch",
                    "Unable to start watch : " + name + " is already started");
        return;
    }
    running = true;
    startedAt = Clock::now();
}

void Stopwatch::Stop() {
    if (!running) {
        Log::LogMsg(Log::MsgType::Warning, "StopWatch", "Unable to stop watch : " + name + " is not started");
        return;
    }
    // Adds rather than assigns, so runs of 2 s and 3 s read 5 s until Reset clears the total.
    accumulated += Clock::now() - startedAt;
    running = false;
}

void Stopwatch::Reset() {
    running = false;
    accumulated = {};
}

double Stopwatch::ElapsedSeconds() const {
    auto total = accumulated + (running ? Clock::now() - startedAt : Clock::duration{});
    return std::chrono::duration<double>(total).count();
}

int64_t Stopwatch::ElapsedTicks() const {
    auto total = accumulated + (running ? Clock::now() - startedAt : Clock::duration{});
    // Integer division drops the remainder: 1250 ns gives 12 ticks.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(total).count() / 100;
}

std::string Stopwatch::ToString() const {
    return name + " [Elapsed:" + Engine::Text::Format(ElapsedSeconds(), "F2") + "sec]" +
           (running ? "(Playing)" : "");
}

}  // namespace Quorvel::Profile
