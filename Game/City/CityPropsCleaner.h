#pragma once
// Hides the grass and flower decorations standing on the cells of unlocked tiers, so the city's ground is
// clear. Decorations never move, so they are bucketed by grid cell once and each cell is then looked up.
#include <unordered_map>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"

class PlayerCity;

class CityPropsCleaner : public Engine::Behaviour {
public:
    // Authored: each holds groups whose children are the decorations.
    Engine::Ref<Engine::GameObject> grassParent;
    Engine::Ref<Engine::GameObject> flowerParent;

    void Awake() override;
    void Start() override { CleanProps(-1); }
    void OnDestroy() override;

    // Cleans every active tier, whatever tier was just unlocked.
    void CleanProps(int32_t tierId);
    void CleanCellProps(const Quorvel::HexMap::HexCell& cell);

private:
    void IndexDecorations(const Quorvel::HexMap::HexGrid& grid);

    Engine::Ref<PlayerCity> city;
    Engine::Ref<Quorvel::HexMap::HexGrid> indexedGrid;
    // Grid index -> the decorations on that cell, grass before flowers, in child order.
    std::unordered_map<int, std::vector<Engine::Ref<Engine::GameObject>>> decorationsByCell;

    BOOST_DESCRIBE_CLASS(CityPropsCleaner, (Engine::Behaviour), (grassParent, flowerParent), (), ())
};
