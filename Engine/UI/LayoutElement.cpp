/*
 * Registers the layout override component, whose fields layout groups read directly.
 */
#include "Engine/UI/LayoutElement.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::LayoutElement, Engine::Behaviour, "Engine.LayoutElement")
