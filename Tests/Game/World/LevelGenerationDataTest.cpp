// The level data asset: the overlay view, index conventions, failures, edits and loading from data files.
#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Data/DataFileReader.h"
#include "Engine/Math/MathIo.h"
#include "Engine/Resources/Resources.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/World/LevelGenerationData.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::Vector2Int;
using CellData = LevelGenerationData::CellData;
using SubLevel = LevelGenerationData::SubLevel;
using T = Terrain::Type;
using Kind = Resource::ResourceType;

// The level is a plain member built anew for each test, so edits in one test cannot reach another.
// The World base supplies the console whose messages the tests inspect.
class LevelDataTest : public Engine::Testing::World {
protected:
    // A filled 8 x 12 level of water with one sub-level "Island" holding a field at (2, 3).
    void FillWithIsland() {
        level.RefreshData(T::Water);
        level.AddSubLevel("Island");
        // In cell calls index 0 is the base map, so index 1 addresses the sub-level added on the
        // line before.
        level.SetTerrain({2, 3}, T::Field, 1);
    }

    LevelGenerationData level;
};

// A level without cell records still answers reads: 8 x 12 gives 96 cells of water. IsValid tells
// the two states apart, as it stays false until real records exist.
TEST_F(LevelDataTest, ANewLevelReadsAsOpenWaterWithoutChanging) {
    EXPECT_EQ(level.LevelSize(), (Vector2Int{8, 12}));
    EXPECT_EQ(level.GetCellDataSize(), 96);
    EXPECT_FALSE(level.IsValid());
    EXPECT_EQ(level.GetCellData({3, 4}).terrain, T::Water);
    EXPECT_EQ(level.AllCellData().size(), 96u);
    EXPECT_FALSE(level.IsValid()) << "reading never writes the shared asset";
    // Editing one cell has to create all 96 records, not just its own; the neighbour at (1, 0) is
    // read below to show that the rest were filled with water.
    level.SetTerrain({0, 0}, T::Field, 0);
    EXPECT_TRUE(level.IsValid()) << "the first edit creates the base map";
    EXPECT_EQ(level.GetCellData({1, 0}).terrain, T::Water);
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
}

// A read without an index walks the enabled sub-levels in list order and falls back to the base
// map. A read with an index asks just that layer, whether it is enabled or not.
TEST_F(LevelDataTest, TheFirstEnabledSubLevelWithARecordWins) {
    FillWithIsland();
    EXPECT_EQ(level.GetCellData({2, 3}).terrain, T::Field);
    EXPECT_EQ(level.GetCellData({2, 3}, 0).terrain, T::Water) << "index 0 is always the base map";
    EXPECT_EQ(level.GetCellData({2, 3}, 1).terrain, T::Field) << "index 1 is the first sub-level";

    level.AddSubLevel("Flood");
    level.SetTerrain({2, 3}, T::Mountains, 2);
    // Only the second sub-level has a record at (5, 5), so the first one must not hide it.
    level.SetTerrain({5, 5}, T::Grassland, 2);
    EXPECT_EQ(level.GetCellData({2, 3}).terrain, T::Field) << "the earlier sub-level has priority";
    EXPECT_EQ(level.GetCellData({5, 5}).terrain, T::Grassland) << "a hole lets the next layer through";

    // This call takes the zero-based list position, so 0 switches off "Island", which cell calls
    // address as 1. With it off, (2, 3) falls to the mountains of "Flood", and with both off to
    // the base water.
    level.SetSubLevelEnabled(0, false);
    EXPECT_EQ(level.GetCellData({2, 3}).terrain, T::Mountains);
    EXPECT_EQ(level.GetCellData({2, 3}, 1).terrain, T::Field) << "a disabled layer still answers for itself";
    level.SetSubLevelEnabled(1, false);
    EXPECT_EQ(level.GetCellData({2, 3}).terrain, T::Water);
}

