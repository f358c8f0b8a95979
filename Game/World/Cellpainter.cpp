#include "Game/World/Cellpainter.h"

#include <array>
#include <cmath>

#include "Engine/Core/Console.h"
#include "Game/World/HexMap/HexCell.h"

using Engine::Color;
using Engine::Mesh;
using Engine::Vector3;
using Quorvel::HexMap::HexCell;

namespace {

// The edges of a mask as lines in the horizontal plane: a point and a unit direction each.
struct EdgeLine {
    float x, z, dx, dz;
};

std::vector<EdgeLine> EdgeLines(int directions, float cellSize) {
    std::vector<EdgeLine> lines;
    for (int d = 0; d < 6; ++d) {
        if (!(directions & (1 << d))) continue;
        const HexCell::Frontier edge = HexCell::GetWorldFrontier(static_cast<Cellpainter::HexDirection>(d),
                                                                 Vector3::zero(), cellSize, 0.f);
        float dx = edge.end.x - edge.start.x;
        float dz = edge.end.z - edge.start.z;
        const float length = std::sqrt(dx * dx + dz * dz);
        if (length > 0.f) {
            dx /= length;
            dz /= length;
        }
        lines.push_back({edge.start.x, edge.start.z, dx, dz});
    }
    return lines;
}

bool OnAnyLine(const Vector3& v, const std::vector<EdgeLine>& lines, float eps) {
    for (const EdgeLine& line : lines) {
        // Distance to the line through the edge: the cross product with its unit direction.
        const float distance = std::fabs((v.x - line.x) * line.dz - (v.z - line.z) * line.dx);
        if (distance <= eps) return true;
    }
    return false;
}

std::vector<int> SelectByEdges(const Mesh& mesh, int directions, float cellSize, float eps, bool onEdge) {
    const auto lines = EdgeLines(directions, cellSize);
    const auto& vertices = mesh.vertices();
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(vertices.size()); ++i)
        if (OnAnyLine(vertices[i], lines, eps) == onEdge) indices.push_back(i);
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
    return [color, mask](const Color& current) { return ApplyColorMask(current, color, mask); };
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
    if ((directions & 63) == 0) return {};
    return SelectByEdges(mesh, directions, cellSize, eps, true);
}

std::vector<int> Cellpainter::ExcludeFrontiersVertexIndices(const Mesh& mesh, int directions, float cellSize,
                                                            float eps) {
    return SelectByEdges(mesh, directions, cellSize, eps, false);
}

void Cellpainter::PaintMeshVertices(Mesh& mesh, const Color& color, ColorMask mask,
                                    const std::vector<int>* indices) {
    PaintMeshVertices(mesh, Masked(color, mask), indices);
}

void Cellpainter::PaintMeshVertices(Mesh& mesh, const ComputeColor& colorFunc,
                                    const std::vector<int>* indices) {
    if (indices && indices->empty()) return;
    if (!mesh.isReadable()) {
        Warn("Unable to paint vertices on mesh : ", mesh);
        return;
    }
    VerifyMeshColorBuffer(&mesh, Color{0.f, 0.f, 0.f, 0.f});
    std::vector<Color> colors = mesh.colors();
    if (indices) {
        for (int i : *indices)
            if (i >= 0 && i < static_cast<int>(colors.size())) colors[i] = colorFunc(colors[i]);
    } else {
        for (Color& c : colors) c = colorFunc(c);
    }
    mesh.SetColors(std::move(colors));
}

void Cellpainter::VerifyMeshColorBuffer(Mesh* mesh, const Color& defaultColor) {
    if (!mesh) return;
    if (mesh->colors().size() != mesh->vertices().size())
        mesh->SetColors(std::vector<Color>(mesh->vertices().size(), defaultColor));
}
