#pragma once
// The interface's event table: game objects and screen panels talk through named events so that neither
// holds the other. Handlers run on the main loop, synchronously, in the order they were registered, over
// the list as it stood when the event was raised. A handler lives as long as its owner: one whose object
// was destroyed is never called again and leaves the table. The table empties when the active scene
// unloads.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Game/World/InterfaceEvent.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class PlayerInterface : public Quorvel::SingleBehaviour<PlayerInterface> {
public:
    using PlayerInterfaceEvent = Engine::Event<const InterfaceEvent&>;

    // The same handler registered twice is called twice; unregistering removes one registration.
    template <class T>
    static void RegisterInterfaceEvent(const std::string& eventId, T* target,
                                       void (T::*handler)(const InterfaceEvent&)) {
        Entry(eventId).Add(target, handler);
    }
    template <class T>
    static void UnregisterInterfaceEvent(const std::string& eventId, T* target,
                                         void (T::*handler)(const InterfaceEvent&)) {
        Unregister(eventId, [&](PlayerInterfaceEvent& event) { event.Remove(target, handler); });
    }
    // A free handler, dropped once `owner` is destroyed (kept for good with no owner).
    static Engine::EventToken RegisterInterfaceEvent(const std::string& eventId, const Engine::Object* owner,
                                                     std::function<void(const InterfaceEvent&)> handler);
    static void UnregisterInterfaceEvent(const std::string& eventId, Engine::EventToken token);

    static void TriggerEvent(const std::string& eventId) { Raise(InterfaceEvent::GenerateEvent(eventId)); }
    template <class T>
    static void TriggerEvent(const std::string& eventId, T data) {
        Raise(InterfaceEvent::GenerateEvent(eventId, std::move(data)));
    }

    static void ClearEvents();

private:
    using Table = std::unordered_map<std::string, std::shared_ptr<PlayerInterfaceEvent>>;
    static Table& Events();
    static PlayerInterfaceEvent& Entry(const std::string& eventId);
    static void Unregister(const std::string& eventId,
                           const std::function<void(PlayerInterfaceEvent&)>& remove);
    static void Raise(const InterfaceEvent& event);

    BOOST_DESCRIBE_CLASS(PlayerInterface, (Quorvel::SingleBehaviour<PlayerInterface>), (), (), ())
};
