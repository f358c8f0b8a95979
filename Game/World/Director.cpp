/*
 * Registers Director as a behaviour type under the name "Director".
 */
#include "Game/World/Director.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Director, Engine::Behaviour, "Director")
