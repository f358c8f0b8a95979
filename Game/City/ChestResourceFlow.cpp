/*
 * Passes chest resources to and from ResourcesPoolObjects. Each function first checks that the
 * pool exists, so without one a token is null, a return does nothing and no pickup drops.
 */
#include "Game/City/ChestResourceFlow.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Game/City/PickableObject.h"
#include "Game/City/ResourcesPoolObjects.h"

namespace ChestResourceFlow {

Engine::GameObject* TakeToken(Resource::ResourceType kind, const Engine::Vector3& position) {
    if (!ResourcesPoolObjects::IsValid()) return nullptr;
    return ResourcesPoolObjects::Instance()->InstantiateNonPickable(kind, position);
}

void ReturnToken(Engine::GameObject* token) {
    if (token && ResourcesPoolObjects::IsValid()) ResourcesPoolObjects::Instance()->DestroyResource(*token);
}

void DropPickup(Resource::ResourceType kind, const Engine::Vector3& position, const float* spawnDistance,
                bool randomRotation) {
    if (!ResourcesPoolObjects::IsValid()) return;
    PickableResource* pickup = ResourcesPoolObjects::Instance()->InstantiatePickable(kind, position);
    if (!pickup) return;
    // Both settings go in before the spawn animation starts; a null spawnDistance leaves the
    // pickup's own distance in place.
    if (spawnDistance) pickup->spawnDistance = *spawnDistance;
    pickup->randomRotation = randomRotation;
    pickup->PlaySpawnAnimation();
}

}  // namespace ChestResourceFlow