// Calls that also accept the base map count sub-levels from 1, while calls that edit the list
// count from 0. Mixing them up would silently hit the neighbouring layer, so the test goes through
// both kinds.
TEST_F(LevelDataTest, SubLevelsAreOneBasedForCellsAndZeroBasedForTheList) {
    FillWithIsland();
    // Names serve as lookup keys, so a repeated name gets a numbered suffix instead of producing
    // two layers that cannot be told apart.
    level.AddSubLevel("Island");
    ASSERT_EQ(level.SubLevels().size(), 2u);
    EXPECT_EQ(level.SubLevels()[1].name, "Island_1");
    level.AddSubLevel("Island");
    EXPECT_EQ(level.SubLevels()[2].name, "Island_2");

    // Index 0 means the base map, which is not a sub-level, so the answer is null, just as for 4
    // when there are three sub-levels.
    EXPECT_EQ(level.GetSubLevel(0), nullptr);
    EXPECT_EQ(level.GetSubLevel(1)->name, "Island");
    EXPECT_EQ(level.GetSubLevel(4), nullptr);
    EXPECT_EQ(level.RetrieveSubLevelIndex("Island_1"), 2);
    // An unknown name yields 0, which is also the index of the base map. A caller has to test for
    // 0 before using the result in a cell edit.
    EXPECT_EQ(level.RetrieveSubLevelIndex("Nowhere"), 0);
    EXPECT_TRUE(level.SubLevelContainCell({2, 3}, 1));
    EXPECT_FALSE(level.SubLevelContainCell({2, 3}, 2));
    // This one is zero-based: 0 is the first sub-level, and 3 is already past the end of the three
    // and gives an empty list.
    EXPECT_EQ(level.GetSubLevelCells(0, true), (std::vector<Vector2Int>{{2, 3}}));
    EXPECT_TRUE(level.GetSubLevelCells(3, true).empty());

    level.SetSubLevelName(2, "Reef");
    // After the rename and the swap the order is "Reef", "Island_1", "Island", which puts the
    // layer holding the field at list position 2.
    level.SwapSubLevels(0, 2);
    EXPECT_EQ(level.GetSubLevel(1)->name, "Reef");
    // The clone is appended at the end, so it becomes cell index 4, and it carries the field at
    // (2, 3) along with the name.
    level.CloneSubLevel(2);
    EXPECT_EQ(level.GetSubLevel(4)->name, "Island_Clone");
    EXPECT_TRUE(level.SubLevelContainCell({2, 3}, 4));
    level.RemoveSubLevel(0);
    // A position past the end is ignored: of four layers only the first was removed, leaving
    // three.
    level.RemoveSubLevel(9);
    EXPECT_EQ(level.SubLevels().size(), 3u);
}

TEST_F(LevelDataTest, ReadsOutsideTheLevelAreErrorsAndYieldNoCell) {
    FillWithIsland();
    // Columns run from 0 to 7, so 8 is the first one outside.
    EXPECT_FALSE(level.GetCellData({8, 0}).IsValid());
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Invalid coordinate (8, 0)\nLevel size :(8, 12)"));
    console().Clear();
    // The coordinate lies inside the level here; the index is what fails, yet the message still
    // speaks of the coordinate.
    EXPECT_FALSE(level.GetCellData({1, 1}, 7).IsValid()) << "an index naming no sub-level";
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Invalid coordinate (1, 1)"));
    console().Clear();
    // Reads outside log an error, but edits outside just do nothing.
    level.SetTerrain({-1, 0}, T::Field, 0);
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0) << "writes outside are ignored silently";
}

// A cell array that does not match the size is reported, naming the asset, and never replaced by
// water behind the caller's back.
TEST_F(LevelDataTest, AMalformedCellArrayIsAnErrorNamingTheAsset) {
    level.SetName("Levels/Cove");
    level.levelSize = {3, 3};
    // Four records where 3 x 3 needs nine. The fields are written directly to produce a mismatch
    // between size and records.
    level.cellData.assign(4, LevelGenerationData::CreateCellData(T::Field));
    EXPECT_FALSE(level.IsValid());
    // Even (0, 0) is refused, although the array is not empty: once the count is wrong, no record
    // can be matched to a coordinate with confidence.
    EXPECT_FALSE(level.GetCellData({0, 0}).IsValid());
    EXPECT_FALSE(level.GetCellData({2, 2}).IsValid());
    EXPECT_TRUE(level.GetCityCells(1).empty());
    const auto errors = console().Messages(Engine::LogType::Error);
    // Several reads came before this, so the level has to remember that it already reported the
    // problem, or a loop over the cells would flood the console.
    ASSERT_EQ(errors.size(), 1u) << "reported once, not once per cell";
    EXPECT_EQ(errors[0],
              "Level data Levels/Cove holds 4 cell records for a level of 3 x 3 (9 expected): its cells "
              "read as invalid");
    EXPECT_EQ(level.cellData.size(), 4u) << "reads leave the asset as authored";
}

