/*
 * Builds the meshes of the navigation test level, hands them to a surface and offers helpers to
 * bake it and to put agents on it. SetUp fills the mesh list first and then makes the surface,
 * which only gets the meshes listed at that moment. Baking is left to each test through
 * BuildLevel, so a test can add objects beforehand.
 */
#include "Tests/Engine/Navigation/NavTestLevel.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Navigation/NavMeshAgent.h"

namespace Engine::Testing {

std::unique_ptr<Mesh> MakeQuad(float x0, float z0, float x1, float z1, float y) {
    auto mesh = std::make_unique<Mesh>("Quad");
    mesh->SetVertices({{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
    // Wound so that Cross(b - a, c - a) points to +y, which makes the quad face up.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

std::unique_ptr<Mesh> MakeBox(const Vector3& lo, const Vector3& hi) {
    auto mesh = std::make_unique<Mesh>("Box");
    // The four lower corners come first and the upper four follow in the same order, so corner i +
    // 4 sits right above corner i in the index list below.
    mesh->SetVertices({{lo.x, lo.y, lo.z},
                       {lo.x, lo.y, hi.z},
                       {hi.x, lo.y, hi.z},
                       {hi.x, lo.y, lo.z},
                       {lo.x, hi.y, lo.z},
                       {lo.x, hi.y, hi.z},
                       {hi.x, hi.y, hi.z},
                       {hi.x, hi.y, lo.z}});
    mesh->SetTriangles({4, 5, 6, 4, 6, 7,  // top
                        0, 2, 1, 0, 3, 2,  // bottom
                        0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
    return mesh;
}

void NavLevel::SetUp() {
    World::SetUp();
    meshes.push_back(MakeQuad(-10.f, -10.f, 10.f, 10.f));
    meshes.push_back(MakeBox({-0.5f, 0.f, -10.f}, {0.5f, 2.5f, kWallEndZ}));
    meshes.push_back(MakeQuad(13.f, -10.f, 20.f, 10.f));
    MakeSurface();
}

void NavLevel::MakeSurface() {
    surface = &Make("Level").AddComponent<NavMeshSurface>();
    // The vertices are already in world coordinates, hence the identity matrix.
    for (auto& mesh : meshes) surface->AddSource(*mesh, Matrix4x4::identity());
}

NavMeshSurface& NavLevel::BuildLevel() {
    // ASSERT_TRUE would not compile here, as it needs a function returning void; after a failed
    // build the test carries on.
    EXPECT_TRUE(surface->BuildNavMesh());
    return *surface;
}

GameObject& NavLevel::MakeAgentObject(const std::string& name, const Vector3& at) {
    GameObject& go = Make(name);
    go.transform().SetPosition(at);
    go.AddComponent<NavMeshAgent>();
    return go;
}

}  // namespace Engine::Testing
