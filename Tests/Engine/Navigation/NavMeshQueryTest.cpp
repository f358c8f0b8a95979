/*
 * Checks the navigation queries on the shared test level: nearest-point sampling, path finding,
 * triangulation, and how a surface gathers its sources and gives up its mesh. The queries are
 * static calls on NavMesh, so they see whatever mesh a surface has built; each test that expects
 * an answer builds first. Expected values follow from the level's dimensions, with the walkable
 * area ending about an agent radius of 0.5 from every edge and wall.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Navigation/NavMesh.h"
#include "Tests/Engine/Navigation/NavTestLevel.h"

namespace Engine::Testing {
namespace {

// Adds up the straight legs between neighbouring corners. The loop starts at the second corner, so
// a path with no corner or a single one has length 0.
float PathLength(const NavMeshPath& path) {
    float length = 0.f;
    for (size_t i = 1; i < path.corners().size(); ++i)
        length += Vector3::Distance(path.corners()[i - 1], path.corners()[i]);
    return length;
}

class NavMeshQueryTest : public NavLevel {};

TEST_F(NavMeshQueryTest, SamplingFindsTheNearestPointWithinRangeOnly) {
    BuildLevel();
    struct Case {
        const char* what;
        Vector3 point;
        float maxDistance;
        int areaMask;
        bool found;
    } cases[] = {
        {"just above the floor", {-5.f, 0.5f, 0.f}, 1.f, NavMesh::AllAreas, true},
        {"beside the floor edge, in range", {-11.5f, 0.f, 0.f}, 3.f, NavMesh::AllAreas, true},
        {"beside the floor edge, out of range", {-11.5f, 0.f, 0.f}, 1.f, NavMesh::AllAreas, false},
        {"far from everything", {0.f, 0.f, 40.f}, 5.f, NavMesh::AllAreas, false},
        {"on the floor, but no area allowed", {-5.f, 0.f, 0.f}, 1.f, 0, false},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        // The point at x = -11.5 is 1.5 from the floor's edge but about 2 from the walkable area,
        // which ends near -9.5. A range of 3 therefore reaches it and a range of 1 does not.
        EXPECT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, c.areaMask, hit), c.found) << c.what;
        EXPECT_EQ(hit.hit, c.found) << c.what;
        if (c.found) {
            EXPECT_LE(hit.distance, c.maxDistance) << c.what;
            // The reported distance is the full 3D one, height included, and must agree with the
            // reported position.
            EXPECT_NEAR(Vector3::Distance(hit.position, c.point), hit.distance, 1e-4f) << c.what;
            EXPECT_NEAR(hit.position.y, 0.f, 0.25f) << c.what;
            EXPECT_EQ(hit.mask, 1) << c.what;
        } else {
            // A failed sample leaves an infinite position, so a caller that ignores the result
            // cannot mistake it for a real point on the mesh.
            EXPECT_TRUE(std::isinf(hit.position.x)) << c.what;
        }
    }
    // The floor stops an agent radius short of its edge.
    NavMeshHit edge;
    ASSERT_TRUE(NavMesh::SamplePosition({-11.5f, 0.f, 0.f}, 3.f, NavMesh::AllAreas, edge));
    EXPECT_NEAR(edge.position.x, -9.5f, 0.25f);
}

TEST_F(NavMeshQueryTest, PathsAreCompleteAroundTheWallPartialAcrossTheGapAndInvalidOffTheMesh) {
    BuildLevel();
    struct Case {
        const char* what;
        Vector3 from, to;
        bool returns;
        NavMeshPathStatus status;
    } cases[] = {
        {"round the wall", {-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, true, NavMeshPathStatus::PathComplete},
        {"across the open floor", {-5.f, 0.f, -5.f}, {-5.f, 0.f, 5.f}, true, NavMeshPathStatus::PathComplete},
        {"to the island across the gap",
         {-5.f, 0.f, 0.f},
         {16.f, 0.f, 0.f},
         true,
         NavMeshPathStatus::PathPartial},
        {"from nowhere", {0.f, 0.f, 40.f}, {5.f, 0.f, 0.f}, false, NavMeshPathStatus::PathInvalid},
        {"to nowhere", {-5.f, 0.f, 0.f}, {0.f, 0.f, -40.f}, false, NavMeshPathStatus::PathInvalid},
        {"with no area allowed", {-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, false, NavMeshPathStatus::PathInvalid},
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        // The mask is picked by the case's label, so renaming that label would quietly turn the
        // case into an ordinary path over all areas. The std::string makes this a comparison of
        // text; two plain char pointers would be compared by address.
        const int mask = std::string(c.what) == "with no area allowed" ? 0 : NavMesh::AllAreas;
        // A partial path returns true, as the island case shows; callers that need to arrive must
        // look at the status as well.
        EXPECT_EQ(NavMesh::CalculatePath(c.from, c.to, mask, path), c.returns) << c.what;
        EXPECT_EQ(path.status(), c.status) << c.what;
        if (c.status == NavMeshPathStatus::PathInvalid) {
            EXPECT_TRUE(path.corners().empty()) << c.what;
        }
    }

    NavMeshPath around;
    ASSERT_TRUE(NavMesh::CalculatePath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, NavMesh::AllAreas, around));
    ASSERT_GE(around.corners().size(), 3u);  // bends round the wall's end
    EXPECT_NEAR(around.corners().front().x, -5.f, 0.01f);
    EXPECT_NEAR(around.corners().back().x, 5.f, 0.01f);
    // The lower bound is two straight legs from (-5, 0) to the wall's end at (0, 4) and on to (5,
    // 0): 2 * sqrt(25 + 16), about 12.8. The real path is longer since it must clear the wall's
    // thickness and the agent radius.
    EXPECT_GT(PathLength(around), 2.f * std::sqrt(25.f + kWallEndZ * kWallEndZ));
    for (const Vector3& corner : around.corners())
        if (std::fabs(corner.x) < 1.f) {
            // Within 1 unit of the wall's centre line, a corner is only legal past the end of the
            // wall at z = 4.
            EXPECT_GT(corner.z, kWallEndZ) << "cuts through the wall";
        }

    NavMeshPath partial;
    NavMesh::CalculatePath({-5.f, 0.f, 0.f}, {16.f, 0.f, 0.f}, NavMesh::AllAreas, partial);
    EXPECT_LE(partial.corners().back().x, 10.f);  // stops at the near side of the gap
}

TEST_F(NavMeshQueryTest, TriangulationCoversTheWalkableFloorFacingUp) {
    BuildLevel();
    const NavMeshTriangulation mesh = NavMesh::CalculateTriangulation();
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_EQ(mesh.areas.size(), mesh.indices.size() / 3);
    float area = 0.f;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vector3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
                      c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product points up when the corners are wound to face up, and its length is
        // twice the triangle's area, hence the half below.
        const Vector3 n = Vector3::Cross(b - a, c - a);
        EXPECT_GE(n.y, 0.f);
        // The wall's top at 2.5 may be walkable too; the height test keeps it out of the floor
        // area.
        if (a.y < 1.f) area += n.magnitude() * 0.5f;
    }
    // Both floors less the eroded rims and the wall's footprint.
    const float expected = 19.f * 19.f - 2.f * 14.5f + 6.f * 19.f;
    EXPECT_NEAR(area, expected, expected * 0.08f);
}

class ProviderComponent : public Behaviour, public NavMeshSourceProvider {
public:
    // Borrowed, not owned: the mesh must outlive any build that reads this provider.
    const Mesh* mesh = nullptr;
    void CollectNavMeshSources(std::vector<NavMeshBuildSource>& out) const override {
        // The vertices stay in local space and the matrix places them in the world, so moving the
        // object moves its walkable floor.
        out.push_back({mesh, transform().localToWorldMatrix()});
    }
};

TEST_F(NavMeshQueryTest, SurfaceReadsProvidersOnItsLayersUnderIt) {
    auto floor = MakeQuad(-2.f, -2.f, 2.f, 2.f);
    GameObject& root = Make("Surface");
    auto& ownSurface = root.AddComponent<NavMeshSurface>();
    GameObject& child = Make("Floor", &root.transform());
    child.transform().SetPosition({100.f, 0.f, 0.f});
    child.SetLayer(4);
    child.AddComponent<ProviderComponent>().mesh = floor.get();

    // Every layer but the child's is allowed, so the surface finds no source. The build must then
    // fail, log an error and leave no mesh behind.
    ownSurface.layerMask = ~(1 << 4);
    EXPECT_FALSE(ownSurface.BuildNavMesh());
    EXPECT_TRUE(console().Contains(LogType::Error, "was not built"));
    EXPECT_FALSE(NavMesh::isBuilt());

    ownSurface.layerMask = 1 << 4;
    ASSERT_TRUE(ownSurface.BuildNavMesh());
    NavMeshHit hit;
    EXPECT_TRUE(
        NavMesh::SamplePosition({100.f, 0.f, 0.f}, 0.5f, NavMesh::AllAreas, hit));  // placed by its transform
    // The quad's own coordinates are centred on the origin; a hit here would mean the provider's
    // matrix had been ignored.
    EXPECT_FALSE(NavMesh::SamplePosition({0.f, 0.f, 0.f}, 0.5f, NavMesh::AllAreas, hit));
}

TEST_F(NavMeshQueryTest, DisablingTheSurfaceOrResettingDropsTheMesh) {
    BuildLevel();
    EXPECT_TRUE(NavMesh::isBuilt());
    surface->SetEnabled(false);
    EXPECT_FALSE(NavMesh::isBuilt());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({-5.f, 0.f, 0.f}, 1.f, NavMesh::AllAreas, hit));

    surface->SetEnabled(true);
    // The mesh is built again explicitly so that the reset below has something to drop. The reset
    // comes last, as a fresh surface from MakeSurface is needed after it.
    BuildLevel();
    Application::Reset();
    EXPECT_FALSE(NavMesh::isBuilt());
}

TEST_F(NavMeshQueryTest, ComponentsAreRegisteredByName) {
    for (const char* name : {"Engine.NavMeshSurface", "Engine.NavMeshAgent", "Engine.NavMeshObstacle"})
        EXPECT_NE(TypeRegistry::Find(name), nullptr) << name;
}

}  // namespace
}  // namespace Engine::Testing
