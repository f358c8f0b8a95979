#include "Game/World/LevelGenerator.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Navigation/NavMeshObstacle.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Game/World/CellState.h"
#include "Game/World/Cellpainter.h"
#include "Game/World/MeshUtils.h"
#include "Z_External/QuorvelFramework/GameObjectExtansion.h"
#include "Z_External/QuorvelFramework/Helper/GameObjectHelper.h"

ENGINE_REGISTER_TYPE(LevelGenerator, Engine::Behaviour, "LevelGenerator")

using Engine::Vector2Int;
using Engine::Vector3;
using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;
using CellData = LevelGenerationData::CellData;

namespace {

CellData EmptyRecord(Terrain::Type terrain) {
    CellData record = LevelGenerationData::CreateCellData(terrain);
    record.tierId = 0;
    return record;
}

bool IsBlocking(Terrain::Type terrain) {
    return !Terrain::IsWalkable(terrain);
}

void RemoveOwnCollider(Engine::GameObject& object) {
    Quorvel::Helper::GameObjectHelper::RemoveComponent<Engine::MeshCollider>(object, false);
}

}  // namespace

// --- Records and terrains ----------------------------------------------------------------------------------

CellData LevelGenerator::GetCellData(Vector2Int c) const {
    const LevelGenerationData* data = levelGenerationData.get();
    if (!data) return EmptyRecord(Terrain::Invalid);
    const Vector2Int size = data->LevelSize();
    if (createBorders) {
        if (c.x <= 0 || c.y <= 0 || c.x > size.x || c.y > size.y) return EmptyRecord(borderTypes);
        return data->GetCellData(c - Vector2Int::one());
    }
    if (!data->IsInside(c)) return EmptyRecord(Terrain::Invalid);
    return data->GetCellData(c);
}

Terrain::Type LevelGenerator::GetCellTerrainType(Vector2Int gridCoordinate) const {
    return GetCellData(gridCoordinate).terrain;
}

int LevelGenerator::GetTerrainLayer(Terrain::Type terrain) {
    const auto it = std::find(Blending.begin(), Blending.end(), terrain);
    return it == Blending.end() ? -1 : static_cast<int>(it - Blending.begin());
}

void LevelGenerator::CacheTerrains(const HexGrid& grid) {
    cachedGridSize = grid.GridSize();
    terrainCache.assign(static_cast<size_t>(std::max(0, cachedGridSize.x * cachedGridSize.y)),
                        Terrain::Invalid);
    for (int y = 0; y < cachedGridSize.y; ++y)
        for (int x = 0; x < cachedGridSize.x; ++x)
            terrainCache[x + y * cachedGridSize.x] = GetCellTerrainType({x, y});
}

Terrain::Type LevelGenerator::NeighbourTerrain(const HexGrid& grid, Vector2Int c) const {
    const bool cached = grid.GridSize() == cachedGridSize && c.x >= 0 && c.y >= 0 && c.x < cachedGridSize.x &&
                        c.y < cachedGridSize.y && !terrainCache.empty();
    return cached ? terrainCache[c.x + c.y * cachedGridSize.x] : GetCellTerrainType(c);
}

std::array<Terrain::Type, 6> LevelGenerator::NeighbourTerrains(const HexCell& cell) const {
    std::array<Terrain::Type, 6> terrains{};
    const HexGrid* grid = cell.Grid();
    const auto coordinates = HexGrid::GetNeighborsCoord(cell.Coordinate(), grid && grid->Inversed());
    for (int d = 0; d < 6; ++d)
        terrains[d] = grid ? NeighbourTerrain(*grid, coordinates[d]) : GetCellTerrainType(coordinates[d]);
    return terrains;
}

// --- Generation --------------------------------------------------------------------------------------------

void LevelGenerator::GenerateLevel(HexGrid* grid, int editorVersion) {
    if (!grid || grid->IsGenerated()) {
        Engine::Console::LogWarning("Unable to generate a level that is already generated", &gameObject());
        return;
    }
    const LevelGenerationData* data = levelGenerationData.get();
    if (!data) {
        Engine::Console::LogError("No level generation data!", &gameObject());
        return;
    }
    // A cell array that disagrees with the level size has already been reported by name; building a
    // level of invalid cells from it would only hide the fault.
    if (data->HasMalformedCells()) return;

    cellToDestroyList.clear();
    levelEditorVersionGeneration = editorVersion;
    grid->OnCreateCell.Add(this, &LevelGenerator::OnGenerateCell);
    grid->OnGridCreated.Add(this, &LevelGenerator::OnGridCreated);
    const Vector2Int border = createBorders ? Vector2Int{2, 2} : Vector2Int::zero();
    grid->SetGridSize(data->LevelSize() + border, false);
    // The level is laid out as a plain grid; the border ring moves every level row up one grid row, which
    // flips the row parity, and the inversed grid keeps each level cell's neighbours.
    grid->SetInversed(createBorders, false);
    CacheTerrains(*grid);
    grid->GenerateGrid();
    grid->OnCreateCell.Remove(this, &LevelGenerator::OnGenerateCell);
    grid->OnGridCreated.Remove(this, &LevelGenerator::OnGridCreated);
    terrainCache.clear();
}

