// The level generator: grid shape, cell set-up, obstacles and colliders, deep water, painting, props.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Math/MathIo.h"
#include "Engine/Navigation/NavMeshObstacle.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Game/World/CellState.h"
#include "Game/World/Cellpainter.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/ICellBonus.h"
#include "Game/World/LevelGenerationData.h"
#include "Game/World/LevelGenerator.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2Int;
using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;
using T = Terrain::Type;
using Mode = LevelGenerator::MinimizeColliderMode;
using Dir = HexGrid::HexDirection;

// Shared fixture with one grid, one generator and one level. Tests set the generator's switches
// and the level data first and call GenerateLevel afterwards, because a second generation on the
// same grid is refused. Within a test, results are read from the grid's cells, from the
// generator's records or from the console log.
class LevelGeneratorTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        cellTemplate = &GameObject::CreateTemplate("Cell");
        cellTemplate->AddComponent<HexCell>();
        cellTemplate->AddComponent<CellState>();
        cellTemplate->AddComponent<Engine::MeshFilter>();
        auto& renderer = cellTemplate->AddComponent<Engine::MeshRenderer>();
        // Two material slots, since water cells put their side material into index 1. One test
        // cuts the template down to a single slot to provoke the error for a missing second one.
        renderer.sharedMaterials = {&terrainMaterial, &terrainMaterial};
        grid = &Make("Grid").AddComponent<HexGrid>();
        grid->cellPrefab = cellTemplate;
        generator = &Make("Generator").AddComponent<LevelGenerator>();
        generator->levelGenerationData = &level;
        level.SetName("Levels/Test");
    }

    // A level of `size` filled with `fill`.
    void Fill(Vector2Int size, T fill) {
        // The size goes in before the refill, so that the records match the new dimensions. Tests
        // then overwrite single cells on top of the uniform fill.
        level.levelSize = size;
        level.RefreshData(fill);
    }

    // Takes grid coordinates, not level ones: with borders on, level (0, 0) sits at grid (1, 1).
    // The cell must exist, so do not ask for water that the generation has removed. EXPECT stands
    // here because the ASSERT macros need a function that returns void.
    CellState& StateAt(Vector2Int c) {
        HexCell* cell = grid->GetCell(c);
        EXPECT_NE(cell, nullptr) << c;
        return *cell->GetComponent<CellState>();
    }

    // Finds the obstacle by name prefix among the direct children; rfind with position 0 is a
    // starts-with test. The prefix stops at "Collide" so that it matches both "Generated_Collider
    // Cell:(1, 1)" and the prefab form "Generated_Collide_Block_Cell:(1, 1)", but not a resource
    // node such as "Generated_ResourceStone". Returns null if the cell has no obstacle.
    static GameObject* ObstacleOf(HexCell& cell) {
        for (Engine::Transform* child : cell.transform().children())
            if (child->gameObject().name().rfind("Generated_Collide", 0) == 0) return &child->gameObject();
        return nullptr;
    }

    Engine::Material terrainMaterial;
    // The generator holds a pointer to this object, so edits made after a generation are picked up
    // when cells are regenerated.
    LevelGenerationData level;
    GameObject* cellTemplate = nullptr;
    HexGrid* grid = nullptr;
    LevelGenerator* generator = nullptr;
};

