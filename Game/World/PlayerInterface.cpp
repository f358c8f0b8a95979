#include "Game/World/PlayerInterface.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/EngineSystem.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Scenes/SceneManager.h"

ENGINE_REGISTER_TYPE(PlayerInterface, Engine::Behaviour, "PlayerInterface")

namespace {

// Holds the table and empties it when the engine is reset (between tests) or the active scene unloads.
struct InterfaceBus : Engine::EngineSystem {
    std::unordered_map<std::string, std::shared_ptr<PlayerInterface::PlayerInterfaceEvent>> events;
    bool watchingScenes = false;

    void Reset() override {
        events.clear();
        watchingScenes = false;  // the engine reset dropped the scene listener too
    }
};

InterfaceBus& Bus() {
    static InterfaceBus bus;
    static const bool registered = (Engine::Application::RegisterSystem(bus), true);
    (void)registered;
    if (!bus.watchingScenes) {
        bus.watchingScenes = true;
        Engine::SceneManager::sceneUnloaded.Add([](const Engine::Scene& scene) {
            if (scene.handle() == Engine::SceneManager::GetActiveScene().handle()) Bus().events.clear();
        });
    }
    return bus;
}

}  // namespace

PlayerInterface::Table& PlayerInterface::Events() {
    return Bus().events;
}

PlayerInterface::PlayerInterfaceEvent& PlayerInterface::Entry(const std::string& eventId) {
    auto& slot = Events()[eventId];
    if (!slot) slot = std::make_shared<PlayerInterfaceEvent>();
    return *slot;
}

Engine::EventToken PlayerInterface::RegisterInterfaceEvent(
    const std::string& eventId, const Engine::Object* owner,
    std::function<void(const InterfaceEvent&)> handler) {
    if (owner) return Entry(eventId).Add(owner, std::move(handler));
    return Entry(eventId).Add(std::move(handler));
}

void PlayerInterface::UnregisterInterfaceEvent(const std::string& eventId, Engine::EventToken token) {
    Unregister(eventId, [token](PlayerInterfaceEvent& event) { event.Remove(token); });
}

void PlayerInterface::Unregister(const std::string& eventId,
                                 const std::function<void(PlayerInterfaceEvent&)>& remove) {
    Table& table = Events();
    auto found = table.find(eventId);
    if (found == table.end()) return;
    remove(*found->second);
    if (found->second->Empty()) table.erase(found);
}

void PlayerInterface::Raise(const InterfaceEvent& event) {
    Table& table = Events();
    auto found = table.find(event.Id());
    if (found == table.end()) {
        Engine::Console::LogWarning("[PlayerInterface] No event subscribed to " + event.Id());
        return;
    }
    // Handlers may unregister (even the last one) while it runs: keep the list alive until it is done.
    const std::shared_ptr<PlayerInterfaceEvent> handlers = found->second;
    handlers->Raise(event);
    // Handlers of destroyed owners were dropped; an id left without any leaves the table.
    found = table.find(event.Id());
    if (found != table.end() && found->second == handlers && handlers->Empty()) table.erase(found);
}

void PlayerInterface::ClearEvents() {
    Events().clear();
}
