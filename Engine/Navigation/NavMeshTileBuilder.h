#pragma once
// Voxelises world-space triangles tile by tile into the compressed height layers the tile cache keeps.
// Tiles are independent, so they are built on a few threads and handed back in tile order.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Navigation/NavMeshBuildSource.h"

struct dtTileCacheCompressor;

namespace Engine {

// Every source's triangles in world space, with one Recast area per triangle.
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle
    std::vector<unsigned char> areas;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};

    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Appends the sources; false with a reason when nothing usable remains.
    bool Gather(const std::vector<NavMeshBuildSource>& sources, float slopeDegrees, std::string& error);
};

// Voxel units derived from the build settings.
struct NavVoxelConfig {
    float cs = 0.f;  // cell size across
    float ch = 0.f;  // cell height
    int walkableHeight = 0;
    int walkableClimb = 0;
    int walkableRadius = 0;
    int borderSize = 0;
    int tileSize = 0;
    float maxSimplificationError = 1.3f;
    float detailSampleDistance = 1.f;  // spacing of the ground samples inside polygons
    float detailMaxError = 0.02f;      // how far the detail mesh may stray from a sample

    static NavVoxelConfig From(const NavMeshBuildSettings& settings);
};

struct NavTileLayerBlob {
    unsigned char* data = nullptr;  // dtAlloc'd; the tile cache takes it over
    int size = 0;
};

class NavMeshTileBuilder {
public:
    static constexpr int kMaxLayersPerTile = 8;

    NavMeshTileBuilder(const NavGeometry& geometry, const NavVoxelConfig& config);

    int tilesX() const { return tilesAcross; }
    int tilesZ() const { return tilesDown; }
    float tileWorldSize() const { return config.tileSize * config.cs; }

    // The compressed layers of every tile, indexed by tz * tilesX + tx.
    std::vector<std::vector<NavTileLayerBlob>> BuildAll(dtTileCacheCompressor& compressor, int threads) const;

private:
    void BucketTriangles();
    void BuildTile(int tx, int tz, dtTileCacheCompressor& compressor, std::vector<int>& scratchTris,
                   std::vector<unsigned char>& scratchAreas, std::vector<NavTileLayerBlob>& out) const;

    const NavGeometry& geometry;
    NavVoxelConfig config;
    int tilesAcross = 0;
    int tilesDown = 0;
    std::vector<std::vector<int>> tileTriangles;  // triangles overlapping each tile and its border
};

}  // namespace Engine
