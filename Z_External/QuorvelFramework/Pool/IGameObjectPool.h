#pragma once
// A pool component over the engine's generic pool: a scene author places it, and it hands out instances
// made by the subclass, takes them back, and destroys the ones beyond `maxCapacity` free ones.
//
// The engine pool is held by a shared handle; instances may keep a weak copy of it (see
// GameObjectPool) so that an instance coming back after the pool was disposed is destroyed rather than
// released into a pool that never made it.
#include <memory>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Pool/ObjectPool.h"

namespace Quorvel::Pool {

template <class T, class Hash = std::hash<T>>
class IGameObjectPool : public Engine::Behaviour {
public:
    using EnginePool = Engine::ObjectPool<T, Hash>;

    int defaultCapacity = 16;
    int maxCapacity = 128;
    bool collectionChecks = true;

    // The engine pool, generated first when there is none.
    EnginePool& Pool() {
        Generate();
        return *pool;
    }
    bool IsGenerated() const { return pool != nullptr; }
    int CountInactive() const { return pool ? pool->CountInactive() : 0; }
    int CountAll() const { return pool ? pool->CountAll() : 0; }

    void Generate() {
        if (pool) return;
        pool = std::make_shared<EnginePool>([this] { return CreateInstance(); },
                                            [this](T& instance) { GetInstance(instance); },
                                            [this](T& instance) { ReleaseInstance(instance); },
                                            [this](T& instance) { DestroyInstance(instance); },
                                            collectionChecks, defaultCapacity, maxCapacity);
    }

    T Instantiate() { return Pool().Get(); }

    // Back to the pool; an instance whose pool is gone is destroyed instead.
    void Destroy(T pooledObject) {
        if (!BelongsToCurrentPool(pooledObject)) {
            DestroyOrphan(pooledObject);
            return;
        }
        Pool().Release(pooledObject);
    }

    // Destroys the free instances and drops the pool; the next use generates a new one.
    void Dispose() {
        if (!pool) return;
        pool->Clear();
        pool.reset();
    }

    // What the editor does to authored values.
    void OnValidate() {
        if (defaultCapacity > maxCapacity) defaultCapacity = maxCapacity;
    }

protected:
    virtual T CreateInstance() = 0;
    virtual void GetInstance(T& instance) = 0;
    virtual void ReleaseInstance(T& instance) = 0;
    virtual void DestroyInstance(T& instance) = 0;

    // Whether `instance` was made by the pool generated now; instances that cannot tell count as its own.
    virtual bool BelongsToCurrentPool(const T& /*instance*/) const { return true; }
    // Ends an instance whose pool has been disposed.
    virtual void DestroyOrphan(T& instance) { DestroyInstance(instance); }

    // A weak handle on the pool generated now, for instances to keep.
    std::weak_ptr<void> PoolHandle() const { return pool; }

private:
    std::shared_ptr<EnginePool> pool;

    BOOST_DESCRIBE_CLASS(IGameObjectPool, (Engine::Behaviour),
                         (defaultCapacity, maxCapacity, collectionChecks), (), ())
};

}  // namespace Quorvel::Pool
