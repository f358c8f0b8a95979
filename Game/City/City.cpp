/*
 * Claims hex cells for a city, recording each claim both in its territory and as the owner on the
 * cell's CellState.
 */
#include "Game/City/City.h"

#include "Engine/Core/TypeRegistry.h"
#include "Game/World/CellState.h"

ENGINE_REGISTER_TYPE(City, Engine::Behaviour, "City")

bool City::CanAddCell(const Quorvel::HexMap::HexCell& cell) const {
    const auto* state = cell.GetComponent<CellState>();
    return state && !state->Owner();
}

void City::AddCell(Quorvel::HexMap::HexCell& cell) {
    auto* state = cell.GetComponent<CellState>();
    // A cell already owned, by this city too, is passed over.
    if (!state || state->Owner() || !::Terrain::IsWalkable(state->Terrain())) return;
    territory.AddCell(cell);
    state->SetOwner(this);
}

void City::AddCells(const std::vector<Quorvel::HexMap::HexCell*>& cells) {
    for (Quorvel::HexMap::HexCell* cell : cells)
        if (cell) AddCell(*cell);
}
