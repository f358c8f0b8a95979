#pragma once
// What a navigation mesh is built from: world-space triangle sources and the agent the mesh is made for.
#include <vector>

#include "Engine/Math/Matrix4x4.h"

namespace Engine {

class Mesh;

// Area indices; an area mask has bit i set for area i.
enum class NavMeshArea { Walkable = 0, NotWalkable = 1 };

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentSlope = 45.f;  // steepest walkable slope, degrees
    float agentClimb = 0.4f;  // highest step an agent walks up
    float voxelSize = 0.5f / 3.f;
    int tileSize = 64;  // voxels per tile side
};

// One mesh placed in the world. The mesh is read during the build only.
struct NavMeshBuildSource {
    const Mesh* mesh = nullptr;
    Matrix4x4 transform = Matrix4x4::identity();
    NavMeshArea area = NavMeshArea::Walkable;
};

// Implemented by components that contribute walkable (or blocking) geometry to the surface above them.
class NavMeshSourceProvider {
public:
    virtual ~NavMeshSourceProvider() = default;
    virtual void CollectNavMeshSources(std::vector<NavMeshBuildSource>& out) const = 0;
};

}  // namespace Engine
