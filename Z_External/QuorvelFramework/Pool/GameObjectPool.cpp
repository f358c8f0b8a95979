/*
 * Supplies the steps the base pool leaves open: making, handing out, taking back and destroying
 * one copy. A copy is marked with its pool and that pool's handle when made, and the marker later
 * decides whether a returned object belongs here. Objects are held by reference, so each step
 * first deals with a copy that was destroyed elsewhere.
 */
#include "Z_External/QuorvelFramework/Pool/GameObjectPool.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Reflection/Reflection.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::Pool::GameObjectPool, Engine::Behaviour, "Quorvel.Pool.GameObjectPool")
ENGINE_REGISTER_TYPE(Quorvel::Pool::PooledGameObject, Engine::Behaviour, "Quorvel.Pool.PooledGameObject")

namespace Quorvel::Pool {

using Engine::GameObject;
using Engine::Ref;

void GameObjectPool::Awake() {
    // A `Start` build time has no handler of its own: like `None`, the pool is built on first use.
    if (generate == GenerateTime::Awake) Generate();
}

void GameObjectPool::OnDestroy() {
    Dispose();
}

Ref<GameObject> GameObjectPool::CreateInstance() {
    GameObject& instance = prefab ? Engine::Instantiate(*prefab) : GameObject::Create("Generated_GameObject");
    // The hook runs before the pool adds its marker and before the copy is deactivated.
    OnCreateInstance(instance);
    if (markPooledObject) PooledGameObject::MarkObjectPool(instance, *this).generation = PoolHandle();
    instance.SetActive(false);
    return instance;
}

void GameObjectPool::GetInstance(Ref<GameObject>& instance) {
    // An idle copy destroyed behind the pool's back is replaced by a fresh one.
    if (!instance) instance = CreateInstance();
    GameObject& object = *instance;
    object.SetActive(true);
    if (Has(callGameObjectEvents, LifecycleEvents::Awake)) {
        // Indexed, with the size read again on each pass, because a handler may add components and
        // upset an iterator.
        for (size_t i = 0; i < object.components().size(); ++i) object.components()[i]->Awake();
    }
    if (Has(callGameObjectEvents, LifecycleEvents::Start)) {
        for (size_t i = 0; i < object.components().size(); ++i)
            if (auto* behaviour = dynamic_cast<Engine::Behaviour*>(object.components()[i].get()))
                behaviour->Start();
    }
    OnGetInstance(object);
}

void GameObjectPool::ReleaseInstance(Ref<GameObject>& instance) {
    GameObject* object = instance.get();
    if (!object) return;
    object->SetActive(false);
    if (Has(callGameObjectEvents, LifecycleEvents::Destroy)) {
        bool received = false;
        // `|=` does not short-circuit, so each component gets the call even after one has received
        // it.
        for (size_t i = 0; i < object->components().size(); ++i)
            received |= Engine::Reflection::Invoke(*object->components()[i], "Destroy") ==
                        Engine::Reflection::CallResult::Ok;
        if (!received) Engine::Console::LogError("SendMessage Destroy has no receiver!", object);
    }
    OnReleaseInstance(*object);
}

void GameObjectPool::DestroyInstance(Ref<GameObject>& instance) {
    GameObject* object = instance.get();
    if (!object) return;
    // The hook runs first, while the object is still whole.
    OnDestroyInstance(*object);
    Engine::Destroy(object);
}

bool GameObjectPool::BelongsToCurrentPool(const Ref<GameObject>& instance) const {
    const GameObject* object = instance.get();
    const PooledGameObject* marker = object ? object->GetComponent<PooledGameObject>() : nullptr;
    if (!marker) return true;  // nothing to tell by: it is taken back
    const std::weak_ptr<void> current = PoolHandle();
    // Two weak pointers share an owner when neither orders before the other. The expired check
    // also refuses a marker whose generation was never set.
    return marker->pool == this && !marker->generation.expired() &&
           !marker->generation.owner_before(current) && !current.owner_before(marker->generation);
}

// Leaves `generation` unset; CreateInstance fills it in. Until then PoolAlive is false and
// BelongsToCurrentPool refuses the object.
PooledGameObject& PooledGameObject::MarkObjectPool(GameObject& gameObject, GameObjectPool& pool) {
    auto& marker = gameObject.AddComponent<PooledGameObject>();
    marker.pool = pool;
    return marker;
}

void PooledGameObject::DestroyPooledObject(GameObject& gameObject) {
    PooledGameObject* marker = gameObject.GetComponent<PooledGameObject>();
    if (!marker) {
        Log::LogMsg(Log::MsgType::Error, "PooledGameObject", "The game object is not a pooled object",
                    &gameObject);
        return;
    }
    if (GameObjectPool* pool = marker->pool.get()) {
        pool->Destroy(gameObject);
        return;
    }
    // Its pool is gone: nothing can take it back.
    Engine::Destroy(gameObject);
}

}  // namespace Quorvel::Pool
