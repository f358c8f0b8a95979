#pragma once
// What an outside-service stand-in was asked, in order, each call also written to the console.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Before one more entry: past twice `kept` entries, the oldest `kept` go; gives how many went.
template <class T>
std::size_t KeepLatest(std::vector<T>& list, std::size_t kept) {
    if (list.size() < 2 * kept) return 0;
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(kept));
    return kept;
}

struct ServiceCall {
    std::string operation;
    std::vector<std::string> arguments;

    // "Operation(arg1, arg2)"; "Operation()" without arguments.
    std::string ToString() const;
};

class ServiceCallLog {
public:
    // The log keeps the latest calls only: a game that runs for hours buzzes and reports without end.
    static constexpr std::size_t kKeptCalls = 4096;

    explicit ServiceCallLog(std::string serviceName) : service(std::move(serviceName)) {}

    // Appends the call and logs "<service>: <call><note>"; past twice `kKeptCalls`, the oldest half goes.
    void Record(std::string operation, std::vector<std::string> arguments = {}, std::string_view note = {});
    const std::vector<ServiceCall>& calls() const { return entries; }
    // Calls recorded and since dropped from the front of the log.
    std::size_t dropped() const { return droppedCalls; }
    // Every call as text, in order.
    std::vector<std::string> Lines() const;
    void Clear() {
        entries.clear();
        droppedCalls = 0;
    }

private:
    std::string service;
    std::vector<ServiceCall> entries;
    std::size_t droppedCalls = 0;
};

}  // namespace Engine
