/*
 * Spawns the effect prefab where this object stands when the Harvestable beside it raises
 * OnDestroyed. Awake caches that harvestable and subscribes, and OnDestroy takes the subscription
 * back.
 */
#include "Game/Interface/CityDestructionFxDisplay.h"

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Z_External/QuorvelFramework/BurstParticleDisable.h"

ENGINE_REGISTER_TYPE(CityDestructionFxDisplay, Engine::Behaviour, "CityDestructionFxDisplay")

void CityDestructionFxDisplay::Awake() {
    harvestable = gameObject().GetComponent<Harvestable>();
    if (Harvestable* node = harvestable.get())
        node->OnDestroyed.Add(this, &CityDestructionFxDisplay::OnHarvestableDestroyed);
}

void CityDestructionFxDisplay::OnDestroy() {
    // The reference may be null, either because there was no harvestable or because it is already
    // gone; then there is nothing to unsubscribe from.
    if (Harvestable* node = harvestable.get())
        node->OnDestroyed.Remove(this, &CityDestructionFxDisplay::OnHarvestableDestroyed);
}

void CityDestructionFxDisplay::OnHarvestableDestroyed(Harvestable&) {
    const Engine::GameObject* effect = prefabFeedbackObject.get();
    if (!effect) return;
    // Made without a parent, so the effect does not vanish together with the destroyed piece.
    Engine::GameObject& made =
        Engine::Instantiate(*effect, transform().position(), Engine::Quaternion::identity());
    made.AddComponent<BurstParticleDisable>().disableType = BurstParticleDisable::DisableType::Destroy;
}
