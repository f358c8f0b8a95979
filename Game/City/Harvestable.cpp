/*
 * Runs a node through its list of states by hit points. SetHarvestableState is the one place that
 * swaps the model and resets the points, and Hit, SetState, Initialize and Respawn all go through
 * it. An index past the last state means empty: points are zero, OnDestroyed is raised and a
 * respawn may be scheduled. HarvestableAnimator listens to the node's events and plays a scale
 * curve after OnRespawn.
 */
#include "Game/City/Harvestable.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/PlayerCharacterLookup.h"
#include "Game/City/ResourcesPoolObjects.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(Harvestable, Engine::Behaviour, "Harvestable")
ENGINE_REGISTER_TYPE(HarvestableAnimator, Engine::Behaviour, "HarvestableAnimator")

using Kind = Resource::ResourceType;

void Harvestable::Start() {
    Initialize();
}

void Harvestable::Initialize() {
    // A state imposed through SetState before Start must survive it, so the reset to the first
    // state is skipped.
    if (!forceSetState) SetHarvestableState(0);
    player = PlayerCharacterLookup::InSceneCached();
}

void Harvestable::SetHarvestableState(int index) {
    if (Engine::GameObject* shown = currentInstance.get()) Engine::Destroy(shown);
    currentInstance = nullptr;
    // Models go under the authored container, or under the node itself when there is none.
    Engine::Transform* parent = modelContainer ? modelContainer.get() : &transform();
    if (index < static_cast<int>(harverstableStates.size())) {
        const HarvestableState& state = harverstableStates[static_cast<size_t>(index)];
        if (const Engine::GameObject* model = state.prefab.get())
            currentInstance = &Engine::Instantiate(*model, parent, false);
        currentHealthPoints = state.hp;
        currentStateIndex = index;
        return;
    }
    // Zero points is what IsEmpty tests, so it is set before OnDestroyed lets listeners look at
    // the node. currentStateIndex stays at the last real state.
    currentHealthPoints = 0;
    OnDestroyed.Raise(*this);
    if (const Engine::GameObject* empty = prefabEmptyState.get())
        currentInstance = &Engine::Instantiate(*empty, parent, false);
    // Without states a respawn would find nothing to enter and empty the node again for ever.
    if (shouldRespawn && !harverstableStates.empty() && gameObject().activeInHierarchy()) {
        // Stops an earlier wait, so that emptying the node twice does not leave two respawns
        // running.
        StopRoutine(respawnRoutine);
        respawnRoutine = StartRoutine(Respawn());
    }
}

void Harvestable::Hit(int damages, Harvester*) {
    if (IsEmpty()) return;
    // Damage is applied point by point so that any excess carries into the next state. With states
    // of 3 and 2 points, resourcesCount 1 and a resourceAmount of 5 on the first, Hit(4) drops 4 +
    // 5 pickups and leaves the second state with 1 point.
    for (int point = 0; point < damages && !IsEmpty(); ++point) {
        --currentHealthPoints;
        SpawnResources(resourcesCount);
        if (currentHealthPoints == 0) {
            // The bonus must be read before the state changes, as currentStateIndex still names
            // the state just used up.
            SpawnResources(harverstableStates[static_cast<size_t>(currentStateIndex)].resourceAmount);
            SetHarvestableState(currentStateIndex + 1);
        }
    }
    // Raised once per call, after all points are taken, so it follows any OnDestroyed from the
    // same hit.
    OnHit.Raise(*this);
    PlayHarvestSound();
}

void Harvestable::PlayHarvestSound() {
    const char* sound = nullptr;
    // Kinds outside these two groups play no sound. The authored field is used here and for
    // pickups, not ResourceType(), which hides the kind of an OpponentBuilding.
    switch (resourceType) {
        case Kind::AppleWood:
        case Kind::PineWood:
        case Kind::GreenMushroom:
            sound = "Harvest_Wood";
            break;
        case Kind::Stone:
        case Kind::Topaz:
        case Kind::Ruby:
        case Kind::Diamond:
            sound = "Harvest_Stone";
            break;
        default:
            break;
    }
    if (sound) Quorvel::Audio::AudioManager::PlayAudioEvent(sound, transform().position(), &gameObject());
}

