/*
 * Takes objects through waking, Start, the per-frame hooks and destruction. LivenessChanged
 * refreshes the flags of a tree and then wakes or disables it; waking queues behaviours for
 * RunStartPhase, and only a started behaviour can be called by a phase. RunPhase lets FrameLists
 * take in queued changes, then walks one list. Destroy marks and queues, and Flush tears down and
 * frees. Hooks may destroy or move the objects being handled, so the code holds handles across
 * hook calls, sets its flags before a call and checks again after it.
 */
#include "Engine/Core/Lifecycle.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "Engine/Core/Console.h"
#include "Engine/Core/ExceptionMessage.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/detail/LifecycleEvents.h"
#include "Engine/Reflection/TypeInfo.h"

namespace Engine {
namespace {

// A queued behaviour may be deleted before its turn, so alive() has to pass before the pointer is
// followed. The generation tells it from a newer object that reuses the slot.
struct Slot {
    Behaviour* behaviour;
    uint32_t slot;
    uint32_t generation;
    bool alive() const { return ObjectTable::IsAlive(slot, generation); }
};
Slot SlotOf(Behaviour& b) {
    return {&b, b.handleSlot(), b.handleGeneration()};
}

GameObject* AsGameObject(Object* object) {
    return object->objectKind() == ObjectKind::GameObject ? static_cast<GameObject*>(object) : nullptr;
}
Component* AsComponent(Object* object) {
    return object->objectKind() == ObjectKind::Component ? static_cast<Component*>(object) : nullptr;
}

// The raw pointer is followed only after the slot and generation are found alive, since the object
// may go by another route while it waits.
struct PendingDestroy {
    Object* object;
    uint32_t slot;
    uint32_t generation;
    double due;  // scaled time; -inf for "this frame"
};

constexpr int kPhases = static_cast<int>(HookPhase::Count);

std::vector<Slot> startQueue;
std::vector<Slot> startBatch;
std::vector<PendingDestroy> pendingDestroys;
std::vector<PendingDestroy> dueScratch;
// Roots that belong to no scene. The pointers are raw, so an object must leave this list before it
// is freed or joins a scene.
std::vector<GameObject*> templates;
int deferDepth = 0;
std::vector<Ref<GameObject>> deferredRoots;

// An inactive object cuts off its whole subtree unless inactive ones are wanted; parents are
// visited before children.
void VisitTree(GameObject& go, bool includeInactive, const std::function<void(GameObject&)>& visit) {
    if (!includeInactive && !go.activeInHierarchy()) return;
    visit(go);
    for (Transform* child : go.transform().children()) VisitTree(child->gameObject(), includeInactive, visit);
}

}  // namespace

// ---------------------------------------------------------------- frame lists
//
// Each phase keeps the behaviours whose type overrides its hook, sorted by execution order and then by scene
// order, with two flags beside each entry: whether the entry was in the list when the phase started and
// whether the behaviour is runnable now. A phase reads the list and calls the behaviour: nothing else.
//
// A change that makes a behaviour runnable or not flips the flag of its entries at once and queues the
// behaviour; the start of the next phase takes the queue in: entries join the list (in one merge), drop out
// or come back. So a phase calls a behaviour when it was runnable at the phase's start and still is at the
// call, as if the phase walked a snapshot taken when it began. Dropped entries are swept out once they are
// half of a list.
//
// Scene order is kept as keys on the objects: within a scene, keys rise along the depth-first walk, and each
// object's subtree keeps its keys below the object's limit. An object appended as the last child or the last
// root takes keys from the gap after its predecessor; when a gap runs out, or objects are moved other than by
// appending, every key is dealt afresh and the lists are rebuilt in one walk of the scenes.

struct Lifecycle::FrameLists {
    // A dropped entry stays in place with a null behaviour or a false member flag, so the indexes
    // of its neighbours do not shift.
    struct Entry {
        Behaviour* behaviour;
        bool member;    // in the list since the start of the current or the last phase
        bool runnable;  // the behaviour's runnable flag
    };
    // Compared field by field from the left: a behaviour of order -5 in a later scene runs before
    // one of order 0 in the first scene, and hierarchy position only decides between equal orders
    // in the same scene.
    struct Key {
        int order;
        uint32_t scene;
        uint64_t object;
        uint32_t component;
        bool operator<(const Key& o) const {
            return std::tie(order, scene, object, component) <
                   std::tie(o.order, o.scene, o.object, o.component);
        }
    };
    // Both vectors have the same length and sort order, and a behaviour's phaseEntry[p] is its
    // index into both.
    struct List {
        std::vector<Entry> entries;
        std::vector<Key> keys;  // beside the entries, read only while entries join
        size_t dropped = 0;     // entries that are not members
    };
    struct Addition {
        Key key;
        Behaviour* behaviour;
    };

