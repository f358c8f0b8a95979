// The per-phase frame lists: which behaviours a phase calls and in what order, while objects come, go,
// switch on and off and move about between frames and during a phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/TypeRegistry.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {

// One log for all tracers, so the order of calls across objects can be read from it. It outlives
// each test, so whoever reads it has to clear it first.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Notes its label at each Update; `act` (when set) runs right after and may replace itself.
class OrderTracer : public Behaviour {
public:
    std::string label;
    int order = 0;
    std::function<void()> act;

    int ExecutionOrder() const override { return order; }
    void Update() override {
        Calls().push_back(label);
        // Runs a copy, because act may replace or clear itself, which would otherwise destroy the
        // function while it is still executing.
        if (std::function<void()> run = act) run();
    }

    BOOST_DESCRIBE_CLASS(OrderTracer, (Behaviour), (label, order), (), ())
};
ENGINE_REGISTER_TYPE(Engine::Testing::OrderTracer, Engine::Behaviour, "Tests.OrderTracer")

// A base with no hooks of its own, and a behaviour whose every per-frame hook calls the base's.
class QuietBase : public Behaviour {
    BOOST_DESCRIBE_CLASS(QuietBase, (Behaviour), (), (), ())
};
// The qualified calls end in Behaviour's own defaults. The counters show whether a behaviour stays
// on the frame lists after it has called such a default.
class CallsItsBase : public QuietBase {
public:
    int fixedUpdates = 0, updates = 0, lateUpdates = 0, guiCalls = 0;
    void FixedUpdate() override {
        QuietBase::FixedUpdate();
        ++fixedUpdates;
    }
    void Update() override {
        QuietBase::Update();
        ++updates;
    }
    void LateUpdate() override {
        QuietBase::LateUpdate();
        ++lateUpdates;
    }
    void OnGUI() override {
        QuietBase::OnGUI();
        ++guiCalls;
    }
    BOOST_DESCRIBE_CLASS(CallsItsBase, (QuietBase), (), (), ())
};
ENGINE_REGISTER_TYPE(Engine::Testing::CallsItsBase, Engine::Behaviour, "Tests.CallsItsBase")

namespace {

class OnlyLate : public Behaviour {
public:
    void LateUpdate() override {}
};
// Declares no hook itself, yet counts as using LateUpdate through OnlyLate.
class InheritsLate : public OnlyLate {};
class HiddenUpdate : public Behaviour {
    // Private, so code outside the class cannot name it to see where it is declared. The hook is
    // then taken as used, since leaving it out could lose calls.
    void Update() override {}
};
class Contacts : public Behaviour {
public:
    // Counted from collision enter as 0, this is contact bit 3 and the exit hook below is bit 2.
    void OnTriggerEnter(Collider&) override {}
    void OnCollisionExit(const Collision&) override {}
};

TEST(BehaviourHooksTest, AHookCountsWhenTheTypeOrABaseBelowBehaviourDeclaresIt) {
    EXPECT_EQ(HooksOf<QuietBase>(), 0);
    EXPECT_EQ(HooksOf<CallsItsBase>(), HookBits::FramePhases);
    EXPECT_EQ(HooksOf<OnlyLate>(), HookBits::LateUpdate);
    EXPECT_EQ(HooksOf<InheritsLate>(), HookBits::LateUpdate);
    EXPECT_EQ(HooksOf<HiddenUpdate>(), HookBits::Update) << "a hook that cannot be named is assumed used";
    // Contact hooks sit above the phases in the contact tracker's order: collision enter, stay, exit,
    // then trigger enter, stay, exit.
    EXPECT_EQ(HooksOf<Contacts>(),
              (1 << (HookBits::kContactShift + 3)) | (1 << (HookBits::kContactShift + 2)));
    EXPECT_EQ(TypeRegistry::Of<CallsItsBase>()->hooks, HookBits::FramePhases) << "registration records them";
}

class FrameListTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Calls().clear();
    }

    OrderTracer& Trace(GameObject& go, std::string label, int order = 0) {
        // Holds the wake back until the function returns. Without it AddComponent could wake the
        // tracer while its order is still 0, and the assignment below would come too late to place
        // it.
        Lifecycle::DeferWake batch;  // the order is read when the behaviour wakes
        auto& t = go.AddComponent<OrderTracer>();
        t.label = std::move(label);
        t.order = order;
        return t;
    }

    // What the next Update phase must call: every enabled tracer on a live object that is not marked for
    // destruction, in scene order, lower execution order first.
    static std::vector<std::string> Expected() {
        std::vector<OrderTracer*> tracers;
        Lifecycle::ForEachObject(false, [&](GameObject& go) {
            // Destroy leaves an object in its scene until the end of the frame, so the walk still
            // meets it and has to leave it out here.
            if (go.isMarkedForDestroy()) return;
            for (auto& c : go.components())
                if (auto* t = dynamic_cast<OrderTracer*>(c.get());
                    t && t->enabled() && !t->isMarkedForDestroy())
                    tracers.push_back(t);
        });
        // The sort has to be stable, because tracers of equal order must keep the scene order in
        // which they were gathered: t0, t1, t2 with orders 0, -1, 0 become t1, t0, t2.
        std::stable_sort(tracers.begin(), tracers.end(),
                         [](const OrderTracer* a, const OrderTracer* b) { return a->order < b->order; });
        std::vector<std::string> labels;
        for (auto* t : tracers) labels.push_back(t->label);
        return labels;
    }
};