TEST_F(LevelGeneratorTest, BordersRingTheLevelOnAnInversedGrid) {
    // Width and height differ, so swapped axes would show up in the size and corner checks.
    Fill({8, 12}, T::Field);
    level.SetTerrain({0, 0}, T::Grassland, 0);
    level.SetTerrain({7, 11}, T::Mountains, 0);
    generator->GenerateLevel(grid, -1);

    // The border adds one cell on each side: 8 + 2 = 10 and 12 + 2 = 14. Level (7, 11) therefore
    // lands on grid (8, 12).
    EXPECT_EQ(grid->GridSize(), (Vector2Int{10, 14}));
    EXPECT_TRUE(grid->Inversed());
    EXPECT_EQ(generator->LevelEditorVersionGeneration(), -1);
    EXPECT_EQ(StateAt({1, 1}).Terrain(), T::Grassland) << "grid (1, 1) shows level (0, 0)";
    EXPECT_EQ(StateAt({8, 12}).Terrain(), T::Mountains);
    EXPECT_EQ(generator->GetCellData({0, 5}).tierId, 0) << "border records are empty records";
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 10; ++x) {
            // Grid indices run from 0 to 9 and from 0 to 13, so these four comparisons pick
            // exactly the outer ring.
            const bool ring = x == 0 || y == 0 || x == 9 || y == 13;
            if (ring) {
                EXPECT_EQ(generator->GetCellTerrainType({x, y}), T::Water) << x << ", " << y;
            }
        }
    // Level neighbours stay neighbours once shifted onto the inversed grid.
    for (int d = 0; d < 6; ++d) {
        // In an offset hex layout the neighbour offsets depend on the parity of the row. The
        // border moves level row 4 to grid row 5, which flips the parity, so the inversed flag has
        // to flip as well. All six directions must then differ from the level's result by exactly
        // (1, 1).
        const Vector2Int levelNeighbour = HexGrid::GetNeighbour({3, 4}, false, static_cast<Dir>(d));
        EXPECT_EQ(HexGrid::GetNeighbour({4, 5}, true, static_cast<Dir>(d)),
                  levelNeighbour + Vector2Int::one());
    }
}

TEST_F(LevelGeneratorTest, WithoutBordersTheGridIsTheLevel) {
    generator->createBorders = false;
    Fill({8, 12}, T::Grassland);
    generator->GenerateLevel(grid, 3);
    EXPECT_EQ(grid->GridSize(), (Vector2Int{8, 12}));
    EXPECT_FALSE(grid->Inversed());
    EXPECT_EQ(StateAt({0, 0}).Terrain(), T::Grassland);
    // Columns run from 0 to 7, so x = 8 is the first one outside. The lookup answers Invalid
    // there, where a bordered grid would have a water ring.
    EXPECT_EQ(generator->GetCellTerrainType({8, 0}), Terrain::Invalid);
    EXPECT_EQ(generator->LevelEditorVersionGeneration(), 3);
}

TEST_F(LevelGeneratorTest, AGenerationIsRefusedTwiceWithoutDataOrFromMalformedData) {
    Fill({3, 3}, T::Field);
    generator->GenerateLevel(grid, -1);
    // Kept to show that the refused second call leaves the existing cells in place instead of
    // rebuilding them.
    HexCell* first = grid->GetCell(1, 1);
    generator->GenerateLevel(grid, -1);
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Warning, "Unable to generate a level that is already generated"));
    EXPECT_EQ(grid->GetCell(1, 1), first);
    generator->GenerateLevel(nullptr, -1);
    // The count covers both refusals so far: one warning for the repeated generation and one for
    // the null grid.
    EXPECT_EQ(console().Count(Engine::LogType::Warning), 2);

    // A fresh grid is needed, because the first one would be refused for being generated already
    // and the data checks would not be reached.
    HexGrid& other = Make("Other").AddComponent<HexGrid>();
    generator->levelGenerationData = nullptr;
    generator->GenerateLevel(&other, -1);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "No level generation data!"));
    EXPECT_FALSE(other.IsGenerated());

    LevelGenerationData broken;
    broken.SetName("Levels/Broken");
    broken.levelSize = {3, 3};
    // A 3 x 3 level needs nine records and this one has two. The mismatch must be caught before
    // any cell is made, and the message names the asset and the count found.
    broken.cellData.resize(2);
    generator->levelGenerationData = &broken;
    generator->GenerateLevel(&other, -1);
    EXPECT_FALSE(other.IsGenerated()) << "no level of invalid cells from a malformed asset";
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Level data Levels/Broken holds 2 cell records"));
}

// What a blocking cell gets, by its terrain, its neighbours and the generator's switches. The centre of a
// 3 x 3 level without borders has all six neighbours inside the level.
struct BlockingCase {
    // Doubles as the gtest name suffix, so it must be unique in the table and contain only
    // letters, digits and underscores.
    const char* name;
    // `around` fills the whole level first, then `centre` replaces the cell at (1, 1).
    T centre, around;
    Mode mode;
    bool optimize, mountainColliders;
    // Expected results: an obstacle child exists, that child has a mesh collider, the cell has a
    // mesh collider of its own, its renderer is enabled, and the cell is still in the grid. When
    // `survives` is false the test stops after checking that, so the other four are not compared.
    bool obstacle, obstacleCollider, ownCollider, visible, survives;
};

