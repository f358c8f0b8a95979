// Loot bursts: units booked into the hero's wallet at once, shown as tokens that hop, hover and swing in.
#include <algorithm>
#include <cmath>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Game/City/Cost.h"
#include "Game/City/Resource.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/City/ResourcesPoolObjects.h"
#include "Game/World/GlobalAnimationSettings.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"
#include "Z_External/QuorvelFramework/Timer.h"

namespace {

// The result may be null, which RoomFor turns into zero room, so callers need no test of their own
// before asking for room.
ResourcesContainer* WalletOf(Engine::Behaviour& player) {
    return player.gameObject().GetComponentInChildren<ResourcesContainer>(true);
}

// Units of this kind that still fit. A missing wallet or slot counts as no room, and a slot
// holding more than its maximum gives 0 instead of a negative number.
int RoomFor(ResourcesContainer* wallet, Resource::ResourceType kind) {
    if (!wallet) return 0;
    const ResourceValue* slot = wallet->GetResourceValue(kind);
    return slot ? std::max(0, slot->Maximum() - slot->Current()) : 0;
}

// Leaves one unit in the world for the hero to pick up. Distance and rotation are set before
// PlaySpawnAnimation, so that they are in place when the animation starts. Without a pool or a
// token nothing is dropped.
void DropPickup(Resource::ResourceType kind, Engine::Vector3 location, float distance, bool randomRotation) {
    if (!ResourcesPoolObjects::IsValid()) return;
    PickableResource* pickup = ResourcesPoolObjects::Instance()->InstantiatePickable(kind, location);
    if (!pickup) return;
    pickup->spawnDistance = distance;
    pickup->randomRotation = randomRotation;
    pickup->PlaySpawnAnimation();
}

}  // namespace

// Splits each cost into units that fit the wallet, which fly to the hero, and the rest, which drop
// at the location.
void Resource::BurstResourcesToPlayer(const std::vector<Cost>& resourcesList, Engine::Behaviour* player,
                                      Engine::Vector3 location, float distance, bool randomRotation,
                                      float waitBetweenResources, Haptic collectFeedback) {
    if (!player) return;
    ResourcesContainer* wallet = WalletOf(*player);
    for (const Cost& entry : resourcesList) {
        // With an amount of 10 and room for 6, 6 units fly and the loop below drops units 6 to 9.
        // The inner max keeps the upper bound from going below the lower one, which std::clamp
        // does not allow, so a negative amount flies nothing and drops nothing.
        const int flying = std::clamp(RoomFor(wallet, entry.resourceType), 0, std::max(0, entry.amount));
        if (player->gameObject().activeInHierarchy())
            player->StartRoutine(Coroutine_GiveResourcesToPlayer(
                entry.resourceType, flying, player, wallet, location, waitBetweenResources, collectFeedback));
        for (int i = flying; i < entry.amount; ++i)
            DropPickup(entry.resourceType, location, distance, randomRotation);
    }
}

// Books the whole count in one call, then starts one token per unit. AddResource refuses an amount
// that does not fit as a whole, so count must already be limited to the free room.
Engine::Routine Resource::Coroutine_GiveResourcesToPlayer(
    ResourceType kind, int count, Engine::Behaviour* player, ResourcesContainer* inventory,
    Engine::Vector3 startLocation, float durationBetweenResources, Haptic collectFeedback) {
    // Held through a Ref because the routine sleeps between tokens and the hero can be destroyed
    // meanwhile; each pass asks for him again.
    Engine::Ref<Engine::Behaviour> hero = player;
    // Booked now: the tokens below only show the units arriving.
    if (count > 0 && inventory) inventory->AddResource(kind, count);
    for (int unit = 0; unit < count; ++unit) {
        Engine::Behaviour* host = hero.get();
        if (!host) co_return;
        // Each token runs as its own routine, so the next one starts after the pause, whether or
        // not the previous one has landed.
        host->StartRoutine(
            Coroutine_GiveResourceAnimation(kind, startLocation, &host->transform(), collectFeedback));
        co_await Engine::Seconds{durationBetweenResources};
    }
}

