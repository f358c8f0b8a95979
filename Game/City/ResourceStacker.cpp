/*
 * Builds stacks of points beside a site and hands the points out one by one. SpawnStackingGrids
 * picks a template for each cost, or one shared template for all, and SpawnFloors then builds
 * enough floors for the units expected. GetResourceStackingPoint walks through those points in
 * order, so the floors must be built first. The running totals in floorTotals link the next
 * point's index to a floor.
 */
#include "Game/City/ResourceStacker.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ResourceStackingGrid, Engine::Behaviour, "ResourceStackingGrid")
ENGINE_REGISTER_TYPE(ResourceStacker, Engine::Behaviour, "ResourceStacker")

void ResourceStackingGrid::SpawnFloors(int count) {
    const int templates = static_cast<int>(prefabsStackingFloor.size());
    if (templates == 0) return;
    int floor = 0;
    int next = 0;
    int points = static_cast<int>(stackingPoints.size());
    for (int i = 0; i < count; ++i) {
        // A floor is added only when the unit count reaches the points built so far. For 10 units
        // and floors of 4 points, floors appear at i = 0, 4 and 8, giving 12 points and totals of
        // 4, 8 and 12.
        if (i != points) continue;
        const Engine::GameObject* floorTemplate = prefabsStackingFloor[static_cast<size_t>(next)].get();
        next = next + 1 == templates ? 0 : next + 1;
        if (!floorTemplate) continue;
        Engine::GameObject& made = Engine::Instantiate(*floorTemplate, &transform(), false);
        Engine::Transform& placed = made.transform();
        // The first floor stays where its template puts it; the third is moved by twice
        // floorOffset.
        placed.SetPosition(placed.position() + floorOffset * static_cast<float>(floor));
        // Turned by the number of points below it, or every other floor when going back and forth.
        if (!backAndForthRotation)
            placed.Rotate(floorRotation * static_cast<float>(i));
        else if (floor % 2 == 0)
            placed.Rotate(floorRotation);
        // The order of the children is the order in which points are handed out.
        for (Engine::Transform* point : placed.children()) stackingPoints.emplace_back(point);
        ++floor;
        points += placed.childCount();
        floorTotals.push_back(points);
    }
}

// Counts the floors whose total lies strictly below stackingIndex. With totals of 4 and 8, index 4
// gives 0 and index 5 gives 1.
int ResourceStackingGrid::GetCurrentFloorIndex() const {
    int floors = 0;
    for (int total : floorTotals)
        if (total < stackingIndex) ++floors;
    return floors;
}

// Each call uses up one point. Running out logs an error and returns null.
Engine::Transform* ResourceStackingGrid::GetResourceStackingPoint() {
    if (stackingIndex >= static_cast<int>(stackingPoints.size())) {
        Engine::Console::LogError("No stacking point avalaible", this);
        return nullptr;
    }
    if (const int floor = GetCurrentFloorIndex(); floor != currentFloorIndex) {
        currentFloorIndex = floor;
        OnNewFloor.Raise();
    }
    // From the first unit on, OnTriggerExit may make the stack solid.
    if (stackingIndex == 0) colliderReady = true;
    Engine::Transform* point = stackingPoints[static_cast<size_t>(stackingIndex++)].get();
    if (!point) return nullptr;
    auto angle = [](bool on) { return on ? static_cast<float>(Engine::Random::Range(0, 360)) : 0.f; };
    point->Rotate(
        Engine::Vector3{angle(randomRotationOnX), angle(randomRotationOnY), angle(randomRotationOnZ)});
    return point;
}

// Enabled means solid: the collider stops being a trigger.
void ResourceStackingGrid::ActivateCollider(bool enabled) {
    if (auto* collider = gameObject().GetComponent<Engine::Collider>()) collider->SetIsTrigger(!enabled);
}

// Waits until the player has left, so the stack does not turn solid around him.
void ResourceStackingGrid::OnTriggerExit(Engine::Collider& other) {
    if (colliderReady && other.gameObject().CompareTag(playerTag)) ActivateCollider(true);
}

// Lists the stacks made per cost, without those destroyed since; the shared stack is not among
// them.
std::vector<ResourceStackingGrid*> ResourceStacker::StackingGrids() const {
    std::vector<ResourceStackingGrid*> out;
    for (const auto& grid : instantiatedResourceStackingGrids)
        if (grid) out.push_back(grid.get());
    return out;
}

void ResourceStacker::SpawnStackingGrids(const std::vector<Cost>& costs) {
    if (oneUniversalStack) {
        int total = 0;
        // Negative amounts count as 0, so they cannot shrink the shared stack.
        for (const Cost& cost : costs) total += std::max(0, cost.amount);
        const ResourceStackingGrid* shared = prefabUniversalStackingGrid.get();
        if (!shared) return;
        ResourceStackingGrid& made = Engine::Instantiate(*shared, universalStackPosition.get(), false);
        instantiatedUniversalResourceStackingGrid = &made;
        made.SpawnFloors(total);
        return;
    }
    const size_t k = costs.size();
    // Without a layout for this number of costs, no stack is placed.
    if (k == 0 || k > stackingsPositions.size()) return;
    const std::vector<Engine::Ref<Engine::Transform>>& places = stackingsPositions[k - 1].positions;
    for (size_t j = 0; j < k; ++j) {
        const ResourceStackingGrid* stackTemplate =
            GetMatchingResourceStackingGrid(costs[j].resourceType, true);
        Engine::Transform* place = j < places.size() ? places[j].get() : nullptr;
        // A missing template or place skips this cost alone.
        if (!stackTemplate || !place) continue;
        ResourceStackingGrid& made = Engine::Instantiate(*stackTemplate, place, false);
        made.SpawnFloors(costs[j].amount);
        instantiatedResourceStackingGrids.emplace_back(&made);
    }
}

ResourceStackingGrid* ResourceStacker::GetMatchingResourceStackingGrid(Resource::ResourceType kind,
                                                                       bool lookingForPrefab) const {
    // With a shared stack, kind and lookingForPrefab play no part.
    if (oneUniversalStack) return instantiatedUniversalResourceStackingGrid.get();
    const auto& grids = lookingForPrefab ? prefabsStackingGrids : instantiatedResourceStackingGrids;
    ResourceStackingGrid* match = nullptr;
    // The loop does not stop at a match, so the last grid of the kind wins.
    for (const auto& grid : grids)
        if (grid && grid->ResourceType() == kind) match = grid.get();
    return match;
}
