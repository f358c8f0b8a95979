/*
 * Keeps the owned cells and the two rings derived from them in step. AddCell and RemoveCell check
 * the grid and the ownership, change the owned set, rebuild both rings and only then raise their
 * events, so a listener reading the rings sees the new state.
 */
#include "Game/City/Territory.h"

#include <limits>

#include "Engine/Core/Console.h"

using Quorvel::HexMap::HexCell;

bool Territory::SameGrid(const HexCell& cell) {
    // The first cell handled sets the grid that later cells are compared with.
    if (!grid) grid = cell.Grid();
    if (cell.Grid() == grid.get()) return true;
    Engine::Console::LogError("Trying to add a cell from another grid to the empire");
    return false;
}

void Territory::AddCell(HexCell& cell) {
    if (!SameGrid(cell)) return;
    if (possessed.Contains(&cell)) {
        Engine::Console::LogWarning("The cell is already possessed by the territory");
        return;
    }
    possessed.Add(&cell);
    if (!city) city = &cell;
    Rebuild();
    OnAddCell.Raise(cell);
    OnTerritoryChange.Raise();
}

void Territory::RemoveCell(HexCell& cell) {
    if (!SameGrid(cell)) return;
    if (!possessed.Contains(&cell)) {
        Engine::Console::LogWarning("The cell is not possessed by the empire");
        return;
    }
    possessed.Remove(&cell);
    Rebuild();
    if (city.get() == &cell) {
        // Raised before the reference is cleared, so City() still returns the lost cell inside the
        // handlers.
        OnLoseCity.Raise(cell);
        city = nullptr;
    }
    OnLoseCell.Raise(cell);
    OnTerritoryChange.Raise();
}

void Territory::Rebuild() {
    neighbors.Clear();
    borders.Clear();
    const Quorvel::HexMap::HexGrid* owner = grid.get();
    if (!owner) return;
    const std::vector<HexCell*> ring = owner->GetNeighbors(possessed.Cells(), true);
    neighbors.AddRange(ring);
    for (const HexCell* outside : ring)
        for (HexCell* touching : owner->GetOrientedNeighbors(*outside))
            if (touching && possessed.Contains(touching)) borders.Add(touching);
}

HexCell* Territory::GetClosestCell(const Engine::Vector3& position, const std::vector<HexCell*>& cells) {
    HexCell* closest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (HexCell* cell : cells) {
        if (!cell) continue;
        const float distance = (cell->transform().position() - position).sqrMagnitude();
        if (distance <= best) {
            best = distance;
            closest = cell;
        }
    }
    return closest;
}
