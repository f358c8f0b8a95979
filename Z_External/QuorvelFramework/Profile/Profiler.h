#pragma once
// Profiling entry points. The entry points hand out no scope, so a profiled block costs nothing:
//     if (auto scope = Quorvel::Profiler::ProfileScope("UpdateCharacter")) { ... }  // or just keep it alive
// A scope built directly measures its lifetime when asked and logs it, tagged with its name, when it ends.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Z_External/QuorvelFramework/Profile/Stopwatch.h"

namespace Quorvel {

namespace ProfilerInternal {

class ProfileScope final {
public:
    // An empty name reads "Unnamed"; with `measure` the scope times itself.
    explicit ProfileScope(std::string name, bool measure = false);
    ~ProfileScope();
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

    const std::string& Name() const { return name; }
    bool Measures() const { return duration.has_value(); }

private:
    std::string name;
    std::optional<Profile::Stopwatch> duration;
};

}  // namespace ProfilerInternal

class Profiler {
public:
    Profiler() = delete;
    static std::unique_ptr<ProfilerInternal::ProfileScope> ProfileScope(std::string_view) { return nullptr; }
    static std::unique_ptr<ProfilerInternal::ProfileScope> ProfileAndLogScope(std::string_view) {
        return nullptr;
    }
};

}  // namespace Quorvel
