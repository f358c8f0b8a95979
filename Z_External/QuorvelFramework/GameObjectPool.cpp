/*
 * Hands out copies of a prefab and takes them back for reuse. `objects` lists the copies made,
 * `availablesObjects` queues those ready to hand out, and `instancedObjects` holds those in use.
 * `Instantiate` moves a copy from the queue to the in-use list, or makes a new one if the pool may
 * grow, and `Destroy` moves it back. A `PoolObject` marker on a copy lets code that knows only the
 * object find its pool.
 */
#include "Z_External/QuorvelFramework/GameObjectPool.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GameObjectPool, Engine::Behaviour, "GameObjectPool")
ENGINE_REGISTER_TYPE(PoolObject, Engine::Behaviour, "PoolObject")

using Engine::GameObject;

void GameObjectPool::Awake() {
    if (GenerateOnAwake()) Generate();
}

void GameObjectPool::SetPrefabObject(GameObject* value) {
    // Copies already made come from the old prefab, so a later change would mix two kinds in one
    // pool.
    if (IsGenerated()) {
        Engine::Console::LogError("Unable to set the prefab after the pool generation", this);
        return;
    }
    prefabObject = value;
}

void GameObjectPool::Generate() {
    // Calling this again after generation does nothing, so `Awake` and an explicit call can
    // coexist.
    if (!IsGenerated() && prefabObject) InitializeArray(objectsCount);
}

void GameObjectPool::InitializeArray(int size) {
    if (!prefabObject) return;
    for (int i = 0; i < size; ++i) {
        GameObject& copy = Engine::Instantiate(*prefabObject, &transform());
        // Waiting copies are kept inactive; `Instantiate` switches them on.
        copy.SetActive(false);
        if (usePoolReference) copy.AddComponent<PoolObject>().Create(*this);
        OnInstanceCreated(copy);
        objects.emplace_back(copy);
        availablesObjects.emplace_back(copy);
    }
}

GameObject* GameObjectPool::Instantiate() {
    GameObject* handed = nullptr;
    // Copies destroyed behind the pool's back are skipped.
    while (!availablesObjects.empty() && !handed) {
        // Taken from the front while returned copies join the back, so the one that has waited
        // longest is reused first.
        handed = availablesObjects.front().get();
        availablesObjects.pop_front();
    }
    if (handed) {
        handed->SetActive(true);
        if (Has(LifecycleEvents::Start)) {
            // The list is a member reused between calls, so the previous copy's entries must be
            // cleared first.
            behaviours.clear();
            handed->GetComponentsInChildren(behaviours, true);
            for (Engine::Behaviour* b : behaviours) b->Start();
        }
        if (Has(LifecycleEvents::Awake)) {
            components.clear();
            handed->GetComponentsInChildren(components, true);
            for (Engine::Component* c : components) c->Awake();
        }
        OnObjectInstantiated(*handed);
    } else if (resizable && IsGenerated() && prefabObject) {
        // A grown copy keeps the template's active state and gets neither messages nor a marker.
        GameObject& copy = Engine::Instantiate(*prefabObject, &transform());
        objects.emplace_back(copy);
        OnInstanceCreated(copy);
        OnObjectInstantiated(copy);
        handed = &copy;
    }
    // Recording the copy here is what lets `Destroy` accept it later. The result is null when the
    // queue is empty and the pool could not grow.
    if (handed) instancedObjects.emplace_back(*handed);
    return handed;
}

void GameObjectPool::Destroy(GameObject* obj) {
    if (!obj) return;
    auto it = std::find(instancedObjects.begin(), instancedObjects.end(), Engine::Ref<GameObject>(obj));
    // An object that is not in use, whether foreign or already returned, is ignored, so a second
    // return cannot queue the same copy twice.
    if (it == instancedObjects.end()) return;
    availablesObjects.emplace_back(*obj);
    instancedObjects.erase(it);
    // Brings the copy back under the pool, since its user may have moved it to another parent.
    obj->transform().SetParent(&transform(), true);
    // The hook runs before this method deactivates the object.
    OnObjectDestroyed(*obj);
    obj->SetActive(false);
}

void PoolObject::Create(GameObjectPool& owner) {
    // A marker keeps the first pool it was given; a second call logs an error and changes nothing.
    if (pool.IsSet()) {
        Engine::Console::LogError("Try to change the pool of a PoolObject", this);
        return;
    }
    pool = owner;
}

GameObjectPool* PoolObject::GetPool(const GameObject& obj) {
    const PoolObject* marker = obj.GetComponent<PoolObject>();
    // Null means there is no marker or the marker has no pool to give.
    return marker ? marker->pool.get() : nullptr;
}

// False tells the caller that no pool was found and the object is still theirs to dispose of. True
// means only that the request reached the pool, which ignores objects not in use.
bool PoolObject::DestroyPooledObject(GameObject& obj) {
    GameObjectPool* owner = GetPool(obj);
    if (!owner) return false;
    owner->Destroy(&obj);
    return true;
}
