#pragma once
// Operations on scene objects, their components and their hierarchies.
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeInfo.h"
#include "Z_External/QuorvelFramework/FrameworkLog.h"
#include "Z_External/QuorvelFramework/Helper/ComponentType.h"

namespace Quorvel::Helper {

class GameObjectHelper {
public:
    GameObjectHelper() = delete;

    // Destroys the object's T (at once, or at the end of the frame); false when it has none.
    template <class T>
    static bool RemoveComponent(Engine::GameObject& obj, bool destroyImmediate = false) {
        T* component = obj.GetComponent<T>();
        if (!component) return false;
        DestroyComponent(*component, destroyImmediate);
        return true;
    }
    // Every component but the transform.
    static void RemoveAllComponents(Engine::GameObject& obj, bool destroyImmediate = false);
    // The object first, then each child's hierarchy in order.
    static void RemoveAllComponentsInHierarchy(Engine::GameObject& obj, bool destroyImmediate = false);
    // Every T on the active part of the hierarchy.
    template <class T>
    static void RemoveAllComponentInHierarchy(Engine::GameObject& obj, bool destroyImmediate = false) {
        for (T* component : obj.GetComponentsInChildren<T>(false))
            DestroyComponent(*component, destroyImmediate);
    }
    static void RemoveAllComponentInHierarchy(Engine::GameObject& obj, const ComponentType& componentType,
                                              bool destroyImmediate = false);
    // The listed kinds go first, in order (for components that others depend on), then everything else.
    static void RemoveAllComponentsInHierarchyWithPriorityOrder(Engine::GameObject& obj,
                                                                std::span<const ComponentType> priority,
                                                                bool destroyImmediate = false);

    // A new T on destination with the authored fields of `original`.
    template <class T>
    static T& CopyComponent(Engine::GameObject& destination, const T& original) {
        T& copy = destination.AddComponent<T>();
        const Engine::TypeInfo* type = Engine::TypeRegistry::Of<T>();
        if (type && type->copyFields)
            type->copyFields(copy, original);
        else
            Quorvel::detail::LogWarning("GameObjectUtils",
                                        "Can't copy the fields of <" +
                                            Engine::TypeRegistry::Demangle(typeid(T).name()) +
                                            ">: the type is not registered");
        return copy;
    }

    // Sets a component's own switch (behaviours, and the animators and audio sources built on them, and
    // renderers); other kinds are left alone with a warning. Nothing for an absent component.
    static void SetComponentEnabled(Engine::Component* component, bool enabled);
    // The object only, not its descendants.
    static void SetComponentsEnabled(Engine::GameObject& obj, const ComponentType& type, bool enabled);
    static void SetComponentsEnabled(Engine::GameObject& obj, bool enabled,
                                     std::span<const ComponentType> types);
    template <class T>
    static void SetComponentsEnabled(Engine::GameObject& obj, bool enabled) {
        for (T* component : obj.GetComponents<T>()) SetComponentEnabled(component, enabled);
    }

    // Absent: never set, or destroyed.
    template <class T>
    static bool IsNull(const Engine::Ref<T>& component) {
        return !component;
    }
    // A template (an object of no loaded scene).
    static bool IsPrefab(const Engine::GameObject& obj);
    // Set, but its object has been destroyed; false for a reference never set.
    static bool IsDestroyed(const Engine::Ref<Engine::GameObject>& gameObject) {
        return gameObject.IsDestroyed();
    }

    static std::vector<Engine::Transform*> GetChildren(const Engine::GameObject& obj);
    // Every child object, at the end of the frame.
    static void DestroyChildren(Engine::GameObject& obj);
    // The T of the first direct child that has one; neither obj nor deeper levels are searched.
    template <class T>
    static T* GetComponentInChildrenExclusive(const Engine::GameObject& obj) {
        for (Engine::Transform* child : obj.transform().children())
            if (T* component = child->gameObject().GetComponent<T>()) return component;
        return nullptr;
    }
    template <class T>
    static T& GetOrAddComponent(Engine::GameObject& obj) {
        if (T* existing = obj.GetComponent<T>()) return *existing;
        return obj.AddComponent<T>();
    }
    template <class T>
    static T& GetOrAddComponent(Engine::Component& comp) {
        return GetOrAddComponent<T>(comp.gameObject());
    }
    // The object's own T first, then the rest of the hierarchy's in the engine's order, each once.
    template <class T>
    static std::vector<T*> GetAllComponentsInObjectAndChildren(const Engine::GameObject& obj,
                                                               bool includeInactive = false) {
        std::vector<T*> all;
        T* own = obj.GetComponent<T>();
        if (own) all.push_back(own);
        for (T* component : obj.GetComponentsInChildren<T>(includeInactive))
            if (component != own) all.push_back(component);
        return all;
    }
    // Scenes in order, roots in order, each root's hierarchy depth-first.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = true) {
        return Engine::FindObjectOfType<T>(includeInactive);
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = true) {
        return Engine::FindObjectsOfType<T>(includeInactive);
    }

    // obj is supposedRoot or below it.
    static bool IsChild(const Engine::GameObject& obj, const Engine::GameObject& supposedRoot);
    // obj, then every descendant depth-first, parents before children.
    static void ApplyOnHierarchy(Engine::GameObject& obj,
                                 const std::function<void(Engine::GameObject&)>& action);
    // Empty objects with the same names and local poses, without components.
    static Engine::Transform& CopyHierarchyOnly(const Engine::GameObject& obj, Engine::Transform* parent);
    // A direct child by name: exact when strict, ignoring case otherwise.
    static Engine::GameObject* GetChildWithName(const Engine::GameObject& root, std::string_view name,
                                                bool strict = true);
    // "Root/Arm/Hand" names root itself first; "/Arm/Hand" starts below root. An empty path is root.
    static Engine::GameObject* FindGameObjectFromRoot(Engine::GameObject& root, std::string_view path);
    // The first descendant of that exact name, obj itself excluded.
    static Engine::GameObject* FindGameObjectByName(const Engine::GameObject& obj, std::string_view name);
    // True when obj has a component of every kind (true for none).
    static bool ContainsComponents(const Engine::GameObject& obj, std::span<const ComponentType> types);

private:
    static void DestroyComponent(Engine::Component& component, bool destroyImmediate);
};

}  // namespace Quorvel::Helper
