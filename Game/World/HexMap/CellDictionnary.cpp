/*
 * Keeps an ordered list of cells and a set of their instance ids in step. The set answers
 * membership, the list gives the order, so each change has to update both.
 */
#include "Game/World/HexMap/CellDictionnary.h"

#include <algorithm>

namespace Quorvel::HexMap {

std::vector<HexCell*> CellDictionnary::Cells() const {
    std::vector<HexCell*> copy;
    copy.reserve(cells.size());
    for (const auto& cell : cells) copy.push_back(cell.get());
    return copy;
}

void CellDictionnary::Add(HexCell* cell) {
    // The insert doubles as the duplicate test: its second value is false when the id is already
    // present.
    if (!cell || !members.insert(cell->GetInstanceID()).second) return;
    cells.emplace_back(cell);
}

void CellDictionnary::AddRange(const std::vector<HexCell*>& cellList) {
    for (HexCell* cell : cellList) Add(cell);
}

bool CellDictionnary::Contains(const HexCell* cell) const {
    return cell && members.count(cell->GetInstanceID()) > 0;
}

void CellDictionnary::Remove(const HexCell* cell) {
    if (!cell || members.erase(cell->GetInstanceID()) == 0) return;
    // A linear search; erasing in place keeps the remaining order.
    auto it = std::find_if(cells.begin(), cells.end(), [&](const auto& ref) { return ref.get() == cell; });
    if (it != cells.end()) cells.erase(it);
}

void CellDictionnary::Clear() {
    cells.clear();
    members.clear();
}

}  // namespace Quorvel::HexMap
