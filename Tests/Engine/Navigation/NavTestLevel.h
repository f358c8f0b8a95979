#pragma once
// The small authored level the navigation tests walk on, built from meshes in code:
// a 20 x 20 floor split by a wall (open at its far end, z 4..10) and, across a 3 unit gap, a separate island.
#include <memory>
#include <vector>

#include "Engine/Math/Vector3.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Rendering/Mesh.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {

// A flat rectangle at height y, facing up.
std::unique_ptr<Mesh> MakeQuad(float x0, float z0, float x1, float z1, float y = 0.f);
// A closed box between two corners.
std::unique_ptr<Mesh> MakeBox(const Vector3& min, const Vector3& max);

class NavLevel : public World {
protected:
    static constexpr float kWallEndZ = 4.f;

    void SetUp() override;
    // Builds the level's mesh from its meshes through a surface on object "Level".
    NavMeshSurface& BuildLevel();
    // A fresh surface over the level's meshes (after Application::Reset, say).
    void MakeSurface();
    GameObject& MakeAgentObject(const std::string& name, const Vector3& at);

    std::vector<std::unique_ptr<Mesh>> meshes;
    NavMeshSurface* surface = nullptr;
};

}  // namespace Engine::Testing
