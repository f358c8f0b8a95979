/*
 * Gathers the meshes a navigation mesh is built from and passes them, with the settings, to
 * NavigationSystem, which keeps the result. The collected list lives for one BuildNavMesh call,
 * while sources added by hand stay for later builds until they are cleared. Disabling or
 * destroying the surface gives up the mesh it built.
 */
#include "Engine/Navigation/NavMeshSurface.h"

#include "Engine/Core/Transform.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Rendering/Mesh.h"

namespace Engine {

ENGINE_REGISTER_TYPE(Engine::NavMeshSurface, Engine::Behaviour, "Engine.NavMeshSurface")

bool NavMeshSurface::BuildNavMesh() {
    std::vector<NavMeshBuildSource> sources;
    CollectSources(sources);
    return NavigationSystem::Get().Build(*this, sources, buildSettings());
}

void NavMeshSurface::RemoveData() {
    NavigationSystem::Get().RemoveData(*this);
}

void NavMeshSurface::AddSource(const Mesh& mesh, const Matrix4x4& localToWorld, NavMeshArea area) {
    // The reference type holds a non-const mesh, hence the cast; CollectSources hands the mesh on
    // as const again.
    explicitSources.push_back({Ref<Mesh>(const_cast<Mesh*>(&mesh)), localToWorld, area});
}

void NavMeshSurface::CollectSources(std::vector<NavMeshBuildSource>& out) const {
    // Sources added by hand are not filtered by layerMask; one whose mesh reference is empty is
    // skipped.
    for (const AddedSource& added : explicitSources)
        if (const Mesh* mesh = added.mesh.get()) out.push_back({mesh, added.transform, added.area});
    const LayerMask layers(layerMask);
    auto counts = [&](const Component& c) { return layers.Contains(c.gameObject().layer()); };
    auto add = [&](const Mesh* mesh, const Component& c) {
        // Null and empty meshes are dropped here, so callers can pass whatever their component
        // refers to.
        if (mesh && mesh->vertexCount() > 0)
            out.push_back({mesh, c.transform().localToWorldMatrix(), NavMeshArea::Walkable});
    };
    if (useGeometry == NavMeshCollectGeometry::PhysicsColliders) {
        for (MeshCollider* collider : gameObject().GetComponentsInChildren<MeshCollider>())
            if (collider->enabled() && !collider->isTrigger && counts(*collider))
                add(collider->sharedMesh.get(), *collider);
    } else {
        for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>())
            if (renderer->enabled() && counts(*renderer))
                if (auto* filter = renderer->GetComponent<MeshFilter>())
                    add(filter->sharedMesh.get(), *renderer);
    }
    for (NavMeshSourceProvider* provider : gameObject().GetComponentsInChildren<NavMeshSourceProvider>()) {
        // The cast reaches the layer of the provider's object; a provider that is not a Component
        // passes unfiltered.
        const auto* component = dynamic_cast<const Component*>(provider);
        if (component && !layers.Contains(component->gameObject().layer())) continue;
        provider->CollectNavMeshSources(out);
    }
}

NavMeshBuildSettings NavMeshSurface::buildSettings() const {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentSlope = agentSlope;
    s.agentClimb = agentClimb;
    s.voxelSize = voxelSize;
    s.tileSize = tileSize;
    return s;
}

void NavMeshSurface::OnDisable() {
    RemoveData();
}

// After OnDisable has dropped the mesh this second call does nothing, as no mesh is owned by this
// surface any more.
void NavMeshSurface::OnDestroy() {
    RemoveData();
}

}  // namespace Engine
