#pragma once
// Boots a level when it starts: finds the grid, announces the start of initialisation, has the level
// generator build the world and the scene's navigation surface over its walkable cells, then raises the
// remaining level events so that what depends on a generated grid and a loaded save sets itself up in a
// fixed order.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Game/World/GameSettings.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/LevelGenerationData.h"

class PlayerCity;

class LevelManager : public Engine::Behaviour {
public:
    // Authored; both optional.
    Engine::Ref<Quorvel::HexMap::HexGrid> grid;
    Engine::Ref<GameSettings> gameSettings;

    Quorvel::HexMap::HexGrid* LevelGrid() const { return grid.get(); }

    void Awake() override;
    void Start() override { InitializeLevel(); }

    void InitializeLevel();
    // Seeds the player's city from the level data: the city-1 cells into its territory, the tier cells
    // into its tiers with what each offers to build. With borders, level cell (x, y) is grid cell
    // (x + 1, y + 1).
    void InitializePlayerCity(PlayerCity* city, const LevelGenerationData& levelData, bool borderOffset);
    void InitializeCity(PlayerCity& city, int index, const LevelGenerationData& levelData, bool borderOffset);

private:
    BOOST_DESCRIBE_CLASS(LevelManager, (Engine::Behaviour), (grid, gameSettings), (), ())
};
