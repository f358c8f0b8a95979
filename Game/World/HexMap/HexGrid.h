#pragma once
// The world's rectangular grid of pointy-top hexagonal cells, in offset coordinates (x = column along +x,
// y = row along +z). Odd rows shift half a column right, or left when the grid is inversed.
// It owns one child object per cell and answers every geometric question about cells.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Math/Vector3.h"

namespace Quorvel::HexMap {

class HexCell;

class HexGrid : public Engine::Behaviour {
public:
    // Direction from a cell to a neighbour; also the slot order of every six-slot neighbour list.
    enum class HexDirection : int {
        NorthWest = 0,
        NorthEast = 1,
        East = 2,
        SouthEast = 3,
        SouthWest = 4,
        West = 5
    };
    BOOST_DESCRIBE_NESTED_ENUM(HexDirection, NorthWest, NorthEast, East, SouthEast, SouthWest, West)

    using GridEvent = Engine::Event<>;
    using CellCreateEvent = Engine::Event<HexCell&>;

    // Authored.
    int gridWidth = 10;
    int gridHeight = 10;
    float cellSize = 2.f;    // outer radius, centre to corner
    float cellOffset = 0.f;  // extra spacing per column and per row
    float cellsDepth = 2.f;  // height of each cell mesh's side walls
    bool inversed = false;
    bool automaticGeneration = false;
    Engine::Ref<Engine::GameObject> cellPrefab;  // template carrying a HexCell; optional

    GridEvent OnRegenerateGrid;
    GridEvent OnCreateGrid;
    GridEvent OnGridCreated;
    CellCreateEvent OnCreateCell;

    int Width() const { return gridWidth; }
    int Height() const { return gridHeight; }
    Engine::Vector2Int GridSize() const { return {gridWidth, gridHeight}; }
    bool Inversed() const { return inversed; }
    bool AutomaticGeneration() const { return automaticGeneration; }
    Engine::GameObject* CellPrefab() const { return cellPrefab.get(); }
    // Row-major slots (x + y * width); a slot whose cell was destroyed reads as none.
    const std::vector<Engine::Ref<HexCell>>& Cells() const { return cells; }
    bool IsGenerated() const { return !cells.empty(); }
    bool IsBufferGenerated() const { return IsGenerated(); }
    float CellsWorldSize() const { return cellSize; }
    float CellsWorldOffset() const { return cellOffset; }

    void GenerateGrid();
    void RegenerateGrid();
    void ClearGrid();
    void RegenerateCell(Engine::Vector2Int coordinate);
    void SetGridSize(Engine::Vector2Int size, bool regenerate);
    void SetInversed(bool value, bool regenerate);
    void ClearSerializedGeneratedData() {}

    HexCell* GetCell(int i, int j) const;
    HexCell* GetCell(Engine::Vector2Int coordinate) const { return GetCell(coordinate.x, coordinate.y); }
    int GetIndex(int i, int j) const { return i + j * gridWidth; }
    int GetIndex(Engine::Vector2Int coordinate) const { return GetIndex(coordinate.x, coordinate.y); }
    bool IsCellInGrid(const HexCell* cell) const;

    // Neighbour coordinates in direction order, whether or not cells exist there.
    static std::array<Engine::Vector2Int, 6> GetNeighborsCoord(Engine::Vector2Int coordinate, bool inversed);
    std::array<Engine::Vector2Int, 6> GetNeighborsCoord(Engine::Vector2Int coordinate) const {
        return GetNeighborsCoord(coordinate, inversed);
    }
    static Engine::Vector2Int GetNeighbour(Engine::Vector2Int coordinate, bool inversed,
                                           HexDirection direction);

    std::array<HexCell*, 6> GetOrientedNeighbors(const HexCell& cell) const;
    HexCell* GetOrientedNeighbour(const HexCell& cell, HexDirection direction) const;
    // Every cell within `depth` steps, centre excluded: the first ring in direction order, then the cells
    // reached through each ring cell in turn (a depth-first order, not rings).
    std::vector<HexCell*> GetNeighbors(const HexCell* cell, int depth) const;
    std::vector<HexCell*> GetNeighbors(int i, int j, int depth) const;
    // Union of the depth-1 neighbours of the given cells, in order.
    std::vector<HexCell*> GetNeighbors(const std::vector<HexCell*>& cellList, bool excludeCellsInList) const;
    std::vector<HexCell*> GetNeighbors(const std::vector<Engine::Vector2Int>& coordinates,
                                       bool excludeCellsInList) const;

    static int Distance(Engine::Vector2Int from, Engine::Vector2Int to, bool inversed);
    int Distance(Engine::Vector2Int from, Engine::Vector2Int to) const {
        return Distance(from, to, inversed);
    }
    int Distance(const HexCell& from, const HexCell& to) const;

    static Engine::Vector3 GetCellLocalPosition(int i, int j, float cellSize, float cellOffset, bool inverse);
    Engine::Vector3 GetCellLocalPosition(int i, int j) const {
        return GetCellLocalPosition(i, j, cellSize, cellOffset, inversed);
    }
    // The grid object's world position plus the local position (its rotation and scale are not applied).
    Engine::Vector3 GetCellWorldPosition(int i, int j) const;
    Engine::Vector3 GetCellWorldPos(Engine::Vector2Int coordinate) const {
        return GetCellWorldPosition(coordinate.x, coordinate.y);
    }

    // Exact conversion: the first estimate and its two nearest neighbours, the closest centre wins.
    static Engine::Vector2Int WorldPosToGridCoord(const Engine::Vector3& relative, float cellSize,
                                                  float cellOffset, bool inversed);
    Engine::Vector2Int WorldPosToGridCoord(const Engine::Vector3& world) const;
    static Engine::Vector2Int ApproximateWorldPosToGridCoord(const Engine::Vector3& relative, float cellSize,
                                                             float cellOffset, bool inversed);
    Engine::Vector2Int ApproximateWorldPosToGridCoord(const Engine::Vector3& world) const;
    HexCell* GetCellWithWorldPos(const Engine::Vector3& world) const {
        return GetCell(WorldPosToGridCoord(world));
    }
    HexCell* ApproximateCellWithWorldPos(const Engine::Vector3& world) const {
        return GetCell(ApproximateWorldPosToGridCoord(world));
    }

    HexCell* InstantiateCell(const Engine::GameObject& cellTemplate);

protected:
    void Start() override;

private:
    void CreateCell(int i, int j);
    void LogError(const std::string& message) const;
    void AppendNeighbours(const HexCell& centre, int depth, std::vector<HexCell*>& out) const;
    void BeginSearch() const;

    std::vector<Engine::Ref<HexCell>> cells;

    // Scratch of the neighbour searches, one stamp per slot, so a search never rescans its own result.
    mutable std::vector<uint32_t> listedStamp;
    mutable std::vector<uint32_t> expandedStamp;
    mutable std::vector<int> expandedDepth;
    mutable uint32_t searchStamp = 0;

    BOOST_DESCRIBE_CLASS(HexGrid, (Engine::Behaviour),
                         (gridWidth, gridHeight, cellSize, cellOffset, cellsDepth, inversed,
                          automaticGeneration, cellPrefab),
                         (), ())
};

}  // namespace Quorvel::HexMap
