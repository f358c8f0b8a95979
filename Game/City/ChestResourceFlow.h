#pragma once
// How a chest's resources leave it: the flying tokens that carry booked units to the hero, and the pickups
// that drop when his wallet has no room.
#include "Engine/Math/Vector3.h"
#include "Game/City/Resource.h"

namespace Engine {
class GameObject;
}

namespace ChestResourceFlow {

// A token of the kind placed at `position`; none when no pool serves it (the flight is then unseen).
Engine::GameObject* TakeToken(Resource::ResourceType kind, const Engine::Vector3& position);
// Gives a token back to its pool; nothing for none.
void ReturnToken(Engine::GameObject* token);
// A unit the wallet had no room for leaves the chest as a pickup at `position`, hopping `spawnDistance`
// when given.
void DropPickup(Resource::ResourceType kind, const Engine::Vector3& position, const float* spawnDistance,
                bool randomRotation);

}  // namespace ChestResourceFlow
