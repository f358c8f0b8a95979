/*
 * Keeps a level's cells as a row-by-row base map with an ordered list of sub-levels laid over it.
 * A plain read checks the base with CheckBase, takes the first enabled sub-level that has a valid
 * record there, and otherwise falls back to the base. The single-cell setters first call
 * EnsureBase, which may fill the base with water, then check the coordinate, change a copy of the
 * record and write it back. Layer arguments count from 1, with 0 for the base, whereas the calls
 * that manage the sub-level list count from 0.
 */
#include "Game/World/LevelGenerationData.h"

#include <algorithm>
#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/Console.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Data/DataFileReader.h"
#include "Game/City/ConstructionDataList.h"

ENGINE_REGISTER_TYPE(LevelGenerationData, Engine::Object, "LevelGenerationData")

// A level file whose sizes are out of bounds is refused at load, naming the file.
static const bool levelBoundsChecked = [] {
    // The bool exists only to run this registration during static initialisation. The check is
    // registered under this type's typeid, which is what the static_cast relies on.
    Engine::DataFileReader::SetAssetCheck(typeid(LevelGenerationData), [](const Engine::Object& asset) {
        return static_cast<const LevelGenerationData&>(asset).BoundsProblem();
    });
    return true;
}();

using Engine::Vector2Int;
using CellData = LevelGenerationData::CellData;

namespace {

std::string CoordinateText(Vector2Int c) {
    return Engine::Text::Int2(c.x, c.y);
}

bool IsBlocking(Terrain::Type type) {
    return !Terrain::IsWalkable(type);
}

}  // namespace

// --- Records -----------------------------------------------------------------------------------------------

std::string CellData::ToString() const {
    // A terrain value without a described name yields null here, and the text falls back to its
    // number.
    const char* terrainName = boost::describe::enum_to_string(terrain, nullptr);
    return terrainName ? terrainName : std::to_string(static_cast<int>(terrain));
}

bool LevelGenerationData::BiomeData::IsValid() const {
    // Tests the squared length of all four channels, so only a colour at or next to zero in every
    // channel is invalid; a red with zero alpha still counts.
    return color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a >= 9.9999994e-11f;
}

CellData LevelGenerationData::CreateCellData(Terrain::Type terrain) {
    CellData record;
    record.terrain = terrain;
    return record;
}

// --- The base map ------------------------------------------------------------------------------------------

std::string LevelGenerationData::BoundsProblem() const {
    // Returns the first problem found, the level's size before its sub-levels, and an empty string
    // when there is none. The text begins with a verb because CheckBase puts the level's name in
    // front of it.
    if (!SizeInBounds())
        return "has a level size of " + CoordinateText(levelSize) + ", outside 0.." +
               std::to_string(MaxLevelSide) + " per side";
    for (const SubLevel& layer : subLevels)
        if (!layer.InBounds())
            return "has a sub-level '" + layer.name + "' of size " + CoordinateText(layer.size) + " at " +
                   CoordinateText(layer.offsetPosition) + ", outside " + std::to_string(-MaxSubLevelReach) +
                   ".." + std::to_string(MaxLevelSide + MaxSubLevelReach) + " on each axis";
    return {};
}

LevelGenerationData::BaseState LevelGenerationData::CheckBase() const {
    // Bounds come first so that the cell count below is computed only from a size within limits.
    const bool inBounds =
        SizeInBounds() && std::all_of(subLevels.begin(), subLevels.end(),
                                      [](const SubLevel& layer) { return layer.InBounds(); });
    if (!inBounds) {
        // Reads call this for each cell, so the flag keeps one bad level from logging an error per
        // cell. EnsureBase and RefreshData clear it once they have rebuilt the records.
        if (!malformedReported) {
            malformedReported = true;
            Engine::Console::LogError(
                "Level data " + name() + " " + BoundsProblem() + ": its cells read as invalid", this);
        }
        return BaseState::Malformed;
    }
    const size_t expected = static_cast<size_t>(GetCellDataSize());
    // Compared before the empty test, so a level with a zero side, which expects no records,
    // counts as filled.
    if (cellData.size() == expected) return BaseState::Filled;
    if (cellData.empty()) return BaseState::Unfilled;
    if (!malformedReported) {
        malformedReported = true;
        Engine::Console::LogError("Level data " + name() + " holds " + std::to_string(cellData.size()) +
                                      " cell records for a level of " + std::to_string(levelSize.x) + " x " +
                                      std::to_string(levelSize.y) + " (" + std::to_string(expected) +
                                      " expected): its cells read as invalid",
                                  this);
    }
    return BaseState::Malformed;
}

