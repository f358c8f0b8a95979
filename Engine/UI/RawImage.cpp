/*
 * Registers the component that draws a texture without a sprite.
 */
#include "Engine/UI/RawImage.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::RawImage, Engine::Graphic, "Engine.RawImage")