// Sizes and places a level file claims are checked against the game's bounds, in 64 bits, before any
// arithmetic uses them: such a file is refused naming it, and such a level built in memory reads as
// malformed, is never edited and costs nothing to ask.
TEST_F(LevelDataTest, SizesAndPlacesOutOfBoundsAreRefusedBeforeAnyArithmetic) {
    struct Case {
        const char* what;
        const char* fields;
        const char* problem;
    };
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would match an empty cell array.
    // Sub-levels may reach 64 cells beyond the largest level on either side, hence -64..576. The
    // side of 1e30 is refused earlier, when the field is read as an integer.
    const Case cases[] = {
        {"a cell count past 32 bits", R"("levelSize": {"x": 65536, "y": 65536})",
         "has a level size of (65536, 65536), outside 0..512 per side"},
        {"the largest side", R"("levelSize": {"x": 2147483647, "y": 2})",
         "has a level size of (2147483647, 2)"},
        {"a negative side", R"("levelSize": {"x": -4, "y": 3})", "has a level size of (-4, 3)"},
        {"a side too large for any integer", R"("levelSize": {"x": 1e30, "y": 3})",
         "field 'levelSize.x': expected an integer from -2147483648 to 2147483647"},
        {"a sub-level at the lowest offset",
         R"("subLevels": [{"name": "Far", "size": {"x": 1, "y": 1}, "offsetPosition": {"x": -2147483648, "y": 0},)"
         R"( "cellsData": [{"terrain": "Field"}]}])",
         "has a sub-level 'Far' of size (1, 1) at (-2147483648, 0), outside -64..576 on each axis"},
        {"a sub-level at the highest offset",
         R"("subLevels": [{"name": "Far", "size": {"x": 1, "y": 1}, "offsetPosition": {"x": 2147483647, "y": 2147483647}}])",
         "has a sub-level 'Far'"},
        {"a huge sub-level", R"("subLevels": [{"name": "Sea", "size": {"x": 100000, "y": 100000}}])",
         "has a sub-level 'Sea' of size (100000, 100000)"},
        {"a sub-level of negative size", R"("subLevels": [{"name": "Hole", "size": {"x": -1, "y": 5}}])",
         "has a sub-level 'Hole'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wraps the fields of the case in the smallest data file that names the asset type, so
        // nothing else in the text can cause the failure.
        const std::string text =
            std::string(R"({"type": "LevelGenerationData", "fields": {)") + c.fields + "}}";
        Engine::DataFileResult result =
            Engine::DataFileReader::Read(text, "Resources/Levels/Huge.json", "Huge");
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.asset, nullptr);
        EXPECT_NE(result.error.find("Data file 'Resources/Levels/Huge.json'"), std::string::npos)
            << result.error;
        // The expected text is only part of the message, so a case can check the facts that matter
        // to it without repeating the whole sentence.
        EXPECT_NE(result.error.find(c.problem), std::string::npos) << result.error;
    }

    // The same claims made in memory: every read and edit is safe and changes nothing.
    struct Shape {
        const char* what;
        Vector2Int levelSize;
        Vector2Int subLevelSize;
        Vector2Int offset;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int. At the
    // highest offset the layer is 2 x 2, so adding size to offset would overflow. In the last
    // three shapes the level itself is a valid 8 x 8 and only the sub-level is out of bounds.
    const Shape shapes[] = {
        {"huge level", {65536, 65536}, {1, 1}, {0, 0}},
        {"largest level", {2147483647, 2147483647}, {1, 1}, {0, 0}},
        {"sub-level at the lowest offset", {8, 8}, {1, 1}, {-2147483647 - 1, -2147483647 - 1}},
        {"sub-level at the highest offset", {8, 8}, {2, 2}, {2147483647, 2147483647}},
        {"huge sub-level", {8, 8}, {2147483647, 2147483647}, {0, 0}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        LevelGenerationData data;
        data.SetName("Levels/Huge");
        // Size, offset and records are set as plain fields, because the editing calls would refuse
        // such values and the state could not be reached.
        data.levelSize = shape.levelSize;
        SubLevel layer;
        layer.name = "Far";
        layer.size = shape.subLevelSize;
        layer.offsetPosition = shape.offset;
        layer.cellsData.assign(1, LevelGenerationData::CreateCellData(T::Field));
        data.subLevels.push_back(layer);
        // Cleared for each shape, so the error looked for at the end of the loop must come from
        // this level and not from the one before.
        console().Clear();

        EXPECT_FALSE(data.BoundsProblem().empty());
        EXPECT_TRUE(data.HasMalformedCells());
        EXPECT_FALSE(data.IsValid());
        EXPECT_FALSE(data.GetCellData({1, 1}).IsValid());
        EXPECT_FALSE(data.GetCellData({1, 1}, 1).IsValid());
        EXPECT_TRUE(data.GetCityCells(1).empty());
        // 64 is the cell count of the valid 8 x 8 shapes and 4 that of the 2 x 2 layer. Larger
        // results would mean that memory was allocated according to the claimed size.
        EXPECT_LE(data.AllCellData().size(), 64u);
        EXPECT_LE(data.GetSubLevelCells(0, false).size(), 4u);
        data.SetTerrain({1, 1}, T::Mountains, 0);
        data.SetTerrain({1, 1}, T::Mountains, 1);
        data.MoveTerrain({1, 0}, T::Water);
        // The target (3, 3) is itself within bounds, but the move is refused all the same, since a
        // level out of bounds takes no edits.
        data.SetSubLevelPosition(0, {3, 3});
        EXPECT_TRUE(data.cellData.empty()) << "nothing is edited into a level out of bounds";
        EXPECT_EQ(data.subLevels[0].offsetPosition, shape.offset);
        EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Level data Levels/Huge has a "));
    }

    // Editing stays within the bounds too.
    level.SetLevelSize({100000, 3}, T::Water);
    // The refused resize leaves the earlier size in place; it is not clamped to the limit.
    EXPECT_EQ(level.LevelSize(), (Vector2Int{8, 12}));
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "a level size of (100000, 3) is outside 0..512"));
    FillWithIsland();
    level.SetSubLevelPosition(0, {-2147483647 - 1, 0});
    // The layer holds a single cell at (2, 3), so its offset is that cell. The refused move must
    // leave both offset and field where they were.
    EXPECT_EQ(level.GetSubLevel(1)->OffsetPosition(), (Vector2Int{2, 3}));
    EXPECT_EQ(level.GetCellData({2, 3}).terrain, T::Field);
    // The limit is inclusive: 512 per side is accepted and gives 262144 records.
    level.SetLevelSize({512, 512}, T::Water);
    EXPECT_EQ(level.GetCellDataSize(), 512 * 512);
    EXPECT_TRUE(level.IsValid());
}