bool LevelGenerationData::EnsureBase() {
    const BaseState base = CheckBase();
    if (base == BaseState::Filled) return true;
    // Only out-of-bounds sizes are refused. A base whose record count does not match its size
    // passes on to the next line, where its records are all replaced by water.
    if (!BoundsProblem().empty()) return false;
    cellData.assign(static_cast<size_t>(std::max(0, GetCellDataSize())),
                    CreateCellData(Terrain::Type::Water));
    malformedReported = false;
    return true;
}

bool LevelGenerationData::IsValid() const {
    return !cellData.empty() && cellData.size() == static_cast<size_t>(GetCellDataSize());
}

Vector2Int LevelGenerationData::GetCoordinate(int index) const {
    // Guards the division. With a width of 4, index 6 becomes column 2 of row 1.
    if (levelSize.x <= 0) return {};
    return {index % levelSize.x, index / levelSize.x};
}

bool LevelGenerationData::IsInside(Vector2Int c) const {
    // An out-of-bounds level size makes every coordinate count as outside, so callers that test
    // this never index the records of such a level.
    return SizeInBounds() && c.x >= 0 && c.x < levelSize.x && c.y >= 0 && c.y < levelSize.y;
}

void LevelGenerationData::LogInvalidCoordinate(Vector2Int coordinate) const {
    Engine::Console::LogError(
        "Invalid coordinate " + CoordinateText(coordinate) + "\nLevel size :" + CoordinateText(levelSize),
        this);
}

// --- Reading -----------------------------------------------------------------------------------------------

CellData LevelGenerationData::GetCellData(Vector2Int coordinate) const {
    // Called before the coordinate test so that a malformed level is reported even when the
    // coordinate is wrong too.
    const BaseState base = CheckBase();
    if (!IsInside(coordinate)) {
        LogInvalidCoordinate(coordinate);
        return InvalidCellData();
    }
    // A malformed base hides the sub-levels as well: they are not consulted at all.
    if (base == BaseState::Malformed) return InvalidCellData();
    // List order is priority: an earlier sub-level covers a later one, and a cell it leaves
    // invalid lets the next layer show through.
    for (const SubLevel& layer : subLevels) {
        if (!layer.enabled) continue;
        CellData record = layer.GetCell(coordinate);
        if (record.IsValid()) return record;
    }
    // A level never filled reads as open water, as the editor fills a new one.
    if (base == BaseState::Unfilled) return CreateCellData(Terrain::Type::Water);
    return cellData[GetIndex(coordinate)];
}

CellData LevelGenerationData::GetCellData(Vector2Int coordinate, int subLevelIndex) const {
    const BaseState base = CheckBase();
    if (!IsInside(coordinate)) {
        LogInvalidCoordinate(coordinate);
        return InvalidCellData();
    }
    // Reads exactly one layer, without falling through to others, and a disabled sub-level is read
    // as well.
    if (subLevelIndex == 0) {
        if (base == BaseState::Malformed) return InvalidCellData();
        if (base == BaseState::Unfilled) return CreateCellData(Terrain::Type::Water);
        return cellData[GetIndex(coordinate)];
    }
    if (const SubLevel* layer = GetSubLevel(subLevelIndex)) return layer->GetCell(coordinate);
    LogInvalidCoordinate(coordinate);
    return InvalidCellData();
}

std::vector<CellData> LevelGenerationData::AllCellData() const {
    std::vector<CellData> all;
    if (!SizeInBounds()) return all;
    all.reserve(static_cast<size_t>(GetCellDataSize()));
    // Rows form the outer loop, so entry i is the cell at GetCoordinate(i), as in the base array.
    // The values are the combined view with sub-levels applied.
    for (int y = 0; y < levelSize.y; ++y)
        for (int x = 0; x < levelSize.x; ++x) all.push_back(GetCellData({x, y}));
    return all;
}

std::vector<Vector2Int> LevelGenerationData::GetCityCells(int index) const {
    std::vector<Vector2Int> cells;
    // Id 0 means no city, so asking for it gives an empty list rather than all the unowned cells.
    if (index < 1 || index > MaxCityIndex || !SizeInBounds()) return cells;
    for (int y = 0; y < levelSize.y; ++y)
        for (int x = 0; x < levelSize.x; ++x)
            if (GetCellData({x, y}).cityId == index) cells.push_back({x, y});
    return cells;
}

