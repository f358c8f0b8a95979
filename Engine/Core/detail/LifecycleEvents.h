#pragma once
// Engine-internal: what the object model (objects, components, transforms, scenes) tells the lifecycle
// when objects come alive, move, switch on or off and go. Not for the framework or the game.
#include "Engine/Core/Lifecycle.h"

namespace Engine::detail {

class LifecycleEvents {
public:
    // The make-up of the objects changed (see Lifecycle::changeCount).
    static void MarkDirty() { Lifecycle::MarkDirty(); }
    // Activation or scene membership below `root` may have changed.
    static void LivenessChanged(GameObject& root) { Lifecycle::LivenessChanged(root); }
    static void MoveRootToScene(GameObject& root, Scene& scene) { Lifecycle::MoveRootToScene(root, scene); }
    static void ComponentAdded(Component& component) { Lifecycle::ComponentAdded(component); }
    static void EnabledChanged(Behaviour& behaviour) { Lifecycle::EnabledChanged(behaviour); }
    // `root` (and its subtree) has just become the last child of its parent or the last root of its scene.
    static void Appended(GameObject& root) { Lifecycle::Appended(root); }
    // Existing objects changed their order other than by appending (sibling moves).
    static void OrderChanged() { Lifecycle::OrderChanged(); }
    static void BehaviourGone(Behaviour& behaviour) { Lifecycle::BehaviourGone(behaviour); }
};

}  // namespace Engine::detail