TEST_F(FrameListTest, AnOverrideThatCallsItsBasesDefaultKeepsRunningEveryFrame) {
    struct Case {
        const char* name;
        std::function<CallsItsBase&(GameObject&)> add;
    };
    const Case cases[] = {
        {"added by type", [](GameObject& go) -> CallsItsBase& { return go.AddComponent<CallsItsBase>(); }},
        {"copied from a template by registered type",
         [](GameObject&) -> CallsItsBase& {
             // Ignores the host it is given: the copy lives on a new object made from the
             // template.
             return Instantiate(GameObject::CreateTemplate("Template").AddComponent<CallsItsBase>());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallsItsBase& b = c.add(Make("Host"));
        Step(5);
        // The counts are compared with those after five warm-up frames, so whatever happens at
        // start-up does not matter. Those frames last about 0.083 s, long enough for fixed steps
        // of 0.02 s to have run.
        const int updates = b.updates, late = b.lateUpdates, gui = b.guiCalls, fixed = b.fixedUpdates;
        EXPECT_GT(fixed, 0);
        Step(30);  // half a second: 25 fixed steps of 0.02 s
        EXPECT_EQ(b.updates - updates, 30);
        EXPECT_EQ(b.lateUpdates - late, 30);
        EXPECT_EQ(b.guiCalls - gui, 30);
        // 24 and not 25, since rounding in the accumulated time can push the last fixed step into
        // the following frame.
        EXPECT_GE(b.fixedUpdates - fixed, 24);
    }
}

// A does something to B (later in scene order) from inside its Update; B's calls in that frame and the next.
TEST_F(FrameListTest, ChangesDuringAPhaseActAsIfThePhaseWalkedASnapshotTakenAtItsStart) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        // B is switched off a frame ahead, so it is not on the list when the phase under test
        // begins.
        bool startDisabled;
        std::function<void(OrderTracer& a, OrderTracer& b)> act;
        // The labels logged in the frame in which act runs, and in the one after it.
        Lines thisFrame, nextFrame;
    };
    // A behaviour listed when the phase starts is called if it is still alive and enabled when its
    // turn comes, so B drops out at once when switched off but survives being switched off and on.
    // One that is switched on or added during the phase waits for the next frame, and a move
    // changes only the next frame's order.
    const Case cases[] = {
        {"B switched off", false, [](OrderTracer&, OrderTracer& b) { b.SetEnabled(false); }, {"A"}, {"A"}},
        {"B switched off and on",
         false,
         [](OrderTracer&, OrderTracer& b) {
             b.SetEnabled(false);
             b.SetEnabled(true);
         },
         {"A", "B"},
         {"A", "B"}},
        {"B switched on", true, [](OrderTracer&, OrderTracer& b) { b.SetEnabled(true); }, {"A"}, {"A", "B"}},
        {"B's object deactivated",
         false,
         [](OrderTracer&, OrderTracer& b) { b.gameObject().SetActive(false); },
         {"A"},
         {"A"}},
        {"B destroyed at once",
         false,
         [](OrderTracer&, OrderTracer& b) { DestroyImmediate(b); },
         {"A"},
         {"A"}},
        {"B's object destroyed at the end of the frame",
         false,
         [](OrderTracer&, OrderTracer& b) { Destroy(b.gameObject()); },
         {"A"},
         {"A"}},
        {"B moved before A",
         false,
         [](OrderTracer& a, OrderTracer& b) {
             b.transform().SetAsFirstSibling();
             a.act = nullptr;
         },
         {"A", "B"},
         {"B", "A"}},
        {"a new behaviour added after B",
         false,
         [](OrderTracer& a, OrderTracer& b) {
             auto& c = b.gameObject().AddComponent<OrderTracer>();
             c.label = "C";
             a.act = nullptr;
         },
         {"A", "B"},
         {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the objects of the case before, whose tracers would otherwise log into this
        // one.
        Application::Reset();
        OrderTracer& a = Trace(Make("A"), "A");
        OrderTracer& b = Trace(Make("B"), "B");
        // Lets both tracers wake and run once, so the change meets a list that is already in use.
        Step();
        if (c.startDisabled) {
            b.SetEnabled(false);
            Step();
        }
        a.act = [&] {
            if (auto act = c.act) {
                // Makes the action happen once, so the second step shows only its after-effects.
                // Clearing it from inside is possible because Update runs a copy of the function.
                a.act = nullptr;
                act(a, b);
            }
        };
        Calls().clear();
        Step();
        EXPECT_EQ(Calls(), c.thisFrame);
        Calls().clear();
        Step();
        EXPECT_EQ(Calls(), c.nextFrame);
    }
}

// Random changes between frames, checked each frame against a walk of the scenes.
TEST_F(FrameListTest, EachFrameCallsWhatAWalkOfTheScenesFindsInItsOrder) {
    // The fixed seed repeats the same changes on each run, so a failing frame can be reproduced.
    // The remainder in pick keeps that true across standard libraries, whose distributions may
    // differ; n must not be 0.
    std::mt19937 rng(20261226);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    std::vector<Ref<GameObject>> objects;
    int nextLabel = 0;
    int extraScenes = 0;
    auto label = [&] { return "t" + std::to_string(nextLabel++); };
    auto addTracers = [&](GameObject& go) {
        // Three of the five entries are 0, so equal orders are common and scene order often
        // decides.
        static constexpr int orders[] = {0, 0, 0, -1, 2};
        for (size_t i = 0, n = 1 + pick(2); i < n; ++i) Trace(go, label(), orders[pick(std::size(orders))]);
    };
    // A live, unmarked object, or null.
    auto any = [&]() -> GameObject* {
        // Objects marked for destruction exist until the frame ends but are dropped here already,
        // so no later operation picks them. Callers have to handle null.
        std::erase_if(objects, [](const Ref<GameObject>& r) { return !r || r->isMarkedForDestroy(); });
        return objects.empty() ? nullptr : objects[pick(objects.size())].get();
    };
    auto spawn = [&](Transform* parent) {
        GameObject& go = Make("O", parent);
        addTracers(go);
        objects.emplace_back(go);
    };
    // Appended under the first object again and again: its gap in the order is used up and dealt afresh.
    GameObject& crowded = Make("Crowded");
    // No operation below destroys, deactivates or reparents this object, so the reference holds
    // for the whole run and the object stays a root.
    objects.emplace_back(crowded);
    for (int i = 0; i < 4; ++i) spawn(nullptr);

    struct Op {
        const char* name;
        // Relative chance of being drawn: the weights add up to 50, so a weight of 8 comes up in
        // about 16 of 100 draws.
        int weight;
        std::function<void()> run;
    };
    const std::vector<Op> ops = {
        {"spawn a root", 6, [&] { spawn(nullptr); }},
        {"spawn a child", 6,
         [&] {
             if (GameObject* p = any()) spawn(&p->transform());
         }},
        {"spawn under the crowded object", 6,
         [&] {
             // About one time in three the new object goes under the last child instead, which
             // crowds the order one level further down as well.
             if (crowded.transform().childCount() > 0 && pick(3) == 0)
                 spawn(&crowded.transform().GetChild(crowded.transform().childCount() - 1)->transform());
             else
                 spawn(&crowded.transform());
         }},
        {"instantiate a copy", 3,
         [&] {
             GameObject* src = any();
             if (!src) return;
             GameObject& copy = Instantiate(*src, pick(2) ? src->transform().parent() : nullptr);
             // The copies carry their originals' labels and would look the same in the log.
             // Inactive children are included because they may be switched on later.
             for (auto* t : copy.GetComponentsInChildren<OrderTracer>(true)) t->label = label();
             objects.emplace_back(copy);
         }},
        {"destroy at the end of the frame", 4,
         [&] {
             if (GameObject* go = any(); go && go != &crowded) Destroy(go);
         }},
        {"destroy at once", 2,
         [&] {
             if (GameObject* go = any(); go && go != &crowded) DestroyImmediate(go);
         }},
        {"destroy a behaviour", 2,
         [&] {
             GameObject* go = any();
             if (auto* t = go ? go->GetComponent<OrderTracer>() : nullptr) Destroy(t);
         }},
        {"add a behaviour", 2,
         [&] {
             if (GameObject* go = any()) addTracers(*go);
         }},
        {"switch a behaviour", 8,
         [&] {
             GameObject* go = any();
             if (auto* t = go ? go->GetComponent<OrderTracer>() : nullptr) t->SetEnabled(!t->enabled());
         }},
        {"switch an object", 4,
         [&] {
             if (GameObject* go = any(); go && go != &crowded) go->SetActive(!go->activeSelf());
         }},
        {"reparent", 4,
         [&] {
             GameObject* child = any();
             GameObject* parent = pick(4) == 0 ? nullptr : any();
             if (!child || child == &crowded) return;
             // A parent that sits below the child would close a loop in the hierarchy, so the move
             // is skipped.
             if (parent && parent->transform().IsChildOf(child->transform())) return;
             child->transform().SetParent(parent ? &parent->transform() : nullptr);
         }},
        {"move among siblings", 1,
         [&] {
             if (GameObject* go = any()) go->transform().SetSiblingIndex(static_cast<int>(pick(4)));
         }},
        {"keep across scene loads", 1,
         [&] {
             if (GameObject* go = any(); go && go != &crowded && !go->transform().parent())
                 DontDestroyOnLoad(go);
         }},
        {"open a scene", 1,
         [&] {
             // Once there are three extra scenes, drawing this operation changes nothing.
             if (extraScenes >= 3) return;
             ++extraScenes;
             SceneRegistry::SetActive(SceneRegistry::Create("Extra" + std::to_string(extraScenes)));
         }},
    };
    int totalWeight = 0;
    for (const Op& op : ops) totalWeight += op.weight;

    for (int frame = 0; frame < 400; ++frame) {
        std::vector<std::string> done;
        for (size_t i = 0, n = 1 + pick(4); i < n; ++i) {
            // The roll lies between 0 and 49, and weights are taken off it until it turns
            // negative. A roll of 13 goes to 7, 1 and -5, which picks the third operation.
            int roll = static_cast<int>(pick(static_cast<size_t>(totalWeight)));
            const Op* op = &ops.front();
            for (const Op& o : ops)
                if ((roll -= o.weight) < 0) {
                    op = &o;
                    break;
                }
            done.push_back(op->name);
            op->run();
        }
        // Worked out after the changes and before the step. No tracer here has an act, so the
        // phase itself changes nothing and the log must match this list exactly.
        const std::vector<std::string> expected = Expected();
        Calls().clear();
        Step();
        // Stops at the first frame that differs and names the operations leading to it.
        ASSERT_EQ(Calls(), expected) << "frame " << frame << " after: " << ::testing::PrintToString(done);
    }
}

// Objects appended again and again in the middle of the order (under an early object, and under its last
// child) use up the room between their neighbours; the order holds throughout.
TEST_F(FrameListTest, ManyObjectsAppendedInTheMiddleKeepSceneOrder) {
    GameObject& early = Make("Early");
    Trace(early, "early");
    // Comes right after Early in the scene, so whatever is appended below Early has to find a
    // place between the two.
    Trace(Make("Late"), "late", 0);
    // Created last but called first, because execution order goes before scene order.
    Trace(Make("First"), "first", -1);
    int n = 0;
    for (int frame = 0; frame < 30; ++frame) {
        for (int i = 0; i < 7; ++i) {
            // In each round of seven, the objects with i = 2 and i = 5 go under Early's last child
            // and the other five under Early itself. After 30 frames 210 objects have been
            // squeezed in ahead of Late.
            Transform& parent = i % 3 == 2 && early.transform().childCount() > 0
                                    ? *early.transform().GetChild(early.transform().childCount() - 1)
                                    : early.transform();
            // The object with i = 4 has order 1, so it is called after those of order 0, late
            // included, although it stands before Late in the scene.
            Trace(Make("C", &parent), "c" + std::to_string(n++), i == 4 ? 1 : 0);
        }
        const std::vector<std::string> expected = Expected();
        Calls().clear();
        Step();
        ASSERT_EQ(Calls(), expected) << "frame " << frame;
    }
}

}  // namespace
}  // namespace Engine::Testing
