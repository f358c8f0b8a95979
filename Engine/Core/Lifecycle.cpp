#include "Engine/Core/Lifecycle.h"

#include <algorithm>
#include <limits>

#include "Engine/Core/Console.h"
#include "Engine/Core/ExceptionMessage.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

namespace Engine {
namespace {

struct Slot {
    Behaviour* behaviour;
    uint32_t slot;
    uint32_t generation;
    bool alive() const { return ObjectTable::IsAlive(slot, generation); }
};
Slot SlotOf(Behaviour& b) {
    return {&b, b.handleSlot(), b.handleGeneration()};
}

struct PendingDestroy {
    Object* object;
    uint32_t slot;
    uint32_t generation;
    double due;  // scaled time; -inf for "this frame"
};

std::vector<Slot> phaseLists[static_cast<int>(HookPhase::Count)];
std::vector<Slot> startQueue;
std::vector<Slot> startBatch;
std::vector<PendingDestroy> pendingDestroys;
std::vector<GameObject*> templates;
int deferDepth = 0;
std::vector<Ref<GameObject>> deferredRoots;

constexpr uint8_t Bit(HookPhase phase) {
    return static_cast<uint8_t>(1u << static_cast<int>(phase));
}

void VisitTree(GameObject& go, bool includeInactive, const std::function<void(GameObject&)>& visit) {
    if (!includeInactive && !go.activeInHierarchy()) return;
    visit(go);
    for (Transform* child : go.transform().children()) VisitTree(child->gameObject(), includeInactive, visit);
}

}  // namespace

// ---------------------------------------------------------------- waking

void Lifecycle::MarkTree(GameObject& go) {
    go.marked = true;
    for (Transform* child : go.transform().children()) MarkTree(child->gameObject());
}

Lifecycle::DeferWake::DeferWake() {
    ++deferDepth;
}

Lifecycle::DeferWake::~DeferWake() {
    if (--deferDepth > 0) return;
    // Wake in scene order: scene roots by their index, other subtrees in the order they came alive.
    std::vector<Ref<GameObject>> roots;
    roots.swap(deferredRoots);
    auto key = [](const Ref<GameObject>& r) {
        GameObject* go = r.get();
        if (!go || go->transform().parent() || !go->scene()) return std::numeric_limits<int>::max();
        return go->scene()->RootIndex(*go);
    };
    std::stable_sort(roots.begin(), roots.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
    for (auto& root : roots)
        if (GameObject* go = root.get(); go && go->liveState) WakeTree(*go);
}

void Lifecycle::WakeComponent(Component& c) {
    GameObject& go = c.gameObject();
    Ref<Component> alive(c);
    if (!c.awoken) {
        c.awoken = true;
        if (auto* b = dynamic_cast<Behaviour*>(&c)) b->executionOrder = b->ExecutionOrder();
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    if (!alive || !go.liveState || c.marked) return;
    if (c.isEnabledFlag() && !c.enabledCallbackDone) {
        c.enabledCallbackDone = true;
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
        if (alive)
            if (auto* b = dynamic_cast<Behaviour*>(&c)) QueueStart(*b);
    }
}

void Lifecycle::WakeTree(GameObject& root) {
    Ref<GameObject> alive(root);
    for (size_t i = 0; i < root.componentList.size() && alive && root.liveState; ++i)
        WakeComponent(*root.componentList[i]);
    if (!alive || !root.liveState) return;
    // Children may be added or removed by the hooks: walk a snapshot of handles.
    std::vector<Ref<GameObject>> children;
    for (Transform* child : root.transform().children()) children.emplace_back(child->gameObject());
    for (auto& child : children)
        if (GameObject* go = child.get();
            go && go->liveState && go->transform().parent() == &root.transform())
            WakeTree(*go);
    MarkDirty();
}

void Lifecycle::DisableTree(GameObject& root) {
    Ref<GameObject> alive(root);
    for (size_t i = 0; i < root.componentList.size() && alive; ++i) {
        Component& c = *root.componentList[i];
        if (auto* b = dynamic_cast<Behaviour*>(&c)) RoutineScheduler::StopAllHostedBy(*b);
        if (c.enabledCallbackDone) {
            c.enabledCallbackDone = false;
            Guard(c, "OnDisable", [&] { c.OnDisable(); });
        }
    }
    if (!alive) return;
    std::vector<Ref<GameObject>> children;
    for (Transform* child : root.transform().children()) children.emplace_back(child->gameObject());
    for (auto& child : children)
        if (GameObject* go = child.get()) DisableTree(*go);
    MarkDirty();
}

// Recomputes activeInHierarchy and liveness below `root`, then wakes or disables what changed.
// Liveness below `root` can only change together with `root`'s own.
void Lifecycle::LivenessChanged(GameObject& root) {
    const bool wasLive = root.liveState;
    std::function<void(GameObject&)> refresh = [&](GameObject& go) {
        Transform* parent = go.transform().parent();
        go.activeInHierarchyState =
            go.activeSelfState && (!parent || parent->gameObject().activeInHierarchyState);
        go.liveState = go.activeInHierarchyState && go.owningScene != nullptr;
        for (Transform* child : go.transform().children()) refresh(child->gameObject());
    };
    refresh(root);
    MarkDirty();
    if (wasLive == root.liveState) return;
    if (!root.liveState) {
        DisableTree(root);
    } else if (deferDepth > 0) {
        deferredRoots.emplace_back(root);
    } else {
        WakeTree(root);
    }
}

void Lifecycle::MoveRootToScene(GameObject& root, Scene& scene) {
    if (root.transform().parent() || root.owningScene == &scene) return;
    if (root.owningScene)
        root.owningScene->RemoveRoot(root);
    else
        TrackTemplate(root, false);
    root.SetSceneRecursive(&scene);
    scene.InsertRoot(root);
    LivenessChanged(root);
}

void Lifecycle::ComponentAdded(Component& c) {
    MarkDirty();
    if (!c.gameObject().liveState) return;
    if (deferDepth > 0) {
        deferredRoots.emplace_back(c.gameObject());
        return;
    }
    WakeComponent(c);
}

void Lifecycle::EnabledChanged(Behaviour& b) {
    MarkDirty();
    if (!b.awoken || !b.gameObject().liveState || b.marked) return;
    if (b.enabledState && !b.enabledCallbackDone) {
        b.enabledCallbackDone = true;
        Ref<Behaviour> alive(b);
        Guard(b, "OnEnable", [&] { b.OnEnable(); });
        if (alive) QueueStart(b);
    } else if (!b.enabledState && b.enabledCallbackDone) {
        b.enabledCallbackDone = false;
        Guard(b, "OnDisable", [&] { b.OnDisable(); });
    }
}

void Lifecycle::QueueStart(Behaviour& b) {
    if (b.started || b.startQueued) return;
    b.startQueued = true;
    startQueue.push_back(SlotOf(b));
}

// ---------------------------------------------------------------- frame phases

bool Lifecycle::IsRunnable(const Behaviour& b) {
    return b.enabledState && b.started && !b.marked && b.owner->liveState && !b.owner->marked;
}

void Lifecycle::RunStartPhase() {
    while (!startQueue.empty()) {
        startBatch.swap(startQueue);
        for (const Slot& s : startBatch) {
            if (!s.alive()) continue;
            Behaviour& b = *s.behaviour;
            b.startQueued = false;
            if (b.started || !b.enabledState || b.marked || !b.owner->liveState || b.owner->marked) continue;
            b.started = true;
            MarkDirty();
            Guard(b, "Start", [&] { b.Start(); });
        }
        startBatch.clear();
    }
}

void Lifecycle::RebuildLists() {
    listsDirty = false;
    for (auto& list : phaseLists) list.clear();
    bool anyOrder = false;
    ForEachObject(false, [&](GameObject& go) {
        if (!go.liveState) return;
        for (auto& c : go.componentList) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !IsRunnable(*b)) continue;
            anyOrder |= b->executionOrder != 0;
            for (int p = 0; p < static_cast<int>(HookPhase::Count); ++p)
                if (!(b->unusedHooks & (1u << p))) phaseLists[p].push_back(SlotOf(*b));
        }
    });
    if (anyOrder)
        for (auto& list : phaseLists)
            std::stable_sort(list.begin(), list.end(), [](const Slot& a, const Slot& b) {
                return a.behaviour->executionOrder < b.behaviour->executionOrder;
            });
}

void Lifecycle::HookUnused(Behaviour& b, HookPhase phase) {
    b.unusedHooks |= Bit(phase);
    MarkDirty();
}

void Lifecycle::RunPhase(HookPhase phase) {
    if (listsDirty) RebuildLists();
    auto& list = phaseLists[static_cast<int>(phase)];
    static constexpr const char* names[] = {"FixedUpdate", "Update", "LateUpdate", "OnGUI"};
    const char* hook = names[static_cast<int>(phase)];
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        const Slot s = list[i];  // lists are rebuilt only between phases
        if (!s.alive()) continue;
        Behaviour& b = *s.behaviour;
        if (!IsRunnable(b)) continue;
        Guard(b, hook, [&] {
            switch (phase) {
                case HookPhase::FixedUpdate:
                    b.FixedUpdate();
                    break;
                case HookPhase::Update:
                    b.Update();
                    break;
                case HookPhase::LateUpdate:
                    b.LateUpdate();
                    break;
                case HookPhase::OnGUI:
                    b.OnGUI();
                    break;
                case HookPhase::Count:
                    break;
            }
        });
    }
}

