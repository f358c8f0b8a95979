// The demo terrain: noise bands, cell colouring with edges blended into lower neighbours, the random
// pick of the noise window, and the random decoration turn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Math/MathIo.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Game/World/Cellpainter.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/RandomHexTerrainGenerator.h"
#include "Tests/Game/Shared/HexGridBuilder.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::Color;
using Engine::Vector2Int;
using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;
using Land = RandomHexTerrainGenerator::Land;

// The generator tests share one order: make the grid, make the generator asleep, set its fields,
// then Wake it. A field set after Wake may come too late for what the generator does on waking.
class RandomHexTerrainGeneratorTest : public Engine::Testing::World {
protected:
    HexGrid& MakeGrid(int size, bool automatic) {
        return GameTesting::AddHexGrid(Make("Grid"),
                                       {.width = size, .height = size, .automaticGeneration = automatic});
    }
    // Built asleep so that its authored fields are in place when it wakes, as when a scene loads.
    RandomHexTerrainGenerator& MakeGenerator(HexGrid* grid) {
        Engine::GameObject& object = Make("Terrain");
        // Has to precede AddComponent: a component added to an active object would wake at once,
        // before grid and the fields set by the caller are assigned.
        object.SetActive(false);
        auto& generator = object.AddComponent<RandomHexTerrainGenerator>();
        // May be null, for tests that only look up bands or the noise window.
        generator.grid = grid;
        return generator;
    }
    static void Wake(RandomHexTerrainGenerator& generator) { generator.gameObject().SetActive(true); }
};

// The generator is never woken: the lookup needs only its authored lands. A band includes its
// lower bound, so 0.5 is already "Hills" while 0.49 is still "Grasslands". The top band includes
// 1, and a value below 0 belongs to no band.
TEST_F(RandomHexTerrainGeneratorTest, ANoiseValueFallsInTheBandThatHoldsIt) {
    auto& generator = MakeGenerator(nullptr);
    const std::vector<std::pair<float, std::string>> cases = {
        {0.f, "Grasslands"}, {0.49f, "Grasslands"}, {0.5f, "Hills"},  {0.6f, "Hills"},
        {0.7f, "Mountains"}, {1.f, "Mountains"},    {-0.01f, "None"},
    };
    for (const auto& [value, name] : cases) {
        SCOPED_TRACE(value);
        const Land land = generator.RetrieveLand(value);
        EXPECT_EQ(land.landName, name);
        EXPECT_EQ(land.IsValid(), name != "None");
    }
    const Land none = Land::Default();
    EXPECT_FLOAT_EQ(none.value, -1.f);
    EXPECT_EQ(none.landColor, (Color{0.f, 0.f, 0.f, 1.f}));
    // With no bands at all, even a value from the middle of the range gets the default land.
    generator.lands.clear();
    EXPECT_EQ(generator.RetrieveLand(0.5f).landName, "None");
}

TEST_F(RandomHexTerrainGeneratorTest, CellsTakeTheirLandColourAndTheLowerNeighboursColourOnSharedEdges) {
    HexGrid& grid = MakeGrid(6, true);
    auto& generator = MakeGenerator(&grid);
    // Must be set before Wake and before r is derived from it.
    generator.noiseResolution = 5.f;  // half a noise unit per cell: neighbours differ
    // Two bands split at the noise of cell (2, 2): it and every higher cell are "High".
    const float r = generator.noiseResolution * 0.1f;
    // Repeats the generator's sampling: 5 * 0.1 = 0.5, so cell (2, 2) reads the noise at (1, 1).
    // If the generator's scaling changes, this has to follow, or the split no longer falls on that
    // cell. The final check on cell (2, 2) also shows that a value equal to a band's bound belongs
    // to that band.
    const float split = Engine::Mathf::PerlinNoise(2.f * r, 2.f * r);
    const Color low{0.f, 0.f, 1.f, 1.f};
    const Color high{1.f, 1.f, 0.f, 1.f};
    generator.lands = {{0.f, low, "Low", 0.f}, {split, high, "High", 1.f}};
    Wake(generator);
    Step();
    ASSERT_TRUE(grid.IsGenerated());

    int blendedEdges = 0;
    for (const auto& slot : grid.Cells()) {
        HexCell& cell = *slot.get();
        const Vector2Int c = cell.Coordinate();
        SCOPED_TRACE(cell.ToString());
        const Land land = generator.GetLand(c.x, c.y);
        const Engine::Mesh& mesh = *cell.GetComponent<Engine::MeshFilter>()->mesh();
        // Asserted because both arrays are indexed by the same vertex number below.
        ASSERT_EQ(mesh.colors().size(), mesh.vertices().size());
        const auto around = grid.GetNeighborsCoord(c);
        std::vector<char> onLowerEdge(mesh.vertices().size(), 0);
        // The index serves twice, as the position in around and as the HexDirection, so
        // GetNeighborsCoord must list neighbours in the enumeration's order. All six are visited
        // for border cells too.
        for (int d = 0; d < 6; ++d) {
            // Only a strictly lower neighbour colours the edge. Between equal lands, or towards a
            // higher one, the cell keeps its own colour, so each border is blended from one side.
            if (generator.GetLand(around[d].x, around[d].y).value >= land.value) continue;
            ++blendedEdges;
            // Yields the vertices lying on the edge in this direction. A corner shared by two
            // lower edges is simply marked twice.
            for (int v : Cellpainter::SelectFrontierVertexIndices(mesh, static_cast<HexGrid::HexDirection>(d),
                                                                  grid.cellSize, Cellpainter::kEdgeTolerance))
                onLowerEdge[v] = 1;
        }
        // With just two bands, a lower neighbour can only be "Low", which is why one fixed colour
        // is enough as the expectation for marked vertices.
        for (size_t v = 0; v < onLowerEdge.size(); ++v)
            ASSERT_EQ(mesh.colors()[v], onLowerEdge[v] ? low : land.landColor) << "vertex " << v;
    }
    // Without this the loop would also pass on a map where no edge is blended at all.
    EXPECT_GT(blendedEdges, 0) << "the split leaves high cells next to low ones";
    EXPECT_EQ(generator.GetLand(2, 2).landName, "High");
}

