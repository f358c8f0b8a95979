/*
 * Registers the renderer type and computes its world bounds from a stored local box, never from
 * the bones' or vertices' current positions.
 */
#include "Engine/Rendering/SkinnedMeshRenderer.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::SkinnedMeshRenderer, Engine::Renderer, "Engine.SkinnedMeshRenderer")

namespace Engine {

Bounds SkinnedMeshRenderer::bounds() const {
    const Transform* root = rootBone.get();
    if (!root) return WorldBounds(localBounds);
    return TransformBounds(root->localToWorldMatrix(), localBounds);
}

}  // namespace Engine
