#pragma once
// What an outside-service stand-in was asked, in order, each call also written to the console.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct ServiceCall {
    std::string operation;
    std::vector<std::string> arguments;

    // "Operation(arg1, arg2)"; "Operation()" without arguments.
    std::string ToString() const;
};

class ServiceCallLog {
public:
    explicit ServiceCallLog(std::string serviceName) : service(std::move(serviceName)) {}

    // Appends the call and logs "<service>: <call><note>".
    void Record(std::string operation, std::vector<std::string> arguments = {}, std::string_view note = {});
    const std::vector<ServiceCall>& calls() const { return entries; }
    // Every call as text, in order.
    std::vector<std::string> Lines() const;
    void Clear() { entries.clear(); }

private:
    std::string service;
    std::vector<ServiceCall> entries;
};

}  // namespace Engine
