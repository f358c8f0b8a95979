/*
 * Stores calls as an operation name with text arguments, and formats them both for the console and
 * for Lines. The note goes to the console only and is not kept with the entry.
 */
#include "Engine/Services/ServiceCallLog.h"

#include "Engine/Core/Console.h"

namespace Engine {

std::string ServiceCall::ToString() const {
    std::string text = operation + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text += ", ";
        text += arguments[i];
    }
    return text + ")";
}

void ServiceCallLog::Record(std::string operation, std::vector<std::string> arguments,
                            std::string_view note) {
    droppedCalls += KeepLatest(entries, kKeptCalls);
    entries.push_back({std::move(operation), std::move(arguments)});
    // Reads the call back from the list because its parts were moved there.
    Console::Log(service + ": " + entries.back().ToString() + std::string(note));
}

std::vector<std::string> ServiceCallLog::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const ServiceCall& call : entries) lines.push_back(call.ToString());
    return lines;
}

}  // namespace Engine