    static List lists[kPhases];
    static std::vector<Addition> additions[kPhases];  // scratch, kept for its capacity
    static std::vector<Slot> queue;
    static int running;  // phases being walked

    // Fresh keys lie 2^32 apart, which leaves room to halve a gap many times before the keys must
    // be dealt again.
    static constexpr uint64_t kStep = uint64_t{1} << 32;
    static constexpr uint32_t kNoEntry = Behaviour::kNoEntry;

    static Key KeyOf(const Behaviour& b) {
        const GameObject& go = *b.owner;
        const Scene* scene = go.owningScene;
        // Survivors and objects without a scene get the largest scene number, so they sort after
        // the loaded scenes within one execution order.
        const uint32_t sceneOrder = !scene || SceneRegistry::IsSurvivors(*scene)
                                        ? std::numeric_limits<uint32_t>::max()
                                        : static_cast<uint32_t>(scene->handle());
        return {b.executionOrder, sceneOrder, go.orderKey, b.orderInObject};
    }

    static void Queue(Behaviour& b) {
        // The flag keeps a behaviour in the queue at most once however often it toggles; Take and
        // Rebuild clear it.
        if (b.listsQueued) return;
        b.listsQueued = true;
        queue.push_back(SlotOf(b));
    }

    static void Refresh(Behaviour& b) {
        const bool now = IsRunnable(b);
        if (now == b.runnable) return;
        b.runnable = now;
        // Existing entries change at once, so a phase under way skips a behaviour disabled by an
        // earlier hook. Membership waits for Take, so a behaviour enabled in mid-phase does not
        // join that walk.
        for (int p = 0; p < kPhases; ++p)
            if (b.phaseEntry[p] != kNoEntry) lists[p].entries[b.phaseEntry[p]].runnable = now;
        Queue(b);
    }

    static void RefreshObject(GameObject& go) {
        for (auto& c : go.componentList)
            if (auto* b = AsBehaviour(*c)) Refresh(*b);
    }

    // Recomputes activeInHierarchy and liveness of `go` and below.
    static void RefreshTree(GameObject& go) {
        Transform* parent = go.transform().parent();
        // Reads the parent's stored state, so the parent has to be up to date first; the walk goes
        // from the top down for that reason.
        go.activeInHierarchyState =
            go.activeSelfState && (!parent || parent->gameObject().activeInHierarchyState);
        // A template can be active in its hierarchy and still not be live, because it has no
        // scene.
        go.liveState = go.activeInHierarchyState && go.owningScene != nullptr;
        RefreshObject(go);
        for (Transform* child : go.transform().children()) RefreshTree(child->gameObject());
    }

    static void Drop(int p, Behaviour& b) {
        Entry& e = lists[p].entries[b.phaseEntry[p]];
        // An entry that is not a member was counted when it stopped being one; counting it again
        // would upset the sweep threshold.
        if (e.member) ++lists[p].dropped;
        e = {nullptr, false, false};
        b.phaseEntry[p] = kNoEntry;
    }

    static void Gone(Behaviour& b) {
        for (int p = 0; p < kPhases; ++p)
            if (b.phaseEntry[p] != kNoEntry) Drop(p, b);
    }

