/*
 * Colours hex cells from Perlin noise as the grid creates them, and gives decorations a random
 * turn. Awake settles the noise settings and subscribes CreateCell, which then looks up the land
 * of each new cell, paints it and adds edges towards lower lands. Neighbouring lands are computed
 * from coordinates, so the neighbours need not exist yet.
 */
#include "Game/World/RandomHexTerrainGenerator.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Game/World/Cellpainter.h"

ENGINE_REGISTER_TYPE(RandomHexTerrainGenerator, Engine::Behaviour, "RandomHexTerrainGenerator")
ENGINE_REGISTER_TYPE(RandomRotation, Engine::Behaviour, "RandomRotation")

using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;

void RandomHexTerrainGenerator::Awake() {
    // The settings must be final before the first cell is painted: edges recompute the neighbours'
    // lands, and a later change would make them disagree with cells already coloured.
    if (randomNoisePicker) {
        noiseResolution = Engine::Random::Range(0.01f, 25.f);
        noiseOffset.x = Engine::Random::Range(-250.f, 250.f);
        noiseOffset.y = Engine::Random::Range(-250.f, 250.f);
    }
    if (HexGrid* target = grid.get()) target->OnCreateCell.Add(this, &RandomHexTerrainGenerator::CreateCell);
}

RandomHexTerrainGenerator::Land RandomHexTerrainGenerator::GetLand(int i, int j) const {
    // At the default resolution 0.05 the step is 0.005 per cell, so cell (10, 0) with no offset
    // samples the noise at (0.05, 0).
    const float r = noiseResolution * 0.1f;
    return RetrieveLand(Engine::Mathf::PerlinNoise(noiseOffset.x + r * static_cast<float>(i),
                                                   noiseOffset.y + r * static_cast<float>(j)));
}

RandomHexTerrainGenerator::Land RandomHexTerrainGenerator::RetrieveLand(float value) const {
    for (size_t k = 0; k < lands.size(); ++k) {
        const bool last = k + 1 == lands.size();
        // Bands include their lower bound, and the last has no upper one. By default 0.6 gives
        // Hills, 0.7 and 1.2 give Mountains, and -0.1 matches none.
        if (value >= lands[k].value && (last || value < lands[k + 1].value)) return lands[k];
    }
    return Land::Default();
}

void RandomHexTerrainGenerator::CreateCell(HexCell& cell) {
    const Engine::Vector2Int coordinate = cell.Coordinate();
    const Land land = GetLand(coordinate.x, coordinate.y);
    auto* filter = cell.GetComponent<Engine::MeshFilter>();
    if (!filter) {
        Engine::Console::LogWarning("No filter attached to the hex cell", &cell);
        return;
    }
    Engine::Mesh* mesh = filter->mesh();
    if (!mesh) return;
    using Mask = Cellpainter::ColorMask;
    Cellpainter::PaintMesh(*mesh, land.landColor, Mask::All, false);
    const HexGrid* owner = cell.Grid();
    const bool inversed = owner ? owner->Inversed() : false;
    const float cellSize = owner ? owner->CellsWorldSize() : cell.WorldSize();
    const auto neighbours = HexGrid::GetNeighborsCoord(coordinate, inversed);
    for (int d = 0; d < 6; ++d) {
        const Land next = GetLand(neighbours[d].x, neighbours[d].y);
        // Strictly greater means only the higher cell of a pair paints the shared edge, and cells
        // of the same land get none.
        if (land.value > next.value)
            Cellpainter::PaintFrontier(*mesh, static_cast<HexGrid::HexDirection>(d), next.landColor, cellSize,
                                       Mask::All, false);
    }
    // The mesh model keeps its arrays readable; there is nothing further to send.
}

void RandomRotation::Start() {
    transform().Rotate(Engine::Vector3::up(), static_cast<float>(Engine::Random::Range(0, 360)));
}
