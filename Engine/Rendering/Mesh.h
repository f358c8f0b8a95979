#pragma once
// Triangle mesh data: vertices with optional normals, colours and uvs, triangles in sub-meshes.
// Triangles wind clockwise seen from their front; a face normal is cross(b - a, c - a) normalised.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/Object.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class Mesh : public Object {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : Object(std::move(name)) {}

    const std::vector<Vector3>& vertices() const { return vertexList; }
    void SetVertices(std::vector<Vector3> value);
    const std::vector<Vector3>& normals() const { return normalList; }
    void SetNormals(std::vector<Vector3> value) { normalList = std::move(value); }
    const std::vector<Color>& colors() const { return colorList; }
    void SetColors(std::vector<Color> value) { colorList = std::move(value); }
    const std::vector<Vector2>& uv() const { return uvList; }
    void SetUV(std::vector<Vector2> value) { uvList = std::move(value); }

    // All sub-meshes' triangles, in sub-mesh order; setting them makes one sub-mesh.
    std::vector<int> triangles() const;
    void SetTriangles(std::vector<int> value) { SetTriangles(std::move(value), 0); }
    const std::vector<int>& GetTriangles(int subMesh) const;
    void SetTriangles(std::vector<int> value, int subMesh);
    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    void SetSubMeshCount(int count);
    int vertexCount() const { return static_cast<int>(vertexList.size()); }

    const Bounds& bounds() const { return meshBounds; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of its faces' normals.
    void RecalculateNormals();
    void Clear();
    // Takes every array, sub-mesh, bound and the readable flag of another mesh (the name stays).
    void CopyFrom(const Mesh& source);

    bool isReadable() const { return readable; }
    void SetIsReadable(bool value) { readable = value; }
    // Bumped on every change, so consumers (physics, navigation) can tell when to rebuild.
    uint64_t version() const { return changeVersion; }

private:
    std::vector<Vector3> vertexList;
    std::vector<Vector3> normalList;
    std::vector<Color> colorList;
    std::vector<Vector2> uvList;
    std::vector<std::vector<int>> subMeshes{std::vector<int>{}};
    Bounds meshBounds{};
    bool readable = true;
    uint64_t changeVersion = 0;
};

}  // namespace Engine