TEST_F(LevelDataTest, CitiesAreListedRowByRow) {
    level.RefreshData(T::Field);
    level.SetCellCity({3, 2}, 1, 0);
    level.SetCellCity({1, 0}, 1, 0);
    level.SetCellCity({2, 5}, 2, 0);
    // (1, 0) was set after (3, 2) but comes first: the order follows rows and then columns, not
    // the order of the edits.
    EXPECT_EQ(level.GetCityCells(1), (std::vector<Vector2Int>{{1, 0}, {3, 2}}));
    // City id 0 means no city, so asking for it gives an empty list and not all the cells without
    // one.
    EXPECT_TRUE(level.GetCityCells(0).empty());
    EXPECT_TRUE(level.GetCityCells(9).empty());
    // The map starts with a leftover city 7. Ending with two entries shows that the call empties
    // the map before it fills in cities 1 and 2.
    std::map<int, std::vector<Vector2Int>> cities{{7, {{0, 0}}}};
    level.RetrieveCities(cities);
    EXPECT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities[2], (std::vector<Vector2Int>{{2, 5}}));
}

TEST_F(LevelDataTest, CellEditsKeepBlockingTerrainFreeOfCitiesAndNodes) {
    level.RefreshData(T::Field);
    level.SetCellCity({1, 1}, 1, 0);
    level.SetCellTier({1, 1}, 2, 0);
    // Placing a resource node removes the city that was set on the cell just before.
    level.SetCellResources({1, 1}, Kind::Ruby, 0);
    EXPECT_EQ(level.GetCellData({1, 1}).cityId, 0) << "a node takes the whole cell";
    level.SetCellCity({1, 1}, 1, 0);
    level.SetCellTier({1, 1}, 2, 0);
    level.SetCellConstruction({1, 1}, 44, 0);
    // The biome has to exist before a cell can refer to it; with one biome, 1 is the highest id
    // accepted.
    level.AddBiomeData({{0.f, 1.f, 0.f, 1.f}});
    level.SetCellBiome({1, 1}, 1, 0);

    // Turning a cell into mountains must clear what it carried, or a city or node would remain on
    // ground that cannot hold one.
    level.SetTerrain({1, 1}, T::Mountains, 0);
    const CellData mountain = level.GetCellData({1, 1});
    EXPECT_EQ(mountain.terrain, T::Mountains);
    EXPECT_EQ(mountain.cityId, 0);
    EXPECT_EQ(mountain.tierId, 0);
    EXPECT_EQ(mountain.resourceType, Resource::InvalidResource);
    EXPECT_EQ(mountain.constructionDataKey, 0);
    EXPECT_EQ(mountain.biomeId, 1) << "only the terrain and the biome stay";

    level.SetTerrain({2, 2}, T::Water, 0);
    // The rule also holds the other way round: when the terrain already blocks, a later node,
    // city, tier or construction is dropped.
    level.SetCellResources({2, 2}, Kind::Stone, 0);
    EXPECT_FALSE(level.GetCellData({2, 2}).HaveResources()) << "no node on water";
    level.SetCellCity({2, 2}, 1, 0);
    level.SetCellTier({2, 2}, 3, 0);
    level.SetCellConstruction({2, 2}, 5, 0);
    EXPECT_FALSE(level.GetCellData({2, 2}).IsCity());
    EXPECT_FALSE(level.GetCellData({2, 2}).IsTier());
    EXPECT_FALSE(level.GetCellData({2, 2}).HaveConstructionData());
    level.SetCellResources({2, 2}, Resource::InvalidResource, 0);

    level.SetCellResources({3, 3}, Kind::Stone, 0);
    level.SetCellConstruction({3, 3}, 9, 0);
    // Replacing the stone by topaz leaves key 9 in place. A node takes the cell from a city but
    // does not touch the construction.
    level.SetCellResources({3, 3}, Kind::Topaz, 0);
    EXPECT_EQ(level.GetCellData({3, 3}).constructionDataKey, 9) << "a node keeps the construction key";

    level.SetCellBiome({3, 3}, 4, 0);
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Error, "Unable to set the tile biome 4 there is only 1 biomes"));
    // The refused biome id leaves the cell at 0, so no cell ends up pointing past the biome list.
    EXPECT_EQ(level.GetCellData({3, 3}).biomeId, 0);
}

