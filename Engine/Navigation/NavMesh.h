#pragma once
// Queries on the built navigation mesh: nearest point, paths, and the polygons for debug drawing.
#include <vector>

#include "Engine/Math/Vector3.h"
#include "Engine/Navigation/NavMeshPath.h"

namespace Engine {

struct NavMeshHit {
    Vector3 position = Vector3::positiveInfinity();
    Vector3 normal = Vector3::zero();
    float distance = 0.f;
    int mask = 0;  // area bit of the polygon hit
    bool hit = false;
};

// The mesh's walkable polygons as triangles (facing up), one area per triangle.
struct NavMeshTriangulation {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<int> areas;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // Nearest point of the mesh within maxDistance of point, on the areas of areaMask.
    static bool SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit);
    // Path between two points near the mesh. False with an invalid path when either end is off the mesh or no
    // polygons join them; a path that stops short of `to` is partial and still returns true.
    static bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
    static NavMeshTriangulation CalculateTriangulation();
    // True once a surface has been built and not removed.
    static bool isBuilt();
};

}  // namespace Engine
