/*
 * Checks which scene objects a navigation surface picks up by itself when it builds. Each case
 * puts one floor tile under a level object, as a collider or as a drawn mesh, builds the surface
 * with a chosen geometry source and layer mask, and then asks whether a point on the tile can be
 * sampled.
 */
#include <gtest/gtest.h>

#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Tests/Engine/Navigation/NavTestLevel.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

class NavMeshGeometryTest : public World {
protected:
    // Components receive a plain pointer to this mesh, so the fixture owns it for longer than the
    // levels that use it.
    std::unique_ptr<Mesh> floor = MakeQuad(0, 0, 10, 10);
    bool Walkable(const Vector3& p) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(p, 0.5f, NavMesh::AllAreas, hit);
    }
};

// The level's floors are static mesh colliders (or drawn meshes): the surface reads them without being told.
TEST_F(NavMeshGeometryTest, SurfaceReadsCollidersOrDrawnMeshesOfItsLayers) {
    struct Case {
        NavMeshCollectGeometry geometry;
        bool asCollider;
        bool onCountedLayer;
        bool walkable;
    };
    // A tile counts only if its kind matches the source and its layer is in the mask; each false
    // row breaks one of the two.
    const Case cases[] = {
        {NavMeshCollectGeometry::PhysicsColliders, true, true, true},
        {NavMeshCollectGeometry::PhysicsColliders, false, true, false},
        {NavMeshCollectGeometry::RenderMeshes, false, true, true},
        {NavMeshCollectGeometry::RenderMeshes, true, true, false},
        {NavMeshCollectGeometry::PhysicsColliders, true, false, false},
    };
    for (const Case& c : cases) {
        GameObject& level = Make("Level");
        GameObject& tile = Make("Tile", &level.transform());
        // Placed away from the origin, so the probe at 105 succeeds only if the tile's transform
        // is applied.
        tile.transform().SetPosition({100, 0, 100});
        tile.SetLayer(c.onCountedLayer ? 0 : 3);
        if (c.asCollider) {
            tile.AddComponent<MeshCollider>().sharedMesh = floor.get();
        } else {
            tile.AddComponent<MeshFilter>().sharedMesh = floor.get();
            tile.AddComponent<MeshRenderer>();
        }
        auto& surface = level.AddComponent<NavMeshSurface>();
        surface.useGeometry = c.geometry;
        // Bit 0 admits layer 0 alone, which leaves out the tiles put on layer 3.
        surface.layerMask = 1 << 0;
        surface.BuildNavMesh();
        EXPECT_EQ(Walkable({105, 0, 105}), c.walkable)
            << "geometry " << static_cast<int>(c.geometry) << " collider " << c.asCollider << " layer "
            << c.onCountedLayer;
        // Removed before the next case; a leftover mesh would make a case expecting no floor find
        // this one.
        DestroyImmediate(level);
    }
}

}  // namespace
}  // namespace Engine::Testing
