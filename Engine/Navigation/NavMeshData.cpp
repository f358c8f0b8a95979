/*
 * Builds a tiled Detour mesh from world geometry, carves obstacles out of it and answers point and
 * path queries on it. Build fills a tile cache with voxel layers but makes no polygons; Finish
 * makes the first ones on several threads, and later UpdateTileCache calls rebuild the tiles that
 * obstacle changes touch. Obstacle changes wait in a queue of slots and reach the tile cache in
 * batches small enough for its fixed-size lists. Path queries write to scratch buffers shared
 * through Impl, so they must not run at the same time on one object.
 */
#include "Engine/Navigation/NavMeshData.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "Engine/Core/Console.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshDetail.h"
#include "Engine/Navigation/NavMeshTileBuilder.h"

namespace Engine {

// Polygon references pass through this class's interface as uint64_t, so Detour's own type must
// fit without loss.
static_assert(sizeof(dtPolyRef) <= sizeof(uint64_t));

namespace {

// A path longer than this is cut at the limit; its last polygon is then not the goal, so
// PathBetween reports it as partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kQueryNodes = 4096;
constexpr int kLayersPerTileGuess = 4;
constexpr int kBatchTileBudget = 48;  // under the tile cache's 64-entry update list, with room to spare
constexpr int kBatchRequestBudget = 64;

// Raised before use, so the first finished mesh gets version 1. A plain counter, so meshes must
// not be built on several threads at once.
uint64_t nextMeshVersion = 0;

// Layers stay in memory as they are: the levels are small, and decompressing costs nothing. While held
// back, layers cannot be read.
struct PassThroughCompressor : dtTileCacheCompressor {
    // Atomic because the worker threads in Finish read it when they unpack layers.
    std::atomic<bool> holdBack{false};

    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, bufferSize);
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        // Failing here ends a tile build at its first step, which is what Finish counts on while
        // it files obstacles.
        if (holdBack || compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, compressedSize);
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every walkable polygon is area 0; its flag is the area's bit, which is what area masks filter on. Each
// tile gets its detail height mesh here too.
struct AreaFlagsProcess : dtTileCacheMeshProcess {
    // While null, tiles are made without the extra height detail.
    std::unique_ptr<NavDetailBuilder> detail;

    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            // The area is renumbered before the shift below: the tile cache's walkable value is
            // too large a shift for a 32-bit number. Walkable becomes area 0 with flag 1, and an
            // area 3 would get flag 8. Flags have 16 bits, so areas 0 to 15 can be filtered.
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA)
                polyAreas[i] = static_cast<unsigned char>(NavMeshArea::Walkable);
            polyFlags[i] = static_cast<unsigned short>(1u << polyAreas[i]);
        }
        if (detail) detail->Build(*params);
    }
};

