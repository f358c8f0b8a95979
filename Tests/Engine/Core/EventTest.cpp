/*
 * Checks how Event stores and calls its handlers: order, equality, removal during a raise,
 * lifetime and use from two threads. A handler is either an object with a member function, removed
 * by naming the same pair, or a callable, removed by the token that Add returned. Handlers tied to
 * a behaviour are dropped once it has been destroyed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Engine/Core/Event.h"
#include "Engine/Core/Lifecycle.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

struct Listener {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnThing(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
};

struct ListenerBehaviour : Behaviour {
    int calls = 0;
    void OnThing(int) { ++calls; }
};

class EventTest : public World {};

TEST_F(EventTest, RaiseWalksTheSnapshotTakenWhenItStarts) {
    Event<int> ev;
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    EventToken late;
    ev.Add([&](int) {
        log.push_back("remover");
        // Both changes happen while the raise is under way, so they do not affect it: b is still
        // called and the new handler is not.
        ev.Remove(&b, &Listener::OnThing);
        late = ev.Add([&](int) { log.push_back("late"); });
    });
    ev.Add(&b, &Listener::OnThing);
    ev.Add(&a, &Listener::OnThing);
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "b:1", "a:1"}));
    log.clear();
    ev.Remove(late);
    // The remover runs again and adds another late handler, which once more misses the raise that
    // is in progress.
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "a:2"}));
}

TEST_F(EventTest, IdentityIsObjectAndMemberAndRemovalTakesTheLastEqual) {
    Event<int> ev;
    std::vector<std::string> log;
    Listener a{&log, "a"};
    ev.Add(&a, &Listener::OnThing);
    ev.Add(&a, &Listener::OnOther);
    ev.Add(&a, &Listener::OnThing);
    // Takes the third entry, not the first, so OnThing still comes before OnOther in the log.
    ev.Remove(&a, &Listener::OnThing);
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a-other:1"}));
    auto lambda = [&](int) { log.push_back("lambda"); };
    EventToken t1 = ev.Add(lambda);
    EventToken t2 = ev.Add(lambda);
    EXPECT_NE(t1, t2) << "lambdas are equal only to their own token";
    ev.Remove(t1);
    log.clear();
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "a-other:2", "lambda"}));
    ev.Remove(&a, &Listener::OnThing);  // unknown entries are ignored
    ev.Remove(&a, &Listener::OnThing);
    // OnOther and the lambda of t2 remain; the second removal found nothing and changed nothing.
    EXPECT_EQ(ev.Count(), 2);
}

TEST_F(EventTest, HandlersOfDestroyedObjectsAreSkippedAndDropped) {
    Event<int> ev;
    auto& live = Make("Live").AddComponent<ListenerBehaviour>();
    auto& dead = Make("Dead").AddComponent<ListenerBehaviour>();
    ev.Add(&live, &ListenerBehaviour::OnThing);
    ev.Add(&dead, &ListenerBehaviour::OnThing);
    int ownedCalls = 0;
    // The lambda uses nothing of dead, but naming it as the owner ties the handler to its life.
    ev.Add(&dead, [&](int) { ++ownedCalls; });
    DestroyImmediate(dead.gameObject());
    ev.Raise(1);
    EXPECT_EQ(live.calls, 1);
    EXPECT_EQ(ownedCalls, 0);
    EXPECT_EQ(ev.Count(), 1);
}

TEST_F(EventTest, CopiesAreIndependentAndCrossThreadAddRemoveIsSafe) {
    Event<int> ev;
    int calls = 0;
    ev.Add([&](int) { ++calls; });
    Event<int> copy = ev;
    // If the copy shared its handlers with ev, the raise below would give 101.
    copy.Add([&](int) { calls += 100; });
    ev.Raise(0);
    EXPECT_EQ(calls, 1);

    std::atomic<int> hits{0};
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i) {
            // A raise on the main thread may still call this handler from its snapshot after
            // Remove, so it captures hits, which outlives the thread, and nothing local to the
            // loop.
            auto t = ev.Add([&](int) { hits.fetch_add(1, std::memory_order_relaxed); });
            ev.Remove(t);
        }
    });
    for (int i = 0; i < 2000; ++i) ev.Raise(i);
    worker.join();
    EXPECT_EQ(ev.Count(), 1);
}

}  // namespace
}  // namespace Engine::Testing
