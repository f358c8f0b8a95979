/*
 * Drives the analytics handler's base class through a small subclass that notes what reaches it.
 * CustomEvent either holds an event until OnInitialized is called or routes it by type to the
 * virtual method for its kind, where the base's own version logs a warning. The tests follow an
 * event down both ways: held and replayed in order, routed at once, or turned into a warning that
 * carries the record's text. Nothing here waits for a frame, so results can be read right after
 * each call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Game/GameplayDurationTracker.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/AnalyticsHandler.h"

namespace Engine::Testing {
namespace {

using Events = Quorvel::Analytics::AnalyticsEvents;
using Quorvel::Manager::Analytics::AnalyticsHandler;

// Handles progression and design events, made ready by the test; everything else falls to the base.
class ReadyOnDemandHandler : public AnalyticsHandler {
public:
    // What reached the overrides, in order of arrival.
    std::vector<std::string> delivered;
    // Answers ShouldCacheEvents; a test that wants no holding clears it before sending.
    bool cache = true;

    // Does nothing, so the handler stays unready until a test calls BecomeReady.
    void Initialize() override {}
    void BecomeReady() { OnInitialized(); }
    // The score is added to the name, so that a test sees the record arrive too: "Later" with
    // score 4 gives "Later@4".
    void CustomProgressionEvent(const std::string& name, const Events::ProgressionData& data) override {
        delivered.push_back(name + "@" + std::to_string(data.score));
    }
    void CustomDesignEvent(const std::string& name, const Events::DesignData&) override {
        delivered.push_back(name);
    }

protected:
    bool ShouldCacheEvents() const override { return cache; }
};

class AnalyticsHandlerTest : public World {
protected:
    ReadyOnDemandHandler handler;
};

TEST_F(AnalyticsHandlerTest, EventsBeforeReadinessAreReplayedInOrderWithTheirOwnPlayTime) {
    Make("Tracker").AddComponent<Quorvel::Game::GameplayDurationTracker>();
    std::vector<int32_t> durations;
    for (const char* name : {"First", "Second", "Third"}) {
        // The duration is fixed here, before the handler sees the event and before the clock
        // moves, which gives 0, 10 and 20.
        Events::Event event = Events::DesignEvent(name);
        durations.push_back(event.gameplayDuration);
        handler.CustomEvent(event);
        WallClock::Advance(10);
    }
    EXPECT_EQ(durations, (std::vector<int32_t>{0, 10, 20}));
    EXPECT_TRUE(handler.delivered.empty());
    // Stops the test if the count is off, as the next check reads the third element.
    ASSERT_EQ(handler.CachedEvents().size(), 3u);
    EXPECT_EQ(handler.CachedEvents()[2].gameplayDuration, 20) << "held records keep the time of their making";

    // The replay happens inside this call and empties the list of held events.
    handler.BecomeReady();
    EXPECT_TRUE(handler.IsInitialized());
    EXPECT_EQ(handler.delivered, (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_TRUE(handler.CachedEvents().empty());

    handler.CustomEvent(Events::ProgressionEvent(Events::ProgressionStatus::Start, "Later", 4));
    EXPECT_EQ(handler.delivered.back(), "Later@4") << "once ready, events go straight through";
    handler.BecomeReady();
    // Four is the three replayed events and the one sent afterwards.
    EXPECT_EQ(handler.delivered.size(), 4u) << "a second readiness replays nothing";
}

TEST_F(AnalyticsHandlerTest, AHandlerThatDoesNotHoldRoutesAtOnce) {
    // The handler is never made ready here, so the delivery below can come only from the refusal
    // to hold.
    handler.cache = false;
    handler.CustomEvent(Events::DesignEvent("Now"));
    EXPECT_EQ(handler.delivered, (std::vector<std::string>{"Now"}));
    EXPECT_TRUE(handler.CachedEvents().empty());
}

TEST_F(AnalyticsHandlerTest, UnhandledKindsWarnOnceEachWithTheRecordText) {
    // Readiness comes first; otherwise the events would be held and no warning would appear.
    handler.BecomeReady();
    struct Case {
        Events::Event event;
        std::string warning;
    };
    // The last two cases reach the fallback. Type 12 has no member, so the warning gives its
    // number, and an event typed Design that carries an ad record is refused because type and
    // record disagree.
    const Case cases[] = {
        {Events::TutorialEvent(Events::TutorialStatus::Start, "WalkToArrow"),
         "<AnalyticsHandler>CustomTutorialEvent not supported for event : Start-WalkToArrow data : "
         "[name:WalkToArrow, status:Start]"},
        {Events::ResourceEvent(Events::ResourceFlowType::Sink, "Gold", 3.f, "Shop", "Axe"),
         "<AnalyticsHandler>CustomResourceEvent not supported for event : Gold data : [flowType:Sink, "
         "currency:Gold, amount:3, itemType:Shop, itemId:Axe]"},
        {Events::ErrorEvent(Events::ErrorSeverity::Info, "hello"),
         "<AnalyticsHandler>CustomErrorEvent not supported for event : Error:Info data : [severity:Info, "
         "message:hello]"},
        {Events::GameEvent(Events::GameEventType::GameStarted),
         "<AnalyticsHandler>CustomGameEvent not supported for event : GameStarted data : [type:GameStarted]"},
        {Events::Event{Events::EventType::Ad, "Banner", -1, Events::AdData{}},
         "<AnalyticsHandler>CustomAdEvent not supported for event : Banner data : [AdData]"},
        {Events::Event{Events::EventType::IAP, "Gems", -1, Events::InAppPurchaseData{}},
         "<AnalyticsHandler>CustomInAppPurchaseEvent not supported for event : Gems data : "
         "[InAppPurchaseData]"},
        {Events::Event{static_cast<Events::EventType>(12), "Odd", -1, Events::AdData{}},
         "<AnalyticsHandler>Unknown or Unsupported custom event management 12[Odd]"},
        {Events::Event{Events::EventType::Design, "Mixed", -1, Events::AdData{}},
         "<AnalyticsHandler>Unknown or Unsupported custom event management Design[Mixed]"},
    };
    for (const Case& c : cases) {
        // Clearing first lets the comparison of the whole list show exactly one warning for this
        // event.
        console().Clear();
        handler.CustomEvent(c.event);
        EXPECT_EQ(console().Messages(LogType::Warning), (std::vector<std::string>{c.warning}));
    }
    // The mismatched Design event has an override waiting for it in this handler, so the empty
    // list shows that it was not routed there.
    EXPECT_TRUE(handler.delivered.empty());
}

TEST_F(AnalyticsHandlerTest, TheBaseWarnsForADesignEventWithTwoDecimals) {
    // The fixture's handler overrides the design method and would hide the base's warning, so this
    // class leaves it alone. It is ready as soon as Initialize returns.
    class BaseOnly : public AnalyticsHandler {
    public:
        void Initialize() override { OnInitialized(); }
    } base;
    base.Initialize();
    base.CustomEvent(Events::DesignEvent("CityFinished", 12.f));
    EXPECT_EQ(console().Messages(LogType::Warning),
              (std::vector<std::string>{"<AnalyticsHandler>CustomDesignEvent not supported for event : "
                                        "CityFinished data : [value:12.00]"}));
}

}  // namespace
}  // namespace Engine::Testing
