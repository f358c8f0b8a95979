#pragma once
// A level's layout: a rectangular base map of per-cell records (terrain, city, biome, tier, resource node,
// starting construction) and optional overlay layers that replace cells of it. The generator and the
// level boot only read it; the editing operations serve a level editor. Reads never change the asset,
// which every level scene shares.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Rendering/Material.h"
#include "Game/City/ConstructionData.h"
#include "Game/City/Resource.h"
#include "Game/World/Terrain.h"

class ConstructionDataList;

class LevelGenerationData : public Engine::Object {
public:
    static constexpr int MaxCityIndex = 8;
    static constexpr int MaxTierIndex = 32;
    // Bounds of what a level may claim: each side of the level within 0..MaxLevelSide, and every sub-level
    // inside the level's area widened by MaxSubLevelReach on each side. A level out of them reads as
    // malformed, is never edited or generated, and its asset file is refused.
    static constexpr int MaxLevelSide = 512;
    static constexpr int MaxSubLevelReach = 64;

    struct CellData {
        Terrain::Type terrain = Terrain::Type::Field;  // Invalid: no cell here
        int cityId = 0;                                // 1..8, city 1 is the player's; 0 none
        int biomeId = 0;                               // biome k is biomes[k - 1]; 0 none
        int tierId = -1;                               // above 0: a city tier
        Resource::ResourceType resourceType = Resource::InvalidResource;
        int constructionDataKey = 0;         // a ConstructionData identifier built at level start; 0 none
        std::string cachedConstructionData;  // that record's title, kept for re-keying
        std::optional<ConstructionData> constructionData;  // set while editing, dropped by re-keying

        bool IsValid() const { return terrain != Terrain::Invalid; }
        bool IsCity() const { return cityId > 0; }
        bool IsTier() const { return tierId > 0; }
        bool CanBeCity() const { return Terrain::IsWalkable(terrain); }
        bool HaveResources() const { return resourceType != Resource::InvalidResource; }
        bool HaveConstructionData() const { return constructionDataKey != 0; }
        int ConstructionDataKey() const { return constructionDataKey; }
        // The terrain's name.
        std::string ToString() const;

        BOOST_DESCRIBE_CLASS(CellData, (),
                             (terrain, cityId, biomeId, tierId, resourceType, constructionDataKey,
                              cachedConstructionData, constructionData),
                             (), ())
    };

    struct BiomeData {
        Engine::Color color;

        bool IsValid() const;

        BOOST_DESCRIBE_CLASS(BiomeData, (), (color), (), ())
    };

    // An overlay layer with its own array, placed at a level coordinate; invalid records are holes.
    class SubLevel {
    public:
        struct IntRect {
            Engine::Vector2Int position;
            Engine::Vector2Int size;
        };

        std::string name;  // unique among the asset's sub-levels
        Engine::Vector2Int size;
        std::vector<CellData> cellsData;  // row-major, size.x * size.y
        Engine::Vector2Int offsetPosition;
        bool reversed = false;
        bool enabled = true;

        Engine::Vector2Int Size() const { return size; }
        const std::vector<CellData>& Cells() const { return cellsData; }
        Engine::Vector2Int OffsetPosition() const { return offsetPosition; }
        bool IsReversed() const { return reversed; }
        Engine::Vector2Int WorldToLocal(Engine::Vector2Int c) const { return c - offsetPosition; }
        Engine::Vector2Int LocalToWorld(Engine::Vector2Int c) const { return c + offsetPosition; }
        bool IsLocalInside(Engine::Vector2Int c) const {
            return c.x >= 0 && c.y >= 0 && c.x < size.x && c.y < size.y;
        }
        bool IsWorldInside(Engine::Vector2Int c) const { return IsLocalInside(WorldToLocal(c)); }
        int GetIndex(Engine::Vector2Int local) const { return local.x + local.y * size.x; }
        IntRect GetBounds() const { return {offsetPosition, size}; }
        // The size and place are within the bounds of a sub-level (computed in 64 bits); nothing of a
        // sub-level out of them is read or edited.
        bool InBounds() const;
        // The record at a level coordinate, or the invalid record.
        CellData GetCell(Engine::Vector2Int levelCoordinate) const;
        // Writes a record, growing the layer to take a coordinate outside it.
        void SetCellData(Engine::Vector2Int levelCoordinate, const CellData& record);
        // Moves the layer; a change of row parity re-lays the rows so each keeps its hex neighbours.
        void MoveTo(Engine::Vector2Int position);
        // Shrinks the layer to the bounding rectangle of its valid records.
        void Trim();
        SubLevel Clone() const { return *this; }
        // Level coordinates column by column, holes skipped when removeEmpty.
        std::vector<Engine::Vector2Int> GetAllSubLevelCells(bool removeEmpty) const;