void LevelGenerationData::RetrieveCities(std::map<int, std::vector<Vector2Int>>& cities) const {
    // Earlier contents are dropped even when the level's size is refused. Each city's cells come
    // out row by row, and a city without cells gets no entry.
    cities.clear();
    if (!SizeInBounds()) return;
    for (int y = 0; y < levelSize.y; ++y)
        for (int x = 0; x < levelSize.x; ++x) {
            const int city = GetCellData({x, y}).cityId;
            if (city > 0) cities[city].push_back({x, y});
        }
}

Engine::Color LevelGenerationData::GetBiomeData(const CellData& cell) const {
    // Biome ids count from 1, so id 1 is biomes[0]. An id of 0 or less means no biome and gives
    // the clear colour without an error.
    if (!cell.IsValid() || cell.biomeId <= 0) return Engine::Color::clear();
    if (cell.biomeId > static_cast<int>(biomes.size())) {
        Engine::Console::LogError("Unable to retrieve biome id " + std::to_string(cell.biomeId), this);
        return Engine::Color::clear();
    }
    return biomes[cell.biomeId - 1].color;
}

Engine::Material* LevelGenerationData::GetBiomeMaterial(int index) const {
    // The same numbering as the biome ids: 0 or less quietly means no material, and only a number
    // past the end is logged.
    if (index <= 0) return nullptr;
    if (index > static_cast<int>(biomeMaterials.size())) {
        Engine::Console::LogError("Unable to retrieve the material of the biome " + std::to_string(index),
                                  this);
        return nullptr;
    }
    return biomeMaterials[index - 1].get();
}

bool LevelGenerationData::NeedMaterialGeneration() const {
    // Materials pair with biomes by position, so a differing count or a single empty entry is
    // enough to ask for a refresh.
    if (biomeMaterials.size() != biomes.size()) return true;
    return std::any_of(biomeMaterials.begin(), biomeMaterials.end(), [](const auto& m) { return !m; });
}

bool LevelGenerationData::SubLevelContainCell(Vector2Int coordinate, int subLevelIndex) const {
    const SubLevel* layer = GetSubLevel(subLevelIndex);
    return layer && layer->GetCell(coordinate).IsValid();
}

LevelGenerationData::SubLevel* LevelGenerationData::GetSubLevel(int index) {
    return index >= 1 && index <= static_cast<int>(subLevels.size()) ? &subLevels[index - 1] : nullptr;
}

const LevelGenerationData::SubLevel* LevelGenerationData::GetSubLevel(int index) const {
    return index >= 1 && index <= static_cast<int>(subLevels.size()) ? &subLevels[index - 1] : nullptr;
}

int LevelGenerationData::RetrieveSubLevelIndex(std::string_view subLevelName) const {
    for (size_t i = 0; i < subLevels.size(); ++i)
        if (subLevels[i].name == subLevelName) return static_cast<int>(i) + 1;
    return 0;
}

std::vector<Vector2Int> LevelGenerationData::GetSubLevelCells(int index, bool removeEmpty) const {
    // This index counts from 0, unlike the one GetSubLevel takes: 0 is the first sub-level here.
    if (!ValidSubLevelListIndex(index)) return {};
    return subLevels[index].GetAllSubLevelCells(removeEmpty);
}

// --- Editing the base map ----------------------------------------------------------------------------------

void LevelGenerationData::SetLevelSize(Vector2Int newLevelSize, Terrain::Type defaultType) {
    if (newLevelSize == levelSize) return;
    if (newLevelSize.x < 0 || newLevelSize.y < 0 || newLevelSize.x > MaxLevelSide ||
        newLevelSize.y > MaxLevelSide) {
        Engine::Console::LogError("Level data " + name() + ": a level size of " +
                                      CoordinateText(newLevelSize) + " is outside 0.." +
                                      std::to_string(MaxLevelSide) + " per side",
                                  this);
        return;
    }
    // A base that could not be made (a size out of bounds) has nothing to carry over.
    const bool filled = EnsureBase();
    // The old records are copied before the array is refilled, because a new width changes where
    // each row begins.
    const std::vector<CellData> old = filled ? cellData : std::vector<CellData>{};
    const Vector2Int oldSize = filled ? levelSize : Vector2Int::zero();
    levelSize = newLevelSize;
    cellData.assign(static_cast<size_t>(std::max(0, GetCellDataSize())), CreateCellData(defaultType));
    for (int y = 0; y < std::min(oldSize.y, levelSize.y); ++y)
        for (int x = 0; x < std::min(oldSize.x, levelSize.x); ++x)
            cellData[GetIndex({x, y})] = old[x + y * oldSize.x];
}