// The tile cache's own build of one tile layer, carved by the given obstacles, for any thread: the
// navigation tile's data (dtAlloc'd), or null when nothing walkable is left.
unsigned char* BuildTileMesh(const dtTileCache& cache, const dtCompressedTile& tile,
                             const std::vector<int>& obstacles, dtTileCacheAlloc& allocator,
                             dtTileCacheCompressor& compressor, dtTileCacheMeshProcess& process, int& size) {
    const dtTileCacheParams& p = *cache.getParams();
    dtTileCacheLayer* layer = nullptr;
    dtTileCacheContourSet* contours = nullptr;
    dtTileCachePolyMesh* polys = nullptr;
    unsigned char* data = nullptr;
    size = 0;
    if (dtStatusSucceed(
            dtDecompressTileCacheLayer(&allocator, &compressor, tile.data, tile.dataSize, &layer))) {
        // Cells inside an obstacle are set to area 0, the tile cache's unwalkable value. This must
        // come before the regions are built, so that the contours run around the holes.
        for (int i : obstacles) {
            const dtTileCacheObstacle* ob = cache.getObstacle(i);
            if (ob->type == DT_OBSTACLE_CYLINDER)
                dtMarkCylinderArea(*layer, tile.header->bmin, p.cs, p.ch, ob->cylinder.pos,
                                   ob->cylinder.radius, ob->cylinder.height, 0);
            else if (ob->type == DT_OBSTACLE_BOX)
                dtMarkBoxArea(*layer, tile.header->bmin, p.cs, p.ch, ob->box.bmin, ob->box.bmax, 0);
            else
                dtMarkBoxArea(*layer, tile.header->bmin, p.cs, p.ch, ob->orientedBox.center,
                              ob->orientedBox.halfExtents, ob->orientedBox.rotAux, 0);
        }
        // Detour wants the climb in whole voxel heights, rounded down: 0.5 with a ch of 0.2 gives
        // 2.
        const int climb = static_cast<int>(p.walkableClimb / p.ch);
        contours = dtAllocTileCacheContourSet(&allocator);
        polys = dtAllocTileCachePolyMesh(&allocator);
        // Each stage feeds the next, and the chain stops at the first failure. A tile with no
        // polygons left also ends here and returns null.
        if (contours && polys && dtStatusSucceed(dtBuildTileCacheRegions(&allocator, *layer, climb)) &&
            dtStatusSucceed(
                dtBuildTileCacheContours(&allocator, *layer, climb, p.maxSimplificationError, *contours)) &&
            dtStatusSucceed(dtBuildTileCachePolyMesh(&allocator, *contours, *polys)) && polys->npolys > 0) {
            dtNavMeshCreateParams params{};
            params.verts = polys->verts;
            params.vertCount = polys->nverts;
            params.polys = polys->polys;
            params.polyAreas = polys->areas;
            params.polyFlags = polys->flags;
            params.polyCount = polys->npolys;
            params.nvp = DT_VERTS_PER_POLYGON;
            params.walkableHeight = p.walkableHeight;
            params.walkableRadius = p.walkableRadius;
            params.walkableClimb = p.walkableClimb;
            params.tileX = tile.header->tx;
            params.tileY = tile.header->ty;
            params.tileLayer = tile.header->tlayer;
            params.cs = p.cs;
            params.ch = p.ch;
            params.buildBvTree = false;
            dtVcopy(params.bmin, tile.header->bmin);
            dtVcopy(params.bmax, tile.header->bmax);
            // Has to run before the data is created, as it fills in the flags and the height
            // detail that get packed into it.
            process.process(&params, polys->areas, polys->flags);
            if (!dtCreateNavMeshData(&params, &data, &size)) data = nullptr;
        }
    }
    // Reached whether the build succeeded or not. The finished tile data is a separate allocation
    // and stays with the caller.
    dtFreeTileCachePolyMesh(&allocator, polys);
    dtFreeTileCacheContourSet(&allocator, contours);
    dtFreeTileCacheLayer(&allocator, layer);
    return data;
}

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and 1 or less gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Rounded down: 8 and 9 both give 3, and anything below 2 gives 0.
int Log2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}

// Same bounds as the tile cache computes for an obstacle, so batches are sized by the tiles it will touch.
void ObstacleBounds(const NavObstacleShape& s, float* bmin, float* bmax) {
    if (s.kind == NavObstacleShape::Kind::Cylinder) {
        // Shapes are given by their centre, while the tile cache places a cylinder by its base.
        const float bottom = s.center.y - s.height * 0.5f;
        bmin[0] = s.center.x - s.radius, bmin[1] = bottom, bmin[2] = s.center.z - s.radius;
        bmax[0] = s.center.x + s.radius, bmax[1] = bottom + s.height, bmax[2] = s.center.z + s.radius;
        return;
    }
    // 1.41 is about the square root of 2, so the square covers the box at any yaw. Half extents of
    // 1 and 2 give r = 2.82.
    const float r = 1.41f * std::max(s.halfExtents.x, s.halfExtents.z);
    bmin[0] = s.center.x - r, bmin[1] = s.center.y - s.halfExtents.y, bmin[2] = s.center.z - r;
    bmax[0] = s.center.x + r, bmax[1] = s.center.y + s.halfExtents.y, bmax[2] = s.center.z + r;
}

}  // namespace

struct NavMeshData::Impl {
    NavSurfaceHeights heights;
    dtTileCacheAlloc allocator;
    PassThroughCompressor compressor;
    AreaFlagsProcess process;
    // Scratch space for const queries, allocated once. PathBetween and StraightPath both write
    // polys, so neither may expect it to survive a call to the other.
    mutable std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
    mutable std::vector<float> straight = std::vector<float>(kMaxCorners * 3);
    mutable std::vector<dtPolyRef> cornerPolys = std::vector<dtPolyRef>(kMaxCorners);
};

