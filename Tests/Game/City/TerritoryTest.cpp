// The territory: the cells a city owns, the ring around them and its own cells along that ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/City/City.h"
#include "Game/City/Territory.h"
#include "Game/World/CellState.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Tests/Game/Shared/HexGridBuilder.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::Vector2Int;
using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;

// Exercises a territory on 6 by 6 hex grids, first on its own and then through two cities. SetUp
// builds a cell template and a grid of it, then adds listeners that turn the territory's events
// into strings in heard, so a test can compare which events fired and in what order. The last test
// leaves the territory member aside and goes through City, where a cell's CellState and its owner
// also count.
class TerritoryTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        cellTemplate = &Engine::GameObject::CreateTemplate("Cell");
        // The template needs both components before MakeGrid runs, because the grid is told to
        // generate its cells from it straight away.
        cellTemplate->AddComponent<HexCell>();
        cellTemplate->AddComponent<CellState>();
        grid = &MakeGrid("Grid");
        territory.OnAddCell.Add([this](HexCell& c) { Note("add", c); });
        territory.OnLoseCell.Add([this](HexCell& c) { Note("lose", c); });
        territory.OnLoseCity.Add([this](HexCell& c) { Note("lose city", c); });
        territory.OnTerritoryChange.Add([this] { heard.push_back("change"); });
    }

    // Two calls give two grids with equal coordinates but different cells, which the test of
    // foreign cells depends on.
    HexGrid& MakeGrid(const std::string& name) {
        return GameTesting::AddHexGrid(
            Make(name), {.width = 6, .height = 6, .cellPrefab = cellTemplate, .generate = true});
    }

    void Note(const std::string& what, const HexCell& cell) {
        heard.push_back(what + " " + std::to_string(cell.Coordinate().x) + "," +
                        std::to_string(cell.Coordinate().y));
    }

    Engine::GameObject* cellTemplate = nullptr;
    HexGrid* grid = nullptr;
    Territory territory;
    std::vector<std::string> heard;
};

TEST_F(TerritoryTest, TheRingsFollowEveryAdditionAndRemoval) {
    HexCell& centre = *grid->GetCell(2, 2);
    HexCell& east = *grid->GetCell(3, 2);
    territory.AddCell(centre);
    EXPECT_EQ(territory.City(), &centre);
    EXPECT_EQ(territory.Grid(), grid);
    EXPECT_EQ(territory.Neighbors().size(), 6u);
    for (const HexCell* ring : territory.Neighbors()) EXPECT_TRUE(ring->IsNeighbourTo(centre));
    EXPECT_EQ(territory.Borders(), (std::vector<HexCell*>{&centre}));

    territory.AddCell(east);
    // Each cell has six neighbours, twelve in all. Taking off the two cells themselves leaves ten,
    // and the two neighbours they have in common were counted twice, so eight remain.
    EXPECT_EQ(territory.Neighbors().size(), 8u) << "two touching cells have eight neighbours";
    EXPECT_FALSE(territory.IsNeighbour(&east));
    EXPECT_TRUE(territory.IsPossessed(&east));
    EXPECT_EQ(territory.Borders().size(), 2u);
    EXPECT_EQ(territory.City(), &centre) << "the first cell stays the city cell";

    // The city cell is not handed on to the remaining cell: City becomes null although east is
    // still owned, and centre falls back into the ring.
    territory.RemoveCell(centre);
    EXPECT_EQ(territory.City(), nullptr);
    EXPECT_EQ(territory.Neighbors().size(), 6u);
    EXPECT_TRUE(territory.IsNeighbour(&centre));
    // The order is part of the contract: the loss of the city is told before the loss of the cell,
    // and a single change closes each operation.
    EXPECT_EQ(heard, (std::vector<std::string>{"add 2,2", "change", "add 3,2", "change", "lose city 2,2",
                                               "lose 2,2", "change"}));
}

TEST_F(TerritoryTest, RepeatedAndForeignCellsAreRefused) {
    territory.AddCell(*grid->GetCell(1, 1));
    // Drops the events of the first, valid addition, so that an empty list later proves that the
    // refusals raised nothing.
    heard.clear();
    territory.AddCell(*grid->GetCell(1, 1));
    territory.RemoveCell(*grid->GetCell(4, 4));
    HexGrid& other = MakeGrid("Other");
    // The territory already holds a cell of the first grid, so a cell of another grid is an error,
    // while the two refusals above are only warnings.
    territory.AddCell(*other.GetCell(1, 2));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(territory.Count(), 1);
    EXPECT_EQ(console().Messages(Engine::LogType::Warning),
              (std::vector<std::string>{"The cell is already possessed by the territory",
                                        "The cell is not possessed by the empire"}));
    EXPECT_EQ(console().Messages(Engine::LogType::Error),
              (std::vector<std::string>{"Trying to add a cell from another grid to the empire"}));
}

TEST_F(TerritoryTest, TheClosestCellIsTheLastOfTheNearest) {
    HexCell* a = grid->GetCell(1, 1);
    HexCell* b = grid->GetCell(3, 1);
    HexCell* far = grid->GetCell(5, 5);
    EXPECT_EQ(Territory::GetClosestCell(a->transform().position(), {b, a, far}), a);
    // With b moved onto a, only the order of the list can separate them. The probe point lies
    // about 0.32 away from both, and whichever of the two comes later wins.
    b->transform().SetPosition(a->transform().position());  // equally near
    const Engine::Vector3 nearby = a->transform().position() + Engine::Vector3{0.3f, 0.f, 0.1f};
    EXPECT_EQ(Territory::GetClosestCell(nearby, {a, b, far}), b);
    EXPECT_EQ(Territory::GetClosestCell(nearby, {b, a, far}), a);
    EXPECT_EQ(Territory::GetClosestCell(nearby, {}), nullptr);
}

TEST_F(TerritoryTest, ACityTakesOnlyFreeWalkableCellsWithAState) {
    auto& city = Make("City").AddComponent<City>();
    auto& rival = Make("Rival").AddComponent<City>();
    HexCell& taken = *grid->GetCell(1, 1);
    rival.AddCell(taken);
    HexCell& water = *grid->GetCell(2, 1);
    // Water stops AddCells but not CanAddCell, so a caller that relies on CanAddCell alone has to
    // look at the terrain itself.
    water.GetComponent<CellState>()->terrain = Terrain::Type::Water;
    HexCell& bare = *grid->GetCell(3, 1);
    // Removed immediately, so the state is already gone when AddCells looks at the cell below.
    Engine::DestroyImmediate(bare.GetComponent<CellState>());
    HexCell& free = *grid->GetCell(4, 1);
    // The free cell stands behind three refused ones, which shows that a refusal skips one cell
    // and does not end the loop. The null entry is passed over too.
    city.AddCells({&taken, &water, &bare, &free, nullptr});
    EXPECT_EQ(city.Territory().Possessed(), (std::vector<HexCell*>{&free}));
    EXPECT_EQ(free.GetComponent<CellState>()->Owner(), &city);
    EXPECT_EQ(taken.GetComponent<CellState>()->Owner(), &rival);
    EXPECT_TRUE(city.CanAddCell(water)) << "the terrain is not asked";
    EXPECT_FALSE(city.CanAddCell(taken));
    EXPECT_FALSE(city.CanAddCell(bare));
}

}  // namespace
