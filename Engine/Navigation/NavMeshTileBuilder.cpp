/*
 * Turns source meshes into compressed height layers, one set per square tile. Gather merges the
 * meshes into one world-space triangle list, From converts the settings to voxel units, and the
 * constructor sorts the triangles into the tiles they may touch. BuildAll then runs BuildTile over
 * the tiles on several threads, which share the geometry and buckets read-only. The geometry is
 * held by reference, so it must be gathered first and outlive the builder.
 */
#include "Engine/Navigation/NavMeshTileBuilder.h"

#include <DetourCommon.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "Engine/Rendering/Mesh.h"

namespace Engine {

bool NavGeometry::Gather(const std::vector<NavMeshBuildSource>& sources, float slopeDegrees,
                         std::string& error) {
    for (const NavMeshBuildSource& source : sources) {
        if (!source.mesh) continue;
        const std::vector<Vector3>& local = source.mesh->vertices();
        const std::vector<int> indices = source.mesh->triangles();
        if (local.empty() || indices.size() < 3) continue;
        // Mesh indices start at 0 for each mesh, so they are shifted by the vertices already
        // stored: after 100 vertices, index 2 becomes 102.
        const int base = static_cast<int>(vertices.size() / 3);
        for (const Vector3& v : local) {
            const Vector3 w = source.transform.MultiplyPoint3x4(v);
            vertices.insert(vertices.end(), {w.x, w.y, w.z});
        }
        // A mirroring transform flips the winding, and with it which side faces up.
        const bool mirrored = source.transform.determinant() < 0.f;
        const int firstTriangle = triangleCount();
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            const int count = static_cast<int>(local.size());
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
                error = "mesh '" + source.mesh->name() + "' has a triangle index out of range";
                return false;
            }
            // Swapping the last two corners of a mirrored triangle restores its winding, so the
            // slope test below sees floors as floors.
            triangles.insert(triangles.end(),
                             {base + a, mirrored ? base + c : base + b, mirrored ? base + b : base + c});
        }
        const int added = triangleCount() - firstTriangle;
        // Triangles start as unwalkable and the slope test only upgrades those flat enough.
        // Unwalkable ones are still rasterised later, so walls and steep slopes take up space and
        // limit headroom.
        areas.resize(triangleCount(), RC_NULL_AREA);
        if (source.area == NavMeshArea::Walkable) {
            rcContext context(false);
            rcMarkWalkableTriangles(
                &context, slopeDegrees, vertices.data(), static_cast<int>(vertices.size() / 3),
                triangles.data() + firstTriangle * 3, added, areas.data() + firstTriangle);
        }
    }
    if (triangles.empty()) {
        error = "no source geometry (no meshes with triangles under the surface)";
        return false;
    }
    // The bounds cover the unwalkable geometry too; they set the tile grid's origin and the height
    // range of each tile.
    rcCalcBounds(vertices.data(), static_cast<int>(vertices.size() / 3), bmin, bmax);
    return true;
}

// Height and radius round up and climb rounds down, so rounding never grants an agent more than it
// can do. With voxelSize 0.25, ch is 0.125: height 2 gives 16 cells, climb 0.4 gives 3 (from 3.2)
// and radius 0.6 gives 3 (from 2.4).
NavVoxelConfig NavVoxelConfig::From(const NavMeshBuildSettings& settings) {
    NavVoxelConfig c;
    c.cs = std::max(0.01f, settings.voxelSize);
    c.ch = c.cs * 0.5f;
    c.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / c.cs));
    // Each tile is built with this margin of its surroundings, so erosion and filtering at its
    // edge see the same ground as the neighbouring tile.
    c.borderSize = c.walkableRadius + 3;
    // Tile plus both borders stays within 255 cells, so layer sizes fit the header's unsigned char
    // fields. A border of 6 allows tiles up to 243.
    c.tileSize = std::clamp(settings.tileSize, 16, 255 - 2 * c.borderSize);
    c.detailSampleDistance = c.cs * 3.f;
    return c;
}

NavMeshTileBuilder::NavMeshTileBuilder(const NavGeometry& geometry, const NavVoxelConfig& config)
    : geometry(geometry), config(config) {
    int gw = 0, gh = 0;
    rcCalcGridSize(geometry.bmin, geometry.bmax, config.cs, &gw, &gh);
    // Rounds up to whole tiles: 130 cells with a tileSize of 64 give (130 + 63) / 64 = 3. Flat or
    // tiny geometry still gets one tile.
    tilesAcross = std::max(1, (gw + config.tileSize - 1) / config.tileSize);
    tilesDown = std::max(1, (gh + config.tileSize - 1) / config.tileSize);
    BucketTriangles();
}

