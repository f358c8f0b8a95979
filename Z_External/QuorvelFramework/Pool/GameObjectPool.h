#pragma once
// A pool of copies of a template scene object (or of empty objects without one). Copies are made
// deactivated, activated when handed out and deactivated when taken back; optional lifecycle messages
// re-run their handlers. Each copy may carry a PooledGameObject marker naming its pool.
#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Z_External/QuorvelFramework/Pool/IGameObjectPool.h"

namespace Quorvel::Pool {

// Pools hold their objects by reference, so an object destroyed behind the pool's back is noticed.
struct ObjectRefHash {
    size_t operator()(const Engine::Ref<Engine::GameObject>& object) const {
        return std::hash<const void*>{}(object.identity());
    }
};

using ObjectPoolBase = IGameObjectPool<Engine::Ref<Engine::GameObject>, ObjectRefHash>;

class GameObjectPool : public ObjectPoolBase {
public:
    enum class GenerateTime { None = 0, Awake = 1, Start = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(GenerateTime, None, Awake, Start)
    enum class LifecycleEvents { None = 0, Awake = 1, Start = 2, Destroy = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(LifecycleEvents, None, Awake, Start, Destroy)

    GenerateTime generate = GenerateTime::None;
    LifecycleEvents callGameObjectEvents = LifecycleEvents::None;
    bool markPooledObject = true;

    Engine::GameObject* Prefab() const { return prefab.get(); }
    // Ignored once the pool is generated.
    void SetPrefab(Engine::GameObject* value) {
        if (!IsGenerated()) prefab = value;
    }

    // The handed-out object's T, null when the pool gave no object or it has no T.
    template <class C>
    C* Instantiate() {
        Engine::GameObject* object = ObjectPoolBase::Instantiate().get();
        return object ? object->GetComponent<C>() : nullptr;
    }
    using ObjectPoolBase::Instantiate;

    void Awake() override;
    void OnDestroy() override;

    static bool Has(LifecycleEvents set, LifecycleEvents flag) {
        return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
    }

protected:
    Engine::Ref<Engine::GameObject> CreateInstance() override;
    void GetInstance(Engine::Ref<Engine::GameObject>& instance) override;
    void ReleaseInstance(Engine::Ref<Engine::GameObject>& instance) override;
    void DestroyInstance(Engine::Ref<Engine::GameObject>& instance) override;
    bool BelongsToCurrentPool(const Engine::Ref<Engine::GameObject>& instance) const override;

    virtual void OnCreateInstance(Engine::GameObject& /*newInstance*/) {}
    virtual void OnDestroyInstance(Engine::GameObject& /*newInstance*/) {}
    virtual void OnGetInstance(Engine::GameObject& /*instance*/) {}
    virtual void OnReleaseInstance(Engine::GameObject& /*instance*/) {}

private:
    Engine::Ref<Engine::GameObject> prefab;

    BOOST_DESCRIBE_CLASS(GameObjectPool, (ObjectPoolBase), (generate, callGameObjectEvents, markPooledObject),
                         (), (prefab))
};

// Names the pool that made an object, weakly: once that pool is destroyed or disposed, returning the
// object destroys it.
class PooledGameObject : public Engine::Behaviour {
public:
    Engine::Ref<GameObjectPool> pool;

    static PooledGameObject& MarkObjectPool(Engine::GameObject& gameObject, GameObjectPool& pool);
    // Returns the object to the pool named by its marker; an object without one is refused with an error.
    static void DestroyPooledObject(Engine::GameObject& gameObject);

    // Whether the engine pool that made the object still exists.
    bool PoolAlive() const { return pool && !generation.expired(); }

private:
    friend class GameObjectPool;
    std::weak_ptr<void> generation;

    BOOST_DESCRIBE_CLASS(PooledGameObject, (Engine::Behaviour), (pool), (), ())
};

}  // namespace Quorvel::Pool