TEST_F(RandomHexTerrainGeneratorTest, OnlyAGeneratedGridIsColouredAndCellsWithoutAMeshAreReported) {
    HexGrid& idle = MakeGrid(3, false);
    Wake(MakeGenerator(&idle));
    // Several frames, so that a generator waiting for its grid has had more than one chance to
    // act.
    Step(3);
    EXPECT_FALSE(idle.IsGenerated()) << "nothing generates it, so nothing is coloured";

    Engine::GameObject& bare = Engine::GameObject::CreateTemplate("BareCell");
    // With mesh generation off, the cells come without the mesh filter that colouring needs.
    bare.AddComponent<HexCell>().generateMesh = false;
    HexGrid& grid = MakeGrid(2, true);
    // Assigned before the step in which the grid generates its cells, so that they are made from
    // this template.
    grid.cellPrefab = &bare;
    Wake(MakeGenerator(&grid));
    Step();
    // A 2 by 2 grid has four cells, one warning each. The count covers the whole test, so the idle
    // grid above must not have warned either.
    EXPECT_EQ(console().Count(Engine::LogType::Warning), 4);
    EXPECT_TRUE(console().Contains(Engine::LogType::Warning, "No filter attached to the hex cell"));
}

TEST_F(RandomHexTerrainGeneratorTest, APickedNoiseWindowIsDrawnFromTheGameSeed) {
    std::vector<float> picked;
    for (int run = 0; run < 2; ++run) {
        // Seeded anew in each run, so both generators draw the same three numbers and picked ends
        // up holding the triple twice.
        SetSeed(21);
        auto& generator = MakeGenerator(nullptr);
        generator.randomNoisePicker = true;
        Wake(generator);
        picked.insert(picked.end(),
                      {generator.noiseResolution, generator.noiseOffset.x, generator.noiseOffset.y});
    }
    SetSeed(21);
    // The order of these draws is part of the check: resolution first, then the x and y offsets.
    // Swapping draws in the generator would give other values from the same seed.
    const float resolution = Engine::Random::Range(0.01f, 25.f);
    const float x = Engine::Random::Range(-250.f, 250.f);
    const float y = Engine::Random::Range(-250.f, 250.f);
    EXPECT_EQ(picked, (std::vector<float>{resolution, x, y, resolution, x, y}));
}

TEST_F(RandomHexTerrainGeneratorTest, ADecorationTurnsByAWholeNumberOfDegreesAboutTheVertical) {
    SetSeed(5);
    auto& rotation = Make("Bush").AddComponent<RandomRotation>();
    Step();
    const Engine::Vector3 angles = rotation.transform().eulerAngles();
    // The angles are read back from the object's rotation, so they are compared with a small
    // tolerance instead of exactly.
    EXPECT_NEAR(angles.x, 0.f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.f, 1e-3f);
    EXPECT_NEAR(angles.y, std::round(angles.y), 1e-2f);
    SetSeed(5);
    // Integer arguments select a whole-number draw. The seed is set again so that this is the
    // first draw after it, as the decoration's was; an extra draw before the decoration's would
    // break the match.
    EXPECT_NEAR(angles.y, static_cast<float>(Engine::Random::Range(0, 360)), 1e-2f);
}

}  // namespace
