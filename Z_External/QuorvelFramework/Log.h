#pragma once
// The framework's logging facade. Lines are "<tag>message" at the message's severity; whether anything is
// written is decided once per process by the settings asset "Debug/DebugLogData" (silent without it).
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "Engine/Core/Object.h"

namespace Quorvel {

// Authored switches of the log, loaded from the resource store at "Debug/DebugLogData".
class DebugLogData : public Engine::Object {
public:
    bool enabled = false;
    bool outputFile = false;
    bool useFilters = false;
    std::vector<std::string> filters;

    BOOST_DESCRIBE_CLASS(DebugLogData, (Engine::Object), (enabled, outputFile, useFilters, filters), (), ())
};

class Log {
public:
    enum class MsgType { Error = 0, Warning = 1, Msg = 2 };

    static void LogMsg(MsgType type, std::string_view tag, std::string_view msg,
                       const Engine::Object* context = nullptr);
    // Reads the settings once; the start-up hooks run it before the first scene loads.
    static void LoadDebugSetup();
    static const DebugLogData* RetrieveDebugLogData();
    static void Output(MsgType type, std::string_view msg);
    static void OutputWithContext(MsgType type, std::string_view msg, const Engine::Object* context);
    static void OutputOnFile(MsgType, std::string_view) {}
    static void CloseLogFile() {}

    static bool enabled() { return state.enabled; }
    static bool useFilters() { return state.useFilters; }
    static const std::vector<std::string>& filters() { return state.filters; }
    // Forgets the settings so that the next message reads them again (tests, process restart).
    static void ResetForTests();

private:
    struct State {
        bool enabled = false;
        bool outputFile = false;
        bool useFilters = false;
        bool setupLoaded = false;
        std::vector<std::string> filters;
    };
    static State state;
};

}  // namespace Quorvel

// The framework's version record and install paths.
struct QuorvelFramework {
    static constexpr int majorVersion = 0;
    static constexpr int minorVersion = 8;
    static constexpr int commitNumber = 7719;
    static const std::string& fullversion();
    static constexpr const char* frameworkAssetsPath = "Z_External/QuorvelFramework";
    static const std::string& frameworkPath();
    static const std::string& resourcesPath();
};
