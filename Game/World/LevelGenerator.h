#pragma once
// Turns a level data asset into the playable hex world: sizes and orients the grid, lets it create its
// cells and, as each cell appears, paints its mesh with terrain colours, fills its cell state, spawns its
// resource node and decoration, and gives blocking terrain the colliders and carving obstacles that keep
// characters off it. Water deep in open sea loses its objects once the grid is complete.
#include <array>
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/Renderer.h"
#include "Game/City/Resource.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/LevelGenerationData.h"
#include "Game/World/Terrain.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class LevelGenerator : public Quorvel::SingleBehaviour<LevelGenerator> {
public:
    enum class MinimizeColliderMode : int { None = 0, WaterOnly = 1, All = 16 };
    BOOST_DESCRIBE_NESTED_ENUM(MinimizeColliderMode, None, WaterOnly, All)

    struct ResourcePrefab {
        Resource::ResourceType type = Resource::ResourceType::AppleWood;
        Engine::Ref<Engine::GameObject> prefab;

        BOOST_DESCRIBE_CLASS(ResourcePrefab, (), (type, prefab), (), ())
    };
    struct CellProps {
        Terrain::Type type = Terrain::Type::Field;
        Engine::Ref<Engine::GameObject> prefabProps;

        BOOST_DESCRIBE_CLASS(CellProps, (), (type, prefabProps), (), ())
    };

    // Terrain layers, lowest first: a cell's edge takes the colour of a neighbour on a lower layer.
    static constexpr std::array<Terrain::Type, 5> Blending = {Terrain::Type::Field, Terrain::Type::Grassland,
                                                              Terrain::Type::Mountains, Terrain::Type::Water,
                                                              Terrain::Type::InnerWater};
    // Depth of the prism an obstacle object collides with.
    static constexpr float kObstacleHeight = 10.f;

    // Authored.
    bool createBorders = true;
    Terrain::Type borderTypes = Terrain::Type::Water;
    Engine::Ref<LevelGenerationData> levelGenerationData;
    std::vector<ResourcePrefab> resourcesPrefabArray;
    std::vector<CellProps> cellProps;
    MinimizeColliderMode minimizeColliders = MinimizeColliderMode::WaterOnly;
    bool optimizeCellsObjectCount = true;
    Engine::Ref<Engine::Material> waterSideMaterial;
    Engine::Ref<Engine::GameObject> prefabColliders;
    bool generateCollidersForMountains = true;
    int32_t outerWaterColliderLayer = 0;  // layer mask
    int32_t innerWaterColliderLayer = 0;  // layer mask
    int levelEditorVersionGeneration = 1;

    bool CreateBorders() const { return createBorders; }
    int LevelEditorVersionGeneration() const { return levelEditorVersionGeneration; }

    void GenerateLevel(Quorvel::HexMap::HexGrid* grid, int editorVersion);
    void RegenerateCell(Quorvel::HexMap::HexGrid& grid, Engine::Vector2Int coordinate,
                        bool regenerateNeighbors);
    void RegenerateCells(Quorvel::HexMap::HexGrid& grid,
                         const std::vector<Engine::Vector2Int>& levelCoordinates, bool regenerateNeighbors);

    // The record shown by a grid cell: with borders, level cell (x, y) is grid cell (x + 1, y + 1) and the
    // ring around it is border terrain.
    LevelGenerationData::CellData GetCellData(Engine::Vector2Int gridCoordinate) const;
    Terrain::Type GetCellTerrainType(Engine::Vector2Int gridCoordinate) const;

    static Engine::Color GetTerrainPaintColor(Terrain::Type terrain) {
        return Terrain::RetrieveVertexColor(terrain);
    }
    static int GetTerrainLayer(Terrain::Type terrain);
    static bool ShouldPaintFrontier(Terrain::Type terrain, Terrain::Type other) {
        return GetTerrainLayer(other) < GetTerrainLayer(terrain);
    }
    // Paints a cell mesh in the terrain's colour, and each edge towards a lower-layer neighbour in that
    // neighbour's colour (neighbours in direction order).
    static void PaintTerrain(Engine::Mesh& mesh, Terrain::Type terrain,
                             const std::array<Terrain::Type, 6>& neighbours, float cellSize);

    Engine::Material* GetBiomeMaterial(int id) const;
    void SetGrassColor(Engine::Renderer& renderer, int biomeId) const;
    Engine::GameObject* RetrieveCellProps(Terrain::Type terrain) const;
    // Gives the cell its own painted copy of its mesh; the shared mesh stays as built.
    void PaintCell(Quorvel::HexMap::HexCell& cell);
    Engine::Mesh* GetCollisionMesh(float size, float height);

    void OnGenerateCell(Quorvel::HexMap::HexCell& cell);
    void OnGridCreated();

private:
    // Terrains of the grid being built, read once so that neighbour checks do not go through the overlay
    // view again for every cell.
    void CacheTerrains(const Quorvel::HexMap::HexGrid& grid);
    Terrain::Type NeighbourTerrain(const Quorvel::HexMap::HexGrid& grid,
                                   Engine::Vector2Int gridCoordinate) const;
    std::array<Terrain::Type, 6> NeighbourTerrains(const Quorvel::HexMap::HexCell& cell) const;
    void SetUpBlockingCell(Quorvel::HexMap::HexCell& cell, Terrain::Type terrain, Engine::Renderer* renderer);
    Engine::GameObject& CreateObstacle(Quorvel::HexMap::HexCell& cell);
    void RegenerateCollected(Quorvel::HexMap::HexGrid& grid,
                             const std::vector<Quorvel::HexMap::HexCell*>& cells);

    std::unique_ptr<Engine::Mesh> collisionMesh;
    std::vector<Engine::Ref<Quorvel::HexMap::HexCell>> cellToDestroyList;
    std::vector<Terrain::Type> terrainCache;
    Engine::Vector2Int cachedGridSize;

    BOOST_DESCRIBE_CLASS(LevelGenerator, (Quorvel::SingleBehaviour<LevelGenerator>),
                         (createBorders, borderTypes, levelGenerationData, resourcesPrefabArray, cellProps,
                          minimizeColliders, optimizeCellsObjectCount, waterSideMaterial, prefabColliders,
                          generateCollidersForMountains, outerWaterColliderLayer, innerWaterColliderLayer,
                          levelEditorVersionGeneration),
                         (), ())
};
