/*
 * Registers the world text component for lookup as a type.
 */
#include "Engine/Rendering/TextMesh.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::TextMesh, Engine::Component, "Engine.TextMesh")
