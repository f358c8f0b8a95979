/*
 * Builds a square from two triangles sharing the diagonal from p to r; both wind the same way, so
 * the halves face the same side.
 */
#include "Game/World/MeshUtils.h"

std::unique_ptr<Engine::Mesh> MeshUtils::GenerateQuadMesh(float size, const Engine::Vector3& center) {
    const float h = size * 0.5f;
    const Engine::Vector3 p = center + Engine::Vector3{-h, 0.f, -h};
    const Engine::Vector3 q = center + Engine::Vector3{h, 0.f, -h};
    const Engine::Vector3 r = center + Engine::Vector3{h, 0.f, h};
    const Engine::Vector3 s = center + Engine::Vector3{-h, 0.f, h};
    MeshData data;
    data.AddTriangle(r, q, p);
    data.AddTriangle(s, r, p);
    return data.GenerateMesh(true);
}