// gtest finds this by argument-dependent lookup and uses it to label failures; without it the
// parameter would be printed as raw bytes.
void PrintTo(const BlockingCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the fixture's own.
class BlockingCellTest : public LevelGeneratorTest, public ::testing::WithParamInterface<BlockingCase> {};

TEST_P(BlockingCellTest, GetsItsObstacleAndKeepsOrLosesItsCollider) {
    const BlockingCase& c = GetParam();
    generator->createBorders = false;
    generator->minimizeColliders = c.mode;
    generator->optimizeCellsObjectCount = c.optimize;
    generator->generateCollidersForMountains = c.mountainColliders;
    Fill({3, 3}, c.around);
    level.SetTerrain({1, 1}, c.centre, 0);
    generator->GenerateLevel(grid, -1);
    Step();  // component removals take effect at the end of the frame

    HexCell* cell = grid->GetCell(1, 1);
    // Compares presence in both directions, so a cell that wrongly survives fails just like one
    // that is wrongly removed.
    ASSERT_EQ(cell != nullptr, c.survives);
    if (!cell) return;
    GameObject* obstacle = ObstacleOf(*cell);
    ASSERT_EQ(obstacle != nullptr, c.obstacle);
    if (obstacle) {
        EXPECT_EQ(obstacle->GetComponent<Engine::MeshCollider>() != nullptr, c.obstacleCollider);
        auto* carving = obstacle->GetComponent<Engine::NavMeshObstacle>();
        ASSERT_NE(carving, nullptr);
        EXPECT_TRUE(carving->carving);
        EXPECT_TRUE(carving->carveOnlyStationary);
        EXPECT_EQ(carving->shape, Engine::NavMeshObstacleShape::Box);
        // The three vectors belong together. The box is 10 high and centred at -5, so it spans -10
        // to 0 in the child's space; the child sits at +5, which puts the box from -5 to 5 around
        // the cell's origin. Changing one value alone would shift the carved volume.
        EXPECT_EQ(carving->size, (Engine::Vector3{2.5f, 10.f, 2.5f}));
        EXPECT_EQ(carving->center, (Engine::Vector3{0.f, -5.f, 0.f}));
        EXPECT_EQ(obstacle->transform().localPosition(), (Engine::Vector3{0.f, 5.f, 0.f}));
        EXPECT_EQ(obstacle->name(), "Generated_Collider Cell:(1, 1)");
        if (c.obstacleCollider) {
            EXPECT_EQ(obstacle->GetComponent<Engine::MeshCollider>()->sharedMesh->vertexCount(), 54)
                << "a prism 10 units deep";
        }
    }
    EXPECT_EQ(cell->GetComponent<Engine::MeshCollider>() != nullptr, c.ownCollider);
    EXPECT_EQ(cell->GetComponent<Engine::MeshRenderer>()->enabled(), c.visible);
}

// Each row lists mode, optimize and mountainColliders, then the five expectations. A blocking cell
// next to open ground gets an obstacle. One surrounded by blocking cells gets none, unless the
// mode is None. Switching mountain colliders off removes only the obstacle's mesh collider, while
// the carving stays. Only Mode::All takes the collider from a field. Water surrounded by water is
// hidden in every row and is removed only when optimize is true; inner water among mountains stays
// visible.
INSTANTIATE_TEST_SUITE_P(
    DecisionTable, BlockingCellTest,
    ::testing::Values(BlockingCase{"FieldKeepsItsCollider", T::Field, T::Field, Mode::WaterOnly, true, true,
                                   false, false, true, true, true},
                      BlockingCase{"FieldWithAllLosesIt", T::Field, T::Field, Mode::All, true, true, false,
                                   false, false, true, true},
                      BlockingCase{"MountainByAField", T::Mountains, T::Field, Mode::WaterOnly, true, true,
                                   true, true, false, true, true},
                      BlockingCase{"MountainWithoutMountainColliders", T::Mountains, T::Field,
                                   Mode::WaterOnly, true, false, true, false, false, true, true},
                      BlockingCase{"MountainAmongMountains", T::Mountains, T::Mountains, Mode::WaterOnly,
                                   true, true, false, false, false, true, true},
                      BlockingCase{"MountainAmongMountainsKeepingColliders", T::Mountains, T::Mountains,
                                   Mode::None, true, true, true, true, false, true, true},
                      BlockingCase{"WaterByGrassland", T::Water, T::Grassland, Mode::WaterOnly, true, true,
                                   true, true, false, true, true},
                      BlockingCase{"InnerWaterAmongMountains", T::InnerWater, T::Mountains, Mode::WaterOnly,
                                   true, true, false, false, false, true, true},
                      BlockingCase{"DeepWater", T::Water, T::Water, Mode::WaterOnly, true, true, false, false,
                                   false, false, false},
                      BlockingCase{"DeepWaterKept", T::Water, T::Water, Mode::WaterOnly, false, true, false,
                                   false, false, false, true},
                      BlockingCase{"DeepWaterKeptWithColliders", T::Water, T::Water, Mode::None, false, true,
                                   true, true, false, false, true}),
    [](const ::testing::TestParamInfo<BlockingCase>& info) { return std::string(info.param.name); });

// The deep-water cell of a generation with the default switches is gone from the grid's slots at once.
TEST_F(LevelGeneratorTest, DeepWaterLeavesNoDeadCellInTheGrid) {
    generator->createBorders = false;
    Fill({5, 5}, T::Water);
    // A single field in the corner keeps the water beside it, while (2, 2) is far enough away to
    // have only water neighbours.
    level.SetTerrain({0, 0}, T::Field, 0);
    // The handler must be added before GenerateLevel, since the event is raised during that call.
    // An ASSERT failing in here leaves only the lambda, not the test.
    grid->OnGridCreated.Add([&] {
        // Raised before the generator's own handler: the cell is still there, invisible.
        HexCell* cell = grid->GetCell(2, 2);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->GetComponent<Engine::MeshRenderer>()->enabled());
    });
    generator->GenerateLevel(grid, -1);
    EXPECT_EQ(grid->GetCell(2, 2), nullptr);
    // The raw slot is checked besides GetCell, and no frame is stepped in between: the slot itself
    // must be empty as soon as the generation returns.
    EXPECT_EQ(grid->Cells()[grid->GetIndex(2, 2)].get(), nullptr);
    EXPECT_NE(grid->GetCell(0, 0), nullptr);
    EXPECT_NE(grid->GetCell(1, 0), nullptr) << "water next to the field stays";
    // The removed cell (2, 2) lies within two steps of (1, 1), so the search has to leave empty
    // slots out rather than return null entries.
    for (HexCell* n : grid->GetNeighbors(1, 1, 2)) EXPECT_NE(n, nullptr);
}