    // Called between phases: the queued changes join the lists.
    static void Take() {
        if (running > 0) return;  // a phase run from inside a phase leaves the outer one's list alone
        // Stored keys no longer match the hierarchy, so merging by them would misplace entries.
        // Rebuild takes in the queue's changes as well.
        if (orderDirty) return Rebuild();
        if (queue.empty()) return;
        for (const Slot& s : queue) {
            if (!s.alive()) continue;
            Behaviour& b = *s.behaviour;
            for (int p = 0; p < kPhases; ++p) {
                const bool want = b.runnable && (b.frameHooks & (1u << p));
                // The old entry sits at the old key. Dropping it sends the behaviour to the
                // additions below, where it gets a key for its new place.
                if (b.phaseEntry[p] != kNoEntry && b.entriesMoved) Drop(p, b);
                if (b.phaseEntry[p] != kNoEntry) {
                    Entry& e = lists[p].entries[b.phaseEntry[p]];
                    // A behaviour that was merely toggled keeps its entry and sorted place, so
                    // switching it on and off costs no merge.
                    if (e.member != want) {
                        e.member = want;
                        want ? --lists[p].dropped : ++lists[p].dropped;
                    }
                } else if (want) {
                    additions[p].push_back({KeyOf(b), &b});
                }
            }
            b.listsQueued = false;
            b.entriesMoved = false;
        }
        queue.clear();
        for (int p = 0; p < kPhases; ++p) {
            if (!additions[p].empty()) Merge(p);
            List& list = lists[p];
            // Sweeping waits for more than 64 dropped entries that are over half the list: 65 of
            // 129 are swept, 65 of 130 are not.
            if (list.dropped > 64 && list.dropped * 2 > list.entries.size()) Sweep(p);
        }
    }

    // Entry, key and the behaviour's own index are written together, since Refresh and Drop trust
    // that index blindly. A hole has no behaviour to tell.
    static void Place(int p, size_t at, const Entry& e, const Key& key) {
        lists[p].entries[at] = e;
        lists[p].keys[at] = key;
        if (e.behaviour) e.behaviour->phaseEntry[p] = static_cast<uint32_t>(at);
    }

    // Merges the sorted additions into the list from the back: only entries after the first addition move.
    static void Merge(int p) {
        auto& add = additions[p];
        // Objects spawned in a row come in order already.
        const auto byKey = [](const Addition& a, const Addition& b) { return a.key < b.key; };
        if (!std::is_sorted(add.begin(), add.end(), byKey)) std::sort(add.begin(), add.end(), byKey);
        List& list = lists[p];
        size_t old = list.entries.size();
        size_t j = add.size();
        size_t w = old + j;
        list.entries.resize(w);
        list.keys.resize(w);
        // Fills from the back so nothing unread is overwritten. With list keys 1, 3 and addition
        // 2, key 3 moves to index 2, the addition lands at index 1, and the loop ends with key 1
        // untouched at index 0.
        while (j > 0) {
            --w;
            // On equal keys the addition goes after the existing entry. Holes still carry their
            // keys, so they move along and the order holds.
            if (old > 0 && add[j - 1].key < list.keys[old - 1]) {
                --old;
                Place(p, w, list.entries[old], list.keys[old]);
            } else {
                --j;
                Behaviour* b = add[j].behaviour;
                Place(p, w, {b, true, b->runnable}, add[j].key);
            }
        }
        add.clear();
    }

    // Compacts in place, keeping the order; the write index never passes the read index. A living
    // behaviour that loses its entry here comes back through the additions when it is runnable
    // again.
    static void Sweep(int p) {
        List& list = lists[p];
        size_t w = 0;
        for (size_t i = 0; i < list.entries.size(); ++i) {
            const Entry e = list.entries[i];
            if (e.member)
                Place(p, w++, e, list.keys[i]);
            else if (e.behaviour)
                e.behaviour->phaseEntry[p] = kNoEntry;
        }
        list.entries.resize(w);
        list.keys.resize(w);
        list.dropped = 0;
    }

    // Following the last child down to a leaf finds the highest key in the subtree, since keys
    // rise along the depth-first walk.
    static GameObject& LastInOrder(GameObject& go) {
        GameObject* last = &go;
        while (!last->transform().childList.empty()) last = &last->transform().childList.back()->gameObject();
        return *last;
    }
    static uint64_t CountTree(const GameObject& go) {
        uint64_t n = 1;
        for (Transform* child : go.transform().childList) n += CountTree(child->gameObject());
        return n;
    }
    static void Label(GameObject& go, uint64_t& next, uint64_t step) {
        // `next` is shared by the whole walk, so an object is numbered after the complete subtree
        // of its earlier sibling. From 0 with step 10, a root gets 10, its first child 20, a
        // grandchild there 30 and the second child 40.
        go.orderKey = next += step;
        for (Transform* child : go.transform().childList) Label(child->gameObject(), next, step);
    }
    // Needs the keys dealt first: a child's limit is the key of its next sibling, and the last
    // child inherits the limit of its parent.
    static void Limit(GameObject& go, uint64_t limit) {
        go.orderLimit = limit;
        auto& children = go.transform().childList;
        for (size_t i = 0; i < children.size(); ++i)
            Limit(children[i]->gameObject(),
                  i + 1 < children.size() ? children[i + 1]->gameObject().orderKey : limit);
    }

