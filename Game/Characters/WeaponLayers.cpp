/*
 * Registers the weapon layers' scene marker with the engine's type registry.
 */
#include "Game/Characters/WeaponLayers.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(WeaponLayers, Engine::Behaviour, "WeaponLayers")
