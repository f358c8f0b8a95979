#pragma once
// The scene's one owner of pooled resource objects: for every kind, a pool of pickups and a pool of
// non-pickable tokens (the models payments, chests and flights animate). Every object taken carries a
// lease number, so a flight that outlives its owner's release can tell the object is no longer its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Pool/ObjectPool.h"
#include "Game/City/PickableObject.h"
#include "Game/City/Resource.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

// Rides on every pooled object: bumped each time the object is taken.
class PooledResource : public Engine::Component {
public:
    uint32_t Lease() const { return lease; }

private:
    friend class ResourceObjectPool;
    uint32_t lease = 0;
};

struct RefHash {
    size_t operator()(const Engine::Ref<Engine::GameObject>& ref) const {
        return std::hash<const void*>{}(ref.get());
    }
};

class ResourceObjectPool {
public:
    using Pool = Engine::ObjectPool<Engine::Ref<Engine::GameObject>, RefHash>;

    ResourceObjectPool(Resource::ResourceType type, Engine::GameObject* prefabPickable,
                       Engine::GameObject* prefabNonPickable, Engine::Transform* poolParent,
                       bool collectionCheck, int defaultCapacity, int maxPoolSize);
    ResourceObjectPool(const ResourceObjectPool&) = delete;
    ResourceObjectPool& operator=(const ResourceObjectPool&) = delete;

    Resource::ResourceType type;
    Engine::Ref<Engine::GameObject> prefabPickable;
    Engine::Ref<Engine::GameObject> prefabNonPickable;
    Engine::Vector3 defaultResourcesScale = Engine::Vector3::one();
    Engine::Vector3 pickableResourcesScale = Engine::Vector3::one();
    Engine::Ref<Engine::Transform> poolParent;

    // A live object of the pool, or null when the pool has no template; objects destroyed while idle are
    // skipped.
    Engine::GameObject* TakePickable() { return Take(*pickablePool, prefabPickable.get()); }
    Engine::GameObject* TakeNonPickable() { return Take(*nonPickablePool, prefabNonPickable.get()); }
    // Refused, with an error, for a pickup of another kind.
    void ReleasePickable(Engine::GameObject& object);
    void ReleaseNonPickable(Engine::GameObject& object) { nonPickablePool->Release(&object); }
    const Pool& PickablePool() const { return *pickablePool; }
    const Pool& NonPickablePool() const { return *nonPickablePool; }

private:
    std::unique_ptr<Pool> MakePool(Engine::GameObject* prefab, const std::string& prefix,
                                   bool collectionCheck, int capacity, int maxSize);
    static Engine::GameObject* Take(Pool& pool, const Engine::GameObject* prefab);

    std::unique_ptr<Pool> pickablePool;
    std::unique_ptr<Pool> nonPickablePool;
};

class ResourcesPoolObjects : public Quorvel::SingletonBehaviour<ResourcesPoolObjects> {
public:
    static inline const std::string DefaultInstancePrefix = "ResourceInstance_";
    static inline const std::string PickableInstancePrefix = "PickableInstance_";

    struct ResourceData {
        Resource::ResourceType type = Resource::ResourceType::AppleWood;
        Engine::Ref<Engine::GameObject> prefabPickable;
        Engine::Ref<Engine::GameObject> prefabNonPickable;
        BOOST_DESCRIBE_CLASS(ResourceData, (), (type, prefabPickable, prefabNonPickable), (), ())
    };

    // Authored.
    std::vector<ResourceData> resourceData;
    int poolDefaultCapacity = 50;
    int maxPoolSize = 200;
    bool optimizeSearchByName = true;
    bool createPoolObjectRoot = true;
    bool collectionCheck = false;

    PickableResource* InstantiatePickable(Resource::ResourceType type, Engine::Vector3 position = {},
                                          Engine::Vector3 scale = {},
                                          Engine::Quaternion rotation = {0, 0, 0, 0});
    Engine::GameObject* InstantiateNonPickable(Resource::ResourceType type, Engine::Vector3 position = {},
                                               Engine::Vector3 scale = {},
                                               Engine::Quaternion rotation = {0, 0, 0, 0});
    void DestroyResource(PickableResource& pickup);
    void DestroyResource(Engine::GameObject& token);
    Engine::Vector3 GetDefaultScale(Resource::ResourceType type, bool pickable) const;
    ResourceObjectPool* RetrievePool(Resource::ResourceType type) const;
    // The kind named by a token's name without the token prefix; InvalidResource when it names none.
    static Resource::ResourceType GetTypeByName(const std::string& name);

    // The lease of a taken object: it is still the holder's while it is active with the same lease.
    static uint32_t LeaseOf(const Engine::GameObject& object);
    static bool StillLeased(const Engine::GameObject* object, uint32_t lease);

    const std::vector<std::unique_ptr<ResourceObjectPool>>& ResourceObjectPools() const {
        return resourceObjectPools;
    }

protected:
    void SingletonAwake() override;

private:
    static void InitializeTransform(Engine::GameObject& object, Engine::Vector3 position,
                                    Engine::Vector3 scale, Engine::Quaternion rotation);

    std::vector<std::unique_ptr<ResourceObjectPool>> resourceObjectPools;
    std::unordered_map<const ResourceObjectPool*, std::vector<Engine::Ref<Engine::GameObject>>>
        defaultInstancesDictionnary;

    BOOST_DESCRIBE_CLASS(ResourcesPoolObjects, (Quorvel::SingletonBehaviour<ResourcesPoolObjects>),
                         (resourceData, poolDefaultCapacity, maxPoolSize, optimizeSearchByName,
                          createPoolObjectRoot, collectionCheck),
                         (), ())
};

// Hands a taken pooled object back when the routine holding it ends early (its host destroyed or its
// routine stopped); Dismiss() once the object has been handed back or placed for good.
class PooledLease {
public:
    PooledLease(Engine::GameObject* object, bool pickable);
    PooledLease(const PooledLease&) = delete;
    PooledLease& operator=(const PooledLease&) = delete;
    ~PooledLease();

    Engine::GameObject* get() const;
    // The object back to its pool, once, while it is still ours.
    void Release();
    void Dismiss() { object = nullptr; }

private:
    Engine::Ref<Engine::GameObject> object;
    uint32_t lease = 0;
    bool pickable = false;
};
