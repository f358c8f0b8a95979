#pragma once
// Small procedural meshes of the world: a flat square, and the hexagonal prism of blocking cells' obstacles.
#include <memory>

#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Mesh.h"
#include "Game/World/HexMap/HexGridUtils.h"

class MeshUtils {
public:
    using MeshData = Quorvel::HexMap::HexGridUtils::MeshData;

    // A flat square of side `size` about `center` in the horizontal plane; stays readable.
    static std::unique_ptr<Engine::Mesh> GenerateQuadMesh(float size, const Engine::Vector3& center);
    // The cell prism without a bottom face.
    static std::unique_ptr<Engine::Mesh> GenerateHexMesh(bool readable, float hexSize, float depth,
                                                         const Engine::Vector3& center) {
        return Quorvel::HexMap::HexGridUtils::GenerateHexMesh(readable, hexSize, depth, center, true);
    }
    static std::unique_ptr<Engine::Mesh> GenerateHexMesh(float hexSize, float depth,
                                                         const Engine::Vector3& center) {
        return GenerateHexMesh(true, hexSize, depth, center);
    }
};
