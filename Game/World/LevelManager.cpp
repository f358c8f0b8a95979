#include "Game/World/LevelManager.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/LevelGenerator.h"
#include "Game/World/LevelNavMesh.h"

ENGINE_REGISTER_TYPE(LevelManager, Engine::Behaviour, "LevelManager")

using Quorvel::HexMap::HexGrid;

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
        if (surface && levelGrid->IsGenerated()) LevelNavMesh::Build(*surface, *levelGrid);
    } else if (levelGrid->IsGenerated()) {
        Engine::Console::LogWarning(
            "The grid is already generated, this might cause issues in the level behaviour", &gameObject());
    } else {
        levelGrid->GenerateGrid();
    }

    Vandrel::Events::DispatchEvent(Vandrel::Events::LevelInitializationPreEnd, this);
    Vandrel::Events::DispatchEvent(Vandrel::Events::LevelInitializationEnd, this);
    Vandrel::Events::DispatchEvent(Vandrel::Events::LevelInitializationPostEnd, this);
}
