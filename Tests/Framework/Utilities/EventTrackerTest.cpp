/*
 * Registers events with EventTracker, once through a subclass that filters and fills them and once
 * through the unmodified base. RegisterEvent takes a payload, a source object and an optional
 * stack frame; the AttachDataToEvent hook decides whether the event is kept, and the object and
 * frame end up in its caller record.
 */
#include "Z_External/QuorvelFramework/Debug/EventTracker.h"

#include <gtest/gtest.h>

#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Quorvel::Debug::EventTracker;
using Quorvel::Debug::StackFrame;

struct DamageEvent : Quorvel::Debug::Event {
    int amount = 0;
};

// Keeps positive damage only, stamped with a running clock.
class DamageTracker : public EventTracker<DamageEvent> {
public:
    double clock = 0;

protected:
    bool AttachDataToEvent(DamageEvent& event, const std::any& data) override {
        // The pointer form of any_cast returns null on a type mismatch instead of throwing, so a
        // string payload is refused just like zero or a negative amount. Returning false keeps the
        // event out of the list.
        const int* amount = std::any_cast<int>(&data);
        if (!amount || *amount <= 0) return false;
        event.amount = *amount;
        event.timestamp = clock;
        return true;
    }
};

class EventTrackerTest : public World {};

TEST_F(EventTrackerTest, RefusedEventsAreDroppedAndTheRestKeepTheirOrder) {
    GameObject& hero = Make("Hero");
    DamageTracker tracker;
    const StackFrame frame{"Hero", "TakeHit", "Hero.cpp", 42};
    struct Case {
        std::any data;
        double clock;
    };
    for (const Case& c : {Case{4, 1.0}, Case{-1, 2.0}, Case{std::string("x"), 3.0}, Case{9, 4.0}}) {
        tracker.clock = c.clock;
        tracker.RegisterEvent(c.data, &hero, &frame);
    }
    // Of the payloads 4, -1, "x" and 9, the first and last survive, so index 1 holds the 9
    // registered at clock 4.
    ASSERT_EQ(tracker.Events().size(), 2u);
    EXPECT_EQ(tracker.Events()[0].amount, 4);
    EXPECT_EQ(tracker.Events()[0].timestamp, 1.0);
    EXPECT_EQ(tracker.Events()[1].amount, 9);
    const auto& caller = tracker.Events()[1].caller;
    EXPECT_EQ(caller.objectRef.get(), &hero);
    EXPECT_EQ(caller.objectName, "Hero:TakeHit()");
    EXPECT_EQ(caller.sourceFile, "Hero.cpp");
    EXPECT_EQ(caller.souceLine, 42);
}

TEST_F(EventTrackerTest, TheBaseKeepsEveryEventAndAMissingFrameLeavesTheCallerDefaults) {
    struct Plain : Quorvel::Debug::Event {};
    EventTracker<Plain> tracker;
    GameObject& source = Make("Source");
    // The base accepts even an empty payload. Without a frame the source object is still recorded,
    // while name, file and line keep their defaults.
    tracker.RegisterEvent({}, &source, nullptr);
    const StackFrame noLine{"Source", "Tick", "", 0};
    tracker.RegisterEvent(1, nullptr, &noLine);
    const StackFrame here = StackFrame::Here("EventTrackerTest");
    tracker.RegisterEvent(2, nullptr, &here);
    ASSERT_EQ(tracker.Events().size(), 3u);
    const auto& first = tracker.Events()[0];
    EXPECT_EQ(first.timestamp, 0.0);
    EXPECT_EQ(first.caller.objectRef.get(), &source);
    EXPECT_EQ(first.caller.objectName, "None");
    EXPECT_EQ(first.caller.sourceFile, "None");
    EXPECT_EQ(first.caller.souceLine, -1);
    EXPECT_EQ(tracker.Events()[1].caller.sourceFile, "");
    EXPECT_EQ(tracker.Events()[1].caller.souceLine, -1) << "a frame without a line reads as -1";
    // The captured path may carry leading directories that depend on the build, so just the file
    // name is searched for.
    EXPECT_NE(tracker.Events()[2].caller.sourceFile.find("EventTrackerTest.cpp"), std::string::npos);
    EXPECT_GT(tracker.Events()[2].caller.souceLine, 0);
}

}  // namespace
}  // namespace Engine::Testing
