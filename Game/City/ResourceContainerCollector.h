#pragma once
// A store of resources placed in the world (a pile, a crate) with a payment zone: once the hero has stood
// in the zone long enough, whatever fits moves into his wallet at once, and tokens fly to him for show.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Collider.h"
#include "Game/City/PickableObject.h"
#include "Game/City/PlayerTriggerArea.h"
#include "Game/City/ResourceValue.h"
#include "Game/City/ResourcesContainer.h"

class ResourceContainerCollector : public Engine::Behaviour {
public:
    enum class AnimationType : int { Line = 0, Burst = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(AnimationType, Line, Burst)

    // Authored.
    Engine::Ref<PlayerTriggerArea> playerTriggerArea;
    bool animated = true;
    AnimationType animationType = AnimationType::Line;
    float burstRadius = 0.5f;
    int burstMaxResourcePerType = 4;
    float lineSpawnSpeed = 10.f;  // tokens per second
    float movementDuration = 0.25f;
    Engine::Ref<Engine::Transform> resourceSpawnPoint;

    ::ResourcesContainer* Store() const { return resourcesContainer.get(); }

    void Awake() override;
    void OnDestroy() override;

    void StartCollect(Engine::Collider& collider);
    std::vector<ResourceValue> GetCollectibleResources(::ResourcesContainer& wallet);
    void CollectAnimationBurst(const std::vector<ResourceValue>& values, Engine::Transform& destination);

private:
    Engine::Vector3 SpawnPosition() const;
    PickableResource* TakeToken(Resource::ResourceType kind, Engine::Vector3 at) const;
    Engine::Routine Line(std::vector<ResourceValue> values, Engine::Ref<Engine::Transform> destination);
    Engine::Routine Fly(Engine::Ref<PickableResource> token, Engine::Ref<Engine::Transform> destination);

    Engine::Ref<::ResourcesContainer> resourcesContainer;

    BOOST_DESCRIBE_CLASS(ResourceContainerCollector, (Engine::Behaviour),
                         (playerTriggerArea, animated, animationType, burstRadius, burstMaxResourcePerType,
                          lineSpawnSpeed, movementDuration, resourceSpawnPoint),
                         (), ())
};
