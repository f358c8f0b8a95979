// Heights on the navigation mesh are the ground's, not the voxels': sampled points and path corners lie on
// the source geometry whether it sits between voxel heights, slopes, steps or bends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Rendering/Mesh.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Ground = std::function<float(float x, float z)>;

// A square of ground from -8 to 8 on both axes in 1 unit squares, raised by `ground` at each vertex.
std::unique_ptr<Mesh> MakeGround(const Ground& ground) {
    // 16 squares need 17 vertices a side: 289 vertices and 512 triangles.
    constexpr int n = 16;
    std::vector<Vector3> vertices;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = -8.f + i, z = -8.f + j;
            vertices.push_back({x, ground(x, z), z});
        }
    std::vector<int> triangles;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Corners of one square: a and b follow x, c and d lie one row further along z. For
            // the first square they are 0, 1, 17 and 18. The order a, c, d makes the triangles
            // face up.
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            triangles.insert(triangles.end(), {a, c, d, a, d, b});
        }
    auto mesh = std::make_unique<Mesh>("Ground");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// Flat terraces across x, each its own mesh, rising by a climbable step.
constexpr float kStep = 0.25f;
// Heights are 0, 0.25 and 0.5; a point exactly on an edge belongs to the higher terrace.
float Terrace(float x) {
    return x < -3.f ? 0.f : x < 3.f ? kStep : 2.f * kStep;
}
std::unique_ptr<Mesh> MakeTerrace(float x0, float x1) {
    // Takes the height at the middle, as the ends lie on the edges between terraces: -8 to -3
    // gives -5.5 and so height 0.
    const float y = Terrace((x0 + x1) * 0.5f);
    auto mesh = std::make_unique<Mesh>("Terrace");
    mesh->SetVertices({{x0, y, -8.f}, {x0, y, 8.f}, {x1, y, 8.f}, {x1, y, -8.f}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

class NavMeshHeightTest : public World {};

TEST_F(NavMeshHeightTest, SampledHeightsAndPathCornersLieOnTheGround) {
    // The ground function is also the expected height. Terraces need their own meshes, because a
    // vertex grid would join the steps with slopes.
    struct Case {
        const char* what;
        Ground ground;
        bool terraces;
    } cases[] = {
        {"a floor between voxel heights", [](float, float) { return 0.37f; }, false},
        {"a ramp", [](float, float z) { return 0.15f * (z + 8.f); }, false},
        {"terraces a step apart", [](float x, float) { return Terrace(x); }, true},
        {"a bending hill", [](float x, float z) { return 0.6f * std::sin(x / 3.f) * std::cos(z / 4.f); },
         false},
    };
    for (const Case& c : cases) {
        // Owns the meshes until the end of the pass, beyond the build and the removal of the level
        // that was given them.
        std::vector<std::unique_ptr<Mesh>> meshes;
        if (c.terraces) {
            meshes.push_back(MakeTerrace(-8.f, -3.f));
            meshes.push_back(MakeTerrace(-3.f, 3.f));
            meshes.push_back(MakeTerrace(3.f, 8.f));
        } else {
            meshes.push_back(MakeGround(c.ground));
        }
        GameObject& level = Make("Level");
        auto& surface = level.AddComponent<NavMeshSurface>();
        for (auto& mesh : meshes) surface.AddSource(*mesh, Matrix4x4::identity());
        ASSERT_TRUE(surface.BuildNavMesh()) << c.what;

        int sampled = 0;
        // 18 values on each axis, kept 2 units inside the border. The 0.7 spacing puts most points
        // between vertices, where heights are interpolated.
        for (float z = -6.f; z <= 6.f; z += 0.7f)
            for (float x = -6.f; x <= 6.f; x += 0.7f) {
                if (c.terraces && (std::fabs(std::fabs(x) - 3.f) < 0.6f)) continue;  // on a step's edge
                const float y = c.ground(x, z);
                NavMeshHit hit;
                // The query starts 0.2 above the ground, so handing back its own height would fail
                // the check below.
                ASSERT_TRUE(NavMesh::SamplePosition({x, y + 0.2f, z}, 0.5f, NavMesh::AllAreas, hit))
                    << c.what << " at " << x << ", " << z;
                // The tolerance also takes in the hill's flat triangles, which stray from the true
                // curve by about a hundredth of a unit.
                EXPECT_NEAR(hit.position.y, y, 0.05f) << c.what << " at " << x << ", " << z;
                ++sampled;
            }
        // Makes sure the skipped edges have not left the loop with next to nothing to check.
        EXPECT_GT(sampled, 100) << c.what;

        NavMeshPath path;
        // Runs from one end of x to the other, so on the terraces a complete path has to climb
        // both steps.
        ASSERT_TRUE(NavMesh::CalculatePath({-6.f, c.ground(-6.f, -6.f), -6.f}, {6.f, c.ground(6.f, 5.f), 5.f},
                                           NavMesh::AllAreas, path))
            << c.what;
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete) << c.what;
        for (const Vector3& corner : path.corners())
            EXPECT_NEAR(corner.y, c.ground(corner.x, corner.z), 0.05f) << c.what;
        // Takes this ground away so that the next one is not sampled together with it.
        DestroyImmediate(level);
    }
}

}  // namespace
}  // namespace Engine::Testing
