#pragma once
// Grids built in code for the game's tests: a HexGrid of a given shape on an object, generated or not.
#include "Engine/Core/GameObject.h"
#include "Game/World/HexMap/HexGrid.h"

namespace GameTesting {

struct GridShape {
    int width = 1;
    int height = 1;
    bool inversed = false;
    bool automaticGeneration = false;
    Engine::GameObject* cellPrefab = nullptr;
    bool generate = false;  // generate the cells now
};

inline Quorvel::HexMap::HexGrid& AddHexGrid(Engine::GameObject& object, const GridShape& shape) {
    auto& grid = object.AddComponent<Quorvel::HexMap::HexGrid>();
    grid.gridWidth = shape.width;
    grid.gridHeight = shape.height;
    grid.inversed = shape.inversed;
    grid.automaticGeneration = shape.automaticGeneration;
    if (shape.cellPrefab) grid.cellPrefab = shape.cellPrefab;
    if (shape.generate) grid.GenerateGrid();
    return grid;
}

}  // namespace GameTesting