    static void Relabel() {
        for (Scene* scene : SceneRegistry::Loaded()) {
            // Numbering restarts for each scene, which is harmless because Key compares the scene
            // before the object.
            uint64_t next = 0;
            auto& roots = scene->GetRootGameObjects();
            for (GameObject* root : roots) Label(*root, next, kStep);
            for (size_t i = 0; i < roots.size(); ++i)
                Limit(*roots[i],
                      i + 1 < roots.size() ? roots[i + 1]->orderKey : std::numeric_limits<uint64_t>::max());
        }
    }

    // Expects `root` to be already linked as the last child or last root, and finds the gap
    // between the key before it and the limit above it. An only child of a parent with key 100 and
    // limit 200 gets step 100 / 2 = 50 and so key 150.
    static void Appended(GameObject& root) {
        GameObject* previous = nullptr;
        uint64_t before = 0;
        uint64_t limit = std::numeric_limits<uint64_t>::max();
        if (Transform* parent = root.transform().parentTransform) {
            auto& siblings = parent->childList;
            if (siblings.size() >= 2) previous = &siblings[siblings.size() - 2]->gameObject();
            before = parent->gameObject().orderKey;
            limit = parent->gameObject().orderLimit;
        } else if (root.owningScene) {
            // The last root before `root` (the list may hold holes).
            auto& roots = root.owningScene->roots;
            for (size_t i = roots.size() - 1; i-- > 0 && !previous;) previous = roots[i];
        }
        // When a rebuild is already due, it will deal all keys again, so numbering here would be
        // wasted.
        if (!orderDirty) {
            if (previous) before = LastInOrder(*previous).orderKey;
            // Dividing by the object count plus one keeps the last key strictly below the limit. A
            // gap too narrow gives 0, which asks for a rebuild instead of handing out duplicate
            // keys.
            const uint64_t step =
                before < limit ? std::min(kStep, (limit - before) / (CountTree(root) + 1)) : 0;
            if (step == 0) {
                orderDirty = true;
            } else {
                uint64_t next = before;
                Label(root, next, step);
                Limit(root, limit);
                // The previous sibling's subtree now ends where `root` begins.
                for (GameObject* g = previous; g; g = g->transform().childList.empty()
                                                          ? nullptr
                                                          : &g->transform().childList.back()->gameObject())
                    g->orderLimit = root.orderKey;
            }
        }
        // Behaviours below `root` that have entries leave their old places and join at the new ones.
        Requeue(root);
    }

    // Behaviours without entries need nothing here, as their key is worked out when they join. One
    // entry is enough to queue a behaviour, because Take looks at all the phases.
    static void Requeue(GameObject& go) {
        for (auto& c : go.componentList)
            if (auto* b = AsBehaviour(*c))
                for (int p = 0; p < kPhases; ++p)
                    if (b->phaseEntry[p] != kNoEntry) {
                        b->entriesMoved = true;
                        Queue(*b);
                        break;
                    }
        for (Transform* child : go.transform().childList) Requeue(child->gameObject());
    }

