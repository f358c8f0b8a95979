#pragma once
// The process-wide bus of events without data: callbacks keyed by {number, name}. The level's
// initialisation events and the settings switches travel on it.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "Engine/Core/Event.h"

namespace Quorvel::Game {

namespace GlobalEvent {

// An event id; the number and the name together make the key, so two ids with one number stay apart.
struct GlobalEventStruct {
    int32_t value = 0;
    std::string name;

    GlobalEventStruct() = default;
    GlobalEventStruct(int32_t value, std::string name) : value(value), name(std::move(name)) {}
    const std::string& Name() const { return name; }
    bool operator==(const GlobalEventStruct&) const = default;
};

struct Game {
    static const GlobalEventStruct StartGame;
    static const GlobalEventStruct StartLevel;
    static const GlobalEventStruct LevelLoaded;
    static const GlobalEventStruct LevelLose;
    static const GlobalEventStruct LevelWin;
    static const GlobalEventStruct LevelFinished;
    static const GlobalEventStruct LevelSkipped;
    static const GlobalEventStruct LevelRestart;
    static const GlobalEventStruct GoToNextLevel;
    static const GlobalEventStruct GoBackToMainMenu;
};

struct Settings {
    static const GlobalEventStruct SwitchOffMusic;
    static const GlobalEventStruct SwitchOnMusic;
    static const GlobalEventStruct SwitchOnSounds;
    static const GlobalEventStruct SwitchOffSounds;
    static const GlobalEventStruct SwitchOnHaptics;
    static const GlobalEventStruct SwitchOffHaptics;
};

struct Other {};

}  // namespace GlobalEvent

using GlobalEvent::GlobalEventStruct;

class GlobalGameEvents {
public:
    // Callbacks are bound as (object, member function) so that the listener removes exactly its own.
    template <class T>
    static void RegisterEvent(const GlobalEventStruct& globalEvent, T* target, void (T::*method)()) {
        Table()[globalEvent].Add(target, method);
    }
    template <class T>
    static void UnregisterEvent(const GlobalEventStruct& globalEvent, T* target, void (T::*method)()) {
        auto& table = Table();
        auto it = table.find(globalEvent);
        if (it != table.end()) it->second.Remove(target, method);
    }
    // Free callbacks are removed by the token their registration returned.
    static Engine::EventToken RegisterEvent(const GlobalEventStruct& globalEvent,
                                            std::function<void()> callback);
    static void UnregisterEvent(const GlobalEventStruct& globalEvent, Engine::EventToken token);

    // Runs the callbacks registered at this moment, in registration order; `caller` is not used.
    static void DispatchEvent(const GlobalEventStruct& globalEvent, const void* caller = nullptr);
    // Makes sure the table exists; runs before the first scene loads.
    static void Initialize();
    static int CallbackCount(const GlobalEventStruct& globalEvent);

private:
    struct KeyHash {
        size_t operator()(const GlobalEventStruct& key) const {
            return std::hash<std::string>()(key.name) * 31u + std::hash<int32_t>()(key.value);
        }
    };
    using EventTable = std::unordered_map<GlobalEventStruct, Engine::Event<>, KeyHash>;
    static EventTable& Table();
};

}  // namespace Quorvel::Game
