#pragma once
// A scene object: a transform, a tag, a layer, an active flag, ordered components and ordered children.
// Objects in no scene are templates: they never wake.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Core/BehaviourHooks.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"

namespace Engine {

class Scene;
class Transform;

class GameObject : public Object {
public:
    // A new active root object in the active scene (or under `parent`, in its scene).
    static GameObject& Create(std::string name = "New Game Object", Transform* parent = nullptr);
    // A new object that belongs to no scene (a template).
    static GameObject& CreateTemplate(std::string name);

    ~GameObject() override;

    Transform& transform() const { return *transformComponent; }
    Scene* scene() const { return owningScene; }
    bool isTemplate() const { return owningScene == nullptr; }

    bool activeSelf() const { return activeSelfState; }
    bool activeInHierarchy() const { return activeInHierarchyState; }
    void SetActive(bool value);

    const std::string& tag() const { return tagName; }
    void SetTag(std::string value) { tagName = std::move(value); }
    bool CompareTag(std::string_view value) const { return tagName == value; }
    int layer() const { return layerIndex; }
    void SetLayer(int value);
    // Marks scenery that never moves (cells, region colliders); nothing acts on it, callers read it.
    bool isStatic() const { return staticFlag; }
    void SetStatic(bool value) { staticFlag = value; }

    // Adds a component; on an active object in a scene it wakes before this returns.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        AddComponent(std::move(component), HooksOf<T>());
        return ref;
    }
    // The hooks the component overrides are looked up from its registered type (all of them when the type
    // is not registered).
    Component& AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }
    int componentIndex(const Component& component) const;

    template <class T>
    T* GetComponent() const {
        for (auto& c : componentList)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : componentList)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // This object and its descendants depth-first, parents before children.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This object, then its parents upwards.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // The hierarchy seen from the object (the Transform holds it).
    int childObjectCount() const;
    GameObject& childObject(int index) const;
    GameObject* parentObject() const;

    // Scene-wide, active objects only: a name or an "a/b/c" path from a root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Engine-internal: set when Destroy(…, 0) marked this object for the end-of-frame flush.
    bool isMarkedForDestroy() const { return marked; }

private:
    friend class Transform;
    friend class Lifecycle;
    friend class Scene;
    explicit GameObject(std::string name);
    void SetSceneRecursive(Scene* scene);
    Component& AddComponent(std::unique_ptr<Component> component, uint16_t hooks);

    std::vector<std::unique_ptr<Component>> componentList;
    Transform* transformComponent = nullptr;
    Scene* owningScene = nullptr;
    std::string tagName = "Untagged";
    int layerIndex = 0;
    bool activeSelfState = true;
    bool activeInHierarchyState = true;
    bool staticFlag = false;
    bool marked = false;
    bool liveState = false;  // in a scene and active in hierarchy: its components may wake and run
    bool tearingDown = false;
    // Place in its scene's order: keys rise along the scene's depth-first walk, and every key of this
    // object's subtree, present or future, stays below `orderLimit`.
    uint64_t orderKey = 0;
    uint64_t orderLimit = 0;
    uint32_t nextComponentOrder = 0;
    uint32_t rootSlot = 0;  // place in its scene's root list while a root
};

}  // namespace Engine

#include "Engine/Core/GameObject.inl"
// Users of GameObject walk its transform.
#include "Engine/Core/Transform.h"
