/*
 * Empties a store into the wallet of whoever sets off the trigger zone. StartCollect runs on the
 * zone's event: GetCollectibleResources takes from the store what fits, the wallet receives it,
 * and only then do tokens start. Line and CollectAnimationBurst differ in how they release tokens,
 * but both hand each one to Fly. The amounts are settled before any token moves, so an interrupted
 * animation changes nothing in the books.
 */
#include "Game/City/ResourceContainerCollector.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics/Rigidbody.h"
#include "Game/City/ResourcesPoolObjects.h"

ENGINE_REGISTER_TYPE(ResourceContainerCollector, Engine::Behaviour, "ResourceContainerCollector")

void ResourceContainerCollector::Awake() {
    // The store is expected on this same object. Without it GetCollectibleResources returns an
    // empty list and nothing moves.
    resourcesContainer = gameObject().GetComponent<::ResourcesContainer>();
    if (PlayerTriggerArea* zone = playerTriggerArea.get())
        zone->OnTriggered.Add(this, &ResourceContainerCollector::StartCollect);
}

// Undoes the subscription made in Awake, so the zone does not call a destroyed collector. The zone
// may itself be gone by now.
void ResourceContainerCollector::OnDestroy() {
    if (PlayerTriggerArea* zone = playerTriggerArea.get())
        zone->OnTriggered.Remove(this, &ResourceContainerCollector::StartCollect);
}

void ResourceContainerCollector::StartCollect(Engine::Collider& collider) {
    ::ResourcesContainer* wallet = collider.gameObject().GetComponentInChildren<::ResourcesContainer>(true);
    if (!wallet) {
        Engine::Console::LogError("No resource container found in triggerer object", &gameObject());
        return;
    }
    // These amounts have already left the store, so from here on they must reach the wallet. Each
    // was cut to the free room, which lets AddResource accept it.
    std::vector<ResourceValue> values = GetCollectibleResources(*wallet);
    // In the wallet at once; the tokens only show the units travelling.
    for (const ResourceValue& value : values) wallet->AddResource(value.Type(), value.Maximum());
    if (!animated || values.empty()) return;
    // The burst reads the list within this call. Line keeps working over many frames and counts
    // the amounts down, so it is given the list itself.
    if (animationType == AnimationType::Burst)
        CollectAnimationBurst(values, collider.transform());
    else if (gameObject().activeInHierarchy())
        StartRoutine(Line(std::move(values), &collider.transform()));
}

// Takes from each slot the smaller of what is stored and what fits. With 8 stored and the wallet
// at 47 of 50, 3 move and 5 stay. A kind the wallet has no slot for stays in the store.
std::vector<ResourceValue> ResourceContainerCollector::GetCollectibleResources(::ResourcesContainer& wallet) {
    std::vector<ResourceValue> taken;
    ::ResourcesContainer* store = resourcesContainer.get();
    if (!store) return taken;
    for (ResourceValue* slot : store->CurrentValues()) {
        const Resource::ResourceType kind = slot->Type();
        const ResourceValue* room = wallet.GetResourceValue(kind);
        const int fits = room ? std::max(0, room->Maximum() - room->Current()) : 0;
        const int amount = std::min(slot->Current(), fits);
        if (amount <= 0) continue;
        store->RemoveResource(kind, amount);
        // Maximum and current both start at the amount: Line counts current down while maximum
        // keeps the total.
        taken.emplace_back(kind, amount, amount);
    }
    return taken;
}

Engine::Vector3 ResourceContainerCollector::SpawnPosition() const {
    const Engine::Transform* point = resourceSpawnPoint.get();
    return point ? point->position() : transform().position();
}

PickableResource* ResourceContainerCollector::TakeToken(Resource::ResourceType kind,
                                                        Engine::Vector3 at) const {
    if (!ResourcesPoolObjects::IsValid()) return nullptr;
    PickableResource* token = ResourcesPoolObjects::Instance()->InstantiatePickable(kind, at);
    // Shown only: the hero's picker must not book it a second time.
    if (token) token->SetIsPickable(false);
    return token;
}

Engine::Routine ResourceContainerCollector::Line(std::vector<ResourceValue> values,
                                                 Engine::Ref<Engine::Transform> destination) {
    for (ResourceValue& value : values) {
        while (value.Current() > 0) {
            if (PickableResource* token = TakeToken(value.Type(), SpawnPosition()))
                StartRoutine(Fly(token, destination));
            // Counted down even when no token could be had, otherwise the loop would not end.
            value.Remove(1);
            // A speed of 10 puts tokens 0.1 seconds apart.
            co_await Engine::Seconds{1.f / lineSpawnSpeed};
        }
    }
}

void ResourceContainerCollector::CollectAnimationBurst(const std::vector<ResourceValue>& values,
                                                       Engine::Transform& destination) {
    if (!gameObject().activeInHierarchy()) return;
    for (const ResourceValue& value : values) {
        // Caps the tokens, not the units: with a cap of 4, a gain of 20 shows 4 tokens.
        const int count = std::min(burstMaxResourcePerType, value.Maximum());
        for (int i = 0; i < count; ++i) {
            PickableResource* token =
                TakeToken(value.Type(), SpawnPosition() + Engine::Random::insideUnitSphere() * burstRadius);
            if (!token) continue;
            // A kinematic body is not driven by forces, so physics does not work against the
            // positions Fly sets.
            if (auto* body = token->GetComponent<Engine::Rigidbody>()) body->SetIsKinematic(true);
            StartRoutine(Fly(token, &destination));
        }
    }
}

Engine::Routine ResourceContainerCollector::Fly(Engine::Ref<PickableResource> token,
                                                Engine::Ref<Engine::Transform> destination) {
    PooledLease lease(token ? &token->gameObject() : nullptr, true);
    if (!lease.get()) co_return;
    const Engine::Vector3 start = lease.get()->transform().position();
    for (float elapsed = 0.f; elapsed < movementDuration; elapsed += Engine::Time::deltaTime()) {
        Engine::GameObject* flying = lease.get();
        const Engine::Transform* to = destination.get();
        // Leaves the loop instead of the routine, so the Release below also runs when the target
        // has gone.
        if (!flying || !to) break;
        flying->transform().SetPosition(start + (to->position() - start) *
                                                    Engine::Mathf::Clamp01(elapsed / movementDuration));
        co_await Engine::NextFrame{};
    }
    lease.Release();
}