void Lifecycle::ForEachObject(bool includeInactive, const std::function<void(GameObject&)>& visit) {
    for (Scene* scene : SceneRegistry::Loaded())
        for (GameObject* root : scene->GetRootGameObjects()) VisitTree(*root, includeInactive, visit);
}

void Lifecycle::NotifyApplicationPause(bool paused) {
    std::vector<Ref<Behaviour>> targets;
    ForEachObject(false, [&](GameObject& go) {
        for (auto& c : go.componentList)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken) targets.emplace_back(b);
    });
    for (auto& t : targets)
        if (Behaviour* b = t.get()) Guard(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void Lifecycle::NotifyApplicationFocus(bool focused) {
    std::vector<Ref<Behaviour>> targets;
    ForEachObject(false, [&](GameObject& go) {
        for (auto& c : go.componentList)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken) targets.emplace_back(b);
    });
    for (auto& t : targets)
        if (Behaviour* b = t.get()) Guard(*b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focused); });
}

void Lifecycle::NotifyApplicationQuit() {
    std::vector<Ref<Behaviour>> targets;
    ForEachObject(false, [&](GameObject& go) {
        for (auto& c : go.componentList)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken) targets.emplace_back(b);
    });
    for (auto& t : targets)
        if (Behaviour* b = t.get()) Guard(*b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
}

