/*
 * Checks mesh geometry (normals, bounds and index lists) and how filters and renderers use a mesh.
 * Triangle winding decides which way a face points, so MakeQuad fixes one winding and the normal
 * tests compare against it. SetTriangles validates its input before storing it, and version()
 * shows whether anything changed. A filter shares its mesh until mesh() is called, which gives it
 * a copy of its own.
 */
#include <gtest/gtest.h>

#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

class MeshTest : public World {
protected:
    // A unit square in the x-z plane, wound clockwise seen from above.
    static void MakeQuad(Mesh& mesh, float size = 2.0f) {
        const float h = size * 0.5f;
        mesh.SetVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
        // Both triangles share the diagonal 0-2. For size 2 the first goes (1, 1), (1, -1), (-1,
        // -1) in x and z, and its edge cross product points to +y.
        mesh.SetTriangles({2, 1, 0, 3, 2, 0});
    }
};

TEST_F(MeshTest, ClockwiseTrianglesSeenFromAboveFaceUp) {
    Mesh quad("Quad");
    MakeQuad(quad);
    quad.RecalculateNormals();
    ASSERT_EQ(quad.normals().size(), 4u);
    for (const Vector3& n : quad.normals()) EXPECT_EQ(n, Vector3::up());

    quad.SetTriangles({0, 1, 2, 0, 2, 3});  // the other winding faces down
    // Normals are worked out when asked for, so this second call is needed after the winding
    // changes.
    quad.RecalculateNormals();
    for (const Vector3& n : quad.normals()) EXPECT_EQ(n, Vector3::down());
}

TEST_F(MeshTest, SharedVerticesAverageTheirFaces) {
    // A roof ridge: two faces meeting at 90 degrees along the z axis.
    Mesh roof("Roof");
    roof.SetVertices({{0, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {-1, 0, 1}});
    // Vertices 0 and 1 lie on the ridge and belong to both faces. At vertex 0 two equal triangles
    // of each side meet, so the x parts cancel and the average points straight up.
    roof.SetTriangles({0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 1});
    roof.RecalculateNormals();
    const float s = std::sqrt(0.5f);
    EXPECT_EQ(roof.normals()[0], Vector3::up());  // on both faces
    EXPECT_EQ(roof.normals()[2], (Vector3{s, s, 0}));
    EXPECT_EQ(roof.normals()[4], (Vector3{-s, s, 0}));
    EXPECT_EQ(roof.normals()[4].magnitude(), 1.0f);
}

TEST_F(MeshTest, BoundsEncloseTheVertices) {
    Mesh mesh("Box");
    EXPECT_EQ(mesh.bounds().size(), Vector3::zero());
    mesh.SetVertices({{-1, 2, 3}, {4, -5, 6}, {0, 0, -2}});
    // Each axis is taken on its own: -1 and -5 come from the first two vertices and -2 from the
    // third, so the corner need not be a vertex.
    EXPECT_EQ(mesh.bounds().min(), (Vector3{-1, -5, -2}));
    EXPECT_EQ(mesh.bounds().max(), (Vector3{4, 2, 6}));
    mesh.Clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_EQ(mesh.bounds().size(), Vector3::zero());
}

TEST_F(MeshTest, SubMeshesConcatenateAndBadIndicesAreRefused) {
    Mesh mesh("Cells");
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}});
    mesh.SetTriangles({0, 1, 2}, 0);
    // Setting submesh 1 raises the count to 2; triangles() then lists the submeshes in order.
    mesh.SetTriangles({1, 3, 2}, 1);
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2, 1, 3, 2}));
    const uint64_t version = mesh.version();
    // Index 9 is beyond the 4 vertices, and the next call's two indices make no whole triangle.
    // Each logs one error and leaves the version and the old triangles alone.
    mesh.SetTriangles({0, 1, 9}, 0);
    mesh.SetTriangles({0, 1}, 0);
    EXPECT_EQ(mesh.version(), version);
    EXPECT_EQ(console().Count(LogType::Error), 2);
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 1, 2}));
}

TEST_F(MeshTest, FilterGivesEachObjectItsOwnCopy) {
    Mesh shared("Cell");
    MakeQuad(shared);
    shared.SetColors(std::vector<Color>(4, Color::black()));
    MeshFilter& a = Make("A").AddComponent<MeshFilter>();
    MeshFilter& b = Make("B").AddComponent<MeshFilter>();
    a.sharedMesh = &shared;
    b.sharedMesh = &shared;

    // The first call makes the copy; the other filter keeps pointing at the shared mesh.
    Mesh* own = a.mesh();
    ASSERT_NE(own, &shared);
    EXPECT_EQ(own->name(), "Cell Instance");
    EXPECT_EQ(a.mesh(), own);  // made once
    own->SetColors(std::vector<Color>(4, Color::red()));
    EXPECT_EQ(shared.colors()[0], Color::black());
    EXPECT_EQ(b.sharedMesh.get(), &shared);
    // The copy took the geometry along, and recolouring it left the indices equal.
    EXPECT_EQ(own->triangles(), shared.triangles());
}

TEST_F(MeshTest, RendererBoundsFollowTheTransform) {
    Mesh shared("Cell");
    MakeQuad(shared, 2.0f);
    GameObject& go = Make("Cell");
    go.AddComponent<MeshFilter>().sharedMesh = &shared;
    MeshRenderer& renderer = go.AddComponent<MeshRenderer>();
    go.transform().SetPosition({10, 1, 0});
    go.transform().SetLocalScale({2, 1, 1});
    go.transform().SetEulerAngles({0, 90, 0});
    const Bounds b = renderer.bounds();
    EXPECT_EQ(b.center, (Vector3{10, 1, 0}));
    // Scale applies before rotation: x grows from 2 to 4 while z stays 2, then the quarter turn
    // about y swaps them. The flat quad keeps a height of 0.
    EXPECT_EQ(b.size(), (Vector3{2, 0, 4}));
}

}  // namespace
}  // namespace Engine::Testing
