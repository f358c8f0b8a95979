/*
 * Builds analytics events through their factories and checks the name, the detail record, the text
 * form and the play time each one ends up with. An event carries its type, its name, a duration in
 * seconds and a variant holding one detail record, which the tests read with std::get or
 * std::visit. Making an event needs no manager or handler. The duration is taken at that moment
 * from the gameplay tracker, so the test of play time has to add one before it makes the events it
 * times.
 */
#include <gtest/gtest.h>

#include "Engine/Prefs/PreferenceStore.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Analytics/AnalyticsEvents.h"
#include "Z_External/QuorvelFramework/Game/GameplayDurationTracker.h"

namespace Engine::Testing {
namespace {

using Events = Quorvel::Analytics::AnalyticsEvents;
using Quorvel::Game::GameplayDurationTracker;

class AnalyticsEventsTest : public World {};

TEST_F(AnalyticsEventsTest, FactoriesNameTheirEventsAndKeepTheirDetails) {
    const auto tutorial = Events::TutorialEvent(Events::TutorialStatus::Complete, "OpenChest");
    EXPECT_EQ(tutorial.type, Events::EventType::Tutorial);
    EXPECT_EQ(tutorial.name, "Complete-OpenChest");
    // std::get throws when the variant holds another record, so reading it also checks that the
    // factory chose the right kind.
    const auto& step = std::get<Events::TutorialData>(tutorial.data);
    EXPECT_EQ(step.name, "OpenChest") << "the step name travels without its status prefix";
    EXPECT_EQ(step.status, Events::TutorialStatus::Complete);
    EXPECT_EQ(Events::TutorialEvent(Events::TutorialStatus::Start).name, "Start-");

    // Unlike a tutorial's, a progression's name has no status in front; the status is kept in the
    // record.
    const auto progression = Events::ProgressionEvent(Events::ProgressionStatus::Fail, "City:Tier2", 7);
    EXPECT_EQ(progression.type, Events::EventType::Progression);
    EXPECT_EQ(progression.name, "City:Tier2");
    EXPECT_EQ(std::get<Events::ProgressionData>(progression.data).score, 7);

    // The currency gives the event its name, while the item and its type are not part of it.
    const auto resource = Events::ResourceEvent(Events::ResourceFlowType::Sink, "Gold", 2.5f, "Shop", "Axe");
    EXPECT_EQ(resource.name, "Gold");
    EXPECT_EQ(std::get<Events::ResourceData>(resource.data).currency, "Gold");

    // The name is made from the severity alone; the message stays out of it.
    EXPECT_EQ(Events::ErrorEvent(Events::ErrorSeverity::Critical, "boom").name, "Error:Critical");
    EXPECT_EQ(Events::ErrorEvent(static_cast<Events::ErrorSeverity>(9), "odd").name, "Error:9")
        << "a value without a member is named by its number";
    EXPECT_EQ(Events::GameEvent(Events::GameEventType::GameStarted).name, "GameStarted");
    EXPECT_EQ(std::get<Events::DesignData>(Events::DesignEvent("CityFinished").data).value, 0.f);
}

TEST_F(AnalyticsEventsTest, DetailRecordsWriteTheirTextForms) {
    struct Case {
        Events::Event event;
        std::string text;
    };
    // Number formats differ by record: a resource amount is written as short as it goes (0.15), a
    // design value with two decimals (12 gives 12.00). The last two records write nothing but
    // their type's name.
    const Case cases[] = {
        {Events::ProgressionEvent(Events::ProgressionStatus::Complete, "L", -3), "status:Complete, score:-3"},
        {Events::ResourceEvent(Events::ResourceFlowType::Source, "Gold", 0.15f, "Chest", "c1"),
         "flowType:Source, currency:Gold, amount:0.15, itemType:Chest, itemId:c1"},
        {Events::DesignEvent("CityFinished", 12.f), "value:12.00"},
        {Events::DesignEvent("Nothing"), "value:0.00"},
        {Events::TutorialEvent(Events::TutorialStatus::Fail, "Jump"), "name:Jump, status:Fail"},
        {Events::ErrorEvent(Events::ErrorSeverity::Warning, "low disk"),
         "severity:Warning, message:low disk"},
        {Events::GameEvent(Events::GameEventType::MainMenuLoaded), "type:MainMenuLoaded"},
        {Events::Event{Events::EventType::Ad, "ad", -1, Events::AdData{}}, "AdData"},
        {Events::Event{Events::EventType::IAP, "iap", -1, Events::InAppPurchaseData{}}, "InAppPurchaseData"},
    };
    for (const Case& c : cases) {
        // The generic lambda is compiled for every record type in the variant, so a new one needs
        // a ToString of the same return type.
        const std::string text =
            std::visit([](const auto& record) { return record.ToString(); }, c.event.data);
        EXPECT_EQ(text, c.text) << c.event.name;
    }
}

TEST_F(AnalyticsEventsTest, RecordsCarryThePlayTimeOfTheirMaking) {
    // Without a tracker the duration is -1, which keeps it apart from a true zero.
    EXPECT_EQ(Events::DesignEvent("NoTracker").gameplayDuration, -1);
    // The stored total has to be there before the tracker starts, since counting goes on from it:
    // 100 + 30 = 130 for the first event, 130 + 15 = 145 for the next.
    PreferenceStore::SetInt(GameplayDurationTracker::TotalGameplayDurationId, 100);
    Make("Tracker").AddComponent<GameplayDurationTracker>();
    WallClock::Advance(30);
    const auto early = Events::DesignEvent("Early");
    WallClock::Advance(15);
    // Read after the clock has moved on, to show that the event keeps the time it was made with.
    EXPECT_EQ(early.gameplayDuration, 130);
    EXPECT_EQ(Events::GameEvent(Events::GameEventType::GameStarted).gameplayDuration, 145);
}

}  // namespace
}  // namespace Engine::Testing
