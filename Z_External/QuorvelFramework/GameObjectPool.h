#pragma once
// The older list-based pool: `objectsCount` copies of a template made as children of the pool's object,
// handed out oldest free first and taken back to the end of the free list. A resizable pool grows by one
// copy when it runs out.
#include <cstdint>
#include <deque>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"

class PoolObject;

class GameObjectPool : public Engine::Behaviour {
public:
    enum class LifecycleEvents : int32_t { None = 0, Start = 1, Awake = 2, All = 2147483647 };
    BOOST_DESCRIBE_NESTED_ENUM(LifecycleEvents, None, Start, Awake, All)

    bool resizable = false;
    bool generateOnAwake = false;
    LifecycleEvents broadcastLifecycleEvents = LifecycleEvents::All;

    Engine::GameObject* PrefabObject() const { return prefabObject.get(); }
    // Refused with an error once the pool is generated.
    void SetPrefabObject(Engine::GameObject* value);
    int ObjectCount() const { return objectsCount; }
    void SetObjectCount(int value) {
        if (!IsGenerated()) objectsCount = value;
    }
    bool UsePoolReference() const { return usePoolReference; }
    void SetUsePoolReference(bool value) {
        if (!IsGenerated()) usePoolReference = value;
    }
    virtual bool GenerateOnAwake() const { return generateOnAwake; }

    bool IsGenerated() const { return !objects.empty(); }
    void Generate();
    void InitializeArray(int size);
    // A free copy, a new one when resizable and out of copies, else null.
    Engine::GameObject* Instantiate();
    template <class T>
    T* Instantiate() {
        Engine::GameObject* object = Instantiate();
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Takes back a copy it handed out; anything else is ignored.
    void Destroy(Engine::GameObject* obj);

    const std::vector<Engine::Ref<Engine::GameObject>>& Objects() const { return objects; }
    const std::deque<Engine::Ref<Engine::GameObject>>& AvailableObjects() const { return availablesObjects; }
    const std::vector<Engine::Ref<Engine::GameObject>>& InstancedObjects() const { return instancedObjects; }

    void Awake() override;

protected:
    virtual void OnObjectInstantiated(Engine::GameObject& /*obj*/) {}
    virtual void OnObjectDestroyed(Engine::GameObject& /*obj*/) {}
    virtual void OnInstanceCreated(Engine::GameObject& /*obj*/) {}

private:
    bool Has(LifecycleEvents flag) const {
        return (static_cast<int32_t>(broadcastLifecycleEvents) & static_cast<int32_t>(flag)) != 0;
    }

    Engine::Ref<Engine::GameObject> prefabObject;
    int objectsCount = 128;
    bool usePoolReference = true;
    std::vector<Engine::Ref<Engine::GameObject>> objects;
    std::deque<Engine::Ref<Engine::GameObject>> availablesObjects;
    std::vector<Engine::Ref<Engine::GameObject>> instancedObjects;
    std::vector<Engine::Behaviour*> behaviours;  // reused for the start handlers
    std::vector<Engine::Component*> components;  // reused for the wake handlers

    BOOST_DESCRIBE_CLASS(GameObjectPool, (Engine::Behaviour),
                         (resizable, generateOnAwake, broadcastLifecycleEvents), (),
                         (prefabObject, objectsCount, usePoolReference))
};

// Names the list-based pool that made a copy.
class PoolObject : public Engine::Behaviour {
public:
    GameObjectPool* Pool() const { return pool.get(); }
    // Sets the pool once; a second pool is refused with an error.
    void Create(GameObjectPool& owner);

    static GameObjectPool* GetPool(const Engine::GameObject& obj);
    static GameObjectPool* GetPool(const Engine::Component& component) {
        return GetPool(component.gameObject());
    }
    template <class T>
    static T* GetPool(const Engine::GameObject& obj) {
        return dynamic_cast<T*>(GetPool(obj));
    }
    // Returns the copy to its pool; false when it has no marker naming a pool.
    static bool DestroyPooledObject(Engine::GameObject& obj);

private:
    Engine::Ref<GameObjectPool> pool;

    BOOST_DESCRIBE_CLASS(PoolObject, (Engine::Behaviour), (), (), (pool))
};