void Lifecycle::ReportException(const Component& c, const char* hook, std::exception_ptr error) {
    Console::LogError("Exception in " + TypeRegistry::NameOf(c) + "." + hook + " on '" +
                          c.gameObject().name() + "': " + ExceptionMessage(error),
                      &c);
}

// ---------------------------------------------------------------- destruction

bool Lifecycle::MarkForDestroy(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (go->marked) return false;
        MarkTree(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->marked) return false;
        if (dynamic_cast<Transform*>(c)) {
            Console::LogError("Destroying the Transform component is not allowed; destroy its object instead",
                              c);
            return false;
        }
        c->marked = true;
    }
    MarkDirty();
    return true;
}

void Destroy(Object* object, float delay) {
    if (!object || object->isInvalidated()) return;
    double due = delay > 0.f ? Time::timeAsDouble() + delay : -std::numeric_limits<double>::infinity();
    if (delay <= 0.f && !Lifecycle::MarkForDestroy(*object)) return;
    pendingDestroys.push_back({object, object->handleSlot(), object->handleGeneration(), due});
}

void DestroyImmediate(Object* object) {
    if (!object || object->isInvalidated()) return;
    Lifecycle::DestroyNow(*object);
}

int Lifecycle::pendingDestroyCount() {
    return static_cast<int>(pendingDestroys.size());
}