void LevelGenerator::OnGenerateCell(HexCell& cell) {
    const CellData record = GetCellData(cell.Coordinate());
    PaintCell(cell);
    auto* state = cell.GetComponent<CellState>();
    if (!state) return;
    auto* renderer = cell.GetComponent<Engine::MeshRenderer>();

    state->InitializeFromData(record);
    state->AddProps(RetrieveCellProps(record.terrain));
    const LevelGenerationData* data = levelGenerationData.get();
    if (renderer && data && LevelGenerationData::BiomeData{data->GetBiomeData(record)}.IsValid())
        SetGrassColor(*renderer, record.biomeId);

    if (record.HaveResources()) {
        const auto entry =
            std::find_if(resourcesPrefabArray.begin(), resourcesPrefabArray.end(),
                         [&](const ResourcePrefab& r) { return r.type == record.resourceType; });
        if (entry != resourcesPrefabArray.end() && entry->prefab) {
            Engine::GameObject& node = Engine::Instantiate(*entry->prefab, &cell.transform(), false);
            node.SetName("Generated_Resource" + Resource::TypeName(record.resourceType));
        }
    }

    if (IsBlocking(record.terrain))
        SetUpBlockingCell(cell, record.terrain, renderer);
    else if (minimizeColliders == MinimizeColliderMode::All)
        RemoveOwnCollider(cell.gameObject());

    const bool water = record.terrain == Terrain::Type::Water || record.terrain == Terrain::Type::InnerWater;
    if (renderer && waterSideMaterial && water) {
        if (renderer->sharedMaterials.size() >= 2)
            renderer->sharedMaterials[1] = waterSideMaterial.get();
        else
            Engine::Console::LogError("The renderer of " + cell.gameObject().name() +
                                          " has no second material slot for the water side material",
                                      &cell.gameObject());
    }
}

void LevelGenerator::SetUpBlockingCell(HexCell& cell, Terrain::Type terrain, Engine::Renderer* renderer) {
    bool walkableNeighbour = false;
    bool allWater = true;
    for (Terrain::Type n : NeighbourTerrains(cell)) {
        walkableNeighbour = walkableNeighbour || (n != Terrain::Invalid && Terrain::IsWalkable(n));
        allWater = allWater && n == Terrain::Type::Water;
    }
    if (allWater && optimizeCellsObjectCount) cellToDestroyList.emplace_back(&cell);

    bool needsObstacle = walkableNeighbour;
    if (terrain == Terrain::Type::Water) {
        if (allWater && renderer) {
            renderer->SetEnabled(false);
            needsObstacle = false;
        } else {
            needsObstacle = walkableNeighbour || renderer;
        }
    }
    if (!needsObstacle && minimizeColliders != MinimizeColliderMode::None) {
        RemoveOwnCollider(cell.gameObject());
        return;
    }

    Engine::GameObject& obstacle = CreateObstacle(cell);
    const int32_t mask = terrain == Terrain::Type::InnerWater ? innerWaterColliderLayer
                         : terrain == Terrain::Type::Water    ? outerWaterColliderLayer
                                                              : 0;
    // An empty mask keeps the template's layer.
    if (mask != 0) GameObjectExtansion::SetLayer(obstacle, mask, true);
    if (terrain == Terrain::Type::Mountains && !generateCollidersForMountains) RemoveOwnCollider(obstacle);
    RemoveOwnCollider(cell.gameObject());
}

Engine::GameObject& LevelGenerator::CreateObstacle(HexCell& cell) {
    if (Engine::GameObject* colliderTemplate = prefabColliders.get()) {
        Engine::GameObject& obstacle = Engine::Instantiate(*colliderTemplate, &cell.transform(), false);
        obstacle.SetName("Generated_Collide_" + colliderTemplate->name() + "_" + cell.ToString());
        return obstacle;
    }
    Engine::GameObject& obstacle =
        Engine::GameObject::Create("Generated_Collider " + cell.ToString(), &cell.transform());
    obstacle.transform().SetLocalPosition({0.f, kObstacleHeight * 0.5f, 0.f});
    auto& collider = obstacle.AddComponent<Engine::MeshCollider>();
    collider.SetSharedMesh(GetCollisionMesh(cell.WorldSize(), kObstacleHeight));
    auto& carving = obstacle.AddComponent<Engine::NavMeshObstacle>();
    carving.center = {0.f, -kObstacleHeight * 0.5f, 0.f};
    carving.shape = Engine::NavMeshObstacleShape::Box;
    carving.size = {2.5f, kObstacleHeight, 2.5f};
    carving.carving = true;
    carving.carveOnlyStationary = true;
    return obstacle;
}

