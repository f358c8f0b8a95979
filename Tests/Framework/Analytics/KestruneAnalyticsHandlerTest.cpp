/*
 * Checks how an analytics handler turns framework events into SDK calls, by comparing the text
 * lines the SDK's log records. The handler's Initialize and the SDK's own completion are separate
 * steps, and the tests run them in both orders: with the SDK ready first, an event goes through at
 * once; with the handler first, events are held until the SDK gives notice. One test destroys the
 * handler between the two steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Services/AnalyticsSdk.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/KestruneAnalyticsHandler.h"

namespace Engine::Testing {
namespace {

using Events = Quorvel::Analytics::AnalyticsEvents;
using Quorvel::Manager::Analytics::KestruneAnalyticsHandler;

class KestruneAnalyticsHandlerTest : public World {
protected:
    static std::vector<std::string> SdkCalls() {
        std::vector<std::string> calls = AnalyticsSdk::log().Lines();
        return calls;
    }
    // GoogleTest builds a new fixture for each test, so this handler starts uninitialized every
    // time.
    KestruneAnalyticsHandler handler;
};

TEST_F(KestruneAnalyticsHandlerTest, EventsReachTheSdkWithItsNumbers) {
    // With the SDK completed first, the handler is ready as soon as Initialize returns, so nothing
    // below is queued.
    AnalyticsSdk::CompleteInitialization();
    handler.Initialize();
    ASSERT_TRUE(handler.IsInitialized());
    struct Case {
        Events::Event event;
        std::string call;  // empty: nothing reaches the SDK
    };
    // The expected lines pin the numbers and the splitting. Start, Complete and Fail become 1, 2
    // and 3; Source and Sink become 1 and 2; Debug is 1 and Critical 5. A progression name is cut
    // at its colons into at most three parts, so "Level:" yields an empty second part, while the
    // four parts of "a:b:c:d" send nothing.
    const Case cases[] = {
        {Events::ProgressionEvent(Events::ProgressionStatus::Fail, "BigBattle"),
         "TrackProgressionEvent(3, BigBattle, 0)"},
        {Events::ProgressionEvent(Events::ProgressionStatus::Start, "City:Tier2"),
         "TrackProgressionEvent(1, City, Tier2, 0)"},
        {Events::ProgressionEvent(Events::ProgressionStatus::Complete, "City:Tier2:Farm", 5),
         "TrackProgressionEvent(2, City, Tier2, Farm, 5)"},
        {Events::ProgressionEvent(Events::ProgressionStatus::Start, "Level:"),
         "TrackProgressionEvent(1, Level, , 0)"},
        {Events::ProgressionEvent(Events::ProgressionStatus::Start, "a:b:c:d"), ""},
        {Events::DesignEvent("CityFinished", 12.f), "TrackDesignEvent(CityFinished, 12)"},
        {Events::ResourceEvent(Events::ResourceFlowType::Sink, "Gold", 2.5f, "Shop", "Axe"),
         "TrackResourceEvent(2, Gold, 2.5, Shop, Axe)"},
        {Events::ResourceEvent(Events::ResourceFlowType::Source, "Wood", 1.f, "Tree", "t"),
         "TrackResourceEvent(1, Wood, 1, Tree, t)"},
        {Events::ErrorEvent(Events::ErrorSeverity::Debug, "trace"), "TrackErrorEvent(1, trace)"},
        {Events::ErrorEvent(Events::ErrorSeverity::Critical, "down"), "TrackErrorEvent(5, down)"},
        {Events::TutorialEvent(Events::TutorialStatus::Start, "WalkToArrow"),
         "TutorialStepStarted(WalkToArrow)"},
        {Events::TutorialEvent(Events::TutorialStatus::Complete, "WalkToArrow"), "TutorialStepCompleted()"},
        {Events::TutorialEvent(Events::TutorialStatus::Fail, "WalkToArrow"), "TutorialStepFailed()"},
        {Events::GameEvent(Events::GameEventType::GameStarted), "GameplayStarted()"},
        {Events::GameEvent(Events::GameEventType::MainMenuLoaded), "MainMenuLoaded()"},
        {Events::Event{Events::EventType::Ad, "Banner", -1, Events::AdData{}}, ""},
    };
    for (const Case& c : cases) {
        // The log keeps growing across the cases, so each one is judged by what it adds to this
        // count.
        const size_t before = AnalyticsSdk::log().calls().size();
        handler.CustomEvent(c.event);
        const std::vector<std::string> calls = SdkCalls();
        if (c.call.empty()) {
            EXPECT_EQ(calls.size(), before) << c.event.name;
        } else {
            // This must be a fatal check, because back() on an empty vector is undefined.
            ASSERT_EQ(calls.size(), before + 1) << c.event.name;
            EXPECT_EQ(calls.back(), c.call);
        }
    }
    // Events that never reach the SDK still leave a trace: an error for too many progression
    // parts, a warning for the ad event.
    EXPECT_TRUE(
        console().Contains(LogType::Error,
                           "<KestruneAnalyticsHandler>The progression status : a:b:c:d with more than 3 "
                           "parameters are not supported"));
    EXPECT_TRUE(console().Contains(
        LogType::Warning,
        "<AnalyticsHandler>CustomAdEvent not supported for event : Banner data : [AdData]"));
}

TEST_F(KestruneAnalyticsHandlerTest, EventsWaitForTheSdkAndArriveInOrderRightAfterItsNotice) {
    handler.Initialize();
    EXPECT_FALSE(handler.IsInitialized());
    // Three kinds of call are mixed here so that a queue kept per event type would show up as a
    // wrong order.
    handler.CustomEvent(Events::TutorialEvent(Events::TutorialStatus::Start, "One"));
    handler.CustomEvent(Events::DesignEvent("Two", 2.f));
    handler.CustomEvent(Events::TutorialEvent(Events::TutorialStatus::Complete, "One"));
    EXPECT_TRUE(SdkCalls().empty());
    AnalyticsSdk::CompleteInitialization();
    EXPECT_TRUE(handler.IsInitialized());
    EXPECT_EQ(SdkCalls(), (std::vector<std::string>{"TutorialStepStarted(One)", "TrackDesignEvent(Two, 2)",
                                                    "TutorialStepCompleted()"}));
}

// The real check is that completing the SDK returns normally after the handler is gone; the
// expectation at the end only confirms that the completion took place.
TEST_F(KestruneAnalyticsHandlerTest, AHandlerGoneBeforeTheSdkIsReadyIsNotCalledBack) {
    auto shortLived = std::make_unique<KestruneAnalyticsHandler>();
    shortLived->Initialize();
    shortLived.reset();
    AnalyticsSdk::CompleteInitialization();  // must not reach the destroyed handler
    EXPECT_TRUE(AnalyticsSdk::isInitialized());
}

}  // namespace
}  // namespace Engine::Testing
