/*
 * Keeps one process-wide table from event id to its callbacks. Registering creates the entry for
 * an id; unregistering, dispatching and counting only look it up, so asking about an unknown id
 * does nothing and leaves the table as it was. Dispatch raises a copy of the entry, which lets
 * callbacks register and unregister while it runs.
 */
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"

#include "Engine/Core/Application.h"

namespace Quorvel::Game {

namespace GlobalEvent {
// These ids are built during static initialisation, so static initialisers in other source files
// must not rely on them.
const GlobalEventStruct Game::StartGame{256, "StartGame"};
const GlobalEventStruct Game::StartLevel{257, "StartLevel"};
const GlobalEventStruct Game::LevelLoaded{300, "LevelLoaded"};
const GlobalEventStruct Game::LevelLose{301, "LevelLose"};
const GlobalEventStruct Game::LevelWin{302, "LevelWin"};
const GlobalEventStruct Game::LevelFinished{303, "LevelFinished"};
const GlobalEventStruct Game::LevelSkipped{304, "LevelSkipped"};
const GlobalEventStruct Game::LevelRestart{305, "LevelRestart"};
const GlobalEventStruct Game::GoToNextLevel{1000, "GoToNextLevel"};
const GlobalEventStruct Game::GoBackToMainMenu{1001, "GoBackToMainMenu"};

const GlobalEventStruct Settings::SwitchOffMusic{0, "SwitchOffMusic"};
const GlobalEventStruct Settings::SwitchOnMusic{1, "SwitchOnMusic"};
const GlobalEventStruct Settings::SwitchOnSounds{2, "SwitchOnSounds"};
const GlobalEventStruct Settings::SwitchOffSounds{3, "SwitchOffSounds"};
const GlobalEventStruct Settings::SwitchOnHaptics{4, "SwitchOnHaptics"};
const GlobalEventStruct Settings::SwitchOffHaptics{5, "SwitchOffHaptics"};
}  // namespace GlobalEvent

GlobalGameEvents::EventTable& GlobalGameEvents::Table() {
    // Built on the first call, so code that registers before the startup hook has run still finds
    // a table.
    static EventTable table;
    return table;
}

Engine::EventToken GlobalGameEvents::RegisterEvent(const GlobalEventStruct& globalEvent,
                                                   std::function<void()> callback) {
    return Table()[globalEvent].Add(std::move(callback));
}

void GlobalGameEvents::UnregisterEvent(const GlobalEventStruct& globalEvent, Engine::EventToken token) {
    auto& table = Table();
    auto it = table.find(globalEvent);
    // The entry stays in the table even when its last callback goes.
    if (it != table.end()) it->second.Remove(token);
}

void GlobalGameEvents::DispatchEvent(const GlobalEventStruct& globalEvent, const void*) {
    // The lookup avoids `operator[]`, which would add an empty entry for an id without listeners.
    auto& table = Table();
    auto it = table.find(globalEvent);
    if (it == table.end()) return;
    Engine::Event<> snapshot = it->second;  // a callback may register new ids, which can move the entry
    snapshot.Raise();
}

void GlobalGameEvents::Initialize() {
    Table();
}

int GlobalGameEvents::CallbackCount(const GlobalEventStruct& globalEvent) {
    auto& table = Table();
    auto it = table.find(globalEvent);
    // Gives 0 both for an id never registered and for one whose callbacks have all been removed.
    return it == table.end() ? 0 : it->second.Count();
}

namespace {
// The value is not used; initialising it runs the lambda, which adds the hook before main code
// needs it.
const bool registered = [] {
    Engine::Application::AddStartupHook("Quorvel.Game.GlobalGameEvents.Initialize", 20,
                                        [] { GlobalGameEvents::Initialize(); });
    return true;
}();
}  // namespace

}  // namespace Quorvel::Game
