// Cell prisms and the small procedural meshes: vertex counts, winding, normals and sharing.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Math/MathIo.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/HexMap/HexGridUtils.h"
#include "Game/World/MeshUtils.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::GameObject;
using Engine::Mesh;
using Engine::Vector3;
using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;
using Quorvel::HexMap::HexGridUtils;

// Checks generated meshes by geometry: a triangle's normal is recomputed from its corners as the
// cross product of b - a and c - a, so a reversed winding shows up as a flipped direction whatever
// normals the mesh stores. A second helper finds where a wall stands, to tell outward from inward.
// The plain tests apply these to hexagons, quads and merged mesh data, while the last one
// generates grids in a world and compares mesh pointers to see which cells share.
Vector3 FaceNormal(const Mesh& mesh, int triangle) {
    const auto t = mesh.triangles();
    const auto& v = mesh.vertices();
    const Vector3 a = v[t[3 * triangle]], b = v[t[3 * triangle + 1]], c = v[t[3 * triangle + 2]];
    return Vector3::Cross(b - a, c - a).normalized();
}

// Midpoint, in the horizontal plane, of the wall edge a side triangle stands on (its two corners).
Vector3 WallMidpoint(const Mesh& mesh, int triangle) {
    const auto t = mesh.triangles();
    const auto& v = mesh.vertices();
    // A wall triangle has three corners but only two distinct places seen from above, as two of
    // them lie on one vertical line. A corner whose x or z differs from the first is therefore the
    // other end of the edge.
    Vector3 a = v[t[3 * triangle]];
    Vector3 b = a;
    for (int k = 1; k < 3; ++k) {
        const Vector3 p = v[t[3 * triangle + k]];
        if (std::fabs(p.x - a.x) > 1e-4f || std::fabs(p.z - a.z) > 1e-4f) b = p;
    }
    Vector3 mid = (a + b) * 0.5f;
    // Height is dropped so the result can be compared with the prism's centre in the horizontal
    // plane.
    mid.y = 0.f;
    return mid;
}

// Top fan faces up; every side wall faces away from the prism's axis; vertex normals are the face normals
// because no vertex is shared.
TEST(CellMesh, ACellPrismHasFiftyFourVerticesFacingOutwards) {
    const Vector3 centre{1.f, 0.f, -2.f};
    // The final true leaves the bottom out: 6 top triangles and 12 for the walls make 18, with 3
    // unshared vertices each, hence 54.
    auto mesh = HexGridUtils::GenerateHexMesh(true, 2.f, 2.f, centre, true);
    ASSERT_EQ(mesh->vertexCount(), 54);
    ASSERT_EQ(mesh->triangles().size(), 54u);
    ASSERT_EQ(mesh->normals().size(), 54u);
    EXPECT_TRUE(mesh->isReadable());
    for (int t = 0; t < 18; ++t) {
        SCOPED_TRACE(t);
        const Vector3 n = FaceNormal(*mesh, t);
        // Triangles come in a fixed order, 0 to 5 for the top and 6 to 17 for the walls.
        if (t < 6) {
            EXPECT_EQ(n, Vector3::up());
            EXPECT_EQ(mesh->vertices()[mesh->triangles()[3 * t]], centre) << "fans start at the centre";
        } else {
            const Vector3 outward = (WallMidpoint(*mesh, t) - Vector3{centre.x, 0.f, centre.z}).normalized();
            EXPECT_NEAR(n.y, 0.f, 1e-5f);
            // The limit allows less than one degree, so a wall must stand square to its outward
            // direction and not merely lean that way.
            EXPECT_GT(Vector3::Dot(n, outward), 0.9999f) << "side walls face away from the axis";
        }
        // The stored normals must equal the one recomputed from the winding, at each of the three
        // corners.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(mesh->normals()[mesh->triangles()[3 * t + k]], n);
    }
    // The prism hangs below its centre: the top lies at 0 and the walls reach down to -2.
    EXPECT_FLOAT_EQ(mesh->bounds().min().y, -2.f);
    EXPECT_FLOAT_EQ(mesh->bounds().max().y, 0.f);
}

TEST(CellMesh, ABottomFaceIsAddedOnlyForClosedPrismsAndFacesDown) {
    auto closed = HexGridUtils::GenerateHexMesh(true, 2.f, 1.f, Vector3::zero(), false);
    // The bottom adds 6 triangles after the first 18, so 72 vertices, with triangles 18 to 23
    // facing down.
    ASSERT_EQ(closed->vertexCount(), 72);
    for (int t = 18; t < 24; ++t) EXPECT_EQ(FaceNormal(*closed, t), Vector3::down()) << t;
    // Height 0 leaves just the top fan of 6 triangles, 18 vertices, although a bottom was asked
    // for.
    EXPECT_EQ(HexGridUtils::GenerateHexMesh(true, 2.f, 0.f, Vector3::zero(), false)->vertexCount(), 18)
        << "a flat hexagon has neither walls nor bottom";
    EXPECT_FALSE(HexGridUtils::GenerateHexMesh(false, 2.f, 1.f, Vector3::zero(), true)->isReadable());
}

