/*
 * Times a scope with a stopwatch that exists only when measuring was asked for, so its presence
 * alone decides whether the destructor logs.
 */
#include "Z_External/QuorvelFramework/Profile/Profiler.h"

#include <cstdio>

#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::ProfilerInternal {

ProfileScope::ProfileScope(std::string scopeName, bool measure)
    : name(scopeName.empty() ? "Unnamed" : std::move(scopeName)) {
    if (measure) {
        duration.emplace(name);
        duration->Start();
    }
}

ProfileScope::~ProfileScope() {
    if (!duration) return;
    duration->Stop();
    char elapsed[32];
    // Keeps two decimals of a millisecond: 0.0012345 s is logged as 1.23 ms.
    std::snprintf(elapsed, sizeof elapsed, "%.2f", duration->ElapsedMilliseconds());
    Log::LogMsg(Log::MsgType::Msg, name, name + " scope duration: " + elapsed + " ms");
}

}  // namespace Quorvel::ProfilerInternal
