#pragma once
// Builds the level's navigation mesh, on request, from the walkable geometry under its object: meshes given
// with AddSource, the static mesh colliders (or the drawn meshes) on the subtree's layers of layerMask, and
// every source provider component there.
#include <cstdint>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Navigation/NavMeshBuildSource.h"

namespace Engine {

class Mesh;

// Which level geometry the surface reads.
enum class NavMeshCollectGeometry { RenderMeshes = 0, PhysicsColliders = 1 };

class NavMeshSurface : public Behaviour {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentSlope = 45.f;  // degrees
    float agentClimb = 0.4f;  // step height
    float voxelSize = 0.5f / 3.f;
    int tileSize = 64;       // voxels
    int32_t layerMask = -1;  // layers whose geometry and source providers count
    NavMeshCollectGeometry useGeometry = NavMeshCollectGeometry::PhysicsColliders;

    // Builds (or rebuilds) the mesh and makes it the one agents and queries use. False, logged, on failure.
    bool BuildNavMesh();
    // Drops the mesh this surface built.
    void RemoveData();

    void AddSource(const Mesh& mesh, const Matrix4x4& localToWorld, NavMeshArea area = NavMeshArea::Walkable);
    void ClearSources() { explicitSources.clear(); }
    // Everything the next build reads, in a stable order: the added sources, then the level geometry and the
    // providers under this object in hierarchy order.
    void CollectSources(std::vector<NavMeshBuildSource>& out) const;
    NavMeshBuildSettings buildSettings() const;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct AddedSource {
        Ref<Mesh> mesh;
        Matrix4x4 transform;
        NavMeshArea area;
    };
    std::vector<AddedSource> explicitSources;

    BOOST_DESCRIBE_CLASS(NavMeshSurface, (Behaviour),
                         (agentRadius, agentHeight, agentSlope, agentClimb, voxelSize, tileSize, layerMask,
                          useGeometry),
                         (), ())
};

}  // namespace Engine

BOOST_DESCRIBE_ENUM(Engine::NavMeshCollectGeometry, RenderMeshes, PhysicsColliders)