// Moves one token through hop, hover and flight. It never touches the wallet, so ending early at
// any point loses only the show, not the units.
Engine::Routine Resource::Coroutine_GiveResourceAnimation(ResourceType kind, Engine::Vector3 startingPoint,
                                                          Engine::Transform* destination,
                                                          Haptic collectFeedback) {
    if (!ResourcesPoolObjects::IsValid()) co_return;
    Engine::Ref<Engine::Transform> target = destination;
    PooledLease token(ResourcesPoolObjects::Instance()->InstantiateNonPickable(kind, startingPoint), false);
    if (!token.get()) co_return;
    const GlobalAnimationSettings& settings = GlobalAnimationSettings::Instance();

    // Hop.
    const Engine::Vector2 circle = Engine::Random::insideUnitCircle() * settings.AutoPickUpSpawnDistance();
    // The flat random point is laid on the ground: its y becomes z, so (0.3, -0.4) turns into
    // (0.3, 0, -0.4). Height comes from the curve alone.
    const Engine::Vector3 hop{circle.x, 0.f, circle.y};
    token.get()->transform().SetRotation(Engine::Random::rotation());
    const Engine::Vector3 start = token.get()->transform().position();
    const float hopDuration = settings.AutoPickUpPhase1Duration();
    // A duration of 0 skips the loop, so the division by it below never sees zero. With a duration
    // of 0.5, an elapsed time of 0.25 gives t = 0.5, half of the hop.
    for (float elapsed = 0.f; elapsed < hopDuration; elapsed += Engine::Time::deltaTime()) {
        // Asked for again after every wait, because the token may have gone since the last frame.
        Engine::GameObject* object = token.get();
        if (!object) co_return;
        const float t = elapsed / hopDuration;
        object->transform().SetPosition(
            start + hop * t + Engine::Vector3::up() * settings.AutoPickUpPhase1YMovement().Evaluate(t));
        co_await Engine::NextFrame{};
    }

    // Hover.
    Timer hover(settings.AutoPickUpWaitingBetweenPhasesDuration(), false);
    while (!hover.IsOver()) {
        Engine::GameObject* object = token.get();
        if (!object) co_return;
        const float dt = Engine::Time::deltaTime();
        hover.Update(dt);
        // Turning around its own position spins the token without moving it. The rate is scaled by
        // dt, so the speed does not depend on the frame rate.
        object->transform().RotateAround(object->transform().position(), Engine::Vector3::up(),
                                         settings.AutoPickUpWaitingRotation() * dt);
        co_await Engine::NextFrame{};
    }

    // Flight, along a sideways bulge.
    Timer flight(settings.AutoPickUpPhase2Duration(), false);
    Engine::GameObject* object = token.get();
    if (!object || !target) co_return;
    // The starting point and the sideways swing are fixed here once, while the loop below reads
    // the hero's position each frame and so follows him as he moves.
    const Engine::Vector3 from = object->transform().position();
    const Engine::Vector3 to = target->position() - from;
    // The cross product with up is level and at right angles to the path. For a path of (4, 0, 0)
    // it points along z, and a random factor of 0.5 makes a swing of 1.5. The bulge reaches at
    // most 3 units to either side.
    const Engine::Vector3 swing = Engine::Vector3::Cross(to, Engine::Vector3::up()).normalized() *
                                  Engine::Random::Range(-1.f, 1.f) * 3.f;
    for (;;) {
        object = token.get();
        Engine::Transform* hero = target.get();
        if (!object || !hero) co_return;
        // Tested before the move, so the last position is shown for a frame before the token is
        // released. Haptics and sound belong to arrival; the early exits play neither.
        if (flight.IsOver()) {
            if (Quorvel::Mobile::HapticsManager::IsValid())
                Quorvel::Mobile::HapticsManager::Instance()->Trigger(collectFeedback);
            Quorvel::Audio::AudioManager::PlayAudioEvent("Object_Pick", hero->position(),
                                                         &hero->gameObject());
            token.Release();
            co_return;
        }
        flight.Update(Engine::Time::deltaTime());
        const float t = Engine::Mathf::Clamp01(flight.NormalizedElapsed());
        // The sine is 0 at the start and at the end and 1 halfway, so the token leaves the
        // straight line and returns to it, ending one unit above the hero's position.
        object->transform().SetPosition(from + ((hero->position() + Engine::Vector3::up()) - from) * t +
                                        swing * std::sin(flight.NormalizedElapsed() * Engine::Mathf::PI));
        co_await Engine::NextFrame{};
    }
}

// Hands out one unit per list entry and does not read the entry's amount. The list is taken by
// value because the routine outlives the call that starts it.
Engine::Routine Resource::Coroutine_SpawnResourcesAnimation(std::vector<Cost> resourcesList,
                                                            Engine::Behaviour* player,
                                                            Engine::Vector3 location, float distance,
                                                            bool randomRotation, float waitBetweenResources,
                                                            Haptic collectFeedback) {
    Engine::Ref<Engine::Behaviour> hero = player;
    for (const Cost& entry : resourcesList) {
        Engine::Behaviour* host = hero.get();
        if (!host) co_return;
        // Wallet and room are looked up again for each entry, since both may have changed during
        // the wait.
        ResourcesContainer* wallet = WalletOf(*host);
        // Room of 1 or more also proves that the wallet is not null, which the next line relies
        // on.
        if (RoomFor(wallet, entry.resourceType) >= 1) {
            wallet->AddResource(entry.resourceType, 1);
            host->StartRoutine(Coroutine_GiveResourceAnimation(entry.resourceType, location,
                                                               &host->transform(), collectFeedback));
        } else {
            DropPickup(entry.resourceType, location, distance, randomRotation);
        }
        co_await Engine::Seconds{waitBetweenResources};
    }
}
