#pragma once
// A resource node of the world (a tree, a rock) or a conquered city's building that the hero takes apart.
// It steps through its authored states, each hit taking a hit point and dropping pickups; past its last
// state it is empty, and a respawning node comes back to its first state once the hero has walked away.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Game/City/Resource.h"
#include "Z_External/QuorvelFramework/Anim/CurveAnim.h"

class Harvester;

class Harvestable : public Engine::Behaviour {
public:
    using HarvestableEvent = Engine::Event<Harvestable&>;

    enum class HarvestableType : int { ResourceContainer = 0, OpponentBuilding = 1, Other = 1024 };
    BOOST_DESCRIBE_NESTED_ENUM(HarvestableType, ResourceContainer, OpponentBuilding, Other)

    // States imposed from outside.
    enum class State : int { Default = 0, Destroyed = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(State, Default, Destroyed)

    struct HarvestableState {
        Engine::Ref<Engine::GameObject> prefab;  // the state's model
        int hp = 0;
        int resourceAmount = 0;  // extra pickups when the state's last hit point goes
        BOOST_DESCRIBE_CLASS(HarvestableState, (), (prefab, hp, resourceAmount), (), ())
    };

    HarvestableEvent OnHit;
    HarvestableEvent OnDestroyed;
    HarvestableEvent OnRespawn;

    // Authored.
    HarvestableType type = HarvestableType::ResourceContainer;
    std::vector<HarvestableState> harverstableStates;
    Engine::Ref<Engine::GameObject> prefabEmptyState;
    bool shouldRespawn = true;
    float minPlayerDistanceToRespawn = 10.f;
    Engine::Ref<Engine::Transform> modelContainer;
    float respawnTime = 5.f;
    int resourcesCount = 1;
    Resource::ResourceType resourceType = Resource::ResourceType::AppleWood;

    bool IsEmpty() const { return currentHealthPoints == 0; }
    HarvestableType Type() const { return type; }
    // The kind harvesters and tools see: only a resource node has one.
    Resource::ResourceType ResourceType() const {
        return type == HarvestableType::ResourceContainer ? resourceType : Resource::InvalidResource;
    }
    int CurrentHealthPoints() const { return currentHealthPoints; }
    int CurrentStateIndex() const { return currentStateIndex; }
    Engine::GameObject* CurrentInstance() const { return currentInstance.get(); }

    void Start() override;

    void Hit(int damages, Harvester* harvester);
    void SetState(State state);
    void Initialize();

private:
    void SetHarvestableState(int index);
    void SpawnResources(int count);
    void PlayHarvestSound();
    Engine::Routine Respawn();

    Engine::Ref<Engine::GameObject> currentInstance;
    bool forceSetState = false;
    int currentHealthPoints = 0;
    int currentStateIndex = 0;
    Engine::Ref<Engine::Behaviour> player;
    Engine::RoutineHandle respawnRoutine;

    BOOST_DESCRIBE_CLASS(Harvestable, (Engine::Behaviour),
                         (type, harverstableStates, prefabEmptyState, shouldRespawn,
                          minPlayerDistanceToRespawn, modelContainer, respawnTime, resourcesCount,
                          resourceType),
                         (), ())
};

// Scales the node's model back in when it respawns.
class HarvestableAnimator : public Engine::Behaviour {
public:
    Engine::Ref<Anim::CurveAnim> respawnCurves;  // authored

    void Awake() override;
    void OnDestroy() override;

    void PlayAnimation(Engine::Routine routine);
    void OnHarvestableHit(Harvestable& harvestable);
    void OnHarvestableRespawn(Harvestable& harvestable);

private:
    Engine::Routine RespawnAnimation();

    Engine::Ref<Harvestable> harvestable;
    Engine::RoutineHandle currentAnimation;

    BOOST_DESCRIBE_CLASS(HarvestableAnimator, (Engine::Behaviour), (respawnCurves), (), ())
};
