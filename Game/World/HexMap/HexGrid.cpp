/*
 * Builds a hex grid one child object at a time and converts between slots, offset coordinates,
 * positions and step counts. GenerateGrid sizes the slot array, then CreateCell fills it column by
 * column. Lookups go through GetCell, which turns an outside coordinate or a destroyed cell into
 * null, so the neighbour searches need only null tests. RowShift, GetNeighborsCoord and Distance
 * encode the same row parity rule and must change together, or positions, adjacency and step
 * counts would disagree. The const searches write to shared scratch arrays prepared by
 * BeginSearch, so two of them must not run on one grid at the same time.
 */
#include "Game/World/HexMap/HexGrid.h"

#include <algorithm>
#include <cstdlib>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGridUtils.h"
#include "Game/World/HexMap/HexMetrics.h"

ENGINE_REGISTER_TYPE(Quorvel::HexMap::HexGrid, Engine::Behaviour, "Quorvel.HexMap.HexGrid")

namespace Quorvel::HexMap {

using Engine::Vector2Int;
using Engine::Vector3;

namespace {

constexpr const char* kLogTag = "<HexGrid>";
constexpr const char* kRegenerateHint = "\nOr use regenerate = true to force the regeneration of the grid";

// Half a column on odd rows, taken from the row's low bit so that negative rows agree with the neighbour
// table and with Distance (row -1 shifts like row 1).
float RowShift(int row, bool inversed) {
    const float shift = 0.5f * static_cast<float>(row & 1);
    return inversed ? -shift : shift;
}

// Rounds towards minus infinity, where plain integer division rounds towards zero: -3 gives -((1 +
// 3) / 2) = -2, while -3 / 2 is -1. Distance needs this for rows below zero.
int FloorHalf(int value) {
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// Rounds up by mirroring FloorHalf: 3 gives -FloorHalf(-3) = 2.
int CeilHalf(int value) {
    return -FloorHalf(-value);
}

}  // namespace

void HexGrid::Start() {
    if (automaticGeneration) GenerateGrid();
}

void HexGrid::LogError(const std::string& message) const {
    Engine::Console::LogError(kLogTag + message, &gameObject());
}

// --- Generation --------------------------------------------------------------------------------------------

void HexGrid::GenerateGrid() {
    // Dropped before any cell is built, so the shared meshes are made again with this grid's
    // current sizes.
    HexCell::ClearCachedMeshes();
    if (IsGenerated()) return;
    OnCreateGrid.Raise();
    // CreateCell writes slots by index, so the array must have its full size before the loops. A
    // zero or negative dimension leaves it empty and the loops create nothing, yet both grid
    // events are still raised.
    if (gridWidth > 0 && gridHeight > 0) cells.assign(static_cast<size_t>(gridWidth) * gridHeight, {});
    for (int i = 0; i < gridWidth; ++i)
        for (int j = 0; j < gridHeight; ++j) CreateCell(i, j);
    OnGridCreated.Raise();
}

void HexGrid::CreateCell(int i, int j) {
    const std::string suffix = std::to_string(i) + ":" + std::to_string(j);
    HexCell* cell = nullptr;
    if (Engine::GameObject* cellTemplate = cellPrefab.get()) {
        cell = InstantiateCell(*cellTemplate);
        if (cell) cell->gameObject().SetName("Generated" + cellTemplate->name() + "_" + suffix);
    } else {
        Engine::GameObject& object = Engine::GameObject::Create("GeneratedCell_" + suffix, &transform());
        cell = &object.AddComponent<HexCell>();
    }
    if (!cell) {
        // The slot stays empty and reads as none; generation goes on with the next cell.
        LogError("Unable to generate a new cell");
        return;
    }
    // Filled before GenerateCell and OnCreateCell run, so code reached from them can already look
    // this cell up. During a full generation later cells are still absent: (1, 0) does not exist
    // while (0, 1) is created.
    cells[GetIndex(i, j)] = cell;
    cell->transform().SetLocalPosition(GetCellLocalPosition(i, j));
    cell->GenerateCell(*this, i, j, cellSize, cellsDepth);
    OnCreateCell.Raise(*cell);
}

HexCell* HexGrid::InstantiateCell(const Engine::GameObject& cellTemplate) {
    Engine::GameObject& clone = Engine::Instantiate(cellTemplate, &transform(), false);
    if (auto* cell = clone.GetComponent<HexCell>()) return cell;
    // A template without a cell is of no use to the grid: drop the stray copy.
    HexGridUtils::Destroy(&clone);
    return nullptr;
}

void HexGrid::ClearGrid() {
    for (auto& cell : cells)
        if (HexCell* alive = cell.get()) HexGridUtils::Destroy(&alive->gameObject());
    // Emptying the array, not just destroying the cells, is what turns IsGenerated false and lets
    // GenerateGrid run again.
    cells.clear();
}

void HexGrid::RegenerateGrid() {
    if (IsGenerated()) {
        ClearGrid();
        // Raised between clearing and rebuilding, so handlers see a grid without cells.
        OnRegenerateGrid.Raise();
    } else {
        Engine::Console::LogWarning(
            std::string(kLogTag) +
                "The grid is not already Generate, use Generate for the first grid generation",
            &gameObject());
    }
    GenerateGrid();
}

void HexGrid::RegenerateCell(Vector2Int coordinate) {
    if (!IsGenerated()) return;
    if (coordinate.x < 0 || coordinate.x >= gridWidth || coordinate.y < 0 || coordinate.y >= gridHeight)
        return;
    if (HexCell* old = GetCell(coordinate)) HexGridUtils::Destroy(&old->gameObject());
    // Emptied first so that a failed CreateCell leaves the slot reading as none. The other slots
    // are untouched, and only OnCreateCell is raised.
    cells[GetIndex(coordinate)].Reset();
    CreateCell(coordinate.x, coordinate.y);
}

void HexGrid::SetGridSize(Vector2Int size, bool regenerate) {
    // Slot indices depend on the width, so changing it under existing slots would misdirect
    // lookups: (3, 4) is slot 3 + 4 * 10 = 43 at width 10 but 51 at width 12.
    if (!regenerate && IsGenerated()) {
        LogError(std::string("Cannot change the size of a grid if already generated") + kRegenerateHint);
        return;
    }
    gridWidth = size.x;
    gridHeight = size.y;
    if (regenerate) RegenerateGrid();
}

void HexGrid::SetInversed(bool value, bool regenerate) {
    // Placed cells keep the row shift they were created with, while neighbour and distance queries
    // read the flag live, so the two must not drift apart.
    if (!regenerate && IsGenerated()) {
        LogError(std::string("Cannot change the setup of a grid if already generated") + kRegenerateHint);
        return;
    }
    inversed = value;
    if (regenerate) RegenerateGrid();
}

// --- Lookups -----------------------------------------------------------------------------------------------

HexCell* HexGrid::GetCell(int i, int j) const {
    if (i < 0 || i >= gridWidth || j < 0 || j >= gridHeight || !IsGenerated()) return nullptr;
    const size_t index = static_cast<size_t>(GetIndex(i, j));
    // The dimensions are public fields and can change after the slots were made, hence the second
    // check against the array's real size.
    return index < cells.size() ? cells[index].get() : nullptr;
}

bool HexGrid::IsCellInGrid(const HexCell* cell) const {
    // A cell knows its slot, so membership is one lookup rather than a scan of the array.
    return cell && GetCell(cell->Coordinate()) == cell;
}

std::array<Vector2Int, 6> HexGrid::GetNeighborsCoord(Vector2Int c, bool inversed) {
    // p is 1 when this row sits half a column to the right of the rows above and below it: odd
    // rows normally, even rows when inversed. Not inversed, (3, 4) has p = 0 and its upper
    // neighbours are (2, 5) and (3, 5); (3, 5) has p = 1 and gets (3, 6) and (4, 6).
    const int p = (static_cast<int>(inversed) ^ c.y) & 1;
    return {Vector2Int{c.x + p - 1, c.y + 1}, Vector2Int{c.x + p, c.y + 1},     Vector2Int{c.x + 1, c.y},
            Vector2Int{c.x + p, c.y - 1},     Vector2Int{c.x + p - 1, c.y - 1}, Vector2Int{c.x - 1, c.y}};
}

Vector2Int HexGrid::GetNeighbour(Vector2Int coordinate, bool inversed, HexDirection direction) {
    return GetNeighborsCoord(coordinate, inversed)[static_cast<int>(direction)];
}

std::array<HexCell*, 6> HexGrid::GetOrientedNeighbors(const HexCell& cell) const {
    std::array<HexCell*, 6> slots{};
    const auto coordinates = GetNeighborsCoord(cell.Coordinate());
    for (int d = 0; d < 6; ++d) slots[d] = GetCell(coordinates[d]);
    return slots;
}

HexCell* HexGrid::GetOrientedNeighbour(const HexCell& cell, HexDirection direction) const {
    return GetCell(GetNeighbour(cell.Coordinate(), inversed, direction));
}

void HexGrid::BeginSearch() const {
    // The scratch arrays are indexed by slot, so they follow the slot count. Otherwise a new stamp
    // value makes all old marks stale without clearing them.
    if (listedStamp.size() != cells.size()) {
        listedStamp.assign(cells.size(), 0);
        expandedStamp.assign(cells.size(), 0);
        expandedDepth.assign(cells.size(), 0);
        searchStamp = 0;
    }
    // Zero means never marked, so when the counter wraps the old marks are wiped and counting
    // restarts at 1. expandedDepth needs no wipe, as it is read only under a current
    // expandedStamp.
    if (++searchStamp == 0) {
        std::fill(listedStamp.begin(), listedStamp.end(), 0);
        std::fill(expandedStamp.begin(), expandedStamp.end(), 0);
        searchStamp = 1;
    }
}

std::vector<HexCell*> HexGrid::GetNeighbors(const HexCell* cell, int depth) const {
    if (!IsCellInGrid(cell)) return {};
    return GetNeighbors(cell->Coordinate().x, cell->Coordinate().y, depth);
}

std::vector<HexCell*> HexGrid::GetNeighbors(int i, int j, int depth) const {
    std::vector<HexCell*> result;
    HexCell* centre = GetCell(i, j);
    if (!centre || depth <= 0) return result;
    BeginSearch();
    listedStamp[GetIndex(i, j)] = searchStamp;  // the centre is never listed
    AppendNeighbours(*centre, depth, result);
    return result;
}

// The ring around `centre`, then, ring cell by ring cell, what lies within depth - 1 of it. An expansion
// already finished from the same cell at least as deep adds nothing new, so it is skipped; this keeps the
// order of the plain recursion while the cost stays polynomial in depth.
void HexGrid::AppendNeighbours(const HexCell& centre, int depth, std::vector<HexCell*>& out) const {
    std::array<HexCell*, 6> ring = GetOrientedNeighbors(centre);
    for (HexCell* n : ring) {
        if (!n) continue;
        uint32_t& listed = listedStamp[GetIndex(n->Coordinate())];
        if (listed == searchStamp) continue;
        listed = searchStamp;
        out.push_back(n);
    }
    if (depth <= 1) return;
    for (HexCell* n : ring) {
        if (!n) continue;
        const int index = GetIndex(n->Coordinate());
        if (expandedStamp[index] == searchStamp && expandedDepth[index] >= depth - 1) continue;
        AppendNeighbours(*n, depth - 1, out);
        // Marked only after the recursion returns, since only a finished expansion has listed
        // everything in its reach. The recursion can itself come back to n at a smaller depth and
        // mark it: from depth 4, n is expanded with 3, a neighbour with 2, then n again with 1.
        // The larger depth must win.
        if (expandedStamp[index] != searchStamp) {
            expandedStamp[index] = searchStamp;
            expandedDepth[index] = depth - 1;
        } else {
            expandedDepth[index] = std::max(expandedDepth[index], depth - 1);
        }
    }
}

std::vector<HexCell*> HexGrid::GetNeighbors(const std::vector<HexCell*>& cellList,
                                            bool excludeCellsInList) const {
    std::vector<HexCell*> result;
    BeginSearch();
    // The whole list is marked before anything is collected, so a cell is left out even when it
    // neighbours an earlier entry.
    if (excludeCellsInList)
        for (const HexCell* cell : cellList)
            if (IsCellInGrid(cell)) listedStamp[GetIndex(cell->Coordinate())] = searchStamp;
    for (const HexCell* cell : cellList) {
        if (!cell) continue;
        for (HexCell* n : GetOrientedNeighbors(*cell)) {
            if (!n) continue;
            uint32_t& listed = listedStamp[GetIndex(n->Coordinate())];
            if (listed == searchStamp) continue;
            listed = searchStamp;
            result.push_back(n);
        }
    }
    return result;
}

std::vector<HexCell*> HexGrid::GetNeighbors(const std::vector<Vector2Int>& coordinates,
                                            bool excludeCellsInList) const {
    std::vector<HexCell*> cellList;
    cellList.reserve(coordinates.size());
    for (Vector2Int c : coordinates)
        if (HexCell* cell = GetCell(c)) cellList.push_back(cell);
    return GetNeighbors(cellList, excludeCellsInList);
}

// --- Geometry ----------------------------------------------------------------------------------------------

int HexGrid::Distance(Vector2Int from, Vector2Int to, bool inversed) {
    // Removes the row shift from the column, so that a step along one diagonal leaves the result
    // unchanged. The rounding direction must match the side to which odd rows shift.
    auto axial = [inversed](Vector2Int c) { return c.x - (inversed ? CeilHalf(c.y) : FloorHalf(c.y)); };
    const int dq = axial(to) - axial(from);
    const int dr = to.y - from.y;
    // From (0, 0) to (3, 4), not inversed: dq = 3 - 2 = 1, dr = 4 and their sum is 5, so 5 steps:
    // four north-east and one east.
    return std::max({std::abs(dq), std::abs(dr), std::abs(dq + dr)});
}

int HexGrid::Distance(const HexCell& from, const HexCell& to) const {
    return Distance(from.Coordinate(), to.Coordinate());
}

Vector3 HexGrid::GetCellLocalPosition(int i, int j, float cellSize, float cellOffset, bool inverse) {
    const float s = RowShift(j, inverse);
    // cellOffset is multiplied by i alone, not by the half-column shift.
    // ApproximateWorldPosToGridCoord inverts exactly this formula, so change both together.
    const float x = i * cellOffset + 2.f * HexMetrics::InnerRadiusMult * cellSize * (i + s);
    const float z = 1.5f * cellSize * j + j * cellOffset;
    return {x, 0.f, z};
}

Vector3 HexGrid::GetCellWorldPosition(int i, int j) const {
    return transform().position() + GetCellLocalPosition(i, j);
}

Vector2Int HexGrid::ApproximateWorldPosToGridCoord(const Vector3& p, float cellSize, float cellOffset,
                                                   bool inversed) {
    const float columnWidth = 2.f * HexMetrics::InnerRadiusMult * cellSize;
    // The row comes first because the column's shift depends on its parity. The result may lie
    // outside the grid.
    const int row = Engine::Mathf::RoundToInt(p.z / (1.5f * cellSize + cellOffset));
    const float s = RowShift(row, inversed);
    const int column = Engine::Mathf::RoundToInt((p.x - columnWidth * s) / (columnWidth + cellOffset));
    return {column, row};
}

Vector2Int HexGrid::WorldPosToGridCoord(const Vector3& p, float cellSize, float cellOffset, bool inversed) {
    // Rounding treats cells as rectangles and can miss near the slanted edges. With size 2 and no
    // offset rows are 3 apart, so z = 1.6 rounds to row 1, though cell (0, 0) reaches up to z = 2
    // at its centre line. The neighbours on the point's side of the estimate correct this.
    const Vector2Int estimate = ApproximateWorldPosToGridCoord(p, cellSize, cellOffset, inversed);
    const Vector3 c = GetCellLocalPosition(estimate.x, estimate.y, cellSize, cellOffset, inversed);
    const bool east = p.x > c.x;
    const bool north = p.z > c.z;
    const HexDirection side = east ? HexDirection::East : HexDirection::West;
    const HexDirection diagonal = east ? (north ? HexDirection::NorthEast : HexDirection::SouthEast)
                                       : (north ? HexDirection::NorthWest : HexDirection::SouthWest);
    const Vector2Int candidates[3] = {estimate, GetNeighbour(estimate, inversed, side),
                                      GetNeighbour(estimate, inversed, diagonal)};
    Vector2Int best = estimate;
    float bestDistance = 0.f;
    for (int k = 0; k < 3; ++k) {
        const Vector3 centre =
            GetCellLocalPosition(candidates[k].x, candidates[k].y, cellSize, cellOffset, inversed);
        const float dx = centre.x - p.x;
        const float dz = centre.z - p.z;
        // Squared distance orders the candidates as the distance does.
        const float distance = p.y * p.y + dx * dx + dz * dz;
        // The estimate seeds the comparison and wins ties. Height adds the same amount to each
        // candidate, so it never changes the choice.
        if (k == 0 || distance < bestDistance) {
            best = candidates[k];
            bestDistance = distance;
        }
    }
    return best;
}

Vector2Int HexGrid::WorldPosToGridCoord(const Vector3& world) const {
    return WorldPosToGridCoord(world - transform().position(), cellSize, cellOffset, inversed);
}

Vector2Int HexGrid::ApproximateWorldPosToGridCoord(const Vector3& world) const {
    return ApproximateWorldPosToGridCoord(world - transform().position(), cellSize, cellOffset, inversed);
}

}  // namespace Quorvel::HexMap
