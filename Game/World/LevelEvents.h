#pragma once
// The four numbered, named level events of a level boot, carried by the global game-event bus. The bus
// keys its listeners by number and name, so the two events numbered 1025 stay apart.
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"

namespace Vandrel {

class Events {
public:
    using GlobalEventStruct = Quorvel::Game::GlobalEventStruct;

    static const GlobalEventStruct LevelInitializationStart;
    static const GlobalEventStruct LevelInitializationPreEnd;
    static const GlobalEventStruct LevelInitializationEnd;
    static const GlobalEventStruct LevelInitializationPostEnd;
    // Declared for listeners; nothing raises it.
    static const GlobalEventStruct LevelEnd;

    template <class T>
    static void RegisterEvent(const GlobalEventStruct& levelEvent, T* target, void (T::*method)()) {
        Quorvel::Game::GlobalGameEvents::RegisterEvent(levelEvent, target, method);
    }
    template <class T>
    static void UnregisterEvent(const GlobalEventStruct& levelEvent, T* target, void (T::*method)()) {
        Quorvel::Game::GlobalGameEvents::UnregisterEvent(levelEvent, target, method);
    }
    static void DispatchEvent(const GlobalEventStruct& levelEvent, const void* caller) {
        Quorvel::Game::GlobalGameEvents::DispatchEvent(levelEvent, caller);
    }
};

}  // namespace Vandrel
