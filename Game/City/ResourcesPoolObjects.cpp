/*
 * Lends out pickups and tokens from pools built at awakening, one pair of pools per authored
 * entry, and parks them again when they are given back. A request finds the pool by kind, takes an
 * object, which activates it and raises its lease, and then places it. A return finds the pool
 * again from the pickup's kind, the token's name or the list of tokens handed out. PooledLease
 * notes the lease number when it is built, so its release does nothing once the object has been
 * parked or lent to someone else.
 */
#include "Game/City/ResourcesPoolObjects.h"

#include <boost/describe/enum_from_string.hpp>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ResourcesPoolObjects, Engine::Behaviour, "ResourcesPoolObjects")

namespace {

// Compares the squared length, so a vector shorter than about 0.00001 counts as zero.
bool IsZero(const Engine::Vector3& v) {
    return v.sqrMagnitude() < 1e-10f;
}

}  // namespace

ResourceObjectPool::ResourceObjectPool(Resource::ResourceType type, Engine::GameObject* prefabPickable,
                                       Engine::GameObject* prefabNonPickable, Engine::Transform* poolParent,
                                       bool collectionCheck, int defaultCapacity, int maxPoolSize)
    : type(type),
      prefabPickable(prefabPickable),
      prefabNonPickable(prefabNonPickable),
      poolParent(poolParent) {
    if (prefabNonPickable) defaultResourcesScale = prefabNonPickable->transform().localScale();
    if (prefabPickable) pickableResourcesScale = prefabPickable->transform().localScale();
    pickablePool = MakePool(prefabPickable, ResourcesPoolObjects::PickableInstancePrefix, collectionCheck,
                            defaultCapacity, maxPoolSize);
    nonPickablePool = MakePool(prefabNonPickable, ResourcesPoolObjects::DefaultInstancePrefix,
                               collectionCheck, defaultCapacity, maxPoolSize);
}

// The create and release callbacks capture this and read type and poolParent later, so the
// ResourceObjectPool must stay at one address for as long as its pools live. That is why it cannot
// be copied and is held through a unique_ptr.
std::unique_ptr<ResourceObjectPool::Pool> ResourceObjectPool::MakePool(Engine::GameObject* prefab,
                                                                       const std::string& prefix,
                                                                       bool collectionCheck, int capacity,
                                                                       int maxSize) {
    Engine::Ref<Engine::GameObject> prefabRef = prefab;
    const Engine::Vector3 scale = prefab ? prefab->transform().localScale() : Engine::Vector3::one();
    auto create = [this, prefabRef, prefix]() -> Engine::Ref<Engine::GameObject> {
        const Engine::GameObject* original = prefabRef.get();
        if (!original) return {};
        Engine::GameObject& made = Engine::Instantiate(*original, poolParent.get(), false);
        // GetTypeByName reads the kind back out of a token's name, so the prefix and the type name
        // must keep this form.
        made.SetName(prefix + Resource::TypeName(type));
        made.AddComponent<PooledResource>();
        return &made;
    };
    auto take = [](Engine::Ref<Engine::GameObject>& object) {
        Engine::GameObject* taken = object.get();
        if (!taken) return;
        // The count rises on taking, not on release: a first taker sees lease 1, the next taker of
        // the same object sees 2, and the first one's number no longer matches.
        if (auto* pooled = taken->GetComponent<PooledResource>()) ++pooled->lease;
        taken->SetActive(true);
    };
    auto release = [this, scale](Engine::Ref<Engine::GameObject>& object) {
        Engine::GameObject* released = object.get();
        if (!released) return;
        released->SetActive(false);
        released->transform().SetParent(poolParent.get(), true);
        // Written after the change of parent, so that neither the move nor the last borrower's
        // scaling reaches the next taker.
        released->transform().SetLocalScale(scale);
    };
    auto destroy = [](Engine::Ref<Engine::GameObject>& object) {
        if (Engine::GameObject* doomed = object.get()) Engine::Destroy(doomed);
    };
    return std::make_unique<Pool>(create, take, release, destroy, collectionCheck, capacity, maxSize);
}

