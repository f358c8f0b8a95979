/*
 * Moves the panel up or down one step per Update, towards a destination worked out afresh from the
 * height of the paid stack and, while someone is in the trigger area, from their horizontal
 * distance to its centre. Initialize has to run first: it records the rest position on which the
 * destinations are built, and UpdatePosition does nothing before that. The area's events only
 * store state, which GetDestination reads at the next step.
 */
#include "Game/Interface/ConstructionCostDisplay.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/RectTransform.h"

ENGINE_REGISTER_TYPE(ConstructionCostDisplay, Engine::Behaviour, "ConstructionCostDisplay")

void ConstructionCostDisplay::Initialize(int resourceCount) {
    originalPosition = transform().position();
    initialized = true;
    // Off the universal stack the grid reference stays empty, and GetStackedPosition then falls
    // back to the rest position.
    if (const ResourceStacker* stacker = resourceStacker.get(); stacker && stacker->OnUniversalStack())
        universalResourceStackingGrid = stacker->UniqueStackingGrid();
    Resize(resourceCount);
    if (PlayerTriggerArea* zone = playerTriggerArea.get()) {
        zone->OnTriggered.Add(this, &ConstructionCostDisplay::OnPlayerIn);
        zone->OnExit.Add(this, &ConstructionCostDisplay::OnPlayerOut);
    }
}

// A site without costs, or a panel without authored heights, keeps the height it was authored with.
void ConstructionCostDisplay::Resize(int resourceCount) {
    if (resourceCount <= 0 || sizes.empty()) return;
    Engine::RectTransform* rect = gameObject().GetComponent<Engine::RectTransform>();
    if (!rect) return;
    // The guard above keeps the subtraction from wrapping below zero. More cost lines than heights
    // use the last one: 5 lines with 3 heights give index 2.
    const size_t line = std::min(sizes.size(), static_cast<size_t>(resourceCount)) - 1;
    rect->sizeDelta.y = sizes[line];
}

void ConstructionCostDisplay::OnDestroy() {
    if (PlayerTriggerArea* zone = playerTriggerArea.get()) {
        zone->OnTriggered.Remove(this, &ConstructionCostDisplay::OnPlayerIn);
        zone->OnExit.Remove(this, &ConstructionCostDisplay::OnPlayerOut);
    }
}

void ConstructionCostDisplay::OnPlayerIn(Engine::Collider& collider) {
    playerInside = true;
    playerTransform = &collider.transform();
}

void ConstructionCostDisplay::OnPlayerOut(Engine::Collider&) {
    playerInside = false;
}

Engine::Vector3 ConstructionCostDisplay::GetStackedPosition() const {
    const ResourceStackingGrid* grid = universalResourceStackingGrid.get();
    if (!grid) return originalPosition;
    // With a floor offset of 0.5 and floor index 3, the panel stands 1.5 above its rest height.
    return {originalPosition.x,
            originalPosition.y + grid->FloorOffset().y * static_cast<float>(grid->CurrentFloorIndex()),
            originalPosition.z};
}

Engine::Vector3 ConstructionCostDisplay::GetSpacedPosition(const Engine::Transform& player) const {
    const Engine::Vector3 hero = player.position();
    const PlayerTriggerArea* zone = playerTriggerArea.get();
    const Engine::Vector3 centre = zone ? zone->transform().position() : originalPosition;
    const float distance = std::hypot(hero.x - centre.x, hero.z - centre.z);
    // With the default radius 1.5 and dead zone 25, t is 1.375 - distance / 1.5. The clamp below
    // therefore holds the full rise up to a distance of 0.5625, and the rise fades out at 2.0625.
    const float t = 1.f - distance / triggerRadius + triggerRadius * (triggerDeadZonePercent / 100.f);
    const float y =
        originalPosition.y + (yElevationForPlayerRoom - originalPosition.y) * std::clamp(t, 0.f, 1.f);
    // Near the edge of the zone the rise can fall below the stack's top, so the higher of the two
    // wins.
    return {originalPosition.x, std::max(y, GetStackedPosition().y), originalPosition.z};
}

Engine::Vector3 ConstructionCostDisplay::GetDestination() const {
    const Engine::Vector3 stacked = GetStackedPosition();
    const Engine::Transform* player = playerTransform.get();
    // The transform stays stored after the player leaves, so playerInside must be tested too.
    if (playerInside && player && stacked.y < yElevationForPlayerRoom) return GetSpacedPosition(*player);
    return stacked;
}

// A fixed step a frame towards the destination's height, landing on it exactly once reached or passed.
void ConstructionCostDisplay::UpdatePosition() {
    if (!initialized) return;
    const Engine::Vector3 destination = GetDestination();
    const Engine::Vector3 from = transform().position();
    // When only the height differs, direction.y is 1 or -1, and the default speed 2 gives steps of
    // 0.2. From 1.0 towards 1.3 the panel goes to 1.2; the next step would pass the target, so it
    // lands on 1.3.
    const Engine::Vector3 direction = (destination - from).normalized();
    const Engine::Vector3 to = from + Engine::Vector3{0.f, direction.y * animationSpeed / 10.f, 0.f};
    // Steps that do not land exactly can stop a hair away, too close to give a direction: it lands there.
    const bool reached = direction == Engine::Vector3::zero() ||
                         (direction.y > 0.f && to.y >= destination.y) ||
                         (direction.y < 0.f && to.y <= destination.y);
    transform().SetPosition(reached ? destination : to);
}