void Harvestable::SpawnResources(int count) {
    if (count <= 0 || !ResourcesPoolObjects::IsValid()) return;
    ResourcesPoolObjects* pools = ResourcesPoolObjects::Instance();
    for (int i = 0; i < count; ++i) {
        PickableResource* pickup = pools->InstantiatePickable(resourceType, transform().position());
        // A pool that yields nothing ends the whole drop, and the remaining pickups are not tried.
        if (!pickup) return;
        // Scale and rotation stay as the pool gives them.
        pickup->PlaySpawnAnimation();
    }
}

void Harvestable::SetState(State state) {
    // The size of the list is one past the last index, which leads to the empty branch. With no
    // states, Default leads there too.
    SetHarvestableState(state == State::Default ? 0 : static_cast<int>(harverstableStates.size()));
    forceSetState = true;
}

Engine::Routine Harvestable::Respawn() {
    Timer wait(respawnTime, false);
    while (!wait.IsOver()) {
        wait.Update(Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
    for (;;) {
        if (!player) player = PlayerCharacterLookup::InSceneCached();
        const Engine::Behaviour* hero = player.get();
        // The time has passed by now, but the node also waits until the hero is far enough off; a
        // distance equal to the minimum is enough. With no hero in the scene it comes back at
        // once.
        if (!hero || Engine::Vector3::Distance(hero->transform().position(), transform().position()) >=
                         minPlayerDistanceToRespawn)
            break;
        co_await Engine::NextFrame{};
    }
    // The first state is restored before the event, so listeners find the new model and full
    // points.
    SetHarvestableState(0);
    OnRespawn.Raise(*this);
}

void HarvestableAnimator::Awake() {
    harvestable = gameObject().GetComponentInParent<Harvestable>(true);
    Harvestable* node = harvestable.get();
    if (!node) {
        Engine::Console::LogError("No Harvestable found in parent !", &gameObject());
        return;
    }
    node->OnHit.Add(this, &HarvestableAnimator::OnHarvestableHit);
    node->OnRespawn.Add(this, &HarvestableAnimator::OnHarvestableRespawn);
}

void HarvestableAnimator::OnDestroy() {
    if (Harvestable* node = harvestable.get()) {
        node->OnHit.Remove(this, &HarvestableAnimator::OnHarvestableHit);
        node->OnRespawn.Remove(this, &HarvestableAnimator::OnHarvestableRespawn);
    }
}

void HarvestableAnimator::PlayAnimation(Engine::Routine routine) {
    // Only one animation may drive the scale at a time, so the previous one is stopped first.
    StopRoutine(currentAnimation);
    currentAnimation = StartRoutine(std::move(routine));
}

void HarvestableAnimator::OnHarvestableHit(Harvestable&) {}

void HarvestableAnimator::OnHarvestableRespawn(Harvestable&) {
    if (respawnCurves && gameObject().activeInHierarchy()) PlayAnimation(RespawnAnimation());
}

Engine::Routine HarvestableAnimator::RespawnAnimation() {
    const Anim::CurveAnim* curves = respawnCurves.get();
    if (!curves) co_return;
    Timer timer(curves->Duration(), false);
    while (!timer.IsOver()) {
        timer.Update(Engine::Time::deltaTime());
        // The curve is fetched again on each frame because it can go away during the animation;
        // the timer then runs on without scaling. The scale applies to this object's own
        // transform.
        if (const Anim::CurveAnim* live = respawnCurves.get())
            transform().SetLocalScale(live->EvaluateNormalized(timer.NormalizedElapsed()));
        co_await Engine::NextFrame{};
    }
    co_await Engine::NextFrame{};
}
