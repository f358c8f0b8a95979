/*
 * Passes tagged messages to the engine console once they get through the switches held in one
 * static state. The start-up hook fills that state from the settings asset, and LogMsg loads it
 * itself if it runs earlier. LogMsg then checks the enabled switch and the tag filter before it
 * builds the line, while the two output methods write without looking at either. The framework's
 * version and path strings are built at the end.
 */
#include "Z_External/QuorvelFramework/Log.h"

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Resources/Resources.h"

ENGINE_REGISTER_TYPE(Quorvel::DebugLogData, Engine::Object, "Quorvel.DebugLogData")

namespace Quorvel {

Log::State Log::state;

const DebugLogData* Log::RetrieveDebugLogData() {
    return Engine::Resources::Load<DebugLogData>("Debug/DebugLogData");
}

void Log::LoadDebugSetup() {
    if (state.setupLoaded) return;
    const DebugLogData* data = RetrieveDebugLogData();
    // Written straight to the console: LogMsg would call back into this method while setupLoaded
    // is still false.
    Engine::Console::Log("[Log]Load debug data\n");
    if (data) {
        Engine::Console::Log("[Log]Debug data loaded\n");
        state.enabled = data->enabled;
        state.outputFile = data->outputFile;
        state.useFilters = data->useFilters;
        state.filters = data->filters;
        std::string description = "Enabled:" + Engine::Text::Bool(state.enabled) +
                                  ", outputFile:" + Engine::Text::Bool(state.outputFile) +
                                  ", useFilters:" + Engine::Text::Bool(state.useFilters);
        if (state.useFilters) {
            description += "\nFilters:";
            for (auto& f : state.filters) description += f + " ";
        }
        Engine::Console::Log("[Log]Debug data :" + description + "\n");
    } else {
        Engine::Console::Log("[Log]Unable to load debug log data\n");
    }
    // Set even when no asset was found, so a missing asset is not looked up again for each
    // message.
    state.setupLoaded = true;
}

void Log::LogMsg(MsgType type, std::string_view tag, std::string_view msg, const Engine::Object* context) {
    LoadDebugSetup();
    if (!state.enabled) return;
    // An empty list lets every tag through even with useFilters on. Tags must match whole: the
    // filter "Ads" passes "Ads" but not "AdsManager".
    if (!state.filters.empty() && state.useFilters &&
        std::find(state.filters.begin(), state.filters.end(), tag) == state.filters.end())
        return;
    std::string line;
    // The 2 is for the angle brackets around the tag.
    line.reserve(tag.size() + msg.size() + 2);
    line.append("<").append(tag).append(">").append(msg);
    if (context)
        OutputWithContext(type, line, context);
    else
        Output(type, line);
}

void Log::Output(MsgType type, std::string_view msg) {
    OutputWithContext(type, msg, nullptr);
}

void Log::OutputWithContext(MsgType type, std::string_view msg, const Engine::Object* context) {
    switch (type) {
        case MsgType::Error:
            Engine::Console::LogError(msg, context);
            break;
        case MsgType::Warning:
            Engine::Console::LogWarning(msg, context);
            break;
        case MsgType::Msg:
            Engine::Console::Log(msg, context);
            break;
    }
}

void Log::ResetForTests() {
    state = State{};
}

namespace {
// Set-up runs before the first scene loads, like the other framework start-up hooks.
const bool registered = [] {
    Engine::Application::AddStartupHook("Quorvel.Log.LoadDebugSetup", 0, [] {
        // A message logged before this hook has already set setupLoaded, and without the reset the
        // load would return at once.
        Log::ResetForTests();
        Log::LoadDebugSetup();
    });
    return true;
}();
}  // namespace

}  // namespace Quorvel

const std::string& QuorvelFramework::fullversion() {
    // Gives "0.8.7719", built on the first call; the static keeps the returned reference valid.
    static const std::string v = std::to_string(majorVersion) + "." + std::to_string(minorVersion) + "." +
                                 std::to_string(commitNumber);
    return v;
}

const std::string& QuorvelFramework::frameworkPath() {
    static const std::string p = std::string("Assets/") + frameworkAssetsPath;
    return p;
}

const std::string& QuorvelFramework::resourcesPath() {
    static const std::string p = frameworkPath() + "/Resources";
    return p;
}
