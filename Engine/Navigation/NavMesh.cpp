/*
 * Answers navigation queries against the data currently held by NavigationSystem. Position and
 * path queries build a Detour filter from the area mask, snap their points to the mesh with
 * FindNearest, and then fill the caller's result. Without data they return false, and
 * triangulation returns a default result.
 */
#include "Engine/Navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <limits>

#include "Engine/Navigation/NavMeshData.h"
#include "Engine/Navigation/NavigationSystem.h"

namespace Engine {

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) {
    // Resetting first means a failed query leaves no earlier result behind, only an infinite
    // distance.
    hit = NavMeshHit{};
    hit.distance = std::numeric_limits<float>::infinity();
    const NavMeshData* data = NavigationSystem::Get().data();
    // Written as a negated comparison so that NaN is rejected along with negative distances.
    if (!data || !(maxDistance >= 0.f)) return false;
    dtQueryFilter filter;
    NavMeshData::MakeFilter(areaMask, filter);
    uint64_t ref = 0;
    Vector3 nearest;
    if (!data->FindNearest(point, {maxDistance, maxDistance, maxDistance}, filter, ref, nearest))
        return false;
    const float distance = Vector3::Distance(point, nearest);
    // The search extents form a box, which can admit an offset of (0.9, 0, 0.9) for a limit of 1
    // although it is about 1.27 away.
    if (distance > maxDistance) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    data->navMesh()->getTileAndPolyByRef(static_cast<dtPolyRef>(ref), &tile, &poly);
    hit.position = nearest;
    hit.normal = Vector3::up();
    hit.distance = distance;
    // Sets the single bit of the polygon's area: area 3 gives mask 8.
    hit.mask = poly ? (1 << poly->getArea()) : 0;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    // Cleared before the early returns, so a failed call does not leave old corners.
    path.ClearCorners();
    const NavMeshData* data = NavigationSystem::Get().data();
    if (!data) return false;
    dtQueryFilter filter;
    NavMeshData::MakeFilter(areaMask, filter);
    const Vector3 extents = data->placementExtents();
    uint64_t startRef = 0, endRef = 0;
    Vector3 start, end;
    // Both ends must snap to the mesh under the same filter before a path is sought.
    if (!data->FindNearest(from, extents, filter, startRef, start)) return false;
    if (!data->FindNearest(to, extents, filter, endRef, end)) return false;
    return data->PathBetween(startRef, start, endRef, end, filter, path);
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    NavMeshTriangulation result;
    if (const NavMeshData* data = NavigationSystem::Get().data()) data->Triangulate(result);
    return result;
}

bool NavMesh::isBuilt() {
    return NavigationSystem::Get().data() != nullptr;
}

}  // namespace Engine
