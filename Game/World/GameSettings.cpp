/*
 * Registers GameSettings as an engine object type under its own name.
 */
#include "Game/World/GameSettings.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GameSettings, Engine::Object, "GameSettings")
