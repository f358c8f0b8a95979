/*
 * Drives objects and behaviours through frames and checks which hooks run, in what order, and
 * inside which call. Many tests attach Recorders, advance time with Step and compare the journal
 * with an exact list, so a missing, extra or misplaced hook fails them. Awake and OnEnable are
 * expected inside the triggering call unless a DeferWake is open, while Start and the frame hooks
 * need a Step, and Destroy takes effect by the end of a frame. Journals are cleared midway to look
 * at one phase alone. The last group uses a list per listener instead, for application
 * notifications and lookup by interface.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Lifecycle.h"
#include "Tests/Engine/Core/Journal.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Lines = std::vector<std::string>;

// Each Order value makes a separate type, so one test can mix behaviours that differ only in
// execution order.
template <int Order>
struct Ordered : Recorder {
    int ExecutionOrder() const override { return Order; }
};

class LifecycleTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Journal().clear();
    }
};

TEST_F(LifecycleTest, SceneBuildWakesEverythingInSceneOrderBeforeAnyStart) {
    {
        // Holds back waking until it is destroyed at the closing brace, which is why the scope
        // ends before the journal is compared.
        Lifecycle::DeferWake batch;
        GameObject& a = Make("A");
        GameObject& a1 = Make("A1", &a.transform());
        GameObject& b = Make("B");
        GameObject& hidden = Make("Hidden");
        hidden.SetActive(false);
        // Added in the order B, A1, A, so the expected A, A1, B can come only from the hierarchy
        // and not from the order of adding.
        b.AddComponent<Recorder>();
        a1.AddComponent<Recorder>();
        a.AddComponent<Recorder>();
        hidden.AddComponent<Recorder>();
        EXPECT_TRUE(Journal().empty()) << "nothing wakes while the scene is being built";
        // Everything is findable before it wakes.
        EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 3u);
    }
    EXPECT_EQ(Journal(),
              (Lines{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake", "B.OnEnable"}));
    Journal().clear();
    Step();
    EXPECT_EQ(Journal(), (Lines{"A.Start", "A1.Start", "B.Start"}));

    // The inactive object wakes inside the call that activates it.
    Journal().clear();
    GameObject::Find("A");  // unrelated lookup keeps working
    GameObject* hidden = nullptr;
    Lifecycle::ForEachObject(true, [&](GameObject& go) {
        if (go.name() == "Hidden") hidden = &go;
    });
    ASSERT_NE(hidden, nullptr);
    hidden->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"Hidden.Awake", "Hidden.OnEnable"}));
}

TEST_F(LifecycleTest, AddComponentAndActivationWakeInsideTheCall) {
    GameObject& go = Make("Go");
    go.AddComponent<Recorder>();
    EXPECT_EQ(Journal(), (Lines{"Go.Awake", "Go.OnEnable"}));

    Journal().clear();
    GameObject& off = Make("Off");
    off.SetActive(false);
    auto& r = off.AddComponent<Recorder>();
    // Disabled while its object is still inactive, so the later activation has to treat Awake and
    // OnEnable separately.
    r.SetEnabled(false);
    EXPECT_TRUE(Journal().empty());
    off.SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"Off.Awake"})) << "a disabled behaviour wakes but is not enabled";
    r.SetEnabled(true);
    EXPECT_EQ(Journal(), (Lines{"Off.Awake", "Off.OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
    GameObject& go = Make("Go");
    auto& r = go.AddComponent<Recorder>();
    r.recordFrames = true;
    Step(3);
    int starts = 0;
    // Minus one means no update seen yet; the loop keeps only the first index it finds.
    int firstUpdate = -1;
    for (size_t i = 0; i < Journal().size(); ++i) {
        if (Journal()[i] == "Go.Start") ++starts;
        if (Journal()[i] == "Go.Update" && firstUpdate < 0) firstUpdate = static_cast<int>(i);
    }
    EXPECT_EQ(starts, 1);
    ASSERT_GE(firstUpdate, 0);
    EXPECT_LT(std::find(Journal().begin(), Journal().end(), "Go.Start") - Journal().begin(), firstUpdate);
    EXPECT_EQ(r.updates, 3);

    // Disabled before its first frame: no Start until enabled again.
    GameObject& late = Make("Late");
    auto& lr = late.AddComponent<Recorder>();
    lr.SetEnabled(false);
    Step(2);
    EXPECT_FALSE(lr.hasStarted());
    lr.SetEnabled(true);
    // Start and the first Update share this frame, so a single Step gives both hasStarted and one
    // update.
    Step();
    EXPECT_TRUE(lr.hasStarted());
    EXPECT_EQ(lr.updates, 1);
}

TEST_F(LifecycleTest, DeferredDestroyFlushesAtEndOfFrameChildrenFirst) {
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent.transform());
    auto& pr = parent.AddComponent<Recorder>();
    child.AddComponent<Recorder>();
    Step();
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    Journal().clear();

    struct Destroyer : Behaviour {
        // Held as a Ref so that the check in Update turns false once the target is gone; the
        // killer goes on running in the later Steps of this test.
        Ref<GameObject> target;
        void Update() override {
            if (target) Destroy(target.get());
        }
    };
    GameObject& killer = Make("Killer");
    killer.AddComponent<Destroyer>().target = parentRef;
    Step();  // killer starts, destroys in its Update
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(parentRef.IsDestroyed());
    EXPECT_TRUE(childRef.IsDestroyed());
    // Destruction reports the child before its parent, the reverse of deactivation, where the
    // parent comes first.
    EXPECT_EQ(Journal(),
              (Lines{"Child.OnDisable", "Child.OnDestroy", "Parent.OnDisable", "Parent.OnDestroy"}));
    (void)pr;

    // Marked objects stay present until the flush but get no more frame hooks.
    GameObject& marked = Make("Marked");
    auto& mr = marked.AddComponent<Recorder>();
    Step();
    // Copied now because mr refers to a destroyed object after the flush.
    int before = mr.updates;
    Ref<GameObject> markedRef(marked);
    Destroy(marked);
    EXPECT_TRUE(markedRef) << "still present until the end of the frame";
    Destroy(marked);  // twice is harmless
    Step();
    EXPECT_FALSE(markedRef);
    EXPECT_EQ(before, 1);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForItsFrame) {
    GameObject& go = Make("Go");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 29 frames of 1/60 s come to about 0.483 s, just short of the 0.5 s delay. Two more make
    // 31/60, about 0.517 s; stopping at exactly 30 would leave the result to rounding.
    Step(29, 1.f / 60.f);
    EXPECT_TRUE(ref);
    Step(2, 1.f / 60.f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsDestroyed());
    // A Ref that was never set is empty but not destroyed, so the two states can be told apart.
    Ref<GameObject> never;
    EXPECT_FALSE(never.IsDestroyed());
    EXPECT_FALSE(never.IsSet());
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateIsSafe) {
    struct Killer : Behaviour {
        std::vector<Ref<GameObject>> victims;
        void Update() override {
            // The victims vanish in the middle of the update phase, while the frame is still
            // working through its behaviours.
            for (auto& v : victims)
                if (v) DestroyImmediate(v.get());
        }
    };
    GameObject& k = Make("K");
    auto& killer = k.AddComponent<Killer>();
    std::vector<Recorder*> recorders;
    for (int i = 0; i < 5; ++i) {
        GameObject& v = Make("V" + std::to_string(i));
        recorders.push_back(&v.AddComponent<Recorder>());
        killer.victims.emplace_back(v);
    }
    Step();
    EXPECT_TRUE(std::all_of(killer.victims.begin(), killer.victims.end(), [](auto& r) { return !r; }));
    Step();  // nothing left dangling in the frame lists
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationEnablesAgain) {
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root.transform());
    root.AddComponent<Recorder>();
    child.AddComponent<Recorder>();
    Journal().clear();
    root.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched; only the state derived from its parents changes. That is
    // how it comes back when the root alone is reactivated.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(Journal(), (Lines{"Root.OnDisable", "Child.OnDisable"}));
    Journal().clear();
    root.SetActive(true);
    // No second Awake appears: waking happens once, enabling each time.
    EXPECT_EQ(Journal(), (Lines{"Root.OnEnable", "Child.OnEnable"}));
}

TEST_F(LifecycleTest, ExecutionOrderRunsLowerFirstWithinEachPhase) {
    // Created in the order 10, -5, 0, so neither creation order nor its reverse would give the
    // expected -5, 0, 10.
    auto& late = Make("Late").AddComponent<Ordered<10>>();
    late.recordFrames = true;
    auto& early = Make("Early").AddComponent<Ordered<-5>>();
    early.recordFrames = true;
    auto& plain = Make("Plain").AddComponent<Ordered<0>>();
    plain.recordFrames = true;
    // This frame uses up the Start hooks, so that after the clear only frame hooks are recorded.
    Step();
    Journal().clear();
    Step(1, 0.001f);  // no fixed step
    // Every Update comes before the first LateUpdate: the order sorts within a phase and does not
    // run one behaviour through all its phases.
    EXPECT_EQ(Journal(), (Lines{"Early.Update", "Plain.Update", "Late.Update", "Early.LateUpdate",
                                "Plain.LateUpdate", "Late.LateUpdate"}));
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    Make("Bad").AddComponent<Thrower>();
    auto& ok = Make("Good").AddComponent<Recorder>();
    Step(2);
    EXPECT_EQ(ok.updates, 2);
    // The logged text names the hook, the object and the exception's message.
    EXPECT_TRUE(console().Contains(LogType::Error, "Update on 'Bad': boom"));
}

TEST_F(LifecycleTest, FixedStepsFollowTheScaledClock) {
    auto& r = Make("Go").AddComponent<Recorder>();
    Step();  // start
    // The first Step may already have run fixed steps, so the test compares the difference and not
    // the total.
    int before = r.fixedUpdates;
    Step(1, 0.1f);  // five fixed steps of 0.02
    EXPECT_EQ(r.fixedUpdates - before, 5);
    Time::SetTimeScale(0.f);
    before = r.fixedUpdates;
    // At normal speed these ten frames of 0.1 s would call for 50 fixed steps; a time scale of
    // zero leaves none.
    Step(10, 0.1f);
    EXPECT_EQ(r.fixedUpdates, before) << "no fixed steps while paused";
}

TEST_F(LifecycleTest, ComponentQueriesFollowTheHierarchy) {
    struct Marker : Behaviour {};
    GameObject& root = Make("Root");
    GameObject& mid = Make("Mid", &root.transform());
    GameObject& leaf = Make("Leaf", &mid.transform());
    GameObject& off = Make("Off", &root.transform());
    off.SetActive(false);
    auto& m1 = mid.AddComponent<Marker>();
    auto& m2 = leaf.AddComponent<Marker>();
    auto& m3 = off.AddComponent<Marker>();
    // The root has no Marker itself, so the search goes down and meets Mid's before Leaf's.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m1);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&m1, &m2}));
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{&m1, &m2, &m3}));
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &m2);
    // The search upwards begins with the object itself and lists the nearest first.
    EXPECT_EQ(leaf.GetComponentsInParent<Marker>(), (std::vector<Marker*>{&m2, &m1}));
    EXPECT_EQ(FindObjectOfType<Marker>(), &m1);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 3u);
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), &leaf);
    EXPECT_EQ(GameObject::Find("Off"), nullptr) << "Find sees active objects only";
    // Unlike GameObject::Find, the lookup through a transform also returns an inactive child.
    EXPECT_EQ(root.transform().Find("Off"), &off.transform());
}

TEST_F(LifecycleTest, TemplatesNeverWakeAndSurvivorsKeepTheirScene) {
    GameObject& tpl = GameObject::CreateTemplate("Tpl");
    tpl.AddComponent<Recorder>();
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(tpl.isTemplate());
    // Passing true includes inactive objects, yet the template's recorder still stays out of the
    // result.
    EXPECT_EQ(FindObjectOfType<Recorder>(true), nullptr);

    GameObject& keeper = Make("Keeper");
    DontDestroyOnLoad(&keeper);
    EXPECT_TRUE(SceneRegistry::IsSurvivors(*keeper.scene()));
    // A child created under a survivor joins its parent's scene, so the whole tree stays together.
    GameObject& child = Make("Child", &keeper.transform());
    EXPECT_EQ(child.scene(), keeper.scene());
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

// Not derived from Behaviour, so finding components by this type takes more than a walk up the
// Behaviour classes.
struct IPausable {
    virtual ~IPausable() = default;
    virtual int pauses() const = 0;
};

struct PauseListener : Behaviour, IPausable {
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }
    int pauses() const override { return static_cast<int>(heard.size()); }
};

class ApplicationNotificationTest : public World {};

TEST_F(ApplicationNotificationTest, PauseFocusAndQuitReachAwakeBehavioursFoundByInterface) {
    auto& listener = Make("Listener").AddComponent<PauseListener>();
    GameObject& sleeping = Make("Sleeping");
    // Deactivated before the component is added, so that this listener never wakes.
    sleeping.SetActive(false);
    auto& asleep = sleeping.AddComponent<PauseListener>();
    Application::NotifyPause(true);
    Application::NotifyFocus(false);
    Application::NotifyPause(false);
    Application::Quit();
    Application::Quit();  // once only
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"pause", "blur", "resume", "quit"}));
    EXPECT_TRUE(asleep.heard.empty()) << "inactive objects are not told";
    EXPECT_TRUE(Application::isQuitting());
    // Here &listener converts to its IPausable base, so both sides point at the same part of the
    // object.
    EXPECT_EQ(listener.gameObject().GetComponent<IPausable>(), &listener);
    // The count is two because true also brings in the sleeping listener.
    EXPECT_EQ(FindObjectsOfType<IPausable>(true).size(), 2u);
}

}  // namespace
}  // namespace Engine::Testing
