/*
 * Translates the framework's event records into calls on the static AnalyticsSdk. Initialize
 * either finds the SDK ready or waits for its notice, and both ways end in OnInitialized, which
 * releases the events held by the base class. Each operation then maps enum values to SDK numbers
 * through small tables, or picks the SDK call by status or type. Progression names are also split
 * at their colons to choose an overload.
 */
#include "Z_External/QuorvelFramework/Manager/Analytics/KestruneAnalyticsHandler.h"

#include <string_view>
#include <vector>

#include "Engine/Services/AnalyticsSdk.h"
#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Manager::Analytics {

namespace {

using Events = Quorvel::Analytics::AnalyticsEvents;
using Sdk = Engine::AnalyticsSdk;

// The SDK's numbers for the framework's values; 0 for a value the tables do not know.
template <class E, size_t N>
int SdkNumber(E value, const int (&table)[N]) {
    // The value is used as a position, so each table must follow the order of its enum. With
    // kErrorSeverity, value 2 gives 3 and value 5 is out of range and gives 0; a negative value
    // becomes a huge index and gives 0 too.
    const auto index = static_cast<size_t>(value);
    return index < N ? table[index] : 0;
}
constexpr int kProgressionStatus[] = {1, 2, 3};
constexpr int kErrorSeverity[] = {1, 2, 3, 4, 5};
constexpr int kResourceFlow[] = {1, 2};

// Every ':' splits, empty parts included ("a:" is "a" and "").
std::vector<std::string_view> SplitParts(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    // For "a:b:c" the colon at 1 yields "a" and moves begin to 2, the colon at 3 yields "b" and
    // moves it to 4, and the rest, "c", is added after the loop.
    for (size_t colon = name.find(':'); colon != std::string_view::npos; colon = name.find(':', begin)) {
        parts.push_back(name.substr(begin, colon - begin));
        begin = colon + 1;
    }
    // Runs even without a colon, so the result has at least one part; an empty name gives one
    // empty part. The parts are views into the name and must not outlive it.
    parts.push_back(name.substr(begin));
    return parts;
}

}  // namespace

void KestruneAnalyticsHandler::Initialize() {
    // No notice is awaited if the SDK is already up; the held events are replayed inside this
    // call.
    if (Sdk::isInitialized()) {
        OnInitialized();
        return;
    }
    // The listener keeps a weak pointer, because a shared one would keep the token alive and the
    // test would never fail. Once the handler is destroyed the token expires, and the listener
    // returns without touching it.
    std::weak_ptr<int> alive = lifeToken;
    Sdk::AddInitializedListener([this, alive] {
        if (!alive.expired()) OnInitialized();
    });
}

void KestruneAnalyticsHandler::CustomProgressionEvent(const std::string& eventName,
                                                      const Events::ProgressionData& data) {
    // CustomEvent already holds early events, but this operation is public: a direct call before
    // the SDK is ready is dropped, not cached.
    if (!IsInitialized()) return;
    const int status = SdkNumber(data.status, kProgressionStatus);
    const std::vector<std::string_view> parts = SplitParts(eventName);
    // The count is never 0, so default means four parts or more: "a:b:c:d" is logged as an error
    // and not sent.
    switch (parts.size()) {
        case 1:
            Sdk::TrackProgressionEvent(status, parts[0], data.score);
            break;
        case 2:
            Sdk::TrackProgressionEvent(status, parts[0], parts[1], data.score);
            break;
        case 3:
            Sdk::TrackProgressionEvent(status, parts[0], parts[1], parts[2], data.score);
            break;
        default:
            Log::LogMsg(
                Log::MsgType::Error, "KestruneAnalyticsHandler",
                "The progression status : " + eventName + " with more than 3 parameters are not supported");
            break;
    }
}

// The event name is not sent; the SDK gets only the fields of the record.
void KestruneAnalyticsHandler::CustomResourceEvent(const std::string&, const Events::ResourceData& data) {
    if (!IsInitialized()) return;
    Sdk::TrackResourceEvent(SdkNumber(data.flowType, kResourceFlow), data.currency, data.amount,
                            data.itemType, data.itemId);
}

void KestruneAnalyticsHandler::CustomDesignEvent(const std::string& eventName,
                                                 const Events::DesignData& data) {
    if (!IsInitialized()) return;
    Sdk::TrackDesignEvent(eventName, data.value);
}

void KestruneAnalyticsHandler::CustomTutorialEvent(const std::string&, const Events::TutorialData& data) {
    if (!IsInitialized()) return;
    // Only the start passes the step's name; completion and failure are sent without one.
    switch (data.status) {
        case Events::TutorialStatus::Start:
            Sdk::TutorialStepStarted(data.name);
            break;
        case Events::TutorialStatus::Complete:
            Sdk::TutorialStepCompleted();
            break;
        case Events::TutorialStatus::Fail:
            Sdk::TutorialStepFailed();
            break;
    }
}

void KestruneAnalyticsHandler::CustomErrorEvent(const std::string&, const Events::ErrorData& data) {
    if (!IsInitialized()) return;
    Sdk::TrackErrorEvent(SdkNumber(data.severity, kErrorSeverity), data.message);
}

void KestruneAnalyticsHandler::CustomGameEvent(const std::string&, const Events::GameEventData& data) {
    if (!IsInitialized()) return;
    switch (data.type) {
        case Events::GameEventType::GameStarted:
            Sdk::GameplayStarted();
            break;
        case Events::GameEventType::MainMenuLoaded:
            Sdk::MainMenuLoaded();
            break;
    }
}

}  // namespace Quorvel::Manager::Analytics
