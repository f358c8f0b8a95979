/*
 * Registers the volume as a behaviour under its class name.
 */
#include "Game/Scenario/LightingSettingsVolume.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(LightingSettingsVolume, Engine::Behaviour, "LightingSettingsVolume")
