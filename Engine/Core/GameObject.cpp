/*
 * Builds scene objects, changes their state and looks them up. Each object owns its components,
 * and through its transform's child list it also owns its child objects. Changes to activity and
 * components are recorded here first and then announced through LifecycleEvents, so listeners see
 * the finished state. Name and tag searches go through Lifecycle's walk over objects, while paths
 * continue from a matching object through Transform.
 */
#include "Engine/Core/GameObject.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/detail/LifecycleEvents.h"
#include "Engine/Reflection/TypeInfo.h"

namespace Engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {
    kind = ObjectKind::GameObject;
    componentList.reserve(4);  // the transform and the few components most objects carry, in one block
    // The transform is attached by hand because AddComponent rejects transforms. It takes index 0
    // and order 0, so the first component added later gets order 1.
    auto t = std::make_unique<Transform>();
    t->owner = this;
    t->orderInObject = nextComponentOrder++;
    transformComponent = t.get();
    componentList.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Hooks have run already (Lifecycle tears down before deleting); free children, then components.
    for (auto it = transformComponent->childList.rbegin(); it != transformComponent->childList.rend(); ++it) {
        (*it)->parentTransform = nullptr;
        // Deleting a child's object frees its own children the same way. The loop reads the list
        // through this object's transform, so the components may go only afterwards; popping from
        // the back frees the latest first.
        delete &(*it)->gameObject();
    }
    transformComponent->childList.clear();
    while (!componentList.empty()) componentList.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    if (parent) {
        // A parent in no scene passes on a null scene, which makes the new object a template too;
        // the Appended event is then skipped.
        go->SetSceneRecursive(parent->gameObject().owningScene);
        go->transformComponent->parentTransform = parent;
        parent->childList.push_back(go->transformComponent);
        // The layer is taken from the parent, but the tag stays at its default.
        go->layerIndex = parent->gameObject().layerIndex;
    } else {
        Scene& scene = SceneRegistry::Active();
        go->owningScene = &scene;
        scene.InsertRoot(*go);
    }
    if (go->owningScene) detail::LifecycleEvents::Appended(*go);
    go->liveState = false;
    detail::LifecycleEvents::LivenessChanged(*go);
    return *go;
}

// The scene pointer stays null, which is what makes the object a template; Lifecycle is told to
// track it instead.
GameObject& GameObject::CreateTemplate(std::string name) {
    auto* go = new GameObject(std::move(name));
    Lifecycle::TrackTemplate(*go, true);
    return *go;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    owningScene = scene;
    for (Transform* child : transformComponent->childList) child->gameObject().SetSceneRecursive(scene);
}

// Only the object's own flag changes here; setting the value it already has announces nothing.
void GameObject::SetActive(bool value) {
    if (activeSelfState == value) return;
    activeSelfState = value;
    detail::LifecycleEvents::LivenessChanged(*this);
}

// A value out of range is logged and the old layer stays. Child objects keep their own layers.
void GameObject::SetLayer(int value) {
    if (value < 0 || value >= Layers::kCount) {
        Console::LogError("A layer must be in [0, 31]; got " + std::to_string(value), this);
        return;
    }
    if (value == layerIndex) return;
    layerIndex = value;
    if (transformComponent && transformComponent->isWatched && Transform::watchListener)
        Transform::watchListener(*transformComponent);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // The type is read before the move below empties the pointer. An unregistered type gets every
    // hook bit, so no override is missed.
    const TypeInfo* type = component ? TypeRegistry::Of(*component) : nullptr;
    return AddComponent(std::move(component), type ? type->hooks : HookBits::All);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, uint16_t hooks) {
    Component& c = *component;
    c.owner = this;
    c.orderInObject = nextComponentOrder++;
    // The hooks are set before the component is announced, because it may wake during that
    // announcement.
    if (c.behaviourKind) static_cast<Behaviour&>(c).SetHooks(hooks);
    // The rejected transform is freed with the parameter, so the existing one is returned. Its
    // order number stays used, which leaves a gap but keeps the order rising.
    if (c.transformKind) {
        Console::LogError("An object has exactly one Transform; the extra one is discarded", this);
        return *transformComponent;
    }
    componentList.push_back(std::move(component));
    // Announced once it is in the list, so a hook that runs now can already find it with
    // GetComponent.
    detail::LifecycleEvents::ComponentAdded(c);
    return c;
}

// Compares addresses, not types; a component of another object gives -1.
int GameObject::componentIndex(const Component& component) const {
    for (size_t i = 0; i < componentList.size(); ++i)
        if (componentList[i].get() == &component) return static_cast<int>(i);
    return -1;
}

int GameObject::childObjectCount() const {
    return transformComponent->childCount();
}
GameObject& GameObject::childObject(int index) const {
    return transformComponent->children()[index]->gameObject();
}
GameObject* GameObject::parentObject() const {
    Transform* parent = transformComponent->parent();
    return parent ? &parent->gameObject() : nullptr;
}

namespace {
GameObject* FindActive(std::string_view name, bool byTag) {
    GameObject* found = nullptr;
    // The walk has no early exit, so the check on found keeps the first match.
    Lifecycle::ForEachObject(false, [&](GameObject& go) {
        if (!found && (byTag ? go.CompareTag(name) : go.name() == name)) found = &go;
    });
    return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') == std::string_view::npos) return FindActive(nameOrPath, false);
    // For "/a/b/c" the first name is "a", the rest is "b/c", and "a" must be a root. Without the
    // leading slash, "a" may sit at any depth. "a/" leaves an empty rest and finds "a" itself.
    bool fromRoot = nameOrPath.front() == '/';
    std::string_view path = fromRoot ? nameOrPath.substr(1) : nameOrPath;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* found = nullptr;
    Lifecycle::ForEachObject(false, [&](GameObject& go) {
        if (found || go.name() != first) return;
        if (fromRoot && go.transform().parent()) return;
        Transform* t = rest.empty() ? &go.transform() : go.transform().Find(rest);
        // If this "a" has no active match below it, found stays null and the next object with that
        // name is tried.
        if (t && t->gameObject().activeInHierarchy()) found = &t->gameObject();
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindActive(tag, true);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Lifecycle::ForEachObject(false, [&](GameObject& go) {
        if (go.CompareTag(tag)) out.push_back(&go);
    });
    return out;
}

}  // namespace Engine
