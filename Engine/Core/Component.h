#pragma once
// A component lives on one scene object. Engine components override the lifecycle hooks too:
// for a component without an enabled flag, OnEnable/OnDisable follow its object's activation.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Object.h"

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Set once the component has been destroyed by Destroy(…, 0) and waits for the end-of-frame flush.
    bool isMarkedForDestroy() const { return marked; }
    bool hasAwoken() const { return awoken; }

    // Lifecycle hooks (empty by default).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Whether the component counts as enabled (always true for components without a switch).
    virtual bool isEnabledFlag() const { return true; }

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Behaviour;
    friend class Transform;
    GameObject* owner = nullptr;
    bool behaviourKind = false;  // a Behaviour: set by its constructor, read instead of a dynamic_cast
    bool transformKind = false;  // the Transform
    bool awoken = false;
    bool marked = false;
    bool enabledCallbackDone = false;  // OnEnable ran and OnDisable has not yet
    bool torndown = false;             // OnDestroy ran
    uint32_t orderInObject = 0;        // rises with each component added to the object

    BOOST_DESCRIBE_CLASS(Component, (Object), (), (), ())
};

}  // namespace Engine

// The component query templates are defined with GameObject; every user of Component gets them.
#include "Engine/Core/GameObject.h"
