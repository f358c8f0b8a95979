/*
 * Turns analytics calls into log entries and holds initialised listeners back until the SDK is
 * declared ready. Listeners added early wait in a list that CompleteInitialization empties; later
 * ones run straight from AddInitializedListener, and both paths go through Notify. Tracking calls
 * do not depend on readiness: they convert their values to text and record them either way.
 */
#include "Engine/Services/AnalyticsSdk.h"

#include <exception>
#include <functional>
#include <vector>

#include "Engine/Core/Console.h"
#include "Engine/Core/Text.h"
#include "Engine/Services/ServicesSystem.h"

namespace Engine {
namespace {

struct AnalyticsState {
    ServiceCallLog log{"AnalyticsSdk"};
    std::vector<std::function<void()>> listeners;
    bool initialized = false;
};

// Registers with ServicesSystem on each access, so an application reset reaches this state once
// anything has used it.
AnalyticsState& State() {
    ServicesSystem::EnsureRegistered();
    static AnalyticsState state;
    return state;
}

void Notify(const std::function<void()>& listener) {
    // The SDK calls back from outside the game's code: a listener that throws is logged, not propagated.
    try {
        listener();
    } catch (const std::exception& e) {
        Console::LogError(std::string("An analytics initialised listener failed: ") + e.what());
    }
}

std::string Int(int value) {
    return std::to_string(value);
}
std::string Str(std::string_view value) {
    return std::string(value);
}

}  // namespace

bool AnalyticsSdk::isInitialized() {
    return State().initialized;
}

void AnalyticsSdk::AddInitializedListener(std::function<void()> listener) {
    // An empty function is dropped here, since calling it later would throw
    // std::bad_function_call.
    if (!listener) return;
    AnalyticsState& s = State();
    if (s.initialized)
        Notify(listener);
    else
        s.listeners.push_back(std::move(listener));
}

void AnalyticsSdk::CompleteInitialization() {
    AnalyticsState& s = State();
    if (s.initialized) return;
    // Set before the listeners run, so they see the SDK as ready and a nested call to this method
    // returns at once instead of notifying again.
    s.initialized = true;
    Console::Log("AnalyticsSdk: initialised");
    // Taken out first: a listener may add another, which then runs at once.
    auto pending = std::move(s.listeners);
    // Leaves the list empty whatever state the move left it in. The loop below walks the local
    // list, which listeners cannot change.
    s.listeners.clear();
    for (const auto& listener : pending) Notify(listener);
}

// The overloads share one operation name, so the log tells them apart by argument count: status 1,
// part "A" and score 0 give "TrackProgressionEvent(1, A, 0)", while three parts give five
// arguments.
void AnalyticsSdk::TrackProgressionEvent(int status, std::string_view part1, int score) {
    State().log.Record("TrackProgressionEvent", {Int(status), Str(part1), Int(score)});
}
void AnalyticsSdk::TrackProgressionEvent(int status, std::string_view part1, std::string_view part2,
                                         int score) {
    State().log.Record("TrackProgressionEvent", {Int(status), Str(part1), Str(part2), Int(score)});
}
void AnalyticsSdk::TrackProgressionEvent(int status, std::string_view part1, std::string_view part2,
                                         std::string_view part3, int score) {
    State().log.Record("TrackProgressionEvent",
                       {Int(status), Str(part1), Str(part2), Str(part3), Int(score)});
}
void AnalyticsSdk::TrackDesignEvent(std::string_view eventName, float value) {
    State().log.Record("TrackDesignEvent", {Str(eventName), Text::General(value)});
}
void AnalyticsSdk::TrackResourceEvent(int flow, std::string_view currency, float amount,
                                      std::string_view itemType, std::string_view itemId) {
    State().log.Record("TrackResourceEvent",
                       {Int(flow), Str(currency), Text::General(amount), Str(itemType), Str(itemId)});
}
void AnalyticsSdk::TrackErrorEvent(int severity, std::string_view message) {
    State().log.Record("TrackErrorEvent", {Int(severity), Str(message)});
}
void AnalyticsSdk::TutorialStepStarted(std::string_view stepName) {
    State().log.Record("TutorialStepStarted", {Str(stepName)});
}
void AnalyticsSdk::TutorialStepCompleted() {
    State().log.Record("TutorialStepCompleted");
}
void AnalyticsSdk::TutorialStepFailed() {
    State().log.Record("TutorialStepFailed");
}
void AnalyticsSdk::GameplayStarted() {
    State().log.Record("GameplayStarted");
}
void AnalyticsSdk::MainMenuLoaded() {
    State().log.Record("MainMenuLoaded");
}

const ServiceCallLog& AnalyticsSdk::log() {
    return State().log;
}

// Resets field by field, so a field added to AnalyticsState needs a line here. Waiting listeners
// are discarded without being called.
void AnalyticsSdk::ResetState() {
    AnalyticsState& s = State();
    s.log.Clear();
    s.listeners.clear();
    s.initialized = false;
}

}  // namespace Engine
