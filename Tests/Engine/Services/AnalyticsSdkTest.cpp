/*
 * Drives the static AnalyticsSdk through its event calls and its readiness notice, then reads back
 * what they leave behind: the call log, the console lines and the listeners that ran. Log,
 * readiness and waiting listeners are state shared by the whole process, so the cases hold only
 * when they start from an empty log and an SDK that is not ready. Application::Reset brings that
 * state back, and the last case checks it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Engine/Services/AnalyticsSdk.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Lines = std::vector<std::string>;

class AnalyticsSdkTest : public World {};

TEST_F(AnalyticsSdkTest, RecordsEveryEventInOrderWithItsArguments) {
    AnalyticsSdk::TrackProgressionEvent(3, "BigBattle", 0);
    AnalyticsSdk::TrackProgressionEvent(1, "City", "Tier2", 10);
    AnalyticsSdk::TrackProgressionEvent(2, "City", "Tier2", "", 25);
    AnalyticsSdk::TrackDesignEvent("Shop:Open", 0.15f);
    AnalyticsSdk::TrackResourceEvent(2, "Gold", 12.5f, "Building", "Farm");
    AnalyticsSdk::TrackErrorEvent(1, "no save");
    AnalyticsSdk::TutorialStepStarted("Move");
    AnalyticsSdk::TutorialStepCompleted();
    AnalyticsSdk::TutorialStepFailed();
    AnalyticsSdk::GameplayStarted();
    AnalyticsSdk::MainMenuLoaded();
    // Floats are expected in their short form, 0.15f as 0.15 and 12.5f as 12.5, so a change of
    // number formatting breaks this list.
    EXPECT_EQ(AnalyticsSdk::log().Lines(),
              (Lines{"TrackProgressionEvent(3, BigBattle, 0)", "TrackProgressionEvent(1, City, Tier2, 10)",
                     "TrackProgressionEvent(2, City, Tier2, , 25)", "TrackDesignEvent(Shop:Open, 0.15)",
                     "TrackResourceEvent(2, Gold, 12.5, Building, Farm)", "TrackErrorEvent(1, no save)",
                     "TutorialStepStarted(Move)", "TutorialStepCompleted()", "TutorialStepFailed()",
                     "GameplayStarted()", "MainMenuLoaded()"}));
    // Behind each printed line is a record that keeps the operation apart from its arguments,
    // which are already text: the int 3 is stored as "3".
    const ServiceCall& battle = AnalyticsSdk::log().calls()[0];
    EXPECT_EQ(battle.operation, "TrackProgressionEvent");
    EXPECT_EQ(battle.arguments, (Lines{"3", "BigBattle", "0"}));
    EXPECT_TRUE(console().Contains(LogType::Log, "AnalyticsSdk: GameplayStarted()"));
}

TEST_F(AnalyticsSdkTest, InitialisedNoticeCallsEachListenerOnceInOrder) {
    Lines heard;
    EXPECT_FALSE(AnalyticsSdk::isInitialized());
    AnalyticsSdk::AddInitializedListener([&] { heard.push_back("first"); });
    AnalyticsSdk::AddInitializedListener([&] {
        heard.push_back("second");
        // The ready flag has to be set before the listeners run, or this check fails inside the
        // callback.
        EXPECT_TRUE(AnalyticsSdk::isInitialized()) << "listeners see the SDK ready";
    });
    EXPECT_TRUE(heard.empty());
    AnalyticsSdk::CompleteInitialization();
    // The repeated completion must be silent; if it notified again, heard would hold four entries
    // instead of two.
    AnalyticsSdk::CompleteInitialization();
    EXPECT_EQ(heard, (Lines{"first", "second"}));
    AnalyticsSdk::AddInitializedListener([&] { heard.push_back("late"); });
    EXPECT_EQ(heard, (Lines{"first", "second", "late"})) << "a listener added once ready is told at once";
}

TEST_F(AnalyticsSdkTest, AThrowingListenerDoesNotStopTheOthers) {
    bool reached = false;
    // The throwing listener is registered first, so the second one is reached only if the
    // exception is caught between the two. Its message ends up in the error line.
    AnalyticsSdk::AddInitializedListener([] { throw std::runtime_error("handler gone"); });
    AnalyticsSdk::AddInitializedListener([&] { reached = true; });
    AnalyticsSdk::CompleteInitialization();
    EXPECT_TRUE(reached);
    EXPECT_TRUE(console().Contains(LogType::Error, "An analytics initialised listener failed: handler gone"));
}

TEST_F(AnalyticsSdkTest, ResetForgetsReadinessListenersAndEvents) {
    bool called = false;
    AnalyticsSdk::GameplayStarted();
    AnalyticsSdk::CompleteInitialization();
    // Without this reset the SDK would still be ready and the listener added next would be called
    // at once.
    Application::Reset();
    AnalyticsSdk::AddInitializedListener([&] { called = true; });
    // The listener is still waiting here, so this reset has to drop it before the completion
    // below.
    Application::Reset();
    AnalyticsSdk::CompleteInitialization();
    EXPECT_FALSE(called) << "a listener from before the reset is dropped";
    EXPECT_TRUE(AnalyticsSdk::log().calls().empty());
}

}  // namespace
}  // namespace Engine::Testing