TEST_F(LevelGeneratorTest, WaterLayersGoToTheObstacleAndItsChildren) {
    Engine::Layers::SetName(4, "OuterWater");
    Engine::Layers::SetName(5, "InnerWater");
    GameObject& colliderTemplate = GameObject::CreateTemplate("Block");
    colliderTemplate.AddComponent<Engine::MeshCollider>();
    colliderTemplate.AddComponent<Engine::NavMeshObstacle>();
    // The child part shows that the layer is applied down the hierarchy and not just to the root
    // of the obstacle.
    GameObject::Create("Part", &colliderTemplate.transform());
    generator->prefabColliders = &colliderTemplate;
    // The generator's fields take layer masks, whereas an object's layer is an index. Layer 4 is
    // the mask 1 << 4 = 16 and layer 5 is 32, so the generator has to turn the mask back into 4 or
    // 5, as checked below.
    generator->outerWaterColliderLayer = Engine::Layers::GetMask({"OuterWater"});
    generator->innerWaterColliderLayer = Engine::Layers::GetMask({"InnerWater"});
    generator->createBorders = false;
    Fill({3, 3}, T::Field);
    level.SetTerrain({1, 1}, T::InnerWater, 0);
    level.SetTerrain({0, 1}, T::Water, 0);
    generator->GenerateLevel(grid, -1);

    GameObject* inner = ObstacleOf(*grid->GetCell(1, 1));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->name(), "Generated_Collide_Block_Cell:(1, 1)");
    EXPECT_EQ(inner->layer(), 5);
    EXPECT_EQ(inner->transform().GetChild(0)->gameObject().layer(), 5);
    EXPECT_EQ(ObstacleOf(*grid->GetCell(0, 1))->layer(), 4);
    EXPECT_EQ(grid->GetCell(1, 1)->gameObject().layer(), 0) << "the cell itself keeps its layer";
}

