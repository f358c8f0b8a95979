/*
 * Registers Light, with Behaviour as its base, under the name "Engine.Light".
 */
#include "Engine/Rendering/Light.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::Light, Engine::Behaviour, "Engine.Light")
