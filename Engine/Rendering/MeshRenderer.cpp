/*
 * Looks the mesh up on each call, so a swapped mesh shows in the next bounds.
 */
#include "Engine/Rendering/MeshRenderer.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/MeshFilter.h"

ENGINE_REGISTER_TYPE(Engine::MeshRenderer, Engine::Renderer, "Engine.MeshRenderer")

namespace Engine {

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    // Reads sharedMesh because mesh() would give the object its own copy.
    const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
    return mesh ? WorldBounds(mesh->bounds()) : Renderer::bounds();
}

}  // namespace Engine
