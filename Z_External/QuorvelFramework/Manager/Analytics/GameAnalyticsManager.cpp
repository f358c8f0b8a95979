/*
 * Chooses the analytics back-end on awake and passes game events to it. A replaceable static
 * factory creates the back-end; if it yields nothing, a built-in fallback takes its place, so a
 * handler exists once awake has run. Static callers go through Send, which looks up the registered
 * manager, and CustomEvent then hands the event to the handler, which decides whether to hold or
 * route it.
 */
#include "Z_External/QuorvelFramework/Manager/Analytics/GameAnalyticsManager.h"

#include "Engine/Core/Random.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Game/GameplayDurationTracker.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/KestruneAnalyticsHandler.h"

ENGINE_REGISTER_TYPE(Quorvel::Manager::Analytics::GameAnalyticsManager, Engine::Behaviour,
                     "Quorvel.Manager.Analytics.GameAnalyticsManager")

namespace Quorvel::Manager::Analytics {

namespace {
constexpr const char* kTag = "GameAnalyticsManager";
}

// The fallback back-end: ready after a short random delay, then every event only warns.
class GameAnalyticsManager::DefaultAnalyticsHandler : public AnalyticsHandler {
public:
    explicit DefaultAnalyticsHandler(GameAnalyticsManager& manager) : manager(manager) {}

    void Initialize() override {
        Log::LogMsg(Log::MsgType::Msg, "DefaultAnalyticsHandler", "Initialize()");
        // Returns without waiting for the delay; events sent in the meantime are held by the base
        // class until InitializeLater calls OnInitialized.
        manager.StartRoutine(InitializeLater());
    }

protected:
    bool ShouldCacheEvents() const override { return true; }

private:
    // Hosted by the manager, so it ends with it; the handler lives exactly as long.
    Engine::Routine InitializeLater() {
        co_await Engine::Seconds{Engine::Random::Range(0.7f, 1.2f)};
        OnInitialized();
    }

    GameAnalyticsManager& manager;
};

// The function-local static is set up on first use, so the factory can be read or replaced during
// static initialisation too. It is returned by reference so that SetHandlerType can assign to it.
GameAnalyticsManager::HandlerFactory& GameAnalyticsManager::HandlerType() {
    static HandlerFactory type = &GameAnalyticsManager::CreateBuildHandler;
    return type;
}

std::unique_ptr<AnalyticsHandler> GameAnalyticsManager::CreateBuildHandler() {
    return std::make_unique<KestruneAnalyticsHandler>();
}

// Takes effect at the next SingletonAwake; a manager that is already awake keeps its handler. Null
// is accepted and selects the fallback.
void GameAnalyticsManager::SetHandlerType(HandlerFactory factory) {
    HandlerType() = factory;
}

void GameAnalyticsManager::SingletonAwake() {
    // A null factory and a factory that returns null both leave the handler empty and lead to the
    // fallback.
    if (HandlerFactory factory = HandlerType()) handler = factory();
    if (!handler) {
        Log::LogMsg(
            Log::MsgType::Warning, kTag,
            "Unable to initialize a valid handler, use a default Analytics Handler instead\n(There will be "
            "no handler events triggered)");
        handler = std::make_unique<DefaultAnalyticsHandler>(*this);
    }
    // Comes after the handler is stored, so an event sent while it initialises already finds it.
    handler->Initialize();
}

void GameAnalyticsManager::Start() {
    if (!Game::GameplayDurationTracker::IsValid())
        Log::LogMsg(Log::MsgType::Warning, kTag,
                    "There is no gameplay duration tracker, events will not have gameplay duration",
                    &gameObject());
}

void GameAnalyticsManager::CustomEvent(const Events::Event& customEvent) {
    // Before awake there is no handler, and the event is dropped without a message.
    if (handler) handler->CustomEvent(customEvent);
}

void GameAnalyticsManager::GameStartEvent() {
    CustomEvent(Events::GameEvent(Events::GameEventType::GameStarted));
}

void GameAnalyticsManager::Send(const Events::Event& customEvent) {
    if (!IsValid()) {
        Log::LogMsg(
            Log::MsgType::Warning, kTag,
            "There is no analytics manager in the scene, the event " + customEvent.name + " is dropped");
        return;
    }
    Instance()->CustomEvent(customEvent);
}

float GameAnalyticsManager::GetTotalGameplaySeconds() {
    // Play time is not negative, so -1 lets callers tell a missing tracker from a session that has
    // just begun.
    if (!Game::GameplayDurationTracker::IsValid()) return -1.f;
    return static_cast<float>(Game::GameplayDurationTracker::Instance()->GetTotalGameplaySeconds());
}

}  // namespace Quorvel::Manager::Analytics
