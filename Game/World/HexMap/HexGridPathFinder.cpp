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
};

Links& SearchLinks() {
    static Links links;  // searches run on the main loop only
    return links;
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
    PriorityQueue<HexCell*> queue;
    queue.Enqueue(startCell, 0);
    links.Link(grid->GetIndex(start), nullptr);
    while (queue.Size() > 0) {
        HexCell* cell = queue.Pop();
        if (cell->Coordinate() == end) {
            std::vector<HexCell*> path;
            for (HexCell* step = cell; step; step = links.from[grid->GetIndex(step->Coordinate())])
                path.push_back(step);
            return {path.rbegin(), path.rend()};
        }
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
