#pragma once
// One built navigation mesh: the Detour mesh, its tile cache with carving obstacles, and a query object.
// Obstacle changes queue up and are fed to the tile cache in batches small enough for its update lists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Math/Vector3.h"
#include "Engine/Navigation/NavMeshBuildSource.h"
#include "Engine/Navigation/NavMeshPath.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;
class dtQueryFilter;

namespace Engine {

struct NavMeshTriangulation;

// A carving shape in world space, already widened by the agent radius.
struct NavObstacleShape {
    enum class Kind { Box, Cylinder };
    Kind kind = Kind::Box;
    Vector3 center;       // box centre, or the middle of the cylinder's axis
    Vector3 halfExtents;  // box only
    float yawRadians = 0.f;
    float radius = 0.f;  // cylinder only
    float height = 0.f;  // cylinder only
};

class NavMeshData {
public:
    static std::unique_ptr<NavMeshData> Build(const std::vector<NavMeshBuildSource>& sources,
                                              const NavMeshBuildSettings& settings, int expectedObstacles,
                                              std::string& error);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    const NavMeshBuildSettings& settings() const { return buildSettings; }
    uint64_t version() const { return meshVersion; }
    dtNavMesh* navMesh() const { return mesh; }
    dtNavMeshQuery* query() const { return meshQuery; }
    // Search box for mapping path ends and agents onto the mesh.
    Vector3 placementExtents() const;

    // Carving obstacles, by handle. A null shape stops carving.
    int CreateObstacle();
    void SetObstacle(int handle, const NavObstacleShape* shape);
    void DestroyObstacle(int handle);
    // Feeds queued obstacle changes to the tile cache and rebuilds touched tiles, at most maxTileBuilds (< 0:
    // all).
    void UpdateTileCache(int maxTileBuilds);
    bool tileCacheUpToDate() const { return idle && queue.empty(); }
    // Applies the obstacles set so far and builds every tile they did not touch; once, after Build.
    void Finish();

    bool FindNearest(const Vector3& point, const Vector3& halfExtents, const dtQueryFilter& filter,
                     uint64_t& ref, Vector3& nearest) const;
    // Path between two points already on the mesh; fills status, corners and polygons.
    bool PathBetween(uint64_t startRef, const Vector3& start, uint64_t endRef, const Vector3& end,
                     const dtQueryFilter& filter, NavMeshPath& path) const;
    // Straight-path corners along a polygon corridor.
    void StraightPath(const Vector3& start, const Vector3& end, const uint64_t* polys, int count,
                      std::vector<Vector3>& corners) const;
    void Triangulate(NavMeshTriangulation& out) const;
    // Tiles of the mesh holding at least one polygon.
    int TileCount() const;

    static void MakeFilter(int areaMask, dtQueryFilter& filter);

private:
    struct Impl;
    struct ObstacleSlot {
        NavObstacleShape wanted;
        NavObstacleShape carved;
        bool wantCarve = false;
        bool alive = false;
        bool queued = false;
        unsigned int ref = 0;  // tile-cache obstacle, 0 when not carving
    };
    NavMeshData();
    int TouchedTiles(const NavObstacleShape& shape, uint32_t* out, int max) const;
    bool SubmitBatch();
    void Submit(ObstacleSlot& slot);

    NavMeshBuildSettings buildSettings;
    uint64_t meshVersion = 0;
    std::unique_ptr<Impl> impl;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* meshQuery = nullptr;
    dtTileCache* cache = nullptr;
    std::vector<ObstacleSlot> slots;
    std::vector<int> freeSlots;
    std::vector<int> queue;  // slots with changes not yet given to the tile cache
    bool idle = true;        // the tile cache has no work in progress
    bool reportedFull = false;
};

}  // namespace Engine
