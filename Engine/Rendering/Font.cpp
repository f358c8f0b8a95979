/*
 * Registers the font type with the type registry as "Engine.Font".
 */
#include "Engine/Rendering/Font.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::Font, Engine::Object, "Engine.Font")
