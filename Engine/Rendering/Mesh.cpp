/*
 * Edits mesh arrays and keeps the derived bounds and the change counter in step with the
 * operations here. Vertices have to be set before triangles, since SetTriangles checks its indices
 * against the current vertex count, and RecalculateNormals needs both.
 */
#include "Engine/Rendering/Mesh.h"

#include "Engine/Core/Console.h"

namespace Engine {

void Mesh::SetVertices(std::vector<Vector3> value) {
    vertexList = std::move(value);
    ++changeVersion;
    RecalculateBounds();
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : subMeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // A static empty list gives the returned reference something to refer to for a bad index.
    static const std::vector<int> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes[subMesh];
}

void Mesh::SetTriangles(std::vector<int> value, int subMesh) {
    if (value.size() % 3 != 0) {
        Console::LogError("Mesh '" + name() + "': triangle index count must be a multiple of 3");
        return;
    }
    for (int index : value)
        if (index < 0 || index >= vertexCount()) {
            Console::LogError("Mesh '" + name() + "': triangle index " + std::to_string(index) +
                              " is outside the vertex range");
            return;
        }
    // Reached only once all indices have passed, so a rejected list changes nothing. Setting
    // sub-mesh 2 on a mesh with one makes three, with number 1 left empty.
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    if (subMesh < 0) return;
    subMeshes[subMesh] = std::move(value);
    ++changeVersion;
}

void Mesh::SetSubMeshCount(int count) {
    // A mesh keeps at least one sub-mesh, so a count of 0 or less gives 1.
    subMeshes.resize(count < 1 ? 1 : count);
    ++changeVersion;
}

void Mesh::RecalculateBounds() {
    if (vertexList.empty()) {
        meshBounds = Bounds{};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vector3 lo = vertexList.front();
    Vector3 hi = lo;
    for (const Vector3& v : vertexList) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    meshBounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normalList.assign(vertexList.size(), Vector3::zero());
    for (auto& sub : subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            const Vector3& a = vertexList[sub[i]];
            const Vector3& b = vertexList[sub[i + 1]];
            const Vector3& c = vertexList[sub[i + 2]];
            // Normalising first gives each face equal weight whatever its area. For a = (0,0,0), b
            // = (0,1,0), c = (1,0,0) the normal is (0,0,-1).
            Vector3 n = Vector3::Cross(b - a, c - a).normalized();
            for (int k = 0; k < 3; ++k) normalList[sub[i + k]] += n;
        }
    for (auto& n : normalList) n = n.normalized();
    ++changeVersion;
}

void Mesh::Clear() {
    vertexList.clear();
    normalList.clear();
    colorList.clear();
    uvList.clear();
    subMeshes.assign(1, {});
    meshBounds = Bounds{};
    ++changeVersion;
}

void Mesh::CopyFrom(const Mesh& source) {
    if (&source == this) return;
    vertexList = source.vertexList;
    normalList = source.normalList;
    colorList = source.colorList;
    uvList = source.uvList;
    subMeshes = source.subMeshes;
    meshBounds = source.meshBounds;
    readable = source.readable;
    // Counts on from this mesh's own version instead of taking the source's, so a watcher of this
    // mesh sees it rise.
    ++changeVersion;
}

}  // namespace Engine
