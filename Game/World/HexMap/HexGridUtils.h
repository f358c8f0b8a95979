#pragma once
// Building the cells' hexagonal prism meshes, and small scene helpers of the hex map.
#include <memory>
#include <vector>

#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Mesh.h"

namespace Engine {
class GameObject;
class MeshFilter;
}  // namespace Engine

namespace Quorvel::HexMap {

class HexGridUtils {
public:
    // A mesh under construction. Vertices are never shared between triangles, so every face keeps its
    // own normal and every edge vertex can be painted on its own.
    class MeshData {
    public:
        std::vector<Engine::Vector3> vertices;
        std::vector<int> indices;

        void AddTriangle(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c) {
            AddTriangle(false, a, b, c);
        }
        // `inverse` reverses the winding (a, c, b).
        void AddTriangle(bool inverse, const Engine::Vector3& a, const Engine::Vector3& b,
                         const Engine::Vector3& c);
        void AddQuad(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c,
                     const Engine::Vector3& d);
        void Merge(const MeshData& other);
        std::unique_ptr<Engine::Mesh> GenerateMesh(bool readable) const;
    };

    // Destroys a scene object at the end of the frame.
    static void Destroy(Engine::GameObject* object);
    // The filter shows a mesh with at least one vertex.
    static bool ContainsMesh(const Engine::MeshFilter* meshFilter);

    // A hexagonal prism: top fan, side walls when depth > 0, and a bottom unless concave.
    static std::unique_ptr<Engine::Mesh> GenerateHexMesh(bool readable, float hexSize, float depth,
                                                         const Engine::Vector3& center, bool concave);
    static std::unique_ptr<Engine::Mesh> GenerateHexMesh(float hexSize, float depth,
                                                         const Engine::Vector3& center, bool concave) {
        return GenerateHexMesh(true, hexSize, depth, center, concave);
    }
};

}  // namespace Quorvel::HexMap