// Keys only mean something together with the catalogue they came from, whose key the level stores.
// Setting construction data by reference resets that stored key to 0.
TEST_F(LevelDataTest, ASetReferenceForgetsWhichCatalogueTheKeysCameFrom) {
    level.RefreshData(T::Field);
    level.constructionDataKey = 12;
    ConstructionData mill;
    mill.title = "Mill";
    // This overload takes the data itself instead of a key, and the cell then holds it in its
    // optional constructionData.
    level.SetCellConstruction({0, 0}, &mill, 0);
    ASSERT_TRUE(level.GetCellData({0, 0}).constructionData.has_value());
    EXPECT_EQ(level.GetCellData({0, 0}).constructionData->title, "Mill");
    EXPECT_EQ(level.ConstructionDataKey(), 0);
}

TEST_F(LevelDataTest, BiomesAndTheirMaterialsAreOneBased) {
    level.RefreshData(T::Field);
    level.AddBiomeData({{0.1f, 0.2f, 0.3f, 1.f}});
    CellData cell = LevelGenerationData::CreateCellData(T::Field);
    // Cells without a biome are ordinary, so id 0 gives the clear colour with no error. Id 2 gives
    // the same colour but is reported, since only one biome exists.
    EXPECT_EQ(level.GetBiomeData(cell), Engine::Color::clear()) << "biome 0 is none, silently";
    cell.biomeId = 1;
    EXPECT_EQ(level.GetBiomeData(cell), (Engine::Color{0.1f, 0.2f, 0.3f, 1.f}));
    cell.biomeId = 2;
    EXPECT_EQ(level.GetBiomeData(cell), Engine::Color::clear());
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Unable to retrieve biome id 2"));
    EXPECT_FALSE(LevelGenerationData::BiomeData{}.IsValid());

    EXPECT_TRUE(level.NeedMaterialGeneration());
    Engine::Material grass;
    // Generates one material for each biome from the given material, with the biome's colour
    // stored under the given property name. Until this has run, the level reports that it needs
    // generation.
    level.RefreshBiomeMaterials(&grass, "_GrassColor");
    EXPECT_FALSE(level.NeedMaterialGeneration());
    ASSERT_NE(level.GetBiomeMaterial(1), nullptr);
    // The generated name counts from 0 while the lookup counts from 1, so biome 1 owns
    // "Generated_Biome_0".
    EXPECT_EQ(level.GetBiomeMaterial(1)->name(), "Generated_Biome_0");
    EXPECT_EQ(level.GetBiomeMaterial(1)->GetColor("_GrassColor"), (Engine::Color{0.1f, 0.2f, 0.3f, 1.f}));
    EXPECT_EQ(level.GetBiomeMaterial(0), nullptr);
    EXPECT_EQ(level.GetBiomeMaterial(2), nullptr);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Unable to retrieve the material of the biome 2"));
}

