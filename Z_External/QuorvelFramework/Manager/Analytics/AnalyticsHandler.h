#pragma once
// Base of the analytics back-ends. Events that arrive before the back-end's service is ready are held and
// replayed in order once it is; from then on each event goes, by its kind, to one overridable operation.
#include <string>
#include <vector>

#include "Z_External/QuorvelFramework/Analytics/AnalyticsEvents.h"

namespace Quorvel::Manager::Analytics {

class AnalyticsHandler {
public:
    using Events = Quorvel::Analytics::AnalyticsEvents;

    AnalyticsHandler() = default;
    virtual ~AnalyticsHandler() = default;
    AnalyticsHandler(const AnalyticsHandler&) = delete;
    AnalyticsHandler& operator=(const AnalyticsHandler&) = delete;

    virtual void Initialize() = 0;
    virtual void LevelStart(const std::string& /*levelId*/) {}
    virtual void LevelCompleted() {}
    virtual void LevelFailed() {}
    // The routing targets; the base only warns that the kind is not handled.
    virtual void CustomProgressionEvent(const std::string& eventName, const Events::ProgressionData& data);
    virtual void CustomResourceEvent(const std::string& eventName, const Events::ResourceData& data);
    virtual void CustomDesignEvent(const std::string& eventName, const Events::DesignData& data);
    virtual void CustomAdEvent(const std::string& eventName, const Events::AdData& data);
    virtual void CustomInAppPurchaseEvent(const std::string& eventName,
                                          const Events::InAppPurchaseData& data);
    virtual void CustomTutorialEvent(const std::string& eventName, const Events::TutorialData& data);
    virtual void CustomErrorEvent(const std::string& eventName, const Events::ErrorData& data);
    virtual void CustomGameEvent(const std::string& eventName, const Events::GameEventData& data);

    bool IsInitialized() const { return isInitialized; }
    // Holds the event while not initialised, routes it otherwise.
    void CustomEvent(const Events::Event& customEvent);
    // The events held until initialisation, in arrival order.
    const std::vector<Events::Event>& CachedEvents() const { return cachedEvents; }

protected:
    virtual bool ShouldCacheEvents() const { return true; }
    // Called by the concrete back-end, on the main loop, once its service is ready.
    void OnInitialized();

private:
    void Route(const Events::Event& customEvent);

    bool isInitialized = false;
    std::vector<Events::Event> cachedEvents;
};

}  // namespace Quorvel::Manager::Analytics
