// The overlay layers of a level: placing, growing, moving and trimming their own arrays.
#include <algorithm>

#include "Game/World/LevelGenerationData.h"

using Engine::Vector2Int;
using CellData = LevelGenerationData::CellData;
using SubLevel = LevelGenerationData::SubLevel;

// Sums are done in 64 bits so that extreme offsets and sizes cannot overflow before they are
// compared. Offsets may be negative, and an empty size passes.
bool SubLevel::InBounds() const {
    constexpr long long low = -LevelGenerationData::MaxSubLevelReach;
    constexpr long long high = LevelGenerationData::MaxLevelSide + LevelGenerationData::MaxSubLevelReach;
    auto axis = [&](long long offset, long long extent) {
        return extent >= 0 && offset >= low && offset + extent <= high;
    };
    return axis(offsetPosition.x, size.x) && axis(offsetPosition.y, size.y);
}

// A coordinate outside the layer, or one whose record is missing from a short array, reads as an
// invalid record instead of failing.
CellData SubLevel::GetCell(Vector2Int levelCoordinate) const {
    if (!InBounds()) return InvalidCellData();
    const Vector2Int local = WorldToLocal(levelCoordinate);
    if (!IsLocalInside(local)) return InvalidCellData();
    const size_t index = static_cast<size_t>(GetIndex(local));
    return index < cellsData.size() ? cellsData[index] : InvalidCellData();
}

// Makes the array match size before anything indexes it directly. A 3 by 2 layer holding 4 records
// gains 2 invalid ones at the end; surplus records are cut off.
void SubLevel::FitArray() {
    const size_t expected = InBounds() && size.x > 0 && size.y > 0
                                ? static_cast<size_t>(size.x) * static_cast<size_t>(size.y)
                                : 0;
    if (cellsData.size() != expected) cellsData.resize(expected, InvalidCellData());
}

void SubLevel::SetCellData(Vector2Int levelCoordinate, const CellData& record) {
    if (!InBounds()) return;
    FitArray();
    if (size.x <= 0 || size.y <= 0) {
        // Erasing in an empty layer changes nothing; the first valid record makes it a single cell
        // at that coordinate.
        if (!record.IsValid()) return;
        offsetPosition = levelCoordinate;
        size = {1, 1};
        cellsData.assign(1, record);
        return;
    }
    if (IsWorldInside(levelCoordinate)) {
        cellsData[GetIndex(WorldToLocal(levelCoordinate))] = record;
        return;
    }
    // Grow to the rectangle spanning the old one and the coordinate (right and top edges exclusive).
    const Vector2Int low = Vector2Int::Min(offsetPosition, levelCoordinate);
    // A layer at (2, 3) of size (2, 1) that receives (5, 2) gets low (2, 2) and high (6, 4), hence
    // size (4, 2).
    const Vector2Int high = Vector2Int::Max(offsetPosition + size, levelCoordinate + Vector2Int::one());
    SubLevel grown = *this;
    grown.offsetPosition = low;
    grown.size = high - low;
    grown.cellsData.assign(static_cast<size_t>(grown.size.x * grown.size.y), InvalidCellData());
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // Goes through level coordinates because both the origin and the row width may differ
            // between the two arrays.
            const Vector2Int level = LocalToWorld({x, y});
            grown.cellsData[grown.GetIndex(grown.WorldToLocal(level))] = cellsData[GetIndex({x, y})];
        }
    grown.cellsData[grown.GetIndex(grown.WorldToLocal(levelCoordinate))] = record;
    *this = std::move(grown);
}

// Moves the layer as a whole. Between rows of equal parity only the offset changes; otherwise the
// rows are laid out again.
void SubLevel::MoveTo(Vector2Int position) {
    if (!InBounds()) return;
    FitArray();
    const Vector2Int old = offsetPosition;
    offsetPosition = position;
    // The lowest bit gives the parity of negative rows too, which a remainder compared with 1
    // would miss.
    if ((old.y & 1) == (position.y & 1)) return;
    // Rows that lay on odd level rows move one column right in an array one column wider, so that every
    // row keeps its hex neighbours once the parity of the rows flips.
    std::vector<CellData> relaid(static_cast<size_t>((size.x + 1) * size.y), InvalidCellData());
    for (int y = 0; y < size.y; ++y) {
        const int shift = ((old.y + y) & 1) ? 1 : 0;
        for (int x = 0; x < size.x; ++x) relaid[(x + shift) + y * (size.x + 1)] = cellsData[GetIndex({x, y})];
    }
    size.x += 1;
    cellsData = std::move(relaid);
    // From an odd row, row 0 is among those shifted right, so the offset steps back one column to
    // keep that row at the requested x.
    if (old.y & 1) offsetPosition.x -= 1;
    // Drops the added column where it holds no valid record.
    Trim();
}

// Shrinks the layer to the rectangle around its valid records without changing the level
// coordinate of any of them.
void SubLevel::Trim() {
    if (!InBounds()) return;
    FitArray();
    // Both start beyond the real indices, so the first valid cell sets them and high stays at -1
    // when there is none.
    Vector2Int low{size.x, size.y};
    Vector2Int high{-1, -1};
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (cellsData[GetIndex({x, y})].IsValid()) {
                low = Vector2Int::Min(low, {x, y});
                high = Vector2Int::Max(high, {x, y});
            }
    if (high.x < 0) {
        size = {0, 0};
        cellsData.clear();
        return;
    }
    // Both ends are inclusive: columns 1 to 3 make a width of 3.
    const Vector2Int trimmed = high - low + Vector2Int::one();
    std::vector<CellData> kept(static_cast<size_t>(trimmed.x * trimmed.y));
    for (int y = 0; y < trimmed.y; ++y)
        for (int x = 0; x < trimmed.x; ++x)
            kept[x + y * trimmed.x] = cellsData[GetIndex(low + Vector2Int{x, y})];
    // Moves the origin by the columns and rows cut off, so each kept record stays on its level
    // cell.
    offsetPosition += low;
    size = trimmed;
    cellsData = std::move(kept);
}

// Lists level coordinates column by column. The array is not fitted here, so a missing record
// counts as empty: left out with removeEmpty, listed without it.
std::vector<Vector2Int> SubLevel::GetAllSubLevelCells(bool removeEmpty) const {
    std::vector<Vector2Int> cells;
    if (!InBounds()) return cells;
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y) {
            const size_t index = static_cast<size_t>(GetIndex({x, y}));
            const bool valid = index < cellsData.size() && cellsData[index].IsValid();
            if (!removeEmpty || valid) cells.push_back(LocalToWorld({x, y}));
        }
    return cells;
}