TEST_F(LevelDataTest, ResizingAndMovingKeepRecordsAtTheirCoordinates) {
    level.RefreshData(T::Water);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x) level.SetCellBiome({x, y}, 0, 0);
    level.SetTerrain({7, 9}, T::Grassland, 0);
    level.SetTerrain({7, 11}, T::Mountains, 0);
    // From 8 x 12 to 10 x 10 the level gains two columns and loses two rows, so the mountains at
    // (7, 11) fall away. The width changes too, so records have to be carried over by coordinate;
    // keeping their places in the flat array would shift them.
    level.SetLevelSize({10, 10}, T::Field);
    EXPECT_EQ(level.GetCellData({7, 9}).terrain, T::Grassland);
    EXPECT_EQ(level.GetCellData({8, 9}).terrain, T::Field) << "new columns take the default";
    EXPECT_EQ(level.GetCellData({0, 0}).terrain, T::Water);
    EXPECT_EQ(level.cellData.size(), 100u);

    // Moves the whole map one column to the right: the grassland goes from (7, 9) to (8, 9), and
    // the vacated column 0 is filled with the given terrain.
    level.MoveTerrain({1, 0}, T::InnerWater);
    EXPECT_EQ(level.GetCellData({8, 9}).terrain, T::Grassland);
    EXPECT_EQ(level.GetCellData({0, 9}).terrain, T::InnerWater);

    // This overload moves only the listed cells. The grassland goes one row down in y to (8, 8),
    // and the cell it left takes the fill terrain.
    level.MoveTerrain(std::vector<Vector2Int>{{8, 9}}, {0, -1}, T::Field);
    EXPECT_EQ(level.GetCellData({8, 8}).terrain, T::Grassland);
    EXPECT_EQ(level.GetCellData({8, 9}).terrain, T::Field);
    level.PopulateTerrain(T::Grassland);
    EXPECT_EQ(level.GetCellData({0, 0}).terrain, T::Grassland);
}

TEST_F(LevelDataTest, SubLevelsGrowMoveAndTrim) {
    SubLevel layer;
    // Writing an invalid record means erasing. On an empty layer there is nothing to erase, so it
    // must not grow to reach the coordinate.
    layer.SetCellData({5, 5}, LevelGenerationData::InvalidCellData());
    EXPECT_EQ(layer.Size(), (Vector2Int{0, 0})) << "an empty layer ignores a hole";
    layer.SetCellData({5, 5}, LevelGenerationData::CreateCellData(T::Field));
    EXPECT_EQ(layer.OffsetPosition(), (Vector2Int{5, 5}));
    // The layer grows to the box around both cells: columns 3 to 5 and rows 5 to 7, so the offset
    // becomes (3, 5) and the size 3 x 3. The field must keep its level coordinate although the
    // offset moved.
    layer.SetCellData({3, 7}, LevelGenerationData::CreateCellData(T::Grassland));
    EXPECT_EQ(layer.OffsetPosition(), (Vector2Int{3, 5}));
    EXPECT_EQ(layer.Size(), (Vector2Int{3, 3}));
    EXPECT_EQ(layer.GetCell({5, 5}).terrain, T::Field);
    EXPECT_EQ(layer.GetCell({3, 7}).terrain, T::Grassland);
    // Cells that were only added to fill the box are holes, stored as invalid records.
    EXPECT_FALSE(layer.GetCell({4, 6}).IsValid());
    EXPECT_EQ(layer.GetAllSubLevelCells(true), (std::vector<Vector2Int>{{3, 7}, {5, 5}}))
        << "column by column";
    // Without the filter the holes are listed too: 3 x 3 gives nine.
    EXPECT_EQ(layer.GetAllSubLevelCells(false).size(), 9u);

    layer.SetCellData({4, 6}, LevelGenerationData::CreateCellData(T::Mountains));

    // An even move keeps the layout.
    layer.MoveTo({3, 7});
    // The offset goes from row 5 to row 7, so each cell moves two rows and keeps its column.
    EXPECT_EQ(layer.GetCell({5, 7}).terrain, T::Field);
    EXPECT_EQ(layer.GetCell({4, 8}).terrain, T::Mountains);
    EXPECT_EQ(layer.Size(), (Vector2Int{3, 3}));

    // An odd move: rows that lay on odd level rows (the field's and the grassland's) shift one column
    // right against the mountain's even row, the offset goes one column left (the old row was odd), and
    // the layer is trimmed. Every cell moves by the same half column, so neighbours stay neighbours.
    layer.MoveTo({3, 8});
    // The field was at (5, 7), an odd row: one right, one left, one row on gives (5, 8). The
    // mountain at (4, 8) lay on an even row and only takes the step left, to (3, 9). The grassland
    // goes from (3, 9) to (3, 10).
    EXPECT_EQ(layer.GetCell({5, 8}).terrain, T::Field);
    EXPECT_EQ(layer.GetCell({3, 9}).terrain, T::Mountains);
    EXPECT_EQ(layer.GetCell({3, 10}).terrain, T::Grassland);
    // The offset passed through column 2, but no cell is left there, so trimming brings it back to
    // 3.
    EXPECT_EQ(layer.OffsetPosition(), (Vector2Int{3, 8}));
    EXPECT_EQ(layer.Size(), (Vector2Int{3, 3}));

    for (Vector2Int c : {Vector2Int{5, 8}, Vector2Int{3, 9}, Vector2Int{3, 10}})
        layer.SetCellData(c, LevelGenerationData::InvalidCellData());
    // Erasing leaves the box at its size. Trim then finds no valid record and reduces the layer to
    // nothing.
    layer.Trim();
    EXPECT_EQ(layer.Size(), (Vector2Int{0, 0}));
    EXPECT_TRUE(layer.Cells().empty());
}

