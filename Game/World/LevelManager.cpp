/*
 * Boots a level: Start runs InitializeLevel, which settles on a grid, fills it through the level
 * generator or, without one, through the grid itself, then seeds the player's city and raises the
 * level events around these steps. The order matters, because the navigation mesh and the city
 * both look up cells that exist only once the grid is generated. The grid reference is the shared
 * state: a scene search fills it when none was authored, and the city methods return early while
 * it is null.
 */
#include "Game/World/LevelManager.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/City/PlayerCity.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/LevelGenerator.h"
#include "Game/World/LevelNavMesh.h"

ENGINE_REGISTER_TYPE(LevelManager, Engine::Behaviour, "LevelManager")

using Quorvel::HexMap::HexGrid;

// Settings load here rather than in InitializeLevel, so they are in place before Start. The grid
// found by the search is only inspected for the warning and not stored; InitializeLevel searches
// again.
void LevelManager::Awake() {
    if (gameSettings) GameSettings::LoadInstance(gameSettings.get());
    const HexGrid* levelGrid = grid ? grid.get() : Engine::FindObjectOfType<HexGrid>();
    if (levelGrid && levelGrid->AutomaticGeneration())
        Engine::Console::LogWarning(
            "The grid " + levelGrid->gameObject().name() +
                " generates itself when it starts: switch automaticGeneration off, the "
                "level generator builds the grid at boot",
            &levelGrid->gameObject());
}

void LevelManager::InitializeLevel() {
    if (!grid) {
        Engine::Console::LogWarning("There is no grid setted to the level", &gameObject());
        grid = Engine::FindObjectOfType<HexGrid>();
    }
    LevelGenerator* generator = Engine::FindObjectOfType<LevelGenerator>();
    // Goes out before the grid check, so listeners hear the start even in a level without a grid,
    // where none of the three closing events follows.
    Vandrel::Events::DispatchEvent(Vandrel::Events::LevelInitializationStart, this);

    HexGrid* levelGrid = grid.get();
    if (!levelGrid) {
        Engine::Console::LogError("There is no grid in the level", &gameObject());
        return;
    }
    if (generator) {
        generator->GenerateLevel(levelGrid, -1);
        // Characters walk the generated cells from the level events on.
        auto* surface = Engine::FindObjectOfType<Engine::NavMeshSurface>();
        // Sources come from the generated cells, so a grid that did not generate leaves the
        // surface untouched.
        if (surface && levelGrid->IsGenerated()) LevelNavMesh::Build(*surface, *levelGrid);
    } else if (levelGrid->IsGenerated()) {
        Engine::Console::LogWarning(
            "The grid is already generated, this might cause issues in the level behaviour", &gameObject());
    } else {
        levelGrid->GenerateGrid();
    }

    // Level data is reached only through the generator, so a level without one starts with no city
    // seeding. Runs before the closing events so that their listeners find the city already
    // filled.
    if (const LevelGenerationData* levelData = generator ? generator->levelGenerationData.get() : nullptr)
        InitializePlayerCity(Engine::FindObjectOfType<PlayerCity>(), *levelData, generator->CreateBorders());

    Vandrel::Events::DispatchEvent(Vandrel::Events::LevelInitializationPreEnd, this);
    Vandrel::Events::DispatchEvent(Vandrel::Events::LevelInitializationEnd, this);
    Vandrel::Events::DispatchEvent(Vandrel::Events::LevelInitializationPostEnd, this);
}

namespace {

// With borders, level cell (4, 2) is looked up at grid cell (5, 3). Callers skip a null result.
Quorvel::HexMap::HexCell* GridCellOf(const HexGrid& grid, Engine::Vector2Int levelCoordinate,
                                     bool borderOffset) {
    const Engine::Vector2Int shift = borderOffset ? Engine::Vector2Int{1, 1} : Engine::Vector2Int{0, 0};
    return grid.GetCell(levelCoordinate + shift);
}

}  // namespace

void LevelManager::InitializeCity(PlayerCity& city, int index, const LevelGenerationData& levelData,
                                  bool borderOffset) {
    const HexGrid* levelGrid = grid.get();
    if (!levelGrid) return;
    for (const Engine::Vector2Int coordinate : levelData.GetCityCells(index))
        if (Quorvel::HexMap::HexCell* cell = GridCellOf(*levelGrid, coordinate, borderOffset))
            city.AddCell(*cell);
}

void LevelManager::InitializePlayerCity(PlayerCity* city, const LevelGenerationData& levelData,
                                        bool borderOffset) {
    const HexGrid* levelGrid = grid.get();
    if (!city || !levelGrid) return;
    const ConstructionDataList* catalogue = ConstructionDataList::Instance();
    // A missing catalogue costs only the construction data: territory and tiers are still filled
    // below.
    if (!catalogue) Engine::Console::LogError("There is no construction data loaded", &gameObject());
    InitializeCity(*city, 1, levelData, borderOffset);
    for (int y = 0; y < levelData.levelSize.y; ++y) {
        for (int x = 0; x < levelData.levelSize.x; ++x) {
            const LevelGenerationData::CellData record = levelData.GetCellData({x, y});
            // Tiers count from 1. Skipping here also means a construction key on a cell without a
            // tier is ignored.
            if (record.tierId <= 0) continue;
            Quorvel::HexMap::HexCell* cell = GridCellOf(*levelGrid, {x, y}, borderOffset);
            if (!cell) continue;
            city->AddCellToTier(*cell, record.tierId);
            if (catalogue && record.constructionDataKey != 0)
                city->AddConstructionData(catalogue->RetrieveConstructionData(record.constructionDataKey),
                                          cell);
        }
    }
}
