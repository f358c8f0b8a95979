/*
 * Bounds a sprite in the world; a flip mirrors the box about the pivot, so only the centre changes
 * sign and the size stays.
 */
#include "Engine/Rendering/SpriteRenderer.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::SpriteRenderer, Engine::Renderer, "Engine.SpriteRenderer")

namespace Engine {

Bounds SpriteRenderer::bounds() const {
    const Sprite* shown = sprite.get();
    if (!shown) return Renderer::bounds();
    Bounds local = shown->bounds();
    if (flipX) local.center.x = -local.center.x;
    if (flipY) local.center.y = -local.center.y;
    return WorldBounds(local);
}

}  // namespace Engine