// Covers the three ways a cell can name its construction: an old key with a remembered title, the
// data itself, or a key the new catalogue already knows. Afterwards each holds a key of the new
// catalogue.
TEST_F(LevelDataTest, ReKeyingResolvesByTitleAgainstAnotherCatalogue) {
    ConstructionDataList list;
    list.key = 900;
    ConstructionData mill;
    mill.identifier = 31;
    mill.title = "Mill";
    ConstructionData well;
    well.identifier = 32;
    well.title = "Well";
    list.upgradesConstructionDatas = {mill, well};

    level.RefreshData(T::Field);
    CellData byName = LevelGenerationData::CreateCellData(T::Field);
    byName.constructionDataKey = 5;  // a key of the old catalogue
    byName.cachedConstructionData = "Mill";
    level.SetCellData({0, 0}, byName, 0);
    CellData byReference = LevelGenerationData::CreateCellData(T::Field);
    byReference.constructionData = well;
    // 77 is in neither entry of the new catalogue, so the key 32 expected below can only come from
    // matching the title "Well".
    byReference.constructionData->identifier = 77;
    level.SetCellData({1, 0}, byReference, 0);
    CellData current = LevelGenerationData::CreateCellData(T::Field);
    // This cell has a key but no title. The key is found in the new catalogue and stays, and the
    // title is filled in from there.
    current.constructionDataKey = 32;
    level.SetCellData({2, 0}, current, 0);

    level.RegenerateCellsMetaData(list);
    EXPECT_EQ(level.GetCellData({0, 0}).constructionDataKey, 31);
    EXPECT_EQ(level.GetCellData({1, 0}).constructionDataKey, 32);
    // Once a key has been found the embedded data is dropped, so the cell has a single source for
    // its construction.
    EXPECT_FALSE(level.GetCellData({1, 0}).constructionData.has_value());
    EXPECT_EQ(level.GetCellData({2, 0}).cachedConstructionData, "Well");
    EXPECT_EQ(level.GetCellData({3, 0}).cachedConstructionData, "");
    EXPECT_EQ(level.ConstructionDataKey(), 900);

    // Against the same catalogue, stale keys stay as they are.
    CellData stale = LevelGenerationData::CreateCellData(T::Field);
    stale.constructionDataKey = 5;
    stale.cachedConstructionData = "Mill";
    level.SetCellData({0, 0}, stale, 0);
    // The level now carries key 900 like the list, so titles are no longer used to resolve keys.
    // Key 5 is not in the list, hence the title becomes "Unknown" although "Mill" would have
    // matched.
    level.RegenerateCellsMetaData(list);
    EXPECT_EQ(level.GetCellData({0, 0}).constructionDataKey, 5);
    EXPECT_EQ(level.GetCellData({0, 0}).cachedConstructionData, "Unknown");

    auto copy = level.CreateCopy();
    EXPECT_EQ(copy->cellData.size(), level.cellData.size());
    EXPECT_EQ(copy->ConstructionDataKey(), 900);
}

