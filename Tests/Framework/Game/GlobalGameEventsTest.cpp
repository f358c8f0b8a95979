/*
 * Exercises GlobalGameEvents by registering callbacks that write to a log or raise a counter, then
 * dispatching and comparing the order and number of calls. An event is identified by its number
 * and name together, and a callback is removed either by target and method or by the token that
 * RegisterEvent returned. Some callbacks stay registered when a test ends and still refer to its
 * locals, so an id must not be dispatched again by another test.
 */
#include <gtest/gtest.h>

#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"

namespace {

using Quorvel::Game::GlobalEventStruct;
using Quorvel::Game::GlobalGameEvents;

// Both listeners write to one borrowed log, which makes their relative order visible. The log must
// outlive any dispatch that reaches them.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnEvent() { log->push_back(name); }
};

// The bus lives for the process: each test uses ids of its own.
TEST(GlobalGameEvents, RegistrationOrderDuplicatesAndLastOccurrenceRemoval) {
    GlobalEventStruct id{9001, "OrderTest"};
    std::vector<std::string> log;
    Listener a{&log, "A"};
    Listener b{&log, "B"};
    GlobalGameEvents::DispatchEvent(id);  // nobody registered: nothing happens
    GlobalGameEvents::RegisterEvent(id, &a, &Listener::OnEvent);
    GlobalGameEvents::RegisterEvent(id, &b, &Listener::OnEvent);
    GlobalGameEvents::RegisterEvent(id, &a, &Listener::OnEvent);
    GlobalGameEvents::DispatchEvent(id);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A"}));
    log.clear();
    // Taking out the last A turns A, B, A into A, B; taking out the first would have left B, A.
    GlobalGameEvents::UnregisterEvent(id, &a, &Listener::OnEvent);
    GlobalGameEvents::DispatchEvent(id);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
    GlobalGameEvents::UnregisterEvent(id, &a, &Listener::OnEvent);
    GlobalGameEvents::UnregisterEvent(id, &b, &Listener::OnEvent);
    GlobalGameEvents::UnregisterEvent(id, &b, &Listener::OnEvent);  // not registered any more: no change
    log.clear();
    GlobalGameEvents::DispatchEvent(id);
    EXPECT_TRUE(log.empty());
    // An id whose list has been emptied accepts registrations again.
    GlobalGameEvents::RegisterEvent(id, &b, &Listener::OnEvent);
    GlobalGameEvents::DispatchEvent(id);
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
}

TEST(GlobalGameEvents, NumberAndNameTogetherMakeTheKey) {
    int pre = 0;
    int post = 0;
    int other = 0;
    GlobalGameEvents::RegisterEvent({1025, "Vandrel_LevelInitializationPreEnd"}, [&] { ++pre; });
    GlobalGameEvents::RegisterEvent({1025, "Vandrel_LevelInitializationPostEnd"}, [&] { ++post; });
    GlobalGameEvents::RegisterEvent({2, "Vandrel_LevelInitializationPreEnd"}, [&] { ++other; });
    // The name is put together at run time, so a match here depends on its text and not on sharing
    // a literal. The other two entries each differ in one half of the key and stay silent.
    GlobalGameEvents::DispatchEvent(
        GlobalEventStruct(1025, std::string("Vandrel_LevelInitialization") + "PreEnd"));
    EXPECT_EQ(pre, 1);
    EXPECT_EQ(post, 0);
    EXPECT_EQ(other, 0);
}

TEST(GlobalGameEvents, ChangesDuringADispatchHoldFromTheNextOneAndReentryRunsToItsEnd) {
    GlobalEventStruct id{9002, "SnapshotTest"};
    GlobalEventStruct inner{9003, "InnerTest"};
    std::vector<std::string> log;
    // Declared ahead of the registration so that the callback can capture it by reference; it is
    // filled in before the first dispatch runs.
    Engine::EventToken self;
    // The first dispatch works on self and after as they stood at its start, so "late" has to
    // wait. The nested dispatch finishes before "after" runs. By the second dispatch self is gone,
    // which leaves after and late, with late added once.
    self = GlobalGameEvents::RegisterEvent(id, [&] {
        log.push_back("self");
        GlobalGameEvents::UnregisterEvent(id, self);
        GlobalGameEvents::RegisterEvent(id, [&] { log.push_back("late"); });
        GlobalGameEvents::DispatchEvent(inner);
    });
    GlobalGameEvents::RegisterEvent(id, [&] { log.push_back("after"); });
    GlobalGameEvents::RegisterEvent(inner, [&] { log.push_back("inner"); });
    GlobalGameEvents::DispatchEvent(id);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "inner", "after"}));
    log.clear();
    GlobalGameEvents::DispatchEvent(id);
    EXPECT_EQ(log, (std::vector<std::string>{"after", "late"}));
}

TEST(GlobalGameEvents, AFailingCallbackEndsTheDispatchAndPassesTheFailureOn) {
    GlobalEventStruct id{9004, "FailureTest"};
    int later = 0;
    GlobalGameEvents::RegisterEvent(id, [] { throw std::runtime_error("listener failed"); });
    GlobalGameEvents::RegisterEvent(id, [&] { ++later; });
    // The exception leaves DispatchEvent before the second callback is reached, yet both
    // registrations remain, the throwing one included.
    EXPECT_THROW(GlobalGameEvents::DispatchEvent(id), std::runtime_error);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(GlobalGameEvents::CallbackCount(id), 2);
}

TEST(GlobalGameEvents, FrameworkIdsKeepTheirNumbers) {
    using namespace Quorvel::Game::GlobalEvent;
    // The numbers are half of the event key, so changing one would separate senders from listeners
    // that still use the old value.
    EXPECT_EQ(Game::StartGame.value, 256);
    EXPECT_EQ(Game::GoBackToMainMenu.value, 1001);
    EXPECT_EQ(Settings::SwitchOffMusic.value, 0);
    EXPECT_EQ(Settings::SwitchOnSounds.value, 2);
    EXPECT_EQ(Settings::SwitchOffHaptics.value, 5);
    EXPECT_EQ(Settings::SwitchOnHaptics.Name(), "SwitchOnHaptics");
}

}  // namespace