Engine::GameObject* ResourceObjectPool::Take(Pool& pool, const Engine::GameObject* prefab) {
    // Without a template the create callback can only give an empty reference, so the pool is not
    // asked at all.
    if (!prefab) return nullptr;
    // Idle objects destroyed with their scene are dropped until a live one (or a new one) comes.
    for (;;) {
        Engine::Ref<Engine::GameObject> taken = pool.Get();
        if (Engine::GameObject* object = taken.get(); object && !object->isMarkedForDestroy()) return object;
        if (pool.CountInactive() == 0 && !taken) return nullptr;
    }
}

void ResourceObjectPool::ReleasePickable(Engine::GameObject& object) {
    const auto* pickup = object.GetComponent<PickableResource>();
    // A pickup parked in the wrong pool would later be handed out as a resource of another kind.
    if (pickup && pickup->ResourceType() != type) {
        Engine::Console::LogError("Trying to release a resource from another pool", &object);
        return;
    }
    pickablePool->Release(&object);
}

// RetrievePool returns the first match in this order, so when a kind is authored twice the first
// entry serves it.
void ResourcesPoolObjects::SingletonAwake() {
    for (const ResourceData& data : resourceData) {
        Engine::Transform* parent = &transform();
        if (createPoolObjectRoot)
            parent = &Engine::GameObject::Create("Pool_" + Resource::TypeName(data.type), &transform())
                          .transform();
        resourceObjectPools.push_back(std::make_unique<ResourceObjectPool>(
            data.type, data.prefabPickable.get(), data.prefabNonPickable.get(), parent, collectionCheck,
            poolDefaultCapacity, maxPoolSize));
    }
}

ResourceObjectPool* ResourcesPoolObjects::RetrievePool(Resource::ResourceType type) const {
    for (const auto& pool : resourceObjectPools)
        if (pool->type == type) return pool.get();
    return nullptr;
}

// A zero scale or position means "not given" and leaves the object's own value in place. The
// rotation is written in both cases, so a reused object does not keep the turn its last borrower
// gave it.
void ResourcesPoolObjects::InitializeTransform(Engine::GameObject& object, Engine::Vector3 position,
                                               Engine::Vector3 scale, Engine::Quaternion rotation) {
    Engine::Transform& placed = object.transform();
    if (!IsZero(scale)) placed.SetLocalScale(scale);
    if (!IsZero(position)) placed.SetPosition(position);
    // The all-zero rotation stands for no turn at all.
    const bool none = rotation.x == 0.f && rotation.y == 0.f && rotation.z == 0.f && rotation.w == 0.f;
    placed.SetRotation(none ? Engine::Quaternion::identity() : rotation);
}

PickableResource* ResourcesPoolObjects::InstantiatePickable(Resource::ResourceType type,
                                                            Engine::Vector3 position, Engine::Vector3 scale,
                                                            Engine::Quaternion rotation) {
    ResourceObjectPool* pool = RetrievePool(type);
    Engine::GameObject* object = pool ? pool->TakePickable() : nullptr;
    if (!object) return nullptr;
    InitializeTransform(*object, position, scale, rotation);
    return object->GetComponent<PickableResource>();
}

Engine::GameObject* ResourcesPoolObjects::InstantiateNonPickable(Resource::ResourceType type,
                                                                 Engine::Vector3 position,
                                                                 Engine::Vector3 scale,
                                                                 Engine::Quaternion rotation) {
    ResourceObjectPool* pool = RetrievePool(type);
    Engine::GameObject* object = pool ? pool->TakeNonPickable() : nullptr;
    if (!object) return nullptr;
    InitializeTransform(*object, position, scale, rotation);
    // Kept only when names are not used for the search: DestroyResource then looks through these
    // lists to learn which pool a token came from.
    if (!optimizeSearchByName) defaultInstancesDictionnary[pool].emplace_back(object);
    return object;
}

