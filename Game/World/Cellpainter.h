#pragma once
// Writes vertex colours into a cell's mesh: all of it, or only the vertices on chosen hexagon edges, so
// that a cell blends into its neighbour along their shared edge. Meshes are painted in the cell's local
// space (a hexagon of the given size about the origin). Upload flags are kept for callers; the mesh model
// holds its arrays directly, so there is nothing further to send.
#include <functional>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Rendering/Mesh.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Z_External/QuorvelFramework/LibUtils.h"

class Cellpainter {
public:
    using ColorMask = LibUtils::ColorMask;
    using ComputeColor = std::function<Engine::Color(const Engine::Color&)>;
    using HexDirection = Quorvel::HexMap::HexGrid::HexDirection;

    // A vertex lies on an edge within this distance (horizontal plane) of the edge's line.
    static constexpr float kEdgeTolerance = 0.05f;

    static void PaintMesh(Engine::Mesh& mesh, const Engine::Color& color, ColorMask mask, bool uploadData);
    static void PaintMesh(Engine::Mesh& mesh, const ComputeColor& paintFunction, bool uploadData);
    static void PaintFrontier(Engine::Mesh& mesh, HexDirection direction, const Engine::Color& color,
                              float cellSize, ColorMask mask, bool uploadData);
    static void PaintFrontier(Engine::Mesh& mesh, HexDirection direction, const ComputeColor& color,
                              float cellSize, bool uploadData);
    // `directions` is a CellFrontiers mask; a mask without edges paints nothing.
    static void PaintFrontiers(Engine::Mesh& mesh, int directions, const Engine::Color& color, float cellSize,
                               ColorMask mask, bool uploadData);
    static void PaintFrontiers(Engine::Mesh& mesh, int directions, const ComputeColor& color, float cellSize,
                               bool uploadData);
    // Every vertex on none of the mask's edges (all of them for a mask without edges).
    static void PaintAllWithoutFrontiers(Engine::Mesh& mesh, int directions, const ComputeColor& color,
                                         float cellSize, bool uploadData);

    static std::vector<int> SelectFrontierVertexIndices(const Engine::Mesh& mesh, HexDirection direction,
                                                        float cellSize, float eps);
    static std::vector<int> SelectFrontiersVertexIndices(const Engine::Mesh& mesh, int directions,
                                                         float cellSize, float eps);
    static std::vector<int> ExcludeFrontiersVertexIndices(const Engine::Mesh& mesh, int directions,
                                                          float cellSize, float eps);

    // `indices` null paints every vertex; an empty list paints nothing.
    static void PaintMeshVertices(Engine::Mesh& mesh, const Engine::Color& color, ColorMask mask,
                                  const std::vector<int>* indices);
    static void PaintMeshVertices(Engine::Mesh& mesh, const ComputeColor& colorFunc,
                                  const std::vector<int>* indices);
    // Marks the vertices on an edge and draws the edge's line, 100 units past both ends.
    static void DebugMeshPainterFrontier(const Engine::Mesh& mesh, HexDirection direction, float cellSize,
                                         float duration, bool depthTest);
    // Gives a mesh without one colour per vertex a colour buffer of `defaultColor`.
    static void VerifyMeshColorBuffer(Engine::Mesh* mesh, const Engine::Color& defaultColor);

private:
    static bool CheckReadable(const Engine::Mesh& mesh);
    static ComputeColor Masked(const Engine::Color& color, ColorMask mask);
};