void NavMeshTileBuilder::BucketTriangles() {
    tileTriangles.assign(static_cast<size_t>(tilesAcross) * tilesDown, {});
    const float tw = tileWorldSize();
    const float border = config.borderSize * config.cs;
    const float* v = geometry.vertices.data();
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* p = v + geometry.triangles[t * 3 + k] * 3;
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minZ = std::min(minZ, p[2]);
            maxZ = std::max(maxZ, p[2]);
        }
        // Widening by the border also files a triangle under neighbours whose margin it reaches.
        // With 16-unit tiles and a border of 1.5, a triangle from 16.5 to 17 spans floor(15 / 16)
        // = 0 to floor(18.5 / 16) = 1, so tiles 0 and 1 both get it. The test uses the bounding
        // box, so a diagonal triangle may be listed where it does not reach.
        const int tx0 = std::max(0, static_cast<int>(std::floor((minX - geometry.bmin[0] - border) / tw)));
        const int tx1 =
            std::min(tilesAcross - 1, static_cast<int>(std::floor((maxX - geometry.bmin[0] + border) / tw)));
        const int tz0 = std::max(0, static_cast<int>(std::floor((minZ - geometry.bmin[2] - border) / tw)));
        const int tz1 =
            std::min(tilesDown - 1, static_cast<int>(std::floor((maxZ - geometry.bmin[2] + border) / tw)));
        for (int tz = tz0; tz <= tz1; ++tz)
            for (int tx = tx0; tx <= tx1; ++tx)
                tileTriangles[static_cast<size_t>(tz) * tilesAcross + tx].push_back(t);
    }
}

std::vector<std::vector<NavTileLayerBlob>> NavMeshTileBuilder::BuildAll(dtTileCacheCompressor& compressor,
                                                                        int threads) const {
    const int tileCount = tilesAcross * tilesDown;
    std::vector<std::vector<NavTileLayerBlob>> result(tileCount);
    std::atomic<int> next{0};
    // Workers draw tile numbers from the shared counter, so a slow tile does not hold up the rest.
    // Each has its own scratch buffers and writes only to the result slots it drew, which needs no
    // lock because result is never resized. The compressor is shared, so it must cope with
    // concurrent calls.
    auto work = [&] {
        std::vector<int> tris;
        std::vector<unsigned char> areas;
        for (int i = next++; i < tileCount; i = next++)
            BuildTile(i % tilesAcross, i / tilesAcross, compressor, tris, areas, result[i]);
    };
    // Allows one thread per four tiles, so 10 tiles use at most 2. The calling thread is one of
    // them, which is why the pool starts at 1.
    threads = std::clamp(threads, 1, std::max(1, tileCount / 4));
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return result;
}

void NavMeshTileBuilder::BuildTile(int tx, int tz, dtTileCacheCompressor& compressor, std::vector<int>& tris,
                                   std::vector<unsigned char>& areas,
                                   std::vector<NavTileLayerBlob>& out) const {
    const std::vector<int>& bucket = tileTriangles[static_cast<size_t>(tz) * tilesAcross + tx];
    // A tile no triangle reaches keeps an empty layer list.
    if (bucket.empty()) return;
    tris.clear();
    areas.clear();
    for (int t : bucket) {
        tris.insert(tris.end(), geometry.triangles.begin() + t * 3, geometry.triangles.begin() + t * 3 + 3);
        areas.push_back(geometry.areas[t]);
    }

    const float tw = tileWorldSize();
    const float border = config.borderSize * config.cs;
    // The grid starts one border before the tile's own corner, matching the extra cells in size;
    // vertically it spans all the geometry.
    const float bmin[3] = {geometry.bmin[0] + tx * tw - border, geometry.bmin[1],
                           geometry.bmin[2] + tz * tw - border};
    const float bmax[3] = {geometry.bmin[0] + (tx + 1) * tw + border, geometry.bmax[1],
                           geometry.bmin[2] + (tz + 1) * tw + border};
    const int size = config.tileSize + config.borderSize * 2;

    rcContext context(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    // From here each step runs only if those before it succeeded, and a failure leaves out empty.
    bool ok = solid && compact && layers &&
              rcCreateHeightfield(&context, *solid, size, size, bmin, bmax, config.cs, config.ch);
    // The triangle list is the tile's own, but its indices still refer to the full vertex array,
    // so that is passed whole.
    ok = ok && rcRasterizeTriangles(&context, geometry.vertices.data(),
                                    static_cast<int>(geometry.vertices.size() / 3), tris.data(), areas.data(),
                                    static_cast<int>(areas.size()), *solid, config.walkableClimb);
    if (ok) {
        // Low obstacles have to be made walkable before ledges are filtered, as this filter would
        // otherwise override the ledge result.
        rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
        rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);
    }
    ok = ok &&
         rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact);
    // Pulls the walkable area back from walls and drops by the agent's radius, so the agent's
    // centre may go anywhere on what is left.
    ok = ok && rcErodeWalkableArea(&context, config.walkableRadius, *compact);
    ok =
        ok && rcBuildHeightfieldLayers(&context, *compact, config.borderSize, config.walkableHeight, *layers);
    if (ok) {
        // Layers beyond kMaxLayersPerTile are left out: of 10 layers, the first 8 are kept.
        for (int i = 0; i < std::min(layers->nlayers, kMaxLayersPerTile); ++i) {
            const rcHeightfieldLayer& layer = layers->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            // The tile cache calls its second ground axis y; here that is world z.
            header.ty = tz;
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            NavTileLayerBlob blob;
            if (dtStatusSucceed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                      layer.cons, &blob.data, &blob.size)))
                out.push_back(blob);
        }
    }
    // Recast's free functions accept null, so this also cleans up after a failed allocation.
    rcFreeHeightfieldLayerSet(layers);
    rcFreeCompactHeightfield(compact);
    rcFreeHeightField(solid);
}

}  // namespace Engine