    private:
        // Authored arrays that disagree with the size are padded or cut with holes before editing.
        void FitArray();

    public:
        BOOST_DESCRIBE_CLASS(SubLevel, (), (name, size, cellsData, offsetPosition, reversed, enabled), (), ())
    };

    // Authored.
    Engine::Vector2Int levelSize{8, 12};
    std::vector<SubLevel> subLevels;  // the first has priority
    int constructionDataKey = 0;  // Key of the catalogue the cells' construction keys were resolved against
    std::vector<CellData> cellData;  // base map, row-major
    std::vector<BiomeData> biomes;
    std::vector<Engine::Ref<Engine::Material>> biomeMaterials;

    static CellData CreateCellData(Terrain::Type terrain);
    static CellData InvalidCellData() { return CreateCellData(Terrain::Invalid); }

    // --- Reading ---
    Engine::Vector2Int LevelSize() const { return levelSize; }
    int ConstructionDataKey() const { return constructionDataKey; }
    std::vector<SubLevel> SubLevels() const { return subLevels; }
    std::vector<BiomeData> Biomes() const { return biomes; }
    // The base array exists and holds one record per cell.
    bool IsValid() const;
    // A base array that exists but disagrees with the size; reported once, naming the asset.
    bool HasMalformedCells() const { return CheckBase() == BaseState::Malformed; }
    // Empty when the level and its sub-levels are within bounds, otherwise what is out of them.
    std::string BoundsProblem() const;
    bool SizeInBounds() const {
        return levelSize.x >= 0 && levelSize.y >= 0 && levelSize.x <= MaxLevelSide &&
               levelSize.y <= MaxLevelSide;
    }
    // 0 for a size out of bounds.
    int GetCellDataSize() const { return SizeInBounds() ? levelSize.x * levelSize.y : 0; }
    int GetIndex(Engine::Vector2Int c) const { return c.x + c.y * levelSize.x; }
    Engine::Vector2Int GetCoordinate(int index) const;
    bool IsInside(Engine::Vector2Int c) const;
    // The overlay view: the first enabled sub-level with a valid record there, else the base map.
    CellData GetCellData(Engine::Vector2Int coordinate) const;
    // One layer: 0 the base map, k >= 1 sub-level k.
    CellData GetCellData(Engine::Vector2Int coordinate, int subLevelIndex) const;
    std::vector<CellData> AllCellData() const;
    Terrain::Type GetTerrainType(Engine::Vector2Int coordinate) const {
        return GetCellData(coordinate).terrain;
    }
    // Row-major coordinates of the cells of city `index` (1..MaxCityIndex).
    std::vector<Engine::Vector2Int> GetCityCells(int index) const;
    void RetrieveCities(std::map<int, std::vector<Engine::Vector2Int>>& cities) const;
    Engine::Color GetBiomeData(const CellData& cell) const;
    Engine::Color GetBiomeData(Engine::Vector2Int coordinate) const {
        return GetBiomeData(GetCellData(coordinate));
    }
    // 1-based; none for 0.
    Engine::Material* GetBiomeMaterial(int index) const;
    bool NeedMaterialGeneration() const;
    bool SubLevelContainCell(Engine::Vector2Int coordinate, int subLevelIndex) const;
    // 1-based; none for index <= 0 or beyond the list.
    SubLevel* GetSubLevel(int index);
    const SubLevel* GetSubLevel(int index) const;
    // 1-based index of the named sub-level; 0 when none.
    int RetrieveSubLevelIndex(std::string_view subLevelName) const;
    // 0-based index.
    std::vector<Engine::Vector2Int> GetSubLevelCells(int index, bool removeEmpty) const;