void ResourcesPoolObjects::DestroyResource(PickableResource& pickup) {
    ResourceObjectPool* pool = RetrievePool(pickup.ResourceType());
    // An idle pickup is already back; parking it twice would hand it to two takers later.
    if (!pool || !pickup.gameObject().activeSelf()) return;
    pool->ReleasePickable(pickup.gameObject());
}

void ResourcesPoolObjects::DestroyResource(Engine::GameObject& token) {
    if (!token.activeSelf()) return;
    if (optimizeSearchByName) {
        // Relies on the name given at creation, so a token must not be renamed while it is out.
        ResourceObjectPool* pool = RetrievePool(GetTypeByName(token.name()));
        if (pool) pool->ReleaseNonPickable(token);
        return;
    }
    for (auto& [pool, tokens] : defaultInstancesDictionnary) {
        for (auto it = tokens.begin(); it != tokens.end(); ++it) {
            if (it->get() != &token) continue;
            // The erase invalidates the iterator and shortens the list being walked, so the
            // function returns right after the release. The map's keys are pointers to const,
            // hence the cast; the pools themselves are owned as non-const.
            tokens.erase(it);
            const_cast<ResourceObjectPool*>(pool)->ReleaseNonPickable(token);
            return;
        }
    }
    Engine::Console::LogError("Unable to find pool from a specific resource " + token.name(), &gameObject());
}

// An unknown kind gives the zero vector, which InitializeTransform in turn reads as "keep the
// current scale".
Engine::Vector3 ResourcesPoolObjects::GetDefaultScale(Resource::ResourceType type, bool pickable) const {
    const ResourceObjectPool* pool = RetrievePool(type);
    if (!pool) return Engine::Vector3::zero();
    return pickable ? pool->pickableResourcesScale : pool->defaultResourcesScale;
}

// "ResourceInstance_AppleWood" loses its prefix and matches the enumerator AppleWood. The pickup
// prefix is not removed, so a pickup's name gives InvalidResource.
Resource::ResourceType ResourcesPoolObjects::GetTypeByName(const std::string& name) {
    std::string rest = name;
    if (rest.starts_with(DefaultInstancePrefix)) rest.erase(0, DefaultInstancePrefix.size());
    Resource::ResourceType type = Resource::InvalidResource;
    if (!boost::describe::enum_from_string(rest.c_str(), type)) return Resource::InvalidResource;
    return type;
}

// Taking raises the count before anyone can read it, so 0 marks an object without the
// PooledResource component.
uint32_t ResourcesPoolObjects::LeaseOf(const Engine::GameObject& object) {
    const auto* pooled = object.GetComponent<PooledResource>();
    return pooled ? pooled->Lease() : 0;
}

// Both tests are needed: a parked object keeps its last lease number and is told apart by being
// inactive, while one taken again is active but carries a higher number.
bool ResourcesPoolObjects::StillLeased(const Engine::GameObject* object, uint32_t lease) {
    return object && !object->isMarkedForDestroy() && object->activeSelf() && LeaseOf(*object) == lease;
}

// The lease is read here, so build this while the object is still held, before anything can return
// it.
PooledLease::PooledLease(Engine::GameObject* object, bool pickable)
    : object(object), lease(object ? ResourcesPoolObjects::LeaseOf(*object) : 0), pickable(pickable) {}

PooledLease::~PooledLease() {
    Release();
}

Engine::GameObject* PooledLease::get() const {
    Engine::GameObject* held = object.get();
    return ResourcesPoolObjects::StillLeased(held, lease) ? held : nullptr;
}

void PooledLease::Release() {
    Engine::GameObject* held = get();
    // Cleared before the object goes back, so a second Release, or the destructor after an
    // explicit one, finds nothing to do. The singleton is checked next because a lease can outlive
    // it.
    object = nullptr;
    if (!held || !ResourcesPoolObjects::IsValid()) return;
    ResourcesPoolObjects* pools = ResourcesPoolObjects::Instance();
    if (!pickable) {
        pools->DestroyResource(*held);
    } else if (auto* pickup = held->GetComponent<PickableResource>()) {
        pools->DestroyResource(*pickup);
    }
}
