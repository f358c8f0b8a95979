/*
 * Checks mesh colliders by dropping bodies on them and aiming rays at them, using hexagonal prisms
 * built in code so that the heights are known in advance. The collider takes a plain pointer to
 * its mesh, so the tests own the mesh in a local unique_ptr. Changes to a mesh or a scale reach
 * the queries through Physics::SyncTransforms or a fixed step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Math/Mathf.h"
#include "Tests/Engine/Physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

// A hexagonal prism `depth` deep whose top face lies at y = 0, corners `radius` from the centre.
std::unique_ptr<Mesh> HexPrism(float radius, float depth) {
    auto mesh = std::make_unique<Mesh>("Hex");
    std::vector<Vector3> v;
    // Vertices 0 to 5 form the top ring and 6 to 11 the bottom one, so 6 + i lies straight below
    // i. Corners start at 30 degrees, which puts flat sides at x = radius * cos 30, about 0.87 *
    // radius.
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 6; ++i) {
            const float a = (60.f * i + 30.f) * Mathf::Deg2Rad;
            v.push_back({radius * std::cos(a), ring == 0 ? 0.f : -depth, radius * std::sin(a)});
        }
    std::vector<int> t;
    // Both caps are fans of four triangles, from corner 0 and corner 6, wound in opposite orders
    // so that the top faces up and the bottom faces down.
    for (int i = 1; i < 5; ++i) t.insert(t.end(), {0, i + 1, i, 6, 6 + i, 7 + i});
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        t.insert(t.end(), {i, j, 6 + i, j, 6 + j, 6 + i});
    }
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    return mesh;
}

using MeshColliderTest = PhysicsWorldTest;

TEST_F(MeshColliderTest, BodyLandsOnATriangleMesh) {
    auto mesh = HexPrism(2.f, 1.f);
    auto& tile = At("Tile", {0, 0, 0}).AddComponent<MeshCollider>();
    tile.SetSharedMesh(mesh.get());
    auto& ball = Ball("Ball", {0.3f, 2, 0.2f}, 0.25f);
    Body(ball);
    FixedSteps(100);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &tile);
    EXPECT_NEAR(hit.distance, 5.f, 1e-3f);
    DestroyImmediate(ball.gameObject());
}

TEST_F(MeshColliderTest, TilesShareAMeshAndFollowTheirScale) {
    auto mesh = HexPrism(1.f, 1.f);
    for (int i = 0; i < 3; ++i) {
        auto& tile = At("Tile" + std::to_string(i), {3.f * i, 0, 0}).AddComponent<MeshCollider>();
        tile.transform().SetLocalScale({1, 2, 1});
        tile.SetSharedMesh(mesh.get());
    }
    Physics::SyncTransforms();
    for (int i = 0; i < 3; ++i) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({3.f * i, -5, 0}, {0, 1, 0}, hit));
        EXPECT_NEAR(hit.point.y, -2.f, 1e-3f) << "bottom at twice the depth";
    }
}

TEST_F(MeshColliderTest, ChangingOrLosingTheMeshRebuildsTheShape) {
    auto mesh = HexPrism(1.f, 1.f);
    auto& tile = At("Tile", {0, 0, 0}).AddComponent<MeshCollider>();
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f)) << "no mesh, no shape";
    tile.sharedMesh = mesh.get();
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));

    auto wide = HexPrism(4.f, 1.f);
    // With radius 1 the prism reaches only x = 0.87; with radius 4 it reaches about 3.46, so the
    // sphere at x = 3 can only touch the new vertices.
    mesh->SetVertices(wide->vertices());
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::CheckSphere({3, 0, 0}, 0.1f)) << "the new vertices count";

    mesh.reset();
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f));
}

TEST_F(MeshColliderTest, ConvexMeshOnABodyFallsAndGivesClosestPoints) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto mesh = HexPrism(1.f, 1.f);
    auto& rock = At("Rock", {0, 3, 0}).AddComponent<MeshCollider>();
    rock.convex = true;
    rock.SetSharedMesh(mesh.get());
    EXPECT_NEAR(rock.ClosestPoint({0, 10, 0}).y, 3.f, 0.05f) << "top face";
    Body(rock);
    FixedSteps(150);
    // The origin lies in the top face and the prism is 1 deep, so at rest it is 1 above the
    // ground's top at y = 0.
    EXPECT_NEAR(rock.transform().position().y, 1.f, 0.06f) << "resting on its bottom face";
}

TEST_F(MeshColliderTest, ClosestPointOnAConcaveMeshWarnsAndReturnsThePoint) {
    auto mesh = HexPrism(1.f, 1.f);
    auto& tile = At("Tile", {0, 0, 0}).AddComponent<MeshCollider>();
    tile.SetSharedMesh(mesh.get());
    EXPECT_EQ(tile.ClosestPoint({0, 5, 0}), (Vector3{0, 5, 0}));
    EXPECT_TRUE(console().Contains(LogType::Warning, "convex"));
}

}  // namespace
}  // namespace Engine::Testing