    // --- Editing (1-based subLevelIndex for cell writes, 0 the base map; 0-based for list edits) ---
    void SetLevelSize(Engine::Vector2Int newLevelSize, Terrain::Type defaultType);
    void RefreshData(Terrain::Type defaultTerrain);
    void PopulateTerrain(Terrain::Type type);
    void MoveTerrain(Engine::Vector2Int move, Terrain::Type defaultType);
    void MoveTerrain(const std::vector<Engine::Vector2Int>& coordinates, Engine::Vector2Int move,
                     Terrain::Type defaultType);
    void SetCellData(Engine::Vector2Int coordinate, const CellData& record, int subLevelIndex);
    void SetTerrain(Engine::Vector2Int coordinate, Terrain::Type type, int subLevelIndex);
    void SetCellCity(Engine::Vector2Int coordinate, int id, int subLevelIndex);
    void SetCellTier(Engine::Vector2Int coordinate, int tier, int subLevelIndex);
    void SetCellResources(Engine::Vector2Int coordinate, Resource::ResourceType type, int subLevelIndex);
    void SetCellConstruction(Engine::Vector2Int coordinate, const ConstructionData* data, int subLevelIndex);
    void SetCellConstruction(Engine::Vector2Int coordinate, int key, int subLevelIndex);
    void SetCellBiome(Engine::Vector2Int coordinate, int id, int subLevelIndex);
    void AddBiomeData(const BiomeData& biome) { biomes.push_back(biome); }
    void RefreshBiomeMaterials(const Engine::Material* grassMaterial, std::string_view grassColorId);
    void ClearAndRefreshBiomeMaterials(const Engine::Material* grassMaterial, std::string_view grassColorId);
    // Re-resolves every base record's construction key against a catalogue, by title when the key was
    // resolved against another catalogue.
    void RegenerateCellsMetaData(const ConstructionDataList& list);
    std::unique_ptr<LevelGenerationData> CreateCopy() const;
    void AddSubLevel(std::string_view subLevelName);
    void RemoveSubLevel(int index);
    void SwapSubLevels(int index, int newIndex);
    void SetSubLevelEnabled(int index, bool value);
    void SetSubLevelName(int index, std::string_view subLevelName);
    void SetSubLevelPosition(int index, Engine::Vector2Int position);
    void CloneSubLevel(int index);

private:
    enum class BaseState { Filled, Unfilled, Malformed };
    BaseState CheckBase() const;
    // Fills a base map that is missing or malformed; false when none can be made (bounds).
    bool EnsureBase();
    bool ValidSubLevelListIndex(int index) const {
        return index >= 0 && index < static_cast<int>(subLevels.size());
    }
    CellData LayerRecord(Engine::Vector2Int coordinate, int subLevelIndex) const;
    // Writes into the named sub-level, or into the base map when none is named.
    void WriteRecord(Engine::Vector2Int coordinate, const CellData& record, int subLevelIndex);
    void LogInvalidCoordinate(Engine::Vector2Int coordinate) const;

    // Materials made by RefreshBiomeMaterials, owned here and referenced from biomeMaterials.
    std::vector<std::unique_ptr<Engine::Material>> generatedMaterials;
    mutable bool malformedReported = false;

    BOOST_DESCRIBE_CLASS(LevelGenerationData, (Engine::Object),
                         (levelSize, subLevels, constructionDataKey, cellData, biomes, biomeMaterials), (),
                         ())
};
