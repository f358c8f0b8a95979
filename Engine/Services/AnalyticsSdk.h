#pragma once
// Stand-in for the publisher's analytics SDK: records and logs every event it is sent. It starts
// uninitialised; CompleteInitialization (the demo's boot, or a test) makes it ready and calls each
// initialised-notice listener once.
#include <string_view>

#include <functional>
#include "Engine/Services/ServiceCallLog.h"

namespace Engine {

class AnalyticsSdk {
public:
    static bool isInitialized();
    // Listeners called once when the SDK becomes ready (at once when it already is).
    static void AddInitializedListener(std::function<void()> listener);
    static void CompleteInitialization();

    // status 1 start, 2 complete, 3 fail; one to three name parts.
    static void TrackProgressionEvent(int status, std::string_view part1, int score);
    static void TrackProgressionEvent(int status, std::string_view part1, std::string_view part2, int score);
    static void TrackProgressionEvent(int status, std::string_view part1, std::string_view part2,
                                      std::string_view part3, int score);
    static void TrackDesignEvent(std::string_view eventName, float value);
    // flow 1 source, 2 sink.
    static void TrackResourceEvent(int flow, std::string_view currency, float amount,
                                   std::string_view itemType, std::string_view itemId);
    // severity 1 debug .. 5 critical.
    static void TrackErrorEvent(int severity, std::string_view message);
    static void TutorialStepStarted(std::string_view stepName);
    static void TutorialStepCompleted();
    static void TutorialStepFailed();
    static void GameplayStarted();
    static void MainMenuLoaded();

    static const ServiceCallLog& log();

private:
    friend class ServicesSystem;
    static void ResetState();
};

}  // namespace Engine
