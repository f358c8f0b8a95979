/*
 * Checks two state machines that work differently. The first polls: each Tick tests conditions,
 * switches state if one holds, then ticks the current state. The second is driven by Update and
 * events, and can run coroutines owned by its state. States append their hook calls to one shared
 * journal, so comparing the whole journal checks both which hooks ran and in what order.
 */
#include <gtest/gtest.h>

#include "Z_External/QuorvelFramework/QuorvelStateMachine.h"
#include "Z_External/QuorvelFramework/StateMachine.h"

namespace {

// Shared by the states of both machines. The fixture clears it before each test, and tests clear
// it again to drop the entries made while setting up.
std::vector<std::string> journal;

struct Named : IState {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string name;
    void Tick() override { journal.push_back(name + ".Tick"); }
    void OnEnter() override { journal.push_back(name + ".Enter"); }
    void OnExit() override { journal.push_back(name + ".Exit"); }
};
// Patrol, Chase and Flee add nothing but a distinct class, which is what the machine uses to find
// a state's transitions.
struct Patrol : Named {
    using Named::Named;
};
struct Chase : Named {
    using Named::Named;
};
struct Flee : Named {
    using Named::Named;
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    StateMachine machine;
    Patrol patrol{"Patrol"};
    Chase chase{"Chase"};
    Flee flee{"Flee"};
};

TEST_F(StateMachineTest, FirstTrueConditionWinsAnyStateFirstAndLaterOnesAreNotCalled) {
    int lateCalls = 0;
    machine.AddTransition(patrol, chase, [] { return true; });
    machine.AddTransition(patrol, flee, [&] {
        ++lateCalls;
        return true;
    });
    // Setting the state already logs an entry into Patrol, so the journal is cleared to keep only
    // what Tick does.
    machine.SetState(patrol);
    journal.clear();
    machine.Tick();
    // The switch comes before the tick, so the new state is already ticked in the same call.
    EXPECT_EQ(journal, (std::vector<std::string>{"Patrol.Exit", "Chase.Enter", "Chase.Tick"}));
    EXPECT_EQ(lateCalls, 0);

    bool panic = true;
    machine.AddAnyTransition(flee, [&] { return panic; });
    machine.AddTransition(chase, patrol, [] { return true; });
    journal.clear();
    // Both the any-state transition to flee and chase's own way back to patrol hold now; the
    // any-state one is tested first and wins.
    machine.Tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"Chase.Exit", "Flee.Enter", "Flee.Tick"}));
    machine.AddTransition(flee, patrol, [] { return true; });
    journal.clear();
    // The any-state condition still holds but points at the current state. It counts as the match,
    // so flee's own transition to patrol is not taken and no exit or enter runs.
    machine.Tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"Flee.Tick"}))
        << "an any-state transition to the current state "
           "blocks its own transitions without re-entering";
    EXPECT_EQ(machine.CurrentStateTypeName(), "(anonymous namespace).Flee");
}

TEST_F(StateMachineTest, ResetReentersTheFirstStateAndStatesOfOneClassShareTransitions) {
    machine.Reset();
    EXPECT_TRUE(journal.empty()) << "nothing to reset before a state was set";
    Patrol second{"Patrol2"};
    // Registered with patrol, yet it also serves second, because both are of class Patrol.
    machine.AddTransition(patrol, chase, [] { return true; });
    machine.SetState(second);
    journal.clear();
    machine.Tick();
    EXPECT_EQ(journal.front(), "Patrol2.Exit") << "transitions are found by the state's class";
    machine.Reset();
    EXPECT_EQ(journal.back(), "Patrol2.Enter") << "the first state ever set is the default";
    journal.clear();
    machine.SetState(second);
    EXPECT_TRUE(journal.empty()) << "setting the current state does nothing";
    // Unlike SetState, Reset leaves and re-enters the state even when it is already the current
    // one.
    machine.Reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"Patrol2.Exit", "Patrol2.Enter"}));
}

struct Recorded : Quorvel::State {
    // Raised while the state is being created, so a listener must be attached before
    // SetCurrentState to hear it.
    void OnCreate(void*) override { RaiseEvent("created"); }
    void OnStart() override { journal.push_back("start"); }
    void OnUpdate() override { journal.push_back("update"); }
    void OnClosed() override { journal.push_back("closed"); }
    Engine::Routine Twice() {
        journal.push_back("r1");
        co_await Engine::NextFrame{};
        journal.push_back("r2");
    }
};

TEST_F(StateMachineTest, EventDrivenMachineStartsOnFirstUpdateAndDeliversEvents) {
    Quorvel::StateMachine m;
    std::vector<std::string> events;
    m.OnStateEvent.Add([&](const std::string& e) { events.push_back(e); });
    int filtered = 0;
    auto token = m.RegisterFilteredEvent("ping", [&] { ++filtered; });
    Recorded& s = m.SetCurrentState<Recorded>();
    EXPECT_EQ(events, (std::vector<std::string>{"created"}));
    // Nothing runs yet: the journal shows r1 only after start, during the first Update.
    s.StartCoroutine(s.Twice());
    m.Update();
    m.Update();
    m.Update();
    // By update: start, r1, update; then r2, update; then update alone. The coroutine therefore
    // advances before OnUpdate in each call.
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "r1", "update", "r2", "update", "update"}));
    s.RaiseEvent("ping");
    m.Update();
    EXPECT_EQ(filtered, 1);
    m.UnregisterFilteredEvent("ping", token);
    s.RaiseEvent("ping");
    m.Update();
    EXPECT_EQ(filtered, 1);
    // A suspended state stays bound but gets no calls from Update.
    m.SetCurrentStateSuspended(true);
    journal.clear();
    m.Update();
    EXPECT_TRUE(journal.empty());
    m.CloseCurrentState();
    EXPECT_FALSE(m.HaveStateBinded());
}

}  // namespace
