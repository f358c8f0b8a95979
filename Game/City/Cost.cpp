/*
 * Registers the plain Cost value with the engine's type registry.
 */
#include "Game/City/Cost.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Cost, void, "Cost")