// Only a cell on a higher layer takes its lower neighbour's colour along their shared edge; each cell
// paints its own copy and the shared mesh stays blank.
TEST_F(LevelGeneratorTest, EdgesTowardsLowerLayersTakeTheNeighboursColour) {
    generator->createBorders = false;
    Fill({3, 3}, T::Grassland);
    level.SetTerrain({1, 1}, T::Water, 0);
    generator->GenerateLevel(grid, -1);
    HexCell& water = *grid->GetCell(1, 1);
    HexCell& east = *grid->GetCell(2, 1);
    const Engine::Mesh& waterMesh = *water.GetComponent<Engine::MeshFilter>()->sharedMesh;
    const Engine::Mesh& eastMesh = *east.GetComponent<Engine::MeshFilter>()->sharedMesh;
    // The mesh for this cell size, compared by address with the cells' meshes to show that
    // painting worked on separate copies.
    const auto shared = HexCell::CellMesh(2.f, 2.f);

    EXPECT_NE(&waterMesh, shared);
    EXPECT_NE(&waterMesh, &eastMesh);
    EXPECT_TRUE(shared->colors().empty()) << "the shared mesh is never painted";
    ASSERT_EQ(waterMesh.colors().size(), 54u);
    const auto eastEdge = Cellpainter::SelectFrontierVertexIndices(waterMesh, Dir::East, 2.f, 0.05f);
    for (int i : eastEdge)
        EXPECT_EQ(waterMesh.colors()[i], (Color{0.f, 1.f, 0.f, 0.f})) << "green edge, alpha kept";
    // The first index of the first triangle serves as a sample away from the frontier, where the
    // cell keeps its own colour.
    const auto centreVertex = waterMesh.triangles()[0];
    EXPECT_EQ(waterMesh.colors()[centreVertex], (Color{0.f, 0.f, 1.f, 0.f})) << "blue water inside";
    // The same border seen from the other cell: what is East for the water is West for this one.
    // Grassland is on the lower layer, so it must not take the water's blue.
    for (int i : Cellpainter::SelectFrontierVertexIndices(eastMesh, Dir::West, 2.f, 0.05f))
        EXPECT_EQ(eastMesh.colors()[i], (Color{0.f, 1.f, 0.f, 0.f}))
            << "grassland keeps its own green towards the water";
}

TEST_F(LevelGeneratorTest, PaintingSkipsHigherAndEqualLayersAndBlendsEdgesOfTheLevelAsBlue) {
    auto mesh = HexCell::CellMesh(2.f, 2.f);
    Engine::Mesh copy;
    copy.CopyFrom(*mesh);
    // The six neighbours are passed in direction order. The checks below rely on West being the
    // last entry, the field, and SouthEast the fourth, the invalid one.
    LevelGenerator::PaintTerrain(
        copy, T::Grassland, {T::Mountains, T::Mountains, T::Grassland, Terrain::Invalid, T::Water, T::Field},
        2.f);
    auto edgeColour = [&](Dir d) {
        return copy.colors()[Cellpainter::SelectFrontierVertexIndices(copy, d, 2.f, 0.05f).front()];
    };
    EXPECT_EQ(copy.colors()[copy.triangles()[0]], (Color{0.f, 1.f, 0.f, 0.f}));
    EXPECT_EQ(edgeColour(Dir::West), (Color{0.f, 0.f, 0.f, 0.f})) << "the field below: black";
    EXPECT_EQ(edgeColour(Dir::SouthEast), (Color{0.f, 0.f, 1.f, 0.f}))
        << "no cell there: the edge blends to blue";
    EXPECT_EQ(edgeColour(Dir::NorthEast), (Color{0.f, 1.f, 0.f, 0.f}))
        << "mountains above leave the edge alone";
    // At -1 a missing neighbour ranks below every real terrain, which is why edges at the rim of
    // the level are painted at all.
    EXPECT_EQ(LevelGenerator::GetTerrainLayer(Terrain::Invalid), -1);
    EXPECT_EQ(LevelGenerator::GetTerrainLayer(T::InnerWater), 4);
    // The comparison is strict: the higher cell paints, the lower one does not, and equal layers
    // leave the edge alone. At most one side of a border is therefore blended.
    EXPECT_TRUE(LevelGenerator::ShouldPaintFrontier(T::Water, T::Grassland));
    EXPECT_FALSE(LevelGenerator::ShouldPaintFrontier(T::Grassland, T::Water));
    EXPECT_FALSE(LevelGenerator::ShouldPaintFrontier(T::Field, T::Field));
}

