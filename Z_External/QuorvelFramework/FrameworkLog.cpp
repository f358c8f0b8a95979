/*
 * Forwards framework messages to `Log::LogMsg` with a fixed level, and adds an assertion for calls
 * that break a precondition.
 */
#include "Z_External/QuorvelFramework/FrameworkLog.h"

#include <cassert>
#include <string>

#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::detail {

void LogError(std::string_view tag, std::string_view message, const Engine::Object* context) {
    Log::LogMsg(Log::MsgType::Error, tag, message, context);
}

void LogWarning(std::string_view tag, std::string_view message, const Engine::Object* context) {
    Log::LogMsg(Log::MsgType::Warning, tag, message, context);
}

void CallerError(std::string_view tag, std::string_view message) {
    // Logged first, because a failing assert ends the process; the negated literal below is always
    // false.
    LogError(tag, message);
    assert(!"caller error: see the error logged just above");
}

}  // namespace Quorvel::detail