TEST(CellMesh, AFlatObstacleHexagonFansFromItsCentre) {
    const Vector3 centre{5.f, 0.f, 5.f};
    auto mesh = MeshUtils::GenerateHexMesh(2.f, 0.f, centre);
    ASSERT_EQ(mesh->triangles().size(), 18u);
    const auto t = mesh->triangles();
    // Each triangle begins at the centre, and its other two corners lie on the circle of radius 2.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(mesh->vertices()[t[3 * k]], centre);
        EXPECT_NEAR(Vector3::Distance(mesh->vertices()[t[3 * k + 1]], centre), 2.f, 1e-5f);
        EXPECT_NEAR(Vector3::Distance(mesh->vertices()[t[3 * k + 2]], centre), 2.f, 1e-5f);
    }
    EXPECT_EQ(MeshUtils::GenerateHexMesh(2.f, 10.f, Vector3::zero())->vertexCount(), 54) << "no bottom";
}

TEST(CellMesh, AQuadLiesFlatAndFacesUp) {
    // The size is the full side: 4 around (1, 2, 3) reaches 2 each way, so x runs from -1 to 3 and
    // z from 1 to 5, all at height 2.
    auto quad = MeshUtils::GenerateQuadMesh(4.f, {1.f, 2.f, 3.f});
    ASSERT_EQ(quad->vertexCount(), 6);
    EXPECT_EQ(FaceNormal(*quad, 0), Vector3::up());
    EXPECT_EQ(FaceNormal(*quad, 1), Vector3::up());
    EXPECT_EQ(quad->bounds().min(), (Vector3{-1.f, 2.f, 1.f}));
    EXPECT_EQ(quad->bounds().max(), (Vector3{3.f, 2.f, 5.f}));
}

TEST(CellMesh, MeshDataMergesAndReversesWinding) {
    MeshUtils::MeshData a;
    // A quad is stored as six separate vertices, so the indices simply count up and the third
    // vertex is d, not c.
    a.AddQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0});
    EXPECT_EQ(a.indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(a.vertices[2], (Vector3{1, 0, 0})) << "quad (a, b, c, d) is (a, b, d) and (b, c, d)";
    MeshUtils::MeshData b;
    // The true swaps the last two corners, so (1, 0, 0) moves to index 1. In the order given the
    // triangle would face up; reversed, it faces down.
    b.AddTriangle(true, {0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_EQ(b.vertices[1], (Vector3{1, 0, 0}));
    // The merged indices are shifted by the 6 vertices already there: 0, 1, 2 become 6, 7, 8.
    a.Merge(b);
    EXPECT_EQ(a.indices, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(a.vertices.size(), 9u);
    auto mesh = b.GenerateMesh(true);
    EXPECT_EQ(FaceNormal(*mesh, 0), Vector3::down());
}

class CellMeshWorld : public Engine::Testing::World {};

// Every cell of every grid shows one shared mesh until a generation with other sizes rebuilds it; cells
// of the earlier grid keep theirs.
TEST_F(CellMeshWorld, CellsShareOneMeshUntilAGridRebuildsIt) {
    HexGrid& grid = Make("Grid").AddComponent<HexGrid>();
    grid.gridWidth = 2;
    grid.gridHeight = 2;
    grid.GenerateGrid();
    // Opposite corners of the grid are compared by pointer, since equal contents would not prove
    // sharing.
    auto* first = grid.GetCell(0, 0)->GetComponent<Engine::MeshFilter>();
    auto* second = grid.GetCell(1, 1)->GetComponent<Engine::MeshFilter>();
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->sharedMesh);
    EXPECT_EQ(first->sharedMesh.get(), second->sharedMesh.get());
    EXPECT_EQ(first->sharedMesh->vertexCount(), 54);
    EXPECT_TRUE(HexCell::IsMeshValid(first));
    auto* collider = grid.GetCell(0, 0)->GetComponent<Engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    ASSERT_TRUE(collider->sharedMesh);
    EXPECT_EQ(collider->sharedMesh->vertexCount(), 18) << "cells collide with their flat top only";
    EXPECT_EQ(collider->sharedMesh.get(),
              grid.GetCell(1, 1)->GetComponent<Engine::MeshCollider>()->sharedMesh.get());

    HexGrid& big = Make("Big").AddComponent<HexGrid>();
    big.gridWidth = 1;
    big.gridHeight = 1;
    // Only the size matters here: a grid with cells of 5 needs another mesh than the one the first
    // grid shows.
    big.cellSize = 5.f;
    big.GenerateGrid();
    const Mesh* bigMesh = big.GetCell(0, 0)->GetComponent<Engine::MeshFilter>()->sharedMesh.get();
    ASSERT_NE(bigMesh, nullptr);
    EXPECT_NE(bigMesh, first->sharedMesh.get());
    EXPECT_FLOAT_EQ(bigMesh->bounds().max().z, 5.f);
    ASSERT_TRUE(first->sharedMesh) << "the earlier grid's cells keep their mesh";
    // The old mesh still measures 2, so the rebuild made a new one rather than changing the shared
    // one in place.
    EXPECT_FLOAT_EQ(first->sharedMesh->bounds().max().z, 2.f);

    // A cell template with both flags off. Its grid's cells must lack the two components
    // altogether, not just have empty ones.
    GameObject& tpl = GameObject::CreateTemplate("NoMesh");
    auto& bareCell = tpl.AddComponent<HexCell>();
    bareCell.generateMesh = false;
    bareCell.generateCollider = false;
    HexGrid& bare = Make("Bare").AddComponent<HexGrid>();
    bare.gridWidth = 1;
    bare.gridHeight = 1;
    bare.cellPrefab = &tpl;
    bare.GenerateGrid();
    EXPECT_EQ(bare.GetCell(0, 0)->GetComponent<Engine::MeshFilter>(), nullptr);
    EXPECT_EQ(bare.GetCell(0, 0)->GetComponent<Engine::MeshCollider>(), nullptr);
}

}  // namespace
