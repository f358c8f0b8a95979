#pragma once
// Greedy best-first walk over a hex grid: always expands the waiting cell nearest to the goal (first queued
// among equals) and never revisits a cell, so what it returns is a path, not necessarily a shortest one.
#include <functional>
#include <vector>

#include "Engine/Math/Vector2Int.h"

namespace Quorvel::HexMap {

class HexCell;
class HexGrid;

class HexGridPathFinder {
public:
    using Walkable = std::function<bool(const HexCell&)>;

    // The cells from the start to the end, both included, in walking order; empty when there is no grid,
    // either end lies outside it or is rejected by `walkable`, or no path exists. No predicate: every
    // cell is walkable.
    static std::vector<HexCell*> PathFind(const HexGrid* grid, Engine::Vector2Int start,
                                          Engine::Vector2Int end, const Walkable& walkable = {});
};

}  // namespace Quorvel::HexMap