void Lifecycle::Flush() {
    // Hooks run by the flush may destroy more; those due now go in the same flush.
    for (int guard = 0; guard < 64; ++guard) {
        const double now = Time::timeAsDouble();
        std::vector<PendingDestroy> due;
        std::erase_if(pendingDestroys, [&](const PendingDestroy& p) {
            if (!ObjectTable::IsAlive(p.slot, p.generation)) return true;
            if (p.due > now) return false;
            due.push_back(p);
            return true;
        });
        if (due.empty()) return;
        for (auto& p : due)
            if (ObjectTable::IsAlive(p.slot, p.generation)) DestroyNow(*p.object);
    }
}

void Lifecycle::DestroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object))
        DestroyGameObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            Console::LogError("Destroying the Transform component is not allowed; destroy its object instead",
                              c);
            return;
        }
        DestroyComponentNow(*c);
    } else
        object.Invalidate();  // assets: their owner frees the memory
}

void Lifecycle::TearDownComponent(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) RoutineScheduler::StopAllHostedBy(*b);
    if (c.enabledCallbackDone) {
        c.enabledCallbackDone = false;
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken && !c.torndown) {
        c.torndown = true;
        Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
}

void Lifecycle::TearDownTree(GameObject& go) {
    Ref<GameObject> alive(go);
    std::vector<Ref<GameObject>> children;
    for (Transform* child : go.transform().children()) children.emplace_back(child->gameObject());
    for (auto& child : children)
        if (GameObject* c = child.get()) TearDownTree(*c);
    for (size_t i = 0; alive && i < go.componentList.size(); ++i) TearDownComponent(*go.componentList[i]);
}

void Lifecycle::DestroyGameObjectNow(GameObject& go) {
    if (go.tearingDown) return;
    go.tearingDown = true;
    MarkTree(go);
    Ref<GameObject> alive(go);
    TearDownTree(go);
    if (!alive) return;
    Transform& t = go.transform();
    if (Transform* parent = t.parentTransform)
        std::erase(parent->childList, &t);
    else if (go.owningScene)
        go.owningScene->RemoveRoot(go);
    else
        TrackTemplate(go, false);
    t.parentTransform = nullptr;
    MarkDirty();
    delete &go;
}

void Lifecycle::DestroyComponentNow(Component& c) {
    if (c.torndown && !c.awoken) return;
    Ref<Component> alive(c);
    c.marked = true;
    TearDownComponent(c);
    if (!alive) return;
    GameObject& go = c.gameObject();
    auto& list = go.componentList;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
    MarkDirty();
}

void Lifecycle::TrackTemplate(GameObject& object, bool add) {
    if (add)
        templates.push_back(&object);
    else
        std::erase(templates, &object);
}

void Lifecycle::DestroyEverything() {
    for (int guard = 0; guard < 8; ++guard) {
        std::vector<Ref<GameObject>> roots;
        for (Scene* scene : SceneRegistry::Loaded())
            for (GameObject* root : scene->GetRootGameObjects()) roots.emplace_back(root);
        for (GameObject* t : templates) roots.emplace_back(t);
        if (roots.empty()) break;
        for (auto& r : roots)
            if (GameObject* go = r.get()) DestroyGameObjectNow(*go);
    }
    pendingDestroys.clear();
    startQueue.clear();
    startBatch.clear();
    deferredRoots.clear();
    for (auto& list : phaseLists) list.clear();
    MarkDirty();
}

void DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = &c->gameObject();
    if (!go) return;
    if (go->transform().parent()) {
        Console::LogWarning("DontDestroyOnLoad only works for root objects or components on root objects",
                            go);
        return;
    }
    if (!go->scene()) return;  // templates stay where they are
    Scene& survivors = SceneRegistry::Survivors();
    Lifecycle::MoveRootToScene(*go, survivors);
}

}  // namespace Engine