void LevelGenerator::OnGridCreated() {
    // Destroyed at once, so that the grid's slots read as none before anyone looks at them.
    for (const auto& cell : cellToDestroyList)
        if (HexCell* alive = cell.get()) Engine::DestroyImmediate(alive->gameObject());
    cellToDestroyList.clear();
}

// --- Regeneration ------------------------------------------------------------------------------------------

void LevelGenerator::RegenerateCell(HexGrid& grid, Vector2Int coordinate, bool regenerateNeighbors) {
    if (!grid.IsGenerated()) {
        GenerateLevel(&grid, -1);
        return;
    }
    HexCell* cell = grid.GetCell(coordinate);
    if (!cell) return;
    std::vector<HexCell*> cells{cell};
    if (regenerateNeighbors)
        for (HexCell* n : grid.GetNeighbors(cell, 1)) cells.push_back(n);
    RegenerateCollected(grid, cells);
}

void LevelGenerator::RegenerateCells(HexGrid& grid, const std::vector<Vector2Int>& levelCoordinates,
                                     bool regenerateNeighbors) {
    if (!grid.IsGenerated()) {
        GenerateLevel(&grid, -1);
        return;
    }
    std::vector<HexCell*> cells;
    auto addUnique = [&](HexCell* cell) {
        if (cell && std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
    };
    for (Vector2Int c : levelCoordinates) {
        HexCell* cell = grid.GetCell(createBorders ? c + Vector2Int::one() : c);
        if (!cell) continue;
        addUnique(cell);
        if (regenerateNeighbors)
            for (HexCell* n : grid.GetNeighbors(cell, 1)) addUnique(n);
    }
    RegenerateCollected(grid, cells);
}

void LevelGenerator::RegenerateCollected(HexGrid& grid, const std::vector<HexCell*>& cells) {
    std::vector<Vector2Int> coordinates;
    for (HexCell* cell : cells) coordinates.push_back(cell->Coordinate());
    grid.OnCreateCell.Add(this, &LevelGenerator::OnGenerateCell);
    CacheTerrains(grid);
    for (Vector2Int c : coordinates) grid.RegenerateCell(c);
    grid.OnCreateCell.Remove(this, &LevelGenerator::OnGenerateCell);
    terrainCache.clear();
}

// --- Presentation ------------------------------------------------------------------------------------------

void LevelGenerator::PaintTerrain(Engine::Mesh& mesh, Terrain::Type terrain,
                                  const std::array<Terrain::Type, 6>& neighbours, float cellSize) {
    Cellpainter::PaintMesh(mesh, GetTerrainPaintColor(terrain), LibUtils::ColorMask::RGB, false);
    for (int d = 0; d < 6; ++d)
        if (ShouldPaintFrontier(terrain, neighbours[d]))
            Cellpainter::PaintFrontier(mesh, static_cast<HexGrid::HexDirection>(d),
                                       GetTerrainPaintColor(neighbours[d]), cellSize,
                                       LibUtils::ColorMask::RGB, false);
}

void LevelGenerator::PaintCell(HexCell& cell) {
    auto* filter = cell.GetComponent<Engine::MeshFilter>();
    if (!filter || !filter->sharedMesh || !cell.Grid()) return;
    const Terrain::Type terrain = NeighbourTerrain(*cell.Grid(), cell.Coordinate());
    // The filter's own copy: painting it leaves the mesh every other cell shares untouched.
    Engine::Mesh* mesh = filter->mesh();
    PaintTerrain(*mesh, terrain, NeighbourTerrains(cell), cell.WorldSize());
    mesh->SetIsReadable(true);
}

Engine::Material* LevelGenerator::GetBiomeMaterial(int id) const {
    const LevelGenerationData* data = levelGenerationData.get();
    return data ? data->GetBiomeMaterial(id) : nullptr;
}

void LevelGenerator::SetGrassColor(Engine::Renderer& renderer, int biomeId) const {
    Engine::Material* material = GetBiomeMaterial(biomeId);
    if (!material) {
        Engine::Console::LogError("There is no biome material for the biome id " + std::to_string(biomeId),
                                  &renderer.gameObject());
        return;
    }
    renderer.SetSharedMaterial(material);
}

Engine::GameObject* LevelGenerator::RetrieveCellProps(Terrain::Type terrain) const {
    const auto entry = std::find_if(cellProps.begin(), cellProps.end(),
                                    [&](const CellProps& p) { return p.type == terrain; });
    return entry == cellProps.end() ? nullptr : entry->prefabProps.get();
}

Engine::Mesh* LevelGenerator::GetCollisionMesh(float size, float height) {
    if (!collisionMesh) {
        collisionMesh = MeshUtils::GenerateHexMesh(size, height, Vector3::zero());
        collisionMesh->SetName("Generated_ObstacleMesh");
    }
    return collisionMesh.get();
}
