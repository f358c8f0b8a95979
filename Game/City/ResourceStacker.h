#pragma once
// The paid units of a site pile up beside it: the stacker places one stack per cost (or one shared stack)
// when the site is set up, and each stack builds its floors of stacking points in advance and hands out
// the next free point for every unit that lands.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Collider.h"
#include "Game/City/Cost.h"
#include "Game/City/Resource.h"

class ResourceStackingGrid : public Engine::Behaviour {
public:
    using ResourceStackingGridEvent = Engine::Event<>;

    ResourceStackingGridEvent OnNewFloor;

    // Authored.
    std::vector<Engine::Ref<Engine::GameObject>> prefabsStackingFloor;  // used in turn; each child is a point
    Resource::ResourceType resourceType = Resource::ResourceType::AppleWood;
    bool randomRotationOnX = false;
    bool randomRotationOnY = false;
    bool randomRotationOnZ = false;
    Engine::Vector3 floorOffset;
    Engine::Vector3 floorRotation;
    bool backAndForthRotation = false;
    std::string playerTag = "Player";

    Resource::ResourceType ResourceType() const { return resourceType; }
    Engine::Vector3 FloorOffset() const { return floorOffset; }
    int CurrentFloorIndex() const { return currentFloorIndex; }
    int PointCount() const { return static_cast<int>(stackingPoints.size()); }
    int StackingIndex() const { return stackingIndex; }
    int FloorCount() const { return static_cast<int>(floorTotals.size()); }

    void OnTriggerExit(Engine::Collider& other) override;

    void SpawnFloors(int count);
    void Initialize(int count) { SpawnFloors(count); }
    Engine::Transform* GetResourceStackingPoint();
    int GetCurrentFloorIndex() const;
    void ActivateCollider(bool enabled);

private:
    bool colliderReady = false;
    std::vector<Engine::Ref<Engine::Transform>> stackingPoints;
    std::vector<int> floorTotals;  // points up to and including each floor
    int stackingIndex = 0;
    int currentFloorIndex = 0;

    BOOST_DESCRIBE_CLASS(ResourceStackingGrid, (Engine::Behaviour),
                         (prefabsStackingFloor, resourceType, randomRotationOnX, randomRotationOnY,
                          randomRotationOnZ, floorOffset, floorRotation, backAndForthRotation, playerTag),
                         (), ())
};

class ResourceStacker : public Engine::Behaviour {
public:
    struct StackingsPositions {
        std::vector<Engine::Ref<Engine::Transform>> positions;  // the j-th for the j-th cost
        BOOST_DESCRIBE_CLASS(StackingsPositions, (), (positions), (), ())
    };

    // Authored.
    bool oneUniversalStack = false;
    Engine::Ref<Engine::Transform> universalStackPosition;
    Engine::Ref<ResourceStackingGrid> prefabUniversalStackingGrid;
    std::vector<Engine::Ref<ResourceStackingGrid>> prefabsStackingGrids;
    std::vector<StackingsPositions> stackingsPositions;  // entry k-1 for a site of k costs

    bool OnUniversalStack() const { return oneUniversalStack; }
    ResourceStackingGrid* UniqueStackingGrid() const {
        return instantiatedUniversalResourceStackingGrid.get();
    }
    std::vector<ResourceStackingGrid*> StackingGrids() const;

    void SpawnStackingGrids(const std::vector<Cost>& costs);
    void Initialize(const std::vector<Cost>& costs) { SpawnStackingGrids(costs); }
    ResourceStackingGrid* GetMatchingResourceStackingGrid(Resource::ResourceType kind,
                                                          bool lookingForPrefab) const;

private:
    std::vector<Engine::Ref<ResourceStackingGrid>> instantiatedResourceStackingGrids;
    Engine::Ref<ResourceStackingGrid> instantiatedUniversalResourceStackingGrid;

    BOOST_DESCRIBE_CLASS(ResourceStacker, (Engine::Behaviour),
                         (oneUniversalStack, universalStackPosition, prefabUniversalStackingGrid,
                          prefabsStackingGrids, stackingsPositions),
                         (), ())
};
