/*
 * Builds hexagonal prism meshes and offers small helpers for destroying objects and checking
 * meshes. GenerateHexMesh collects triangles in a MeshData, whose GenerateMesh turns them into an
 * engine mesh owned by the caller. AddTriangle gives each triangle three vertices of its own, so
 * neighbouring faces share no vertex or normal.
 */
#include "Game/World/HexMap/HexGridUtils.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Game/World/HexMap/HexMetrics.h"

namespace Quorvel::HexMap {

using Engine::Vector3;

void HexGridUtils::MeshData::AddTriangle(bool inverse, const Vector3& a, const Vector3& b, const Vector3& c) {
    const int n = static_cast<int>(vertices.size());
    vertices.push_back(a);
    // Swapping the last two corners reverses the winding, which turns the face the other way.
    vertices.push_back(inverse ? c : b);
    vertices.push_back(inverse ? b : c);
    indices.insert(indices.end(), {n, n + 1, n + 2});
}

void HexGridUtils::MeshData::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    AddTriangle(a, b, d);
    AddTriangle(b, c, d);
}

void HexGridUtils::MeshData::Merge(const MeshData& other) {
    // Taken before the insert: with 3 vertices already here, the other mesh's index 0 becomes 3.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int index : other.indices) indices.push_back(index + base);
}

std::unique_ptr<Engine::Mesh> HexGridUtils::MeshData::GenerateMesh(bool readable) const {
    auto mesh = std::make_unique<Engine::Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetTriangles(indices);
    mesh->RecalculateNormals();
    mesh->SetIsReadable(readable);
    return mesh;
}

void HexGridUtils::Destroy(Engine::GameObject* object) {
    if (object) Engine::Destroy(object);
}

bool HexGridUtils::ContainsMesh(const Engine::MeshFilter* meshFilter) {
    // The filter's own copy, once made, is what its shared mesh points at.
    const Engine::Mesh* mesh = meshFilter ? meshFilter->sharedMesh.get() : nullptr;
    return mesh && mesh->vertexCount() > 0;
}

std::unique_ptr<Engine::Mesh> HexGridUtils::GenerateHexMesh(bool readable, float hexSize, float depth,
                                                            const Vector3& center, bool concave) {
    const auto k = HexMetrics::GetHexCorners(hexSize, center);
    // Points up despite its name; the code below subtracts it to reach the lower rim.
    const Vector3 down = Vector3::up() * depth;
    MeshData data;
    // k[i + 1] reaches k[6], so the corners need a seventh entry that closes the ring.
    for (int i = 0; i < 6; ++i) data.AddTriangle(center, k[i], k[i + 1]);
    if (depth > 0.f) {
        for (int i = 0; i < 6; ++i) {
            data.AddTriangle(k[i] - down, k[i + 1] - down, k[i]);
            data.AddTriangle(k[i + 1] - down, k[i + 1], k[i]);
        }
        // The underside reverses the top's winding to face down. With it the mesh has 18 + 36 + 18
        // = 72 vertices, without it 54.
        if (!concave)
            for (int i = 0; i < 6; ++i) data.AddTriangle(true, center - down, k[i] - down, k[i + 1] - down);
    }
    return data.GenerateMesh(readable);
}

}  // namespace Quorvel::HexMap