    static void Rebuild() {
        orderDirty = false;
        Relabel();
        for (int p = 0; p < kPhases; ++p) {
            // Indexes are reset while the entries still name their behaviours; once the lists are
            // cleared, a stale index would point at someone else's entry.
            for (const Entry& e : lists[p].entries)
                if (e.behaviour) e.behaviour->phaseEntry[p] = kNoEntry;
            lists[p].entries.clear();
            lists[p].keys.clear();
            lists[p].dropped = 0;
        }
        for (const Slot& s : queue)
            if (s.alive()) s.behaviour->listsQueued = s.behaviour->entriesMoved = false;
        queue.clear();
        // The walk gives scene order but not execution order, so Merge still sorts the additions
        // where the two differ.
        ForEachObject(false, [](GameObject& go) {
            for (auto& c : go.componentList) {
                auto* b = AsBehaviour(*c);
                if (!b) continue;
                b->runnable = IsRunnable(*b);
                if (!b->runnable) continue;
                for (int p = 0; p < kPhases; ++p)
                    if (b->frameHooks & (1u << p)) additions[p].push_back({KeyOf(*b), b});
            }
        });
        for (int p = 0; p < kPhases; ++p)
            if (!additions[p].empty()) Merge(p);
    }

    static void Clear() {
        for (auto& list : lists) {
            list.entries.clear();
            list.keys.clear();
            list.dropped = 0;
        }
        queue.clear();
        // The next Take then builds the lists from the scenes instead of relying on what was
        // cleared here.
        orderDirty = true;
    }