// Loads level and catalogue files from the fixture folder through Resources, so these tests cover
// the data reader and the lookups together.
class LevelDataFileTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        Engine::Resources::SetAssetsRoot(Engine::Testing::FixturesOf("Game/World"));
    }
};

TEST_F(LevelDataFileTest, ALevelFileReadsWithItsSubLevelsAndItsKeysResolve) {
    // The failure message prints the logged errors, because a null pointer alone would not say why
    // the file did not load.
    const LevelGenerationData* level = Engine::Resources::Load<LevelGenerationData>("Levels/Meadow");
    ASSERT_NE(level, nullptr) << ::testing::PrintToString(console().Messages(Engine::LogType::Error));
    EXPECT_TRUE(level->IsValid());
    EXPECT_EQ(level->LevelSize(), (Vector2Int{4, 3}));
    ASSERT_EQ(level->SubLevels().size(), 2u);

    // (1, 1) comes from the enabled sub-level; its hole at (2, 1) lets the base through; the disabled
    // sub-level's mountain at (0, 0) does not count.
    EXPECT_EQ(level->GetCellData({1, 1}).terrain, T::Grassland);
    EXPECT_EQ(level->GetCellData({1, 1}, 0).terrain, T::Water);
    EXPECT_EQ(level->GetCellData({2, 1}).terrain, T::Field);
    EXPECT_EQ(level->GetCellData({2, 1}).tierId, 1);
    EXPECT_EQ(level->GetCellData({0, 0}).terrain, T::Water);
    EXPECT_EQ(level->GetCellData({0, 0}, 2).terrain, T::Mountains);
    EXPECT_EQ(level->GetCellData({0, 1}).resourceType, Kind::Stone);
    // A fresh cell has tier -1, not 0, so a member absent from the file can be told from one
    // written as 0.
    EXPECT_EQ(level->GetCellData({1, 0}).tierId, -1) << "missing members keep the fresh values";
    // The query without an index reads the combined view, row by row, which is why (1, 1) comes
    // after both cells of row 0.
    EXPECT_EQ(level->GetCityCells(1), (std::vector<Vector2Int>{{1, 0}, {2, 0}, {1, 1}}));
    EXPECT_EQ(level->GetBiomeData(Vector2Int{1, 2}), (Engine::Color{0.2f, 0.8f, 0.3f, 1.f}));

    ConstructionDataList* catalogue = ConstructionDataList::Instance();
    ASSERT_NE(catalogue, nullptr);
    // Equal keys show that the level's construction keys belong to this catalogue; the lookups
    // below depend on that.
    EXPECT_EQ(catalogue->Key(), level->ConstructionDataKey());
    const ConstructionData* sawmill =
        catalogue->RetrieveConstructionData(level->GetCellData({1, 1}).ConstructionDataKey());
    ASSERT_NE(sawmill, nullptr);
    EXPECT_EQ(sawmill->Title(), "Sawmill");
    EXPECT_EQ(sawmill->Costs(), (std::vector<Cost>{{Kind::AppleWood, 5}}));
    EXPECT_EQ(catalogue->RetrieveConstructionData(level->GetCellData({2, 0}).ConstructionDataKey())->Title(),
              "Quarry");
    EXPECT_EQ(catalogue->RetrieveConstructionData(503)->ConstructionEffectColor(),
              (Engine::Color{1.f, 0.5f, 0.f, 1.f}));
    EXPECT_EQ(ConstructionDataList::Instance(), catalogue) << "cached";
}

TEST_F(LevelDataFileTest, AMalformedLevelFileIsReportedByName) {
    const LevelGenerationData* level = Engine::Resources::Load<LevelGenerationData>("Levels/Broken");
    // Unlike a file with sizes out of bounds, this one still yields an asset. The fault shows as
    // an error and an invalid cell.
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->GetCellData({0, 0}).IsValid());
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Level data "));
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Broken"));
}

TEST_F(LevelDataFileTest, WithoutACatalogueThereIsNoInstance) {
    Engine::Resources::SetAssetsRoot(Engine::Testing::FixturesOf("Game/World").parent_path() /
                                     "no-such-folder");
    // Asked twice, since a failed lookup must give null again the second time and not some
    // half-built instance.
    EXPECT_EQ(ConstructionDataList::Instance(), nullptr);
    EXPECT_EQ(ConstructionDataList::Instance(), nullptr);
}

}  // namespace