void LevelGenerationData::RefreshData(Terrain::Type defaultTerrain) {
    // Unlike EnsureBase, this throws away a filled base too, resetting each record to the default
    // terrain.
    cellData.assign(static_cast<size_t>(std::max(0, GetCellDataSize())), CreateCellData(defaultTerrain));
    malformedReported = false;
}

void LevelGenerationData::PopulateTerrain(Terrain::Type type) {
    EnsureBase();
    for (CellData& record : cellData) record.terrain = type;
}

void LevelGenerationData::MoveTerrain(Vector2Int move, Terrain::Type defaultType) {
    if (!EnsureBase()) return;
    // Sources are read from a snapshot, since writing in place would overwrite records that later
    // cells still have to take.
    const std::vector<CellData> old = cellData;
    for (int y = 0; y < levelSize.y; ++y)
        for (int x = 0; x < levelSize.x; ++x) {
            const Vector2Int from{x - move.x, y - move.y};
            // With a move of (1, 0), column 1 takes column 0's records and column 0, whose source
            // lies outside, gets the default. Records pushed over an edge are dropped.
            const bool keep = IsInside(from) && old[GetIndex(from)].IsValid();
            cellData[GetIndex({x, y})] = keep ? old[GetIndex(from)] : CreateCellData(defaultType);
        }
}

void LevelGenerationData::MoveTerrain(const std::vector<Vector2Int>& coordinates, Vector2Int move,
                                      Terrain::Type defaultType) {
    if (!EnsureBase()) return;
    const std::vector<CellData> old = cellData;
    std::vector<CellData> moved = cellData;
    for (Vector2Int c : coordinates) {
        if (!IsInside(c)) continue;
        moved[GetIndex(c)] = CreateCellData(defaultType);
        if (IsInside(c + move)) moved[GetIndex(c + move)] = old[GetIndex(c)];
    }
    cellData = std::move(moved);
}

// --- Editing cells -----------------------------------------------------------------------------------------

CellData LevelGenerationData::LayerRecord(Vector2Int coordinate, int subLevelIndex) const {
    if (const SubLevel* layer = GetSubLevel(subLevelIndex)) return layer->GetCell(coordinate);
    // Does no checks of its own: callers must have passed EnsureBase and IsInside first. An index
    // that matches no sub-level lands here as well, and WriteRecord follows the same rule, so
    // reads and writes meet in the same layer.
    return cellData[GetIndex(coordinate)];
}

void LevelGenerationData::WriteRecord(Vector2Int coordinate, const CellData& record, int subLevelIndex) {
    if (SubLevel* layer = GetSubLevel(subLevelIndex))
        layer->SetCellData(coordinate, record);
    else
        cellData[GetIndex(coordinate)] = record;
}

void LevelGenerationData::SetCellData(Vector2Int coordinate, const CellData& record, int subLevelIndex) {
    if (!EnsureBase() || !IsInside(coordinate)) return;
    WriteRecord(coordinate, record, subLevelIndex);
}

void LevelGenerationData::SetTerrain(Vector2Int coordinate, Terrain::Type type, int subLevelIndex) {
    if (!EnsureBase() || !IsInside(coordinate)) return;
    // The record is not tested for validity, unlike in the setters below, so terrain can be
    // painted into a sub-level cell that is still empty.
    CellData record = LayerRecord(coordinate, subLevelIndex);
    record.terrain = type;
    if (IsBlocking(type)) {
        // Nothing is built, owned or harvested on blocking terrain.
        record.cityId = 0;
        record.tierId = 0;
        record.constructionDataKey = 0;
        record.constructionData.reset();
        record.resourceType = Resource::InvalidResource;
    }
    WriteRecord(coordinate, record, subLevelIndex);
}

void LevelGenerationData::SetCellCity(Vector2Int coordinate, int id, int subLevelIndex) {
    if (!EnsureBase() || !IsInside(coordinate)) return;
    CellData record = GetCellData(coordinate);
    if (!record.IsValid() || id < 0 || (id >= 1 && !record.CanBeCity())) return;
    record.cityId = id;
    WriteRecord(coordinate, record, subLevelIndex);
}