TEST_F(LevelGeneratorTest, CellsGetTheirPropsResourceNodesAndBiomeMaterial) {
    GameObject& tree = GameObject::CreateTemplate("Tree");
    GameObject& rock = GameObject::CreateTemplate("Rock");
    generator->cellProps = {{T::Grassland, &tree}};
    generator->resourcesPrefabArray = {{Resource::ResourceType::Stone, &rock}};
    generator->createBorders = false;
    Fill({3, 3}, T::Field);
    level.SetTerrain({1, 1}, T::Grassland, 0);
    level.SetCellResources({2, 2}, Resource::ResourceType::Stone, 0);
    // Ruby has no entry in the prefab array, which covers a resource that is recorded but gets no
    // node.
    level.SetCellResources({0, 2}, Resource::ResourceType::Ruby, 0);
    level.AddBiomeData({{0.3f, 0.6f, 0.2f, 1.f}});
    Engine::Material grass;
    // Has to follow AddBiomeData and precede the generation. Without this call the biome id has no
    // material and the generator logs an error, as the test for materials that cannot be applied
    // shows.
    level.RefreshBiomeMaterials(&grass, "_GrassColor");
    level.SetCellBiome({1, 1}, 1, 0);
    generator->GenerateLevel(grid, -1);

    CellState& grassland = StateAt({1, 1});
    ASSERT_EQ(grassland.CellProps().size(), 1u);
    EXPECT_EQ(grassland.CellProps()[0]->name(), "Tree(Clone)");
    EXPECT_EQ(grassland.CellProps()[0]->transform().parent(), &grassland.transform());
    EXPECT_EQ(grassland.Cell(), grid->GetCell(1, 1));
    EXPECT_EQ(grid->GetCell(1, 1)->GetComponent<Engine::MeshRenderer>()->sharedMaterial(),
              level.GetBiomeMaterial(1));
    // A cell whose biome was not set keeps the material of the template.
    EXPECT_EQ(grid->GetCell(0, 0)->GetComponent<Engine::MeshRenderer>()->sharedMaterial(), &terrainMaterial);

    CellState& quarry = StateAt({2, 2});
    EXPECT_EQ(quarry.CellResource(), Resource::ResourceType::Stone);
    EXPECT_NE(quarry.transform().Find("Generated_ResourceStone"), nullptr);
    EXPECT_EQ(StateAt({0, 2}).transform().childCount(), 0) << "no template for rubies, no node";

    // Props are deactivated, not destroyed, so the list keeps its entry.
    grassland.SetCellPropsEnabled(false);
    EXPECT_FALSE(grassland.CellProps()[0]->activeSelf());
}

TEST_F(LevelGeneratorTest, MaterialsThatCannotBeAppliedAreReported) {
    Engine::Material side;
    generator->waterSideMaterial = &side;
    generator->createBorders = false;
    Fill({2, 1}, T::Field);
    // The field next to it keeps this water cell from counting as deep water, so it is still there
    // to be inspected.
    level.SetTerrain({0, 0}, T::Water, 0);
    level.AddBiomeData({{0.3f, 0.6f, 0.2f, 1.f}});
    level.SetCellBiome({1, 0}, 1, 0);
    // The template has to change before the generation, because the cells are made from it.
    cellTemplate->GetComponent<Engine::MeshRenderer>()->sharedMaterials = {&terrainMaterial};
    generator->GenerateLevel(grid, -1);

    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "There is no biome material for the biome id 1"));
    EXPECT_TRUE(console().Contains(Engine::LogType::Error,
                                   "has no second material slot for the water side material"));
    // The missing slot is reported and not added: the list still holds one material.
    EXPECT_EQ(grid->GetCell(0, 0)->GetComponent<Engine::MeshRenderer>()->sharedMaterials.size(), 1u);
}

TEST_F(LevelGeneratorTest, WaterCellsTakeTheWaterSideMaterialInTheirSecondSlot) {
    Engine::Material side;
    generator->waterSideMaterial = &side;
    generator->createBorders = false;
    Fill({2, 1}, T::Water);
    level.SetTerrain({1, 0}, T::Field, 0);
    generator->GenerateLevel(grid, -1);
    EXPECT_EQ(grid->GetCell(0, 0)->GetComponent<Engine::MeshRenderer>()->sharedMaterials[1].get(), &side);
    // The control case: the field's second slot still has the template's material, so the side
    // material went to water only.
    EXPECT_EQ(grid->GetCell(1, 0)->GetComponent<Engine::MeshRenderer>()->sharedMaterials[1].get(),
              &terrainMaterial);
}

