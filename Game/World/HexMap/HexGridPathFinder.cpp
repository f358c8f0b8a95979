#include "Game/World/HexMap/HexGridPathFinder.h"

#include <climits>
#include <cstdint>

#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Z_External/QuorvelFramework/PriorityQueue.h"

namespace Quorvel::HexMap {

namespace {

// Came-from links by grid slot. A slot counts as reached only when it carries the current search's stamp,
// so a search never clears what the previous one left.
struct Links {
    std::vector<uint32_t> stamp;
    std::vector<HexCell*> from;
    uint32_t current = 0;

    void Begin(size_t slots) {
        if (stamp.size() != slots || ++current == 0) {
            stamp.assign(slots, 0);
            from.assign(slots, nullptr);
            current = 1;
        }
    }
    bool Reached(int slot) const { return stamp[slot] == current; }
    void Link(int slot, HexCell* previous) {
        stamp[slot] = current;
        from[slot] = previous;
    }
    HexCell* From(const HexGrid& grid, const HexCell* cell) const {
        return from[grid.GetIndex(cell->Coordinate())];
    }
    // Follows the links back to the start, filling the path from its end.
    std::vector<HexCell*> PathTo(const HexGrid& grid, HexCell* end) const {
        size_t length = 0;
        for (const HexCell* step = end; step; step = From(grid, step)) ++length;
        std::vector<HexCell*> path(length);
        for (HexCell* step = end; step; step = From(grid, step)) path[--length] = step;
        return path;
    }
};

// Searches run on the main loop only; their scratch is kept so that a search allocates only its result.
Links& SearchLinks() {
    static Links links;
    return links;
}

PriorityQueue<HexCell*>& SearchQueue() {
    static PriorityQueue<HexCell*> queue;
    queue.Clear();
    return queue;
}

}  // namespace

std::vector<HexCell*> HexGridPathFinder::PathFind(const HexGrid* grid, Engine::Vector2Int start,
                                                  Engine::Vector2Int end, const Walkable& walkable) {
    if (!grid) return {};
    HexCell* startCell = grid->GetCell(start);
    HexCell* endCell = grid->GetCell(end);
    if (!startCell || !endCell) return {};
    if (walkable && (!walkable(*startCell) || !walkable(*endCell))) return {};

    Links& links = SearchLinks();
    links.Begin(grid->Cells().size());
    PriorityQueue<HexCell*>& queue = SearchQueue();
    queue.Enqueue(startCell, 0);
    links.Link(grid->GetIndex(start), nullptr);
    while (queue.Size() > 0) {
        HexCell* cell = queue.Pop();
        if (cell->Coordinate() == end) return links.PathTo(*grid, cell);
        for (HexCell* next : grid->GetOrientedNeighbors(*cell)) {
            if (!next) continue;
            const int slot = grid->GetIndex(next->Coordinate());
            if (links.Reached(slot) || (walkable && !walkable(*next))) continue;
            queue.Enqueue(next, INT_MAX - grid->Distance(next->Coordinate(), end));
            links.Link(slot, cell);
        }
    }
    return {};
}

}  // namespace Quorvel::HexMap