void LevelGenerationData::SetCellTier(Vector2Int coordinate, int tier, int subLevelIndex) {
    if (!EnsureBase() || !IsInside(coordinate)) return;
    CellData record = LayerRecord(coordinate, subLevelIndex);
    // Tier 0 clears the tier and is allowed on blocking terrain; another tier needs walkable
    // ground.
    if (!record.IsValid() || (tier != 0 && IsBlocking(record.terrain))) return;
    record.tierId = tier;
    WriteRecord(coordinate, record, subLevelIndex);
}

void LevelGenerationData::SetCellResources(Vector2Int coordinate, Resource::ResourceType type,
                                           int subLevelIndex) {
    if (!EnsureBase() || !IsInside(coordinate)) return;
    CellData record = LayerRecord(coordinate, subLevelIndex);
    // InvalidResource serves as the eraser: it removes the resource on any terrain and leaves
    // city, tier and construction as they are.
    const bool real = type != Resource::InvalidResource;
    if (!record.IsValid() || (real && IsBlocking(record.terrain))) return;
    record.resourceType = type;
    if (real) {
        // A resource node takes the whole cell; the construction key stays for the editor to show.
        record.cityId = 0;
        record.tierId = 0;
        record.constructionData.reset();
    }
    WriteRecord(coordinate, record, subLevelIndex);
}

void LevelGenerationData::SetCellConstruction(Vector2Int coordinate, const ConstructionData* data,
                                              int subLevelIndex) {
    if (EnsureBase() && IsInside(coordinate)) {
        CellData record = LayerRecord(coordinate, subLevelIndex);
        if (record.IsValid() && (!data || Terrain::IsWalkable(record.terrain))) {
            // The construction is stored as a copy, so the caller's object need not outlive the
            // call. Null clears it, which the test above allows on blocking terrain too.
            record.constructionData = data ? std::optional<ConstructionData>(*data) : std::nullopt;
            WriteRecord(coordinate, record, subLevelIndex);
        }
    }
    // A reference set by hand is no longer resolved against any catalogue.
    constructionDataKey = 0;
}

void LevelGenerationData::SetCellConstruction(Vector2Int coordinate, int key, int subLevelIndex) {
    if (!EnsureBase() || !IsInside(coordinate)) return;
    CellData record = LayerRecord(coordinate, subLevelIndex);
    if (!record.IsValid() || IsBlocking(record.terrain)) return;
    // Only the key changes; the record's cached name and any directly set construction stay until
    // RegenerateCellsMetaData runs.
    record.constructionDataKey = key;
    WriteRecord(coordinate, record, subLevelIndex);
}

void LevelGenerationData::SetCellBiome(Vector2Int coordinate, int id, int subLevelIndex) {
    if (!EnsureBase() || !IsInside(coordinate)) return;
    CellData record = LayerRecord(coordinate, subLevelIndex);
    if (!record.IsValid()) return;
    // Ids count from 1, so with three biomes 3 is the highest accepted, and 0 removes the biome.
    if (id > static_cast<int>(biomes.size())) {
        Engine::Console::LogError("Unable to set the tile biome " + std::to_string(id) + " there is only " +
                                      std::to_string(biomes.size()) + " biomes",
                                  this);
        return;
    }
    record.biomeId = id;
    WriteRecord(coordinate, record, subLevelIndex);
}

// --- Biome materials and construction keys -----------------------------------------------------------------

void LevelGenerationData::RefreshBiomeMaterials(const Engine::Material* grassMaterial,
                                                std::string_view grassColorId) {
    if (!grassMaterial) return;
    // Dropping empty entries moves later materials down to other biomes' positions, which is
    // harmless only because the last loop recolours every material by its position.
    std::erase_if(biomeMaterials, [](const auto& m) { return !m; });
    for (size_t i = biomeMaterials.size(); i < biomes.size(); ++i) {
        auto material = std::make_unique<Engine::Material>(*grassMaterial);
        material->SetName("Generated_Biome_" + std::to_string(i));
        biomeMaterials.emplace_back(material.get());
        // Ownership goes to generatedMaterials, while biomeMaterials merely refers to the
        // material. Trimming or clearing biomeMaterials therefore does not destroy it.
        generatedMaterials.push_back(std::move(material));
    }
    if (biomeMaterials.size() > biomes.size()) biomeMaterials.resize(biomes.size());
    for (size_t i = 0; i < biomeMaterials.size(); ++i)
        biomeMaterials[i]->SetColor(grassColorId, biomes[i].color);
}