TEST_F(LevelGeneratorTest, RegeneratedCellsAreSetUpAgain) {
    Fill({4, 4}, T::Field);
    generator->RegenerateCell(*grid, {2, 2}, false);
    EXPECT_TRUE(grid->IsGenerated()) << "an ungenerated grid is generated instead";
    // A Ref tests false once its object is destroyed, which lets the end of this test check the
    // delayed destruction.
    Engine::Ref<HexCell> before = grid->GetCell(2, 2);
    level.SetTerrain({1, 1}, T::Grassland, 0);
    level.SetTerrain({2, 1}, T::Grassland, 0);
    // Positions are level coordinates: (1, 1) is grid (2, 2), and its neighbour at level (2, 1) is
    // grid (3, 2). The list holds a duplicate and a position far outside the level, and neither
    // may disturb the rest. The final true extends the work to neighbours, which is how (3, 2)
    // gets its new terrain without being listed.
    generator->RegenerateCells(*grid, {{1, 1}, {1, 1}, {40, 40}}, true);
    EXPECT_NE(grid->GetCell(2, 2), before.get());
    EXPECT_EQ(StateAt({2, 2}).Terrain(), T::Grassland);
    EXPECT_EQ(StateAt({3, 2}).Terrain(), T::Grassland) << "a neighbour regenerated with it";
    Step();
    EXPECT_FALSE(before) << "the replaced cell is destroyed at the end of the frame";
}

TEST_F(LevelGeneratorTest, MountainObstaclesCanBeSwitchedOff) {
    generator->createBorders = false;
    Fill({3, 3}, T::Field);
    level.SetTerrain({1, 1}, T::Mountains, 0);
    generator->GenerateLevel(grid, -1);
    CellState& mountain = StateAt({1, 1});
    mountain.SetMountainsCollidersEnabled(false);
    // The obstacle is still found while switched off, since it stays a child of the cell and is
    // only inactive.
    EXPECT_FALSE(ObstacleOf(*grid->GetCell(1, 1))->activeSelf());
    mountain.SetMountainsCollidersEnabled(true);
    EXPECT_TRUE(ObstacleOf(*grid->GetCell(1, 1))->activeSelf());
}

}  // namespace

// Outside the anonymous namespace, so that the bonus type has a plain name.
namespace BonusTests {
// The type name is part of the test: GetBonusTypename drops "Cell" from it, so "MineCellBonus"
// becomes "MineBonus". Clone uses the copy constructor, which carries `level` along.
struct MineCellBonus : ICellBonus {
    int level = 2;
    std::unique_ptr<ICellBonus> Clone() const override { return std::make_unique<MineCellBonus>(*this); }
};
// Its Clone returns null, which drives CreateCopy into the failure path: a null result and an
// error in the log.
struct Broken : ICellBonus {
    std::unique_ptr<ICellBonus> Clone() const override { return nullptr; }
};

}  // namespace BonusTests

namespace {

using BonusTests::Broken;
using BonusTests::MineCellBonus;

TEST_F(LevelGeneratorTest, CellBonusesCopyAndNameThemselves) {
    MineCellBonus bonus;
    // Differs from the default of 2, so a copy that was merely default-constructed would fail the
    // check.
    bonus.level = 7;
    auto copy = bonus.CreateCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Get<MineCellBonus>()->level, 7);
    EXPECT_TRUE(copy->IsType<MineCellBonus>());
    EXPECT_FALSE(copy->IsType<Broken>());
    EXPECT_EQ(ICellBonus::GetBonusTypename(nullptr), "None");
    EXPECT_EQ(ICellBonus::GetBonusTypename(copy.get()), "MineBonus");
    // Every "Cell" is removed, wherever it stands: two at the front and one at the end leave
    // "Farm".
    EXPECT_EQ(ICellBonus::GetBonusTypename("CellCellFarmCell"), "Farm");
    EXPECT_EQ(Broken().CreateCopy(), nullptr);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Error trying to create copy of ICellBonus"));
}

}  // namespace
