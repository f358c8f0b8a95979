/*
 * Turns the stack of members and indices pushed during a walk into a path for messages, and keeps
 * the first error with the path at which it arose.
 */
#include "Engine/Serialization/JsonContext.h"

#include "Engine/Core/Console.h"

namespace Engine {

std::string JsonContext::where() const {
    std::string out;
    for (const Step& s : stack) {
        if (s.name) {
            if (!out.empty()) out += '.';
            out += s.name;
        } else {
            out += '[' + std::to_string(s.index) + ']';
        }
    }
    return out;
}

std::string JsonContext::error() const {
    return firstErrorField.empty() ? firstError : "field '" + firstErrorField + "': " + firstError;
}

void JsonContext::Fail(std::string_view message) {
    if (!firstError.empty()) return;
    // The path must be taken now, because the caller's later Pop calls shorten the stack.
    firstErrorField = where();
    firstError = std::string(message);
}

void JsonContext::Skip(std::string_view message) {
    if (strict) {
        Fail(message);
        return;
    }
    std::string at = where();
    Console::LogError("JSON: " + (at.empty() ? std::string() : "field '" + at + "': ") +
                      std::string(message));
}

}  // namespace Engine
