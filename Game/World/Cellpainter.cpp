/*
 * Recolours mesh vertices, either all of them or those picked by their distance to chosen hexagon
 * edges. The colour-and-mask overloads wrap their arguments into a function through Masked and
 * forward to the overloads that take a function. Those check that the mesh is readable, turn the
 * edge choice into a list of vertex indices and hand it to PaintMeshVertices. That method does the
 * writing: it ensures a colour buffer of the right size, changes a copy and stores the copy back.
 * No state is kept between calls.
 */
#include "Game/World/Cellpainter.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Rendering/Debug.h"
#include "Game/World/HexMap/HexCell.h"
#include "Z_External/QuorvelFramework/Debug/SceneDebug.h"
#include "Z_External/QuorvelFramework/MathUtils.h"

using Engine::Color;
using Engine::Mesh;
using Engine::Vector3;
using Quorvel::HexMap::HexCell;

namespace {

// Bit d of the mask selects direction d, so 5 (bits 0 and 2) yields the edges of directions 0 and
// 2. Bits above the sixth are ignored. The edges are built about the origin with no offset, so
// they match vertices given in the cell's local space.
std::vector<HexCell::Frontier> Edges(int directions, float cellSize) {
    std::vector<HexCell::Frontier> edges;
    for (int d = 0; d < 6; ++d)
        if (directions & (1 << d))
            edges.push_back(HexCell::GetWorldFrontier(static_cast<Cellpainter::HexDirection>(d),
                                                      Vector3::zero(), cellSize, 0.f));
    return edges;
}

// Walks the vertices once, so the indices come out in ascending order and a corner vertex shared
// by two chosen edges is listed only once.
std::vector<int> SelectByEdges(const Mesh& mesh, int directions, float cellSize, float eps, bool onEdge) {
    const auto edges = Edges(directions, cellSize);
    const auto& vertices = mesh.vertices();
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(vertices.size()); ++i) {
        const bool onAny = std::any_of(edges.begin(), edges.end(), [&](const HexCell::Frontier& edge) {
            // The distance is taken in the XZ plane, so vertices that stand above one another on a
            // side wall are selected together, whatever their height.
            return MathUtils::PointLineDistanceXZ(vertices[i], edge.start, edge.end, false) <= eps;
        });
        // With onEdge true this keeps the vertices near at least one edge, with false exactly the
        // others. Without edges onAny is false for every vertex, so the two cases give an empty
        // list and a full one.
        if (onAny == onEdge) indices.push_back(i);
    }
    return indices;
}

void Warn(const char* prefix, const Mesh& mesh) {
    Engine::Console::LogWarning(std::string(prefix) + mesh.name() + " is not readable");
}

}  // namespace

bool Cellpainter::CheckReadable(const Mesh& mesh) {
    if (mesh.isReadable()) return true;
    Warn("Unbale to paint vertices on mesh : ", mesh);
    return false;
}

Cellpainter::ComputeColor Cellpainter::Masked(const Color& color, ColorMask mask) {
    // Colour and mask are captured by value, so the returned function stays usable after the
    // arguments have gone.
    return [color, mask](const Color& current) { return LibUtils::Colorize(current, color, mask); };
}

void Cellpainter::PaintMesh(Mesh& mesh, const Color& color, ColorMask mask, bool uploadData) {
    PaintMesh(mesh, Masked(color, mask), uploadData);
}

void Cellpainter::PaintMesh(Mesh& mesh, const ComputeColor& paintFunction, bool) {
    if (!CheckReadable(mesh)) return;
    PaintMeshVertices(mesh, paintFunction, nullptr);
}

void Cellpainter::PaintFrontier(Mesh& mesh, HexDirection direction, const Color& color, float cellSize,
                                ColorMask mask, bool uploadData) {
    PaintFrontier(mesh, direction, Masked(color, mask), cellSize, uploadData);
}

void Cellpainter::PaintFrontier(Mesh& mesh, HexDirection direction, const ComputeColor& color, float cellSize,
                                bool) {
    // Checked before selecting, because the selection already reads the mesh's vertices.
    if (!CheckReadable(mesh)) return;
    const auto indices = SelectFrontierVertexIndices(mesh, direction, cellSize, kEdgeTolerance);
    PaintMeshVertices(mesh, color, &indices);
}

