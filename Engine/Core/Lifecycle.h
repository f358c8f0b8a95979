#pragma once
// Waking, enabling, starting, per-frame hooks and destruction of scene objects and their components.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Scene.h"

namespace Engine {

namespace detail {
class LifecycleEvents;
}

// Deferred to the end-of-frame flush of the frame in which the delay (scaled seconds) runs out.
// A marked object or component gets no further per-frame hooks. Destroying twice is harmless.
void Destroy(Object* object, float delay = 0.f);
inline void Destroy(Object& object, float delay = 0.f) {
    Destroy(&object, delay);
}
// At once, from any phase; the same hooks as the flush.
void DestroyImmediate(Object* object);
inline void DestroyImmediate(Object& object) {
    DestroyImmediate(&object);
}
// Moves a root object (or the root of a component's object) to the scene that survives scene changes.
void DontDestroyOnLoad(Object* object);

enum class HookPhase { FixedUpdate = 0, Update, LateUpdate, OnGUI, Count };

class Lifecycle {
public:
    // While one is alive, new objects and components wait; when the last one ends, the objects that came
    // alive meanwhile wake in scene order. Scene loads and instantiation use it so that everything exists
    // before anything wakes.
    class DeferWake {
    public:
        DeferWake();
        ~DeferWake();
        DeferWake(const DeferWake&) = delete;
        DeferWake& operator=(const DeferWake&) = delete;
    };

    // Every object of the loaded scenes in scene order (roots in order, depth-first, parents first).
    static void ForEachObject(bool includeInactive, const std::function<void(GameObject&)>& visit);

    static void RunStartPhase();
    static void RunPhase(HookPhase phase);
    static void Flush();
    enum class ApplicationNotice { Pause, Focus, Quit };
    // OnApplicationPause(value), OnApplicationFocus(value) or OnApplicationQuit() on every awake behaviour.
    static void NotifyApplication(ApplicationNotice notice, bool value = false);
    // Destroys every object of every scene and every template at once (test teardown, quit).
    static void DestroyEverything();

    // Calls a component hook; an exception is logged naming the object and the component, and play goes on.
    template <class F>
    static void Guard(const Component& component, const char* hook, F&& call) {
        try {
            call();
        } catch (...) {
            ReportException(component, hook, std::current_exception());
        }
    }
    static void ReportException(const Component& component, const char* hook, std::exception_ptr error);

    // Rises with every change to which components exist, are enabled or live, so that a system can
    // keep what it derived from the objects' make-up until the next change.
    static uint64_t changeCount() { return changes; }
    // Engine-internal destruction entry points; the object model's notifications are in
    // detail/LifecycleEvents.h.
    static void DestroyNow(Object& object);
    // The component as a Behaviour, or null: what a dynamic_cast would say, without its cost.
    static Behaviour* AsBehaviour(Component& component) {
        return component.behaviourKind ? static_cast<Behaviour*>(&component) : nullptr;
    }
    static const Behaviour* AsBehaviour(const Component& component) {
        return component.behaviourKind ? static_cast<const Behaviour*>(&component) : nullptr;
    }
    // Marks for the end-of-frame flush; false when already marked or not destroyable.
    static bool MarkForDestroy(Object& object);
    static void TrackTemplate(GameObject& object, bool add);
    static int pendingDestroyCount();

private:
    friend class detail::LifecycleEvents;
    // What the object model reports (through detail::LifecycleEvents).
    static void MarkDirty() { ++changes; }
    static void LivenessChanged(GameObject& root);
    static void MoveRootToScene(GameObject& root, Scene& scene);
    static void ComponentAdded(Component& component);
    static void EnabledChanged(Behaviour& behaviour);
    // `root` (and its subtree) has just become the last child of its parent or the last root of its scene.
    static void Appended(GameObject& root);
    // The order of existing objects changed in a way other than appending (sibling moves).
    static void OrderChanged() {
        orderDirty = true;
        ++changes;
    }
    static void BehaviourGone(Behaviour& behaviour);

    static void MarkTree(GameObject& root);
    static void WakeTree(GameObject& root);
    static void WakeComponent(Component& component);
    static void DisableTree(GameObject& root);
    static void TearDownTree(GameObject& object);
    static void TearDownComponent(Component& component);
    static void DestroyGameObjectNow(GameObject& object);
    static void DestroyComponentNow(Component& component);
    static bool IsRunnable(const Behaviour& behaviour);
    static void QueueStart(Behaviour& behaviour);
    // The per-phase lists of behaviours to call and the scene order they follow (Lifecycle.cpp).
    struct FrameLists;

    static inline bool orderDirty = true;
    static inline uint64_t changes = 0;
};

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Lifecycle::ForEachObject(includeInactive, [&](GameObject& go) {
        if (!found) found = go.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Lifecycle::ForEachObject(includeInactive, [&](GameObject& go) { go.GetComponents(out); });
    return out;
}

}  // namespace Engine
