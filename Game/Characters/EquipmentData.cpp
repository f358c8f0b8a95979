/*
 * Registers the authored weapon and tool data classes with the engine's type registry, each with
 * its base class and name.
 */
#include "Game/Characters/EquipmentData.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(EquipmentData, Engine::Object, "EquipmentData")
ENGINE_REGISTER_TYPE(WeaponData, EquipmentData, "WeaponData")
ENGINE_REGISTER_TYPE(MeleeWeaponData, WeaponData, "MeleeWeaponData")
ENGINE_REGISTER_TYPE(RangeWeaponData, WeaponData, "RangeWeaponData")
ENGINE_REGISTER_TYPE(ToolData, EquipmentData, "ToolData")