    template <HookPhase P>
    static void Run(const char* hook) {
        List& list = lists[static_cast<int>(P)];
        // While this is above zero Take returns early, so a phase started by a hook cannot resize
        // or reorder the list under this loop.
        ++running;
        // Entries join only between phases; the size is read again in case a hook empties the world.
        for (size_t i = 0; i < list.entries.size(); ++i) {
            const Entry e = list.entries[i];
            // Both flags are needed: the behaviour was in at the phase's start and is runnable at
            // this moment. A hole has both false, so its null pointer is not followed.
            if (!(e.member & e.runnable)) continue;
            Behaviour& b = *e.behaviour;
            Guard(b, hook, [&b] {
                if constexpr (P == HookPhase::FixedUpdate)
                    b.FixedUpdate();
                else if constexpr (P == HookPhase::Update)
                    b.Update();
                else if constexpr (P == HookPhase::LateUpdate)
                    b.LateUpdate();
                else
                    b.OnGUI();
            });
        }
        --running;
    }
};

Lifecycle::FrameLists::List Lifecycle::FrameLists::lists[kPhases];
std::vector<Lifecycle::FrameLists::Addition> Lifecycle::FrameLists::additions[kPhases];
std::vector<Slot> Lifecycle::FrameLists::queue;
int Lifecycle::FrameLists::running = 0;

void Lifecycle::Appended(GameObject& root) {
    FrameLists::Appended(root);
}

void Lifecycle::BehaviourGone(Behaviour& behaviour) {
    FrameLists::Gone(behaviour);
}

// ---------------------------------------------------------------- waking

void Lifecycle::MarkTree(GameObject& go) {
    // Set before the refresh, because IsRunnable reads the owner's mark; a running phase then
    // skips these behaviours at once.
    go.marked = true;
    FrameLists::RefreshObject(go);
    for (Transform* child : go.transform().children()) MarkTree(child->gameObject());
}

Lifecycle::DeferWake::DeferWake() {
    ++deferDepth;
}

Lifecycle::DeferWake::~DeferWake() {
    // Scopes may nest, and only the outermost one wakes what was collected.
    if (--deferDepth > 0) return;
    // Wake in scene order: scene roots by their index, other subtrees in the order they came alive.
    std::vector<Ref<GameObject>> roots;
    // Taking the list away first lets a hook open its own DeferWake, which then starts with an
    // empty list and wakes only its own roots.
    roots.swap(deferredRoots);
    auto key = [](const Ref<GameObject>& r) {
        GameObject* go = r.get();
        // Dead handles, children and templates sort last, and the stable sort keeps them in the
        // order they were added.
        if (!go || go->transform().parent() || !go->scene()) return std::numeric_limits<int>::max();
        return go->scene()->RootIndex(*go);
    };
    std::stable_sort(roots.begin(), roots.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
    // An earlier wake may have destroyed or deactivated this one. An object listed twice does no
    // harm, because components remember which callbacks they have had.
    for (auto& root : roots)
        if (GameObject* go = root.get(); go && go->liveState) WakeTree(*go);
}

void Lifecycle::WakeComponent(Component& c) {
    GameObject& go = c.gameObject();
    Ref<Component> alive(c);
    if (!c.awoken) {
        // Set before the hook, so an Awake that leads back here does not run a second time.
        c.awoken = true;
        // Read once before Awake and stored; the frame lists sort by the stored value.
        if (auto* b = AsBehaviour(c)) b->executionOrder = b->ExecutionOrder();
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have destroyed, deactivated or marked the component, and then OnEnable must not
    // follow.
    if (!alive || !go.liveState || c.marked) return;
    if (c.isEnabledFlag() && !c.enabledCallbackDone) {
        c.enabledCallbackDone = true;
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
        // Start is only queued, so other objects woken now get their Awake and OnEnable before it
        // runs.
        if (alive)
            if (auto* b = AsBehaviour(c)) QueueStart(*b);
    }
}

// Components wake before children. The component count is read on each turn, so components added
// by a hook are met in the same pass.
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

// Leaves `awoken` set, so a later wake calls OnEnable again but not Awake.
void Lifecycle::DisableTree(GameObject& root) {
    Ref<GameObject> alive(root);
    for (size_t i = 0; i < root.componentList.size() && alive; ++i) {
        Component& c = *root.componentList[i];
        if (auto* b = AsBehaviour(c)) RoutineScheduler::StopAllHostedBy(*b);
        // OnDisable goes only to components that had OnEnable, so the two stay paired even for
        // those already disabled.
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
    // The whole tree gets its final flags before a hook runs, so hooks do not see a half-updated
    // hierarchy.
    FrameLists::RefreshTree(root);
    MarkDirty();
    if (wasLive == root.liveState) return;
    if (!root.liveState) {
        DisableTree(root);
    } else if (deferDepth > 0) {
        // The tree is live from here on but stays unwoken until the outermost DeferWake ends.
        deferredRoots.emplace_back(root);
    } else {
        WakeTree(root);
    }
}

void Lifecycle::MoveRootToScene(GameObject& root, Scene& scene) {
    // Children cannot move alone, and a root already in that scene has nothing to do.
    if (root.transform().parent() || root.owningScene == &scene) return;
    if (root.owningScene)
        root.owningScene->RemoveRoot(root);
    else
        TrackTemplate(root, false);
    root.SetSceneRecursive(&scene);
    scene.InsertRoot(root);
    // Must follow InsertRoot, since the new key comes from the root's place in the scene's list.
    // LivenessChanged goes last because it may run hooks; a live root moved between scenes stays
    // live and gets none, while an active template wakes.
    Appended(root);
    LivenessChanged(root);
}

void Lifecycle::ComponentAdded(Component& c) {
    MarkDirty();
    // A component on an object that is not live waits for WakeTree.
    if (!c.gameObject().liveState) return;
    if (deferDepth > 0) {
        // Queues the whole object: WakeTree passes over the callbacks its older components have
        // already had.
        deferredRoots.emplace_back(c.gameObject());
        return;
    }
    WakeComponent(c);
}

void Lifecycle::EnabledChanged(Behaviour& b) {
    MarkDirty();
    FrameLists::Refresh(b);
    // A component that has not awoken gets its OnEnable from WakeComponent, after Awake, and one
    // marked for destruction gets it from nowhere here.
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
    // Start runs once in a behaviour's life, so enabling it again after that queues nothing.
    if (b.started || b.startQueued) return;
    b.startQueued = true;
    startQueue.push_back(SlotOf(b));
}

// ---------------------------------------------------------------- frame phases

bool Lifecycle::IsRunnable(const Behaviour& b) {
    // Requiring `started` keeps the frame hooks from running before Start. The owner's mark counts
    // as well as the behaviour's own.
    return b.enabledState && b.started && !b.marked && b.owner->liveState && !b.owner->marked;
}

void Lifecycle::RunStartPhase() {
    while (!startQueue.empty()) {
        // Start hooks may queue more behaviours; these go into the emptied queue rather than the
        // batch being walked, and the outer loop runs them in the same phase.
        startBatch.swap(startQueue);
        for (const Slot& s : startBatch) {
            if (!s.alive()) continue;
            Behaviour& b = *s.behaviour;
            // Cleared before the checks, so a behaviour skipped because it is disabled can be
            // queued again when it is enabled.
            b.startQueued = false;
            if (b.started || !b.enabledState || b.marked || !b.owner->liveState || b.owner->marked) continue;
            // Has to precede Refresh, which would otherwise find the behaviour not runnable and
            // leave it out of the frame lists.
            b.started = true;
            MarkDirty();
            FrameLists::Refresh(b);
            Guard(b, "Start", [&] { b.Start(); });
        }
        startBatch.clear();
    }
}

void Lifecycle::RunPhase(HookPhase phase) {
    // Has to come before the walk, so that behaviours started since the last phase are in this
    // one.
    FrameLists::Take();
    switch (phase) {
        case HookPhase::FixedUpdate:
            return FrameLists::Run<HookPhase::FixedUpdate>("FixedUpdate");
        case HookPhase::Update:
            return FrameLists::Run<HookPhase::Update>("Update");
        case HookPhase::LateUpdate:
            return FrameLists::Run<HookPhase::LateUpdate>("LateUpdate");
        case HookPhase::OnGUI:
            return FrameLists::Run<HookPhase::OnGUI>("OnGUI");
        case HookPhase::Count:
            return;
    }
}

void Lifecycle::ForEachObject(bool includeInactive, const std::function<void(GameObject&)>& visit) {
    for (Scene* scene : SceneRegistry::Loaded()) {
        // By index: a visit may destroy a root, which leaves a hole, or read the roots, which closes them.
        const std::vector<GameObject*>& roots = scene->GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (GameObject* root = roots[i]) VisitTree(*root, includeInactive, visit);
    }
}

void Lifecycle::NotifyApplication(ApplicationNotice notice, bool value) {
    // Handles are gathered before a hook runs, since hooks may destroy targets or change the tree.
    // Disabled behaviours are told too, provided they have awoken and their object is active.
    std::vector<Ref<Behaviour>> targets;
    ForEachObject(false, [&](GameObject& go) {
        for (auto& c : go.componentList)
            if (auto* b = AsBehaviour(*c); b && b->awoken) targets.emplace_back(b);
    });
    // Indexed by the notice's number, so the order must follow ApplicationNotice.
    static constexpr const char* hooks[] = {"OnApplicationPause", "OnApplicationFocus", "OnApplicationQuit"};
    for (auto& t : targets)
        if (Behaviour* b = t.get())
            Guard(*b, hooks[static_cast<int>(notice)], [&] {
                switch (notice) {
                    case ApplicationNotice::Pause:
                        return b->OnApplicationPause(value);
                    case ApplicationNotice::Focus:
                        return b->OnApplicationFocus(value);
                    case ApplicationNotice::Quit:
                        return b->OnApplicationQuit();
                }
            });
}

void Lifecycle::ReportException(const Component& c, const char* hook, std::exception_ptr error) {
    Console::LogError("Exception in " + TypeRegistry::NameOf(c) + "." + hook + " on '" +
                          c.gameObject().name() + "': " + ExceptionMessage(error),
                      &c);
}

// ---------------------------------------------------------------- destruction

bool Lifecycle::MarkForDestroy(Object& object) {
    if (auto* go = AsGameObject(&object)) {
        if (go->marked) return false;
        MarkTree(*go);
    } else if (auto* c = AsComponent(&object)) {
        if (c->marked) return false;
        if (c->transformKind) {
            Console::LogError("Destroying the Transform component is not allowed; destroy its object instead",
                              c);
            return false;
        }
        c->marked = true;
        if (auto* b = AsBehaviour(*c)) FrameLists::Refresh(*b);
    }
    MarkDirty();
    return true;
}

void Destroy(Object* object, float delay) {
    if (!object || object->isInvalidated()) return;
    // Minus infinity is due at whatever time the clock shows. Destroy(x, 2) at time 10 is due at
    // 12 and goes in the first flush at or after that.
    double due = delay > 0.f ? Time::timeAsDouble() + delay : -std::numeric_limits<double>::infinity();
    // Only an immediate destroy marks now; with a delay the object keeps running until the flush
    // that tears it down.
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
    // The list of those due keeps its capacity from flush to flush (a flush inside a flush takes a new one).
    std::vector<PendingDestroy> due;
    due.swap(dueScratch);
    // The limit stops hooks that destroy something new in each round from looping for ever; what
    // is left stays pending for the next flush.
    for (int guard = 0; guard < 64; ++guard) {
        const double now = Time::timeAsDouble();
        due.clear();
        std::erase_if(pendingDestroys, [&](const PendingDestroy& p) {
            if (!ObjectTable::IsAlive(p.slot, p.generation)) return true;
            if (p.due > now) return false;
            due.push_back(p);
            return true;
        });
        if (due.empty()) break;
        // Checked again because destroying an earlier entry, such as a parent, may have freed this
        // one.
        for (auto& p : due)
            if (ObjectTable::IsAlive(p.slot, p.generation)) DestroyNow(*p.object);
    }
    due.clear();
    // The larger buffer is kept, so a small nested flush does not replace it.
    if (due.capacity() > dueScratch.capacity()) dueScratch.swap(due);
}

void Lifecycle::DestroyNow(Object& object) {
    if (auto* go = AsGameObject(&object))
        DestroyGameObjectNow(*go);
    else if (auto* c = AsComponent(&object)) {
        if (c->transformKind) {
            Console::LogError("Destroying the Transform component is not allowed; destroy its object instead",
                              c);
            return;
        }
        DestroyComponentNow(*c);
    } else
        object.Invalidate();  // assets: their owner frees the memory
}

// OnDisable comes before OnDestroy, and a component that never awoke gets no OnDestroy. Both flags
// change before their hooks, so a nested call does not repeat them.
void Lifecycle::TearDownComponent(Component& c) {
    if (auto* b = AsBehaviour(c)) RoutineScheduler::StopAllHostedBy(*b);
    if (c.enabledCallbackDone) {
        c.enabledCallbackDone = false;
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken && !c.torndown) {
        c.torndown = true;
        Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
}

// Children are torn down before the object's own components, the reverse of WakeTree. Nothing is
// freed by this walk itself, only hooks are run.
void Lifecycle::TearDownTree(GameObject& go) {
    Ref<GameObject> alive(go);
    std::vector<Ref<GameObject>> children;
    for (Transform* child : go.transform().children()) children.emplace_back(child->gameObject());
    for (auto& child : children)
        if (GameObject* c = child.get()) TearDownTree(*c);
    for (size_t i = 0; alive && i < go.componentList.size(); ++i) TearDownComponent(*go.componentList[i]);
}

void Lifecycle::DestroyGameObjectNow(GameObject& go) {
    // A hook that destroys the same object again during teardown comes back here and stops.
    if (go.tearingDown) return;
    go.tearingDown = true;
    MarkTree(go);
    Ref<GameObject> alive(go);
    TearDownTree(go);
    if (!alive) return;
    Transform& t = go.transform();
    // The object leaves whichever list holds it before the delete, or that list would keep a
    // dangling pointer. Removing it needs no new keys, as the remaining ones still rise.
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
    if (auto* b = AsBehaviour(c)) FrameLists::Refresh(*b);
    TearDownComponent(c);
    // A hook may already have destroyed the component, and then even its owner cannot be asked
    // for.
    if (!alive) return;
    GameObject& go = c.gameObject();
    auto& list = go.componentList;
    // Searched for only now, because the hooks may have added or removed components. After the
    // erase `c` must not be used.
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
    // OnDestroy may create new objects, so the roots are gathered again for up to 8 passes.
    // Handles are used because destroying one root may take others with it.
    for (int guard = 0; guard < 8; ++guard) {
        std::vector<Ref<GameObject>> roots;
        for (Scene* scene : SceneRegistry::Loaded())
            for (GameObject* root : scene->GetRootGameObjects()) roots.emplace_back(root);
        for (GameObject* t : templates) roots.emplace_back(t);
        if (roots.empty()) break;
        for (auto& r : roots)
            if (GameObject* go = r.get()) DestroyGameObjectNow(*go);
    }
    // Cleared after the destruction, since its hooks can still add to these queues.
    pendingDestroys.clear();
    startQueue.clear();
    startBatch.clear();
    deferredRoots.clear();
    FrameLists::Clear();
    MarkDirty();
}

void DontDestroyOnLoad(Object* object) {
    // The cast gives null for a null argument too, so null falls through to the return below; a
    // component stands for its object.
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
    detail::LifecycleEvents::MoveRootToScene(*go, survivors);
}

}  // namespace Engine
