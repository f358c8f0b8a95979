/*
 * Reacts to each tier unlock by switching off decoration objects under the city's cells.
 * CleanProps walks the active tiers and hands their cells to CleanCellProps, which finds the
 * decorations in an index keyed by grid index. The index is built on the first cell that needs it
 * and rebuilt when a cell belongs to a different grid. Objects are only deactivated, so going over
 * an already cleaned cell changes nothing further.
 */
#include "Game/City/CityPropsCleaner.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/PlayerCity.h"

ENGINE_REGISTER_TYPE(CityPropsCleaner, Engine::Behaviour, "CityPropsCleaner")

using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;

void CityPropsCleaner::Awake() {
    city = Engine::FindObjectOfType<PlayerCity>();
    if (PlayerCity* owner = city.get()) owner->OnTierUnlock.Add(this, &CityPropsCleaner::CleanProps);
    const HexGrid* grid = Engine::FindObjectOfType<HexGrid>();
    auto* hero = city ? dynamic_cast<Engine::Behaviour*>(city->Character()) : nullptr;
    if (grid && hero) {
        const Engine::Vector2Int at = grid->WorldPosToGridCoord(hero->transform().position());
        Engine::Console::Log("Player Starting coord = (" + std::to_string(at.x) + ", " +
                             std::to_string(at.y) + ")");
    }
}

void CityPropsCleaner::OnDestroy() {
    if (PlayerCity* owner = city.get()) owner->OnTierUnlock.Remove(this, &CityPropsCleaner::CleanProps);
}

void CityPropsCleaner::CleanProps(int32_t) {
    const PlayerCity* owner = city.get();
    if (!owner) return;
    for (const int32_t tierId : owner->ActiveTiers())
        for (const HexCell* cell : owner->GetTierCells(tierId))
            if (cell) CleanCellProps(*cell);
}

void CityPropsCleaner::IndexDecorations(const HexGrid& grid) {
    decorationsByCell.clear();
    // Recorded even when both parents are null: the empty index then counts as built, and later
    // cells do not rebuild it. The const_cast only satisfies the Ref type, as the grid is just
    // compared by address.
    indexedGrid = const_cast<HexGrid*>(&grid);
    for (const auto* parent : {grassParent.get(), flowerParent.get()}) {
        if (!parent) continue;
        for (const Engine::Transform* group : parent->transform().children())
            for (Engine::Transform* decoration : group->children())
                decorationsByCell[grid.GetIndex(grid.WorldPosToGridCoord(decoration->position()))]
                    .emplace_back(&decoration->gameObject());
    }
}

void CityPropsCleaner::CleanCellProps(const HexCell& cell) {
    const HexGrid* grid = cell.Grid();
    if (!grid) return;
    if (indexedGrid.get() != grid) IndexDecorations(*grid);
    // A cell without decorations has no entry; find, unlike operator[], does not add an empty one.
    auto it = decorationsByCell.find(grid->GetIndex(cell.Coordinate()));
    if (it == decorationsByCell.end()) return;
    for (const auto& decoration : it->second)
        if (Engine::GameObject* object = decoration.get()) object->SetActive(false);
}