NavMeshData::NavMeshData() : impl(std::make_unique<Impl>()) {}

// The query goes before the mesh it reads. Impl is destroyed after this body, so the allocator,
// compressor and process that the tile cache points to outlive it.
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(meshQuery);
    dtFreeTileCache(cache);
    dtFreeNavMesh(mesh);
}

// Returns null when a step fails, and the partly built object cleans up after itself. The result
// holds layers but no polygons, so queries find nothing until Finish has run.
std::unique_ptr<NavMeshData> NavMeshData::Build(const std::vector<NavMeshBuildSource>& sources,
                                                const NavMeshBuildSettings& settings, int expectedObstacles,
                                                std::string& error) {
    NavGeometry geometry;
    if (!geometry.Gather(sources, settings.agentSlope, error)) return nullptr;
    const NavVoxelConfig voxels = NavVoxelConfig::From(settings);
    const NavMeshTileBuilder builder(geometry, voxels);
    const int tiles = builder.tilesX() * builder.tilesZ();

    std::unique_ptr<NavMeshData> data(new NavMeshData());
    data->buildSettings = settings;
    data->impl->heights.Build(geometry);
    data->impl->process.detail = std::make_unique<NavDetailBuilder>(
        data->impl->heights, voxels.detailSampleDistance, voxels.detailMaxError, settings.agentClimb);

    dtTileCacheParams cacheParams{};
    dtVcopy(cacheParams.orig, geometry.bmin);
    cacheParams.cs = voxels.cs;
    cacheParams.ch = voxels.ch;
    cacheParams.width = voxels.tileSize;
    cacheParams.height = voxels.tileSize;
    cacheParams.walkableHeight = settings.agentHeight;
    cacheParams.walkableRadius = settings.agentRadius;
    cacheParams.walkableClimb = settings.agentClimb;
    cacheParams.maxSimplificationError = voxels.maxSimplificationError;
    // Sized for the most layers a tile can have, unlike the mesh below, which is sized by an
    // estimate.
    cacheParams.maxTiles = tiles * NavMeshTileBuilder::kMaxLayersPerTile;
    // Leaves room for twice the expected obstacles, with a floor of 1024, as a power of two: 600
    // expected gives 1200 and then 2048. The size is fixed from here on, so going beyond it takes
    // a new build.
    cacheParams.maxObstacles = std::min(32768, NextPow2(std::max(1024, expectedObstacles * 2)));
    data->cache = dtAllocTileCache();
    if (!data->cache || dtStatusFailed(data->cache->init(&cacheParams, &data->impl->allocator,
                                                         &data->impl->compressor, &data->impl->process))) {
        error = "could not set up the tile cache for " + std::to_string(tiles) + " tiles";
        return nullptr;
    }

    // With 32-bit references Detour needs 10 bits for its reuse counter, which leaves 22 for tile
    // and polygon numbers together. 100 tiles give 400 layers, rounded to 512, so 9 bits for tiles
    // and 13 for up to 8192 polygons each. The cap of 14 keeps at least 8 bits, or 256 polygons
    // per tile.
    const int tileBits = std::min(14, Log2(NextPow2(tiles * kLayersPerTileGuess)));
    dtNavMeshParams meshParams{};
    dtVcopy(meshParams.orig, geometry.bmin);
    meshParams.tileWidth = builder.tileWorldSize();
    meshParams.tileHeight = builder.tileWorldSize();
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (22 - tileBits);
    data->mesh = dtAllocNavMesh();
    if (!data->mesh || dtStatusFailed(data->mesh->init(&meshParams))) {
        error = "could not set up a mesh of " + std::to_string(tiles) + " tiles";
        return nullptr;
    }
    data->meshQuery = dtAllocNavMeshQuery();
    if (!data->meshQuery || dtStatusFailed(data->meshQuery->init(data->mesh, kQueryNodes))) {
        error = "could not set up the mesh query";
        return nullptr;
    }

    // hardware_concurrency may return 0 when it cannot tell, which the clamp turns into one
    // thread.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    int dropped = 0;
    for (auto& layers : builder.BuildAll(data->impl->compressor, threads))
        for (NavTileLayerBlob& blob : layers)
            if (dtStatusFailed(
                    data->cache->addTile(blob.data, blob.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                // The tile cache takes over the blob only when addTile succeeds; after a failure
                // it is still ours to free.
                dtFree(blob.data);
                ++dropped;
            }
    if (dropped > 0)
        Console::LogWarning("Navigation mesh: " + std::to_string(dropped) +
                            " tile layers did not fit the tile cache and were left out");
    // Stamped into each path found, so an agent can tell that a path belongs to another mesh.
    data->meshVersion = ++nextMeshVersion;
    return data;
}

// Half extents of the box searched around a point when an agent is placed or given a target.
// Radius 0.5 and height 2 give 1 across and 2 up and down; very small agents still get 1 each way.
Vector3 NavMeshData::placementExtents() const {
    const float across = std::max(1.f, buildSettings.agentRadius * 2.f);
    return {across, std::max(1.f, buildSettings.agentHeight), across};
}

// The handle is an index into slots and stays the same for the obstacle's life. Nothing is carved
// until SetObstacle supplies a shape.
int NavMeshData::CreateObstacle() {
    int handle;
    if (!freeSlots.empty()) {
        handle = freeSlots.back();
        freeSlots.pop_back();
    } else {
        handle = static_cast<int>(slots.size());
        slots.emplace_back();
    }
    slots[handle] = ObstacleSlot{};
    slots[handle].alive = true;
    return handle;
}

// Only notes what is wanted; the tile cache hears of it in SubmitBatch. Several calls before that
// share one queue entry and the last shape wins. A null shape stops the carving, and dead or
// unknown handles are ignored.
void NavMeshData::SetObstacle(int handle, const NavObstacleShape* shape) {
    if (handle < 0 || handle >= static_cast<int>(slots.size()) || !slots[handle].alive) return;
    ObstacleSlot& slot = slots[handle];
    slot.wantCarve = shape != nullptr;
    if (shape) slot.wanted = *shape;
    if (!slot.queued) {
        slot.queued = true;
        queue.push_back(handle);
    }
}

void NavMeshData::DestroyObstacle(int handle) {
    if (handle < 0 || handle >= static_cast<int>(slots.size()) || !slots[handle].alive) return;
    // Must come before the slot is marked dead, since SetObstacle ignores dead slots and the
    // carving would stay. The handle becomes free for reuse in SubmitBatch, once its queue entry
    // is gone.
    SetObstacle(handle, nullptr);
    slots[handle].alive = false;
}

// Writes at most max tile references to out and returns how many. Detour keeps a fixed number of
// tiles per obstacle, so more are not asked for.
int NavMeshData::TouchedTiles(const NavObstacleShape& shape, uint32_t* out, int max) const {
    float bmin[3], bmax[3];
    ObstacleBounds(shape, bmin, bmax);
    dtCompressedTileRef found[DT_MAX_TOUCHED_TILES];
    int count = 0;
    cache->queryTiles(bmin, bmax, found, &count, std::min(max, DT_MAX_TOUCHED_TILES));
    for (int i = 0; i < count; ++i) out[i] = found[i];
    return count;
}

// Brings the tile cache in line with the slot. An obstacle cannot be moved in place, so a change
// is a removal followed by an add, which is why SubmitBatch counts two requests per entry.
void NavMeshData::Submit(ObstacleSlot& slot) {
    if (slot.ref) {
        cache->removeObstacle(slot.ref);
        slot.ref = 0;
    }
    if (slot.alive && slot.wantCarve) {
        const NavObstacleShape& s = slot.wanted;
        dtObstacleRef ref = 0;
        dtStatus status;
        if (s.kind == NavObstacleShape::Kind::Cylinder) {
            const float bottom[3] = {s.center.x, s.center.y - s.height * 0.5f, s.center.z};
            status = cache->addObstacle(bottom, s.radius, s.height, &ref);
        } else {
            const float center[3] = {s.center.x, s.center.y, s.center.z};
            const float half[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
            status = cache->addBoxObstacle(center, half, s.yawRadians, &ref);
        }
        if (dtStatusFailed(status)) {
            // Reported once per mesh, as a full tile cache would otherwise log on each further
            // change. The slot keeps ref 0 and carves nothing.
            if (!reportedFull)
                Console::LogError("Navigation mesh: no room for another carving obstacle (" +
                                  std::to_string(cache->getObstacleCount()) +
                                  " in use); rebuild the surface with the obstacles in place to size it");
            reportedFull = true;
        } else {
            slot.ref = ref;
            slot.carved = s;
        }
    }
    // Lets the next SetObstacle queue this slot again.
    slot.queued = false;
}

// Hands over queue entries from the front until the next one might overflow the tile cache's
// lists, and returns whether any were taken. UpdateTileCache must work the batch off before
// another is sent.
bool NavMeshData::SubmitBatch() {
    uint32_t batch[kBatchTileBudget + 2 * DT_MAX_TOUCHED_TILES];
    int batchCount = 0;
    int requests = 0;
    size_t taken = 0;
    for (; taken < queue.size(); ++taken) {
        ObstacleSlot& slot = slots[queue[taken]];
        // Room for the tiles of the old shape and those of the new one.
        uint32_t touched[2 * DT_MAX_TOUCHED_TILES];
        int count = 0;
        // Removing the old shape rebuilds its tiles as well, so they count towards the batch.
        if (slot.ref)
            if (const dtTileCacheObstacle* ob = cache->getObstacleByRef(slot.ref))
                for (int i = 0; i < ob->ntouched; ++i) touched[count++] = ob->touched[i];
        if (slot.alive && slot.wantCarve)
            count += TouchedTiles(slot.wanted, touched + count, DT_MAX_TOUCHED_TILES);
        // An upper bound: a tile under both the old and the new shape counts twice here, though it
        // is added to the batch once. With old tiles 1 and 2, new tiles 2 and 3 and tile 1 already
        // in the batch, fresh is 3 while two are added.
        int fresh = 0;
        for (int i = 0; i < count; ++i)
            if (std::find(batch, batch + batchCount, touched[i]) == batch + batchCount) ++fresh;
        // The first entry is always taken, so the queue keeps shrinking. At two requests each, at
        // most 32 entries fit in a batch.
        if (taken > 0 && (batchCount + fresh > kBatchTileBudget || requests + 2 > kBatchRequestBudget)) break;
        for (int i = 0; i < count; ++i)
            if (std::find(batch, batch + batchCount, touched[i]) == batch + batchCount)
                batch[batchCount++] = touched[i];
        requests += 2;
        Submit(slot);
        // Reuse is allowed only now that the removal has been requested and the entry is leaving
        // the queue.
        if (!slot.alive) freeSlots.push_back(queue[taken]);
    }
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(taken));
    // Makes UpdateTileCache work through this batch before it submits the next.
    idle = false;
    return taken > 0;
}

// Alternates between working off the current batch and submitting the next, until nothing is left
// or the budget is spent. A negative budget means no limit. Each update builds at most one tile,
// so a batch of 5 tiles with a budget of 2 takes three calls.
void NavMeshData::UpdateTileCache(int maxTileBuilds) {
    int builds = 0;
    for (;;) {
        if (!idle) {
            bool upToDate = false;
            while (!upToDate && (maxTileBuilds < 0 || builds < maxTileBuilds)) {
                cache->update(0.f, mesh, &upToDate);
                ++builds;
            }
            // Out of budget: idle stays false, so the next call carries on with the same batch.
            if (!upToDate) return;
            idle = true;
        }
        if (queue.empty()) return;
        SubmitBatch();
    }
}

// Makes the first polygons of the mesh, after Build and with the starting obstacles queued. It
// expects tiles without polygons, since Detour refuses to add a tile where one already is.
void NavMeshData::Finish() {
    // Obstacles in tile order, so each batch touches a compact block of tiles.
    const float tileWorld = cache->getParams()->width * cache->getParams()->cs;
    const float* orig = cache->getParams()->orig;
    auto tileOf = [&](int handle) {
        const Vector3& c = slots[handle].wanted.center;
        // Row first, then column. With tiles 10 wide and the origin at 0, a centre at x 7, z 25
        // falls in (2, 0).
        return std::pair{static_cast<int>(std::floor((c.z - orig[2]) / tileWorld)),
                         static_cast<int>(std::floor((c.x - orig[0]) / tileWorld))};
    };
    std::stable_sort(queue.begin(), queue.end(), [&](int a, int b) { return tileOf(a) < tileOf(b); });

    // The tile cache files each obstacle with the tiles it touches; with its layers held back, the tile
    // builds that go with that fail at once, and every tile is built below, on a few threads, carved by the
    // obstacles filed with it.
    impl->compressor.holdBack = true;
    while (!queue.empty()) {
        SubmitBatch();
        UpdateTileCache(-1);
    }
    // Has to be released before the workers start, because they unpack the same layers.
    impl->compressor.holdBack = false;

    std::vector<const dtCompressedTile*> tiles;
    for (int i = 0; i < cache->getTileCount(); ++i)
        if (cache->getTile(i)->header) tiles.push_back(cache->getTile(i));
    // Obstacle indices for each tile, by tile index, so a worker finds its obstacles without
    // searching the whole list.
    std::vector<std::vector<int>> carving(cache->getTileCount());
    for (int i = 0; i < cache->getObstacleCount(); ++i) {
        const dtTileCacheObstacle* ob = cache->getObstacle(i);
        // Free entries and obstacles on their way out must not carve.
        if (ob->state == DT_OBSTACLE_EMPTY || ob->state == DT_OBSTACLE_REMOVING) continue;
        for (int t = 0; t < ob->ntouched; ++t) {
            const unsigned int index = cache->decodeTileIdTile(ob->touched[t]);
            if (index < carving.size()) carving[index].push_back(i);
        }
    }
    struct Built {
        unsigned char* data = nullptr;
        int size = 0;
    };
    // Sized up front and never grown, so each worker can write its own elements without a lock.
    std::vector<Built> built(tiles.size());
    std::atomic<int> next{0};
    auto work = [&] {
        // The allocator, process and detail builder are separate for each thread; the tile cache
        // and its layers are shared and only read.
        dtTileCacheAlloc allocator;
        AreaFlagsProcess process;
        process.detail = std::make_unique<NavDetailBuilder>(*impl->process.detail);
        // The shared counter gives each tile to one worker, and a thread with quick tiles simply
        // takes more.
        for (int i = next++; i < static_cast<int>(tiles.size()); i = next++) {
            const dtCompressedTile* tile = tiles[i];
            built[i].data =
                BuildTileMesh(*cache, *tile, carving[cache->decodeTileIdTile(cache->getTileRef(tile))],
                              allocator, impl->compressor, process, built[i].size);
        }
    };
    // About one thread per four tiles, up to 16 and no more than the machine has: 20 tiles on 8
    // cores use 5.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                   std::clamp(static_cast<int>(tiles.size()) / 4, 1, 16));
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    // The calling thread works too, so the pool holds one thread fewer than the count.
    work();
    for (std::thread& t : pool) t.join();
    // Tiles are added from one thread after the join, since adding links neighbours and changes
    // the mesh. The mesh owns the data once added; what it refuses is freed here.
    for (const Built& b : built)
        if (b.data && dtStatusFailed(mesh->addTile(b.data, b.size, DT_TILE_FREE_DATA, 0, nullptr)))
            dtFree(b.data);
}

void NavMeshData::MakeFilter(int areaMask, dtQueryFilter& filter) {
    // Flags have 16 bits, so AllAreas (-1) becomes 0xffff and matches all of them, while a mask of
    // 1 matches only area 0.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
}

bool NavMeshData::FindNearest(const Vector3& point, const Vector3& halfExtents, const dtQueryFilter& filter,
                              uint64_t& ref, Vector3& nearest) const {
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    dtPolyRef found = 0;
    float at[3];
    // Detour reports success with a zero reference when nothing lies in the box, so both have to
    // be checked. On failure ref and nearest keep their old values.
    if (dtStatusFailed(meshQuery->findNearestPoly(center, extents, &filter, &found, at)) || !found)
        return false;
    ref = found;
    nearest = {at[0], at[1], at[2]};
    return true;
}

// The path is cleared first, so a failure leaves no old corners behind. The start must already be
// a point on startRef, as for an agent's own position.
bool NavMeshData::PathBetween(uint64_t startRef, const Vector3& start, uint64_t endRef, const Vector3& end,
                              const dtQueryFilter& filter, NavMeshPath& path) const {
    path.ClearCorners();
    const float s[3] = {start.x, start.y, start.z};
    float e[3] = {end.x, end.y, end.z};
    int count = 0;
    dtPolyRef* polys = impl->polys.data();
    if (dtStatusFailed(meshQuery->findPath(static_cast<dtPolyRef>(startRef), static_cast<dtPolyRef>(endRef),
                                           s, e, &filter, polys, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    // When the goal is out of reach, Detour returns the way to the polygon nearest to it, so the
    // last polygon tells a full path from a partial one.
    const bool partial = polys[count - 1] != static_cast<dtPolyRef>(endRef);
    // The end moves to the point of the last polygon nearest the goal, or the corners would lead
    // off the corridor.
    if (partial) meshQuery->closestPointOnPoly(polys[count - 1], e, e, nullptr);
    // Copied out before StraightPath runs, which writes its own references into the same scratch
    // buffer.
    path.polys.assign(polys, polys + count);
    StraightPath(start, {e[0], e[1], e[2]}, path.polys.data(), count, path.cornerList);
    path.meshVersion = meshVersion;
    path.pathStatus = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// Pulls a polygon corridor tight into corner points from start to end. No polygons give no
// corners, and corridors or corner lists past the scratch sizes are cut off.
void NavMeshData::StraightPath(const Vector3& start, const Vector3& end, const uint64_t* polys, int count,
                               std::vector<Vector3>& corners) const {
    corners.clear();
    if (count <= 0) return;
    count = std::min(count, kMaxPathPolys);
    dtPolyRef* refs = impl->polys.data();
    for (int i = 0; i < count; ++i) refs[i] = static_cast<dtPolyRef>(polys[i]);
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {end.x, end.y, end.z};
    float* verts = impl->straight.data();
    dtPolyRef* cornerPolys = impl->cornerPolys.data();
    // Starting at 0 means a failed search adds no corners.
    int n = 0;
    meshQuery->findStraightPath(s, e, refs, count, verts, nullptr, cornerPolys, &n, kMaxCorners);
    for (int i = 0; i < n; ++i) {
        // Corners are polygon corners, on the voxel grid: put them on the detail mesh, that is the ground.
        // The end carries no polygon: it lies on the corridor's last one.
        float* at = &verts[i * 3];
        const dtPolyRef on = cornerPolys[i] ? cornerPolys[i] : refs[count - 1];
        float ground[3];
        // Only the height is replaced, so the path keeps its shape seen from above. If the lookup
        // fails, the corner keeps its own height.
        if (dtStatusSucceed(meshQuery->closestPointOnPoly(on, at, ground, nullptr))) at[1] = ground[1];
        corners.push_back({at[0], at[1], at[2]});
    }
}

int NavMeshData::TileCount() const {
    int count = 0;
    // The const pointer selects Detour's public getTile; the non-const one is private.
    const dtNavMesh* m = mesh;
    for (int t = 0; t < m->getMaxTiles(); ++t) {
        const dtMeshTile* tile = m->getTile(t);
        // Unused tile places have no header, and tiles without polygons add 0.
        count += tile && tile->header && tile->header->polyCount > 0;
    }
    return count;
}

// Uses the polygons' own vertices, not the height detail, so the triangles can lie slightly off
// the ground. Vertices are not shared between polygons.
void NavMeshData::Triangulate(NavMeshTriangulation& out) const {
    out = NavMeshTriangulation{};
    const dtNavMesh* m = mesh;
    for (int t = 0; t < m->getMaxTiles(); ++t) {
        const dtMeshTile* tile = m->getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are stored as polygons too, but have no surface to draw.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const int base = static_cast<int>(out.vertices.size());
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* at = &tile->verts[poly.verts[v] * 3];
                out.vertices.push_back({at[0], at[1], at[2]});
            }
            // A fan around the first vertex works because the polygons are convex. Five vertices
            // from base 10 give (10, 11, 12), (10, 12, 13) and (10, 13, 14).
            for (int v = 2; v < poly.vertCount; ++v) {
                int a = base, b = base + v - 1, c = base + v;
                // Our triangles face up when cross(b - a, c - a) points up.
                const Vector3 n =
                    Vector3::Cross(out.vertices[b] - out.vertices[a], out.vertices[c] - out.vertices[a]);
                if (n.y < 0.f) std::swap(b, c);
                out.indices.insert(out.indices.end(), {a, b, c});
                // Added once per triangle, not per polygon, to keep areas in step with every three
                // indices.
                out.areas.push_back(poly.getArea());
            }
        }
    }
}

}  // namespace Engine
