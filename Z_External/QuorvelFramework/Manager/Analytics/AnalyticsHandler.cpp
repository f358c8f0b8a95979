/*
 * Holds, replays and routes analytics events for the back-ends. CustomEvent either stores an event
 * or passes it to Route, which picks the operation by the event's kind and hands over the matching
 * data record. OnInitialized switches from storing to routing and sends the stored events through
 * CustomEvent again. Operations that a back-end does not override end in a warning that prints the
 * event's name and data.
 */
#include "Z_External/QuorvelFramework/Manager/Analytics/AnalyticsHandler.h"

#include "Engine/Reflection/Reflection.h"
#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Manager::Analytics {

namespace {

constexpr const char* kTag = "AnalyticsHandler";

// One template serves all the record types; each must offer a ToString() whose result can be
// joined to a string.
template <class Record>
void WarnNotSupported(const char* operation, const std::string& eventName, const Record& data) {
    Log::LogMsg(Log::MsgType::Warning, kTag,
                std::string(operation) + " not supported for event : " + eventName + " data : [" +
                    data.ToString() + "]");
}

}  // namespace

void AnalyticsHandler::CustomEvent(const Events::Event& customEvent) {
    // A back-end that turns caching off gets its events at once, even before it is initialised, so
    // its operations must cope with that.
    if (!isInitialized && ShouldCacheEvents()) {
        cachedEvents.push_back(customEvent);
        return;
    }
    Route(customEvent);
}

void AnalyticsHandler::Route(const Events::Event& customEvent) {
    using Type = Events::EventType;
    const std::string& name = customEvent.name;
    const Events::Data& data = customEvent.data;
    // The record must be the one of the kind; a hand-made event that mixes them is reported like an unknown
    // kind.
    bool routed = false;
    // Calling through the member pointer keeps virtual dispatch, so a back-end's override is
    // reached. std::get_if gives null when the variant holds another record: an event of type Ad
    // carrying DesignData leaves routed false and ends in the warning below.
    auto route = [&](auto* record, auto handle) {
        if (!record) return;
        (this->*handle)(name, *record);
        routed = true;
    };
    // There is no default case: a value outside the enumerators matches nothing and also leaves
    // routed false.
    switch (customEvent.type) {
        case Type::Progression:
            route(std::get_if<Events::ProgressionData>(&data), &AnalyticsHandler::CustomProgressionEvent);
            break;
        case Type::Resource:
            route(std::get_if<Events::ResourceData>(&data), &AnalyticsHandler::CustomResourceEvent);
            break;
        case Type::Design:
            route(std::get_if<Events::DesignData>(&data), &AnalyticsHandler::CustomDesignEvent);
            break;
        case Type::Tutorial:
            route(std::get_if<Events::TutorialData>(&data), &AnalyticsHandler::CustomTutorialEvent);
            break;
        case Type::Error:
            route(std::get_if<Events::ErrorData>(&data), &AnalyticsHandler::CustomErrorEvent);
            break;
        case Type::Ad:
            route(std::get_if<Events::AdData>(&data), &AnalyticsHandler::CustomAdEvent);
            break;
        case Type::IAP:
            route(std::get_if<Events::InAppPurchaseData>(&data), &AnalyticsHandler::CustomInAppPurchaseEvent);
            break;
        case Type::Game:
            route(std::get_if<Events::GameEventData>(&data), &AnalyticsHandler::CustomGameEvent);
            break;
    }
    if (!routed)
        Log::LogMsg(Log::MsgType::Warning, kTag,
                    "Unknown or Unsupported custom event management " +
                        Engine::Reflection::EnumToName(customEvent.type) + "[" + name + "]");
}

void AnalyticsHandler::OnInitialized() {
    // A repeated ready notice does nothing, so the held events are replayed once.
    if (isInitialized) return;
    // Must be set before the replay, or CustomEvent would put each event straight back into the
    // cache. It also means that an event sent by a routing target during the replay is routed at
    // once, ahead of the held ones still to come.
    isInitialized = true;
    if (!ShouldCacheEvents()) return;
    // Taken out first, so a routing target that sends a new event cannot disturb the replay.
    std::vector<Events::Event> held = std::move(cachedEvents);
    // A moved-from vector is valid but its content is unspecified, so clearing it makes sure that
    // it is empty.
    cachedEvents.clear();
    for (const Events::Event& event : held) CustomEvent(event);
}

void AnalyticsHandler::CustomProgressionEvent(const std::string& eventName,
                                              const Events::ProgressionData& data) {
    WarnNotSupported("CustomProgressionEvent", eventName, data);
}
void AnalyticsHandler::CustomResourceEvent(const std::string& eventName, const Events::ResourceData& data) {
    WarnNotSupported("CustomResourceEvent", eventName, data);
}
void AnalyticsHandler::CustomDesignEvent(const std::string& eventName, const Events::DesignData& data) {
    WarnNotSupported("CustomDesignEvent", eventName, data);
}
// KestruneAnalyticsHandler overrides neither this operation nor the purchase one below, so with
// that back-end ad and purchase events end in these warnings.
void AnalyticsHandler::CustomAdEvent(const std::string& eventName, const Events::AdData& data) {
    WarnNotSupported("CustomAdEvent", eventName, data);
}
void AnalyticsHandler::CustomInAppPurchaseEvent(const std::string& eventName,
                                                const Events::InAppPurchaseData& data) {
    WarnNotSupported("CustomInAppPurchaseEvent", eventName, data);
}
void AnalyticsHandler::CustomTutorialEvent(const std::string& eventName, const Events::TutorialData& data) {
    WarnNotSupported("CustomTutorialEvent", eventName, data);
}
void AnalyticsHandler::CustomErrorEvent(const std::string& eventName, const Events::ErrorData& data) {
    WarnNotSupported("CustomErrorEvent", eventName, data);
}
void AnalyticsHandler::CustomGameEvent(const std::string& eventName, const Events::GameEventData& data) {
    WarnNotSupported("CustomGameEvent", eventName, data);
}

}  // namespace Quorvel::Manager::Analytics
