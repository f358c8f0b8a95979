#pragma once
// A small set of distinct cells that keeps insertion order (the city's territory and its frontiers).
#include <unordered_set>
#include <vector>

#include "Engine/Core/Ref.h"
#include "Game/World/HexMap/HexCell.h"

namespace Quorvel::HexMap {

class CellDictionnary {
public:
    // Stored for the owner; the set's own operations do not read it.
    int maxDepth = 0;

    explicit CellDictionnary(int depth) : maxDepth(depth) {}
    CellDictionnary(const std::vector<HexCell*>& cellList, int depth) : maxDepth(depth) {
        AddRange(cellList);
    }

    int Count() const { return static_cast<int>(cells.size()); }
    // A copy in insertion order; cells destroyed since read as none.
    std::vector<HexCell*> Cells() const;
    void Add(HexCell* cell);
    void AddRange(const std::vector<HexCell*>& cellList);
    bool Contains(const HexCell* cell) const;
    void Remove(const HexCell* cell);
    void Clear();

private:
    std::vector<Engine::Ref<HexCell>> cells;
    std::unordered_set<int> members;  // instance ids, for constant-time membership
};

}  // namespace Quorvel::HexMap
