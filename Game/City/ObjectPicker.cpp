/*
 * Splits a pickup into a booking and a show. OnTriggerEnter filters what enters, TryPickPickable
 * checks for room, starts the flight and credits the wallet, and Fly moves the object in and hands
 * it back at the end. `currentlyPickedObjects` holds a pickup from its booking until Landed
 * removes it.
 */
#include "Game/City/ObjectPicker.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Game/City/ResourcesPoolObjects.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

ENGINE_REGISTER_TYPE(ObjectPicker, Engine::Behaviour, "ObjectPicker")

void ObjectPicker::Awake() {
    // The authored radius is read once, here.
    auto& sphere = gameObject().AddComponent<Engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(radius);
    sphereCollider = &sphere;
    currentlyPickedObjects.reserve(64);
}

bool ObjectPicker::InFlight(const PickableObject& pickable) const {
    return std::any_of(currentlyPickedObjects.begin(), currentlyPickedObjects.end(),
                       [&](const Engine::Ref<PickableObject>& held) { return held.get() == &pickable; });
}

void ObjectPicker::OnTriggerEnter(Engine::Collider& other) {
    auto* pickable = other.gameObject().GetComponent<PickableObject>();
    // A pickup in flight may enter the sphere again; without the last test it would be booked
    // twice.
    if (!pickable || !pickable->IsPickable() || InFlight(*pickable)) return;
    TryPickPickable(*pickable);
}

void ObjectPicker::Haptics(Haptic kind) {
    if (Quorvel::Mobile::HapticsManager::IsValid())
        Quorvel::Mobile::HapticsManager::Instance()->Trigger(kind);
    else
        Engine::Console::LogError("No valid HapticsManager found.");
}

void ObjectPicker::TryPickPickable(PickableObject& pickable) {
    // This check is what makes the static_cast below valid.
    if (!pickable.IsType<PickableResource>()) return;
    auto& pickup = static_cast<PickableResource&>(pickable);
    ResourcesContainer* wallet = resourcesContainer.get();
    if (!wallet) {
        Engine::Console::LogError("Object picker needs a resource container to pick resources",
                                  &gameObject());
        return;
    }
    const Resource::ResourceType kind = pickup.ResourceType();
    ResourceValue* slot = wallet->GetResourceValue(kind);
    // At 9 of 10 the unit is taken; at 10 of 10 the pickup stays and the full event goes out. A
    // wallet with no slot for the kind is treated as full too.
    if (slot && slot->Maximum() - slot->Current() > 0) {
        // Listed before the routine starts, because Fly may finish in its first step and Landed
        // must then find the entry.
        currentlyPickedObjects.emplace_back(&pickup);
        pickup.OnPicked();
        StartRoutine(Fly(&pickup));
        // The unit is the wallet's from this moment; the flight only shows it arriving.
        wallet->AddResource(kind, 1);
        return;
    }
    OnResourceContainerFull.Raise(pickup);
    Haptics(containerFullHaptics);
}

void ObjectPicker::Landed(const PickableObject* pickable) {
    // Drops the landed pickup and any destroyed one.
    currentlyPickedObjects.erase(std::remove_if(currentlyPickedObjects.begin(), currentlyPickedObjects.end(),
                                                [&](const Engine::Ref<PickableObject>& held) {
                                                    return !held || held.get() == pickable;
                                                }),
                                 currentlyPickedObjects.end());
}

Engine::Routine ObjectPicker::Fly(Engine::Ref<PickableResource> pickup) {
    // Kept only to be compared in Landed, as the Ref may be empty by the time the flight breaks
    // off.
    const PickableObject* picked = pickup.get();
    // The pickup can be handed back while this routine waits, so the lease is asked again after
    // each wait before the pickup is touched.
    PooledLease lease(pickup ? &pickup->gameObject() : nullptr, true);
    while (lease.get() && pickup->SpawnAnimationPlaying()) co_await Engine::NextFrame{};
    if (!lease.get()) {
        Landed(picked);
        co_return;
    }
    Engine::Transform& flying = pickup->transform();
    const Engine::Vector3 start = flying.position();
    float progress = 0.f;
    while (progress < 1.f) {
        // Progress is a share of the way, not a distance: at speed 4 a flight lasts about 0.25 s
        // from anywhere. Frames of 0.1 s give 0.4, 0.8 and 1.2, the last clamped to 1. The target
        // is read anew each frame, so the pickup follows a moving hero.
        progress += Engine::Time::deltaTime() * collectingSpeed;
        flying.SetPosition(start + (transform().position() - start) * Engine::Mathf::Clamp01(progress));
        co_await Engine::NextFrame{};
        // Handed back by someone else meanwhile: the flight is over without it.
        if (!lease.get()) {
            Landed(picked);
            co_return;
        }
    }
    // Taken off the list first, so listeners no longer count it as in flight. The lease goes last,
    // because they still receive the pickup.
    Landed(picked);
    OnObjectPicked.Raise(*pickup);
    Haptics(resourcePickUpHaptics);
    Quorvel::Audio::AudioManager::PlayAudioEvent("Object_Pick", transform().position(), &gameObject());
    lease.Release();
}
