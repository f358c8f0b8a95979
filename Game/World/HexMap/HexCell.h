#pragma once
// One cell of a hex grid, on its own child object of the grid. All cells share one visual mesh and one
// collision mesh, rebuilt when a grid generates with other sizes.
#include <array>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Game/World/HexMap/HexGrid.h"

namespace Quorvel::HexMap {

class HexCell : public Engine::Behaviour {
public:
    // One edge of a cell.
    struct Frontier {
        Engine::Vector3 start;
        Engine::Vector3 end;

        bool IsValid() const { return Engine::Vector3::Distance(start, end) > 0.f; }
        // Start to midpoint in blue, midpoint to end in red, lifted by `up`.
        void DebugDraw(float duration, float up) const;
    };

    // Authored.
    bool generateMesh = true;
    bool generateCollider = true;
    // Set at generation.
    Engine::Vector2Int cellCoordinate;
    Engine::Ref<HexGrid> grid;

    Engine::Vector2Int Coordinate() const { return cellCoordinate; }
    HexGrid* Grid() const { return grid.get(); }
    float WorldSize() const;
    float WorldInnderSize() const;
    std::vector<HexCell*> Neighbors() const { return GetNeighbors(1); }
    std::array<HexCell*, 6> OrientedNeighbors() const;
    // "Cell:(3, 4)"
    std::string ToString() const;

    void GenerateCell(HexGrid& owner, int i, int j, float cellSize, float cellDepth);

    std::vector<HexCell*> GetNeighbors(int depth) const;
    int GetDistance(const HexCell& other) const;
    bool IsNeighbourTo(const HexCell& other) const { return GetHexDirection(&other) >= 0; }
    // Slot of `other` among the oriented neighbours, -1 when it is not one.
    int GetHexDirection(const HexCell* other) const;
    std::array<Engine::Vector3, 7> GetCorners(float offset) const;
    Frontier GetFrontier(HexGrid::HexDirection direction, float offset) const;
    // The edge shared with a neighbour; the zero frontier when `other` is none or not a neighbour.
    Frontier GetFrontier(const HexCell* other) const;
    static Frontier GetWorldFrontier(HexGrid::HexDirection direction, const Engine::Vector3& center,
                                     float cellSize, float offset);

    // The class-wide meshes, built on first need with the given sizes. The resource store owns them, so
    // cells built before a rebuild keep theirs.
    static Engine::Mesh* CellMesh(float cellSize, float cellDepth);
    static Engine::Mesh* CollisionMesh(float cellSize);
    static void ClearCachedMeshes();
    static bool IsMeshValid(const Engine::MeshFilter* meshFilter);

private:
    Engine::Vector3 WorldPosition() const;

    static inline Engine::Ref<Engine::Mesh> cellMesh;
    static inline Engine::Ref<Engine::Mesh> collisionMesh;

    BOOST_DESCRIBE_CLASS(HexCell, (Engine::Behaviour), (generateMesh, generateCollider, cellCoordinate, grid),
                         (), ())
};

}  // namespace Quorvel::HexMap
