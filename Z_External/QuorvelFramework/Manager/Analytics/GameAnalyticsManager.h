#pragma once
// The scene-wide analytics front: game code hands it event records, it passes them to its back-end.
#include <memory>

#include "Z_External/QuorvelFramework/Analytics/AnalyticsEvents.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/AnalyticsHandler.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Quorvel::Manager::Analytics {

class GameAnalyticsManager : public SingletonBehaviour<GameAnalyticsManager> {
public:
    using Events = Quorvel::Analytics::AnalyticsEvents;
    using HandlerFactory = std::unique_ptr<AnalyticsHandler> (*)();

    void CustomEvent(const Events::Event& customEvent);
    void GameStartEvent();
    // Reaches the registered manager; without one the event is dropped with a warning instead of crashing the
    // caller, which need not test IsValid first.
    static void Send(const Events::Event& customEvent);
    // Whole seconds of total play time from the duration tracker, -1 without one.
    static float GetTotalGameplaySeconds();

    // The back-end of the build; a null type means none is available, and the default one is used.
    static std::unique_ptr<AnalyticsHandler> CreateBuildHandler();
    static void SetHandlerType(HandlerFactory factory);

    const AnalyticsHandler* Handler() const { return handler.get(); }

    void Start() override;

protected:
    void SingletonAwake() override;

private:
    class DefaultAnalyticsHandler;

    static HandlerFactory& HandlerType();

    std::unique_ptr<AnalyticsHandler> handler;

    BOOST_DESCRIBE_CLASS(GameAnalyticsManager, (SingletonBehaviour<GameAnalyticsManager>), (), (), ())
};

}  // namespace Quorvel::Manager::Analytics