void Cellpainter::PaintFrontiers(Mesh& mesh, int directions, const Color& color, float cellSize,
                                 ColorMask mask, bool uploadData) {
    PaintFrontiers(mesh, directions, Masked(color, mask), cellSize, uploadData);
}

void Cellpainter::PaintFrontiers(Mesh& mesh, int directions, const ComputeColor& color, float cellSize,
                                 bool) {
    if (!CheckReadable(mesh)) return;
    const auto indices = SelectFrontiersVertexIndices(mesh, directions, cellSize, kEdgeTolerance);
    PaintMeshVertices(mesh, color, &indices);
}

void Cellpainter::PaintAllWithoutFrontiers(Mesh& mesh, int directions, const ComputeColor& color,
                                           float cellSize, bool) {
    if (!CheckReadable(mesh)) return;
    const auto indices = ExcludeFrontiersVertexIndices(mesh, directions, cellSize, kEdgeTolerance);
    PaintMeshVertices(mesh, color, &indices);
}

std::vector<int> Cellpainter::SelectFrontierVertexIndices(const Mesh& mesh, HexDirection direction,
                                                          float cellSize, float eps) {
    return SelectByEdges(mesh, 1 << static_cast<int>(direction), cellSize, eps, true);
}

std::vector<int> Cellpainter::SelectFrontiersVertexIndices(const Mesh& mesh, int directions, float cellSize,
                                                           float eps) {
    // Only the low six bits name edges. A mask such as 64 has none of them and returns here
    // without a walk over the vertices.
    if ((directions & 63) == 0) return {};
    return SelectByEdges(mesh, directions, cellSize, eps, true);
}

std::vector<int> Cellpainter::ExcludeFrontiersVertexIndices(const Mesh& mesh, int directions, float cellSize,
                                                            float eps) {
    // There is no early return for a mask without edges: it has to yield every vertex, which the
    // helper does when its edge list is empty.
    return SelectByEdges(mesh, directions, cellSize, eps, false);
}

void Cellpainter::PaintMeshVertices(Mesh& mesh, const Color& color, ColorMask mask,
                                    const std::vector<int>* indices) {
    PaintMeshVertices(mesh, Masked(color, mask), indices);
}

void Cellpainter::PaintMeshVertices(Mesh& mesh, const ComputeColor& colorFunc,
                                    const std::vector<int>* indices) {
    // Tested before readability, so an empty selection neither logs a warning nor gives the mesh a
    // colour buffer.
    if (indices && indices->empty()) return;
    if (!mesh.isReadable()) {
        Warn("Unable to paint vertices on mesh : ", mesh);
        return;
    }
    // Has to come before the copy below: on a mesh without colours the copy would be empty and
    // each index would fail the range check.
    VerifyMeshColorBuffer(&mesh, Color{0.f, 0.f, 0.f, 0.f});
    std::vector<Color> colors = mesh.colors();
    if (indices) {
        // Indices outside the buffer are skipped. A repeated index runs the function again on its
        // own result, which matters for functions that blend or add.
        for (int i : *indices)
            if (i >= 0 && i < static_cast<int>(colors.size())) colors[i] = colorFunc(colors[i]);
    } else {
        for (Color& c : colors) c = colorFunc(c);
    }
    mesh.SetColors(std::move(colors));
}

void Cellpainter::VerifyMeshColorBuffer(Mesh* mesh, const Color& defaultColor) {
    if (!mesh) return;
    // Any difference in size replaces the whole buffer and drops the colours it held: 6 colours on
    // 7 vertices become 7 default ones.
    if (mesh->colors().size() != mesh->vertices().size())
        mesh->SetColors(std::vector<Color>(mesh->vertices().size(), defaultColor));
}

void Cellpainter::DebugMeshPainterFrontier(const Mesh& mesh, HexDirection direction, float cellSize,
                                           float duration, bool depthTest) {
    for (int i : SelectFrontierVertexIndices(mesh, direction, cellSize, kEdgeTolerance))
        Quorvel::Debug::SceneDebug::DrawCube(depthTest, mesh.vertices()[i], Vector3::one() * 0.05f);
    const HexCell::Frontier edge = HexCell::GetWorldFrontier(direction, Vector3::zero(), cellSize, 0.f);
    // Normalised first, so that the line overshoots by the same length for every cell size.
    const Vector3 along = (edge.end - edge.start).normalized() * 100.f;
    Engine::Debug::DrawLine(edge.start - along, edge.end + along, Color::blue(), duration, depthTest);
}