void LevelGenerationData::ClearAndRefreshBiomeMaterials(const Engine::Material* grassMaterial,
                                                        std::string_view grassColorId) {
    // With an empty list the refresh makes a new material for each biome instead of recolouring
    // those already listed.
    biomeMaterials.clear();
    RefreshBiomeMaterials(grassMaterial, grassColorId);
}

void LevelGenerationData::RegenerateCellsMetaData(const ConstructionDataList& list) {
    for (CellData& record : cellData) {
        int key = record.constructionDataKey;
        // Keys are looked up anew only when the level was last matched against a different
        // catalogue; otherwise just the cached names are refreshed.
        if (constructionDataKey != list.Key()) {
            // A key the new catalogue knows is kept. Otherwise the cached name is tried, and if
            // that gives no known key either, the title of the directly set construction.
            if (!list.KeyExist(key)) key = list.GetKeyFromName(record.cachedConstructionData);
            if (record.constructionData && !list.KeyExist(key))
                key = list.GetKeyFromName(record.constructionData->title);
        }
        record.constructionDataKey = key;
        record.cachedConstructionData = list.GetNameFromKey(key);
        // From here on the key and the cached name stand for the construction, so the title must
        // have been used before this reset.
        record.constructionData.reset();
    }
    // Set after the loop, because each record compares against the old value; setting it earlier
    // would skip the lookup for all of them.
    constructionDataKey = list.Key();
}

std::unique_ptr<LevelGenerationData> LevelGenerationData::CreateCopy() const {
    auto copy = std::make_unique<LevelGenerationData>();
    copy->levelSize = levelSize;
    copy->cellData = cellData;
    // Sub-levels are cloned one by one, while biome materials are left out, so a copy that has
    // biomes answers true to NeedMaterialGeneration.
    for (const SubLevel& layer : subLevels) copy->subLevels.push_back(layer.Clone());
    copy->biomes = biomes;
    copy->constructionDataKey = constructionDataKey;
    return copy;
}

// --- Sub-level list ----------------------------------------------------------------------------------------

void LevelGenerationData::AddSubLevel(std::string_view subLevelName) {
    std::string unique(subLevelName);
    // Tries suffixes until the name is free: with "River" and "River_1" taken, the new layer
    // becomes "River_2".
    for (int n = 1; RetrieveSubLevelIndex(unique) != 0; ++n)
        unique = std::string(subLevelName) + "_" + std::to_string(n);
    SubLevel layer;
    layer.name = unique;
    // Appended last, so the new layer shows only where no earlier enabled one has a valid cell.
    subLevels.push_back(std::move(layer));
}

void LevelGenerationData::RemoveSubLevel(int index) {
    if (ValidSubLevelListIndex(index)) subLevels.erase(subLevels.begin() + index);
}

void LevelGenerationData::SwapSubLevels(int index, int newIndex) {
    if (ValidSubLevelListIndex(index) && ValidSubLevelListIndex(newIndex) && index != newIndex)
        std::swap(subLevels[index], subLevels[newIndex]);
}

void LevelGenerationData::SetSubLevelEnabled(int index, bool value) {
    if (ValidSubLevelListIndex(index)) subLevels[index].enabled = value;
}

void LevelGenerationData::SetSubLevelName(int index, std::string_view subLevelName) {
    if (ValidSubLevelListIndex(index)) subLevels[index].name = std::string(subLevelName);
}

void LevelGenerationData::SetSubLevelPosition(int index, Vector2Int position) {
    if (!ValidSubLevelListIndex(index) || !BoundsProblem().empty()) return;
    // The move is tried on a copy, so a refused one leaves the layer untouched. The extra column
    // is assumed for every move, including those that would not widen the layer.
    SubLevel moved = subLevels[index];
    moved.offsetPosition = position;
    ++moved.size.x;  // a move that flips the rows' parity widens the layer by one column
    if (!moved.InBounds()) {
        Engine::Console::LogError("Level data " + name() + ": sub-level '" + moved.name +
                                      "' cannot move to " + CoordinateText(position) +
                                      ", out of the level's bounds",
                                  this);
        return;
    }
    subLevels[index].MoveTo(position);
}

void LevelGenerationData::CloneSubLevel(int index) {
    if (!ValidSubLevelListIndex(index)) return;
    SubLevel clone = subLevels[index].Clone();
    clone.name += "_Clone";
    // Placed right behind its source, which therefore still wins wherever both have a valid cell.
    // Later sub-levels move up by one, so indices kept by callers go stale.
    subLevels.insert(subLevels.begin() + index + 1, std::move(clone));
}
