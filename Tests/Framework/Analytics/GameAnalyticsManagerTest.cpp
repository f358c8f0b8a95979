/*
 * Tests the scene component that owns an analytics handler and passes events on to it, from its
 * own methods or through the static Send. The handler is chosen when the manager is added: the
 * factory set with SetHandlerType makes it, and with no factory a default one is used that becomes
 * ready after a random delay and only logs warnings. The build handler's calls are read from the
 * SDK's log, the rest from the console. A handler type therefore has to be set before the manager
 * is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/Services/AnalyticsSdk.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Game/GameplayDurationTracker.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/GameAnalyticsManager.h"

namespace Engine::Testing {
namespace {

using Events = Quorvel::Analytics::AnalyticsEvents;
using Quorvel::Game::GameplayDurationTracker;
using Quorvel::Manager::Analytics::GameAnalyticsManager;

constexpr const char* kNoTrackerWarning =
    "<GameAnalyticsManager>There is no gameplay duration tracker, events will not have gameplay duration";

class GameAnalyticsManagerTest : public World {
protected:
    // The factory is static and outlives the test's world, so a null left by one test would give
    // the next one the default handler.
    void TearDown() override {
        GameAnalyticsManager::SetHandlerType(&GameAnalyticsManager::CreateBuildHandler);
        World::TearDown();
    }
    // The handler is created while the component is being added, so its messages are in the
    // console on return. A second manager in the same scene is refused.
    GameAnalyticsManager& MakeManager(const std::string& name = "Analytics") {
        return Make(name).AddComponent<GameAnalyticsManager>();
    }
};

TEST_F(GameAnalyticsManagerTest, TheBuildHandlerForwardsToTheSdkOnceItIsReady) {
    GameAnalyticsManager& manager = MakeManager();
    manager.CustomEvent(Events::ProgressionEvent(Events::ProgressionStatus::Start, "Level1"));
    manager.GameStartEvent();
    EXPECT_TRUE(AnalyticsSdk::log().calls().empty());
    // Until this call the two events are held; it sends them on in the order they came. The
    // progression was made without a score and arrives with 0.
    AnalyticsSdk::CompleteInitialization();
    EXPECT_EQ(AnalyticsSdk::log().Lines(),
              (std::vector<std::string>{"TrackProgressionEvent(1, Level1, 0)", "GameplayStarted()"}));
    // Send finds the registered manager itself, and as the SDK is now ready the event is in the
    // log at once.
    GameAnalyticsManager::Send(Events::DesignEvent("Direct", 1.f));
    EXPECT_EQ(AnalyticsSdk::log().Lines().back(), "TrackDesignEvent(Direct, 1)");
}

TEST_F(GameAnalyticsManagerTest, StartWarnsOnceWhenThereIsNoDurationTracker) {
    GameAnalyticsManager& manager = MakeManager();
    Step();
    // -1 says that there is no tracker, as it does in an event's duration.
    EXPECT_EQ(GameAnalyticsManager::GetTotalGameplaySeconds(), -1.f);
    // A copy, so that the count, the search and the end iterator compared below belong to the same
    // container.
    const auto lines = console().lines();
    const auto warnings = std::count_if(lines.begin(), lines.end(), [](const ConsoleLine& line) {
        return line.type == LogType::Warning && line.message == kNoTrackerWarning;
    });
    EXPECT_EQ(warnings, 1);
    const auto warning = std::find_if(lines.begin(), lines.end(), [](const ConsoleLine& line) {
        return line.message == kNoTrackerWarning;
    });
    // Stops before the end iterator would be dereferenced.
    ASSERT_NE(warning, lines.end());
    EXPECT_EQ(warning->context, manager.gameObject().name());
}

TEST_F(GameAnalyticsManagerTest, WithATrackerThereIsNoWarningAndTheTotalIsItsOwn) {
    Make("Tracker").AddComponent<GameplayDurationTracker>();
    MakeManager();
    Step();
    // The total follows the wall clock, so it is 42 without another step.
    WallClock::Advance(42);
    EXPECT_EQ(GameAnalyticsManager::GetTotalGameplaySeconds(), 42.f);
    EXPECT_FALSE(console().Contains("There is no gameplay duration tracker"));
}

TEST_F(GameAnalyticsManagerTest, SendingWithoutAManagerDropsTheEventWithAWarning) {
    // With no manager there is nothing to hold the event, so it is lost even if one is added
    // later.
    GameAnalyticsManager::Send(Events::TutorialEvent(Events::TutorialStatus::Start, "WalkToArrow"));
    EXPECT_EQ(
        console().Messages(LogType::Warning),
        (std::vector<std::string>{"<GameAnalyticsManager>There is no analytics manager in the scene, the "
                                  "event Start-WalkToArrow is dropped"}));
}

TEST_F(GameAnalyticsManagerTest, WithoutAHandlerTypeTheDefaultHandlerIsReadyAfterARandomDelay) {
    GameAnalyticsManager::SetHandlerType(nullptr);
    // Readiness is noticed only between frames, so a wait may look up to one step longer than it
    // was; hence the extra dt in the upper bound. The 1e-6 allows for rounding.
    constexpr float dt = 0.01f;
    std::set<int> readyFrames;
    for (int seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        // Seeded before the manager is made, since the delay is drawn after that.
        SetSeed(seed);
        console().Clear();
        GameAnalyticsManager& manager = MakeManager();
        EXPECT_TRUE(
            console().Contains(LogType::Warning,
                               "<GameAnalyticsManager>Unable to initialize a valid handler, use a default "
                               "Analytics Handler instead\n(There will be no handler events triggered)"));
        EXPECT_TRUE(console().Contains(LogType::Log, "<DefaultAnalyticsHandler>Initialize()"));
        manager.CustomEvent(Events::DesignEvent("Early", 3.f));
        const double woke = Time::timeAsDouble();
        int frames = 0;
        // 200 frames of 0.01 make 2 seconds, past the longest delay of 1.2, so a handler that
        // never gets ready fails the upper bound instead of looping for ever.
        while (!manager.Handler()->IsInitialized() && frames < 200) {
            Step(1, dt);
            ++frames;
        }
        const double waited = Time::timeAsDouble() - woke;
        EXPECT_GE(waited, 0.7 - 1e-6);
        EXPECT_LE(waited, 1.2 + dt + 1e-6);
        readyFrames.insert(frames);
        EXPECT_TRUE(console().Contains(
            LogType::Warning,
            "<AnalyticsHandler>CustomDesignEvent not supported for event : Early data : [value:3.00]"))
            << "the held event is delivered, as the default handler's warning";
        // Each round needs its own registered manager; with this one still alive the next would be
        // refused and have no handler.
        DestroyImmediate(manager.gameObject());
    }
    EXPECT_GT(readyFrames.size(), 1u) << "the delay is drawn at random";
    EXPECT_TRUE(AnalyticsSdk::log().calls().empty());
}

TEST_F(GameAnalyticsManagerTest, TheDefaultHandlerWaitsOnScaledTimeAndDiesWithItsManager) {
    GameAnalyticsManager::SetHandlerType(nullptr);
    GameAnalyticsManager& manager = MakeManager();
    Time::SetTimeScale(0.f);
    // Three seconds would outlast the longest delay, but at a scale of zero the handler's clock
    // stands still.
    StepSeconds(3.f);
    EXPECT_FALSE(manager.Handler()->IsInitialized()) << "a paused game keeps holding";
    DestroyImmediate(manager.gameObject());
    Time::SetTimeScale(1.f);
    // Two seconds at normal scale are longer than the 1.2 the wait can last, so one that outlived
    // its manager would come due here.
    StepSeconds(2.f);  // the pending wait went with the manager
}

TEST_F(GameAnalyticsManagerTest, ARefusedCopyCreatesNoHandler) {
    GameAnalyticsManager::SetHandlerType(nullptr);
    GameAnalyticsManager& first = MakeManager("First");
    // A Ref tests false once its object is destroyed, which lets the test see the copy go without
    // touching it.
    Ref<GameAnalyticsManager> second(MakeManager("Second"));
    EXPECT_EQ(second->Handler(), nullptr);
    const std::vector<std::string> messages = console().Messages(LogType::Log);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "<DefaultAnalyticsHandler>Initialize()"), 1)
        << "only the registered manager starts a handler";
    // The refused copy lives on until the step, and in that time it must take an event although
    // its handler is null.
    second->CustomEvent(Events::DesignEvent("Ignored"));
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(GameAnalyticsManager::Instance(), &first);
}

}  // namespace
}  // namespace Engine::Testing
