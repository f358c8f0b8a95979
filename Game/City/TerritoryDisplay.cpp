/*
 * Marks the neighbouring cells on which the city can build, with one instance of the surface
 * prefab on each. Start subscribes to the city's construction and territory events, and both lead
 * to the same full refresh, which filters the cells, destroys the old markers and places new ones.
 */
#include "Game/City/TerritoryDisplay.h"

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/PlayerCity.h"

ENGINE_REGISTER_TYPE(TerritoryDisplay, Engine::Behaviour, "TerritoryDisplay")

using Quorvel::HexMap::HexCell;

void TerritoryDisplay::Start() {
    city = GetComponent<PlayerCity>();
    PlayerCity* owner = city.get();
    if (!owner) return;
    owner->OnStartConstruction.Add(this, &TerritoryDisplay::City_OnStartConstruction);
    owner->Territory().OnTerritoryChange.Add(this, &TerritoryDisplay::Territory_OnTerritoryChange);
    // Cells added before the subscription raised no event here, so the first markers are drawn by
    // hand.
    Territory_OnTerritoryChange();
}

void TerritoryDisplay::OnDestroy() {
    // Empty when Start found no city or the city is already gone; there is then nothing to
    // unsubscribe from.
    if (PlayerCity* owner = city.get()) {
        owner->OnStartConstruction.Remove(this, &TerritoryDisplay::City_OnStartConstruction);
        owner->Territory().OnTerritoryChange.Remove(this, &TerritoryDisplay::Territory_OnTerritoryChange);
    }
}

void TerritoryDisplay::City_OnStartConstruction(ConstructionSite&) {
    Territory_OnTerritoryChange();
}

void TerritoryDisplay::Territory_OnTerritoryChange() {
    if (const PlayerCity* owner = city.get()) RefreshInstances(owner->Territory().Neighbors());
}

void TerritoryDisplay::RefreshInstances(const std::vector<HexCell*>& cells) {
    const Engine::GameObject* surface = constructibleSurfacePrefab.get();
    const PlayerCity* owner = city.get();
    // Without a prefab the refresh stops before the old markers are touched.
    if (!surface) return;
    std::vector<HexCell*> selected;
    for (HexCell* cell : cells)
        if (owner && owner->IsConstructible(cell)) selected.push_back(cell);
    for (const auto& instance : instances)
        if (Engine::GameObject* placed = instance.get()) Engine::Destroy(placed);
    instances.clear();
    for (const HexCell* cell : selected) {
        Engine::GameObject& placed = Engine::Instantiate(*surface, &transform());
        const Engine::Vector2Int at = cell->Coordinate();
        placed.SetName("Generated_" + Engine::Text::Int2(at.x, at.y));
        placed.transform().SetPosition(cell->transform().position() + Engine::Vector3::up() * deltaPosition);
        instances.emplace_back(&placed);
    }
}
