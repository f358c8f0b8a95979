// The grid component in a scene: generation and its events, regeneration rules, cell lookups and
// neighbour searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Math/MathIo.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/HexMap/HexMetrics.h"
#include "Tests/Game/Shared/HexGridBuilder.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::GameObject;
using Engine::Vector2Int;
using Engine::Vector3;
using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;
using Dir = HexGrid::HexDirection;

// MakeGrid leaves the grid without cells so that a test can first attach listeners, choose a
// template or move the object. Listen then turns the grid's events into one ordered list of texts,
// which lets a test compare a whole sequence at once and see events that should not have come.
// Cells replaced during a frame stay attached until it ends, so child counts are read after Step.
class HexGridTest : public Engine::Testing::World {
protected:
    HexGrid& MakeGrid(int width, int height, bool inversed = false) {
        return GameTesting::AddHexGrid(Make("Grid"),
                                       {.width = width, .height = height, .inversed = inversed});
    }

    // Records the grid's events as text, in the order they are raised.
    void Listen(HexGrid& grid) {
        grid.OnCreateGrid.Add([this] { events.push_back("create"); });
        grid.OnGridCreated.Add([this] { events.push_back("created"); });
        grid.OnRegenerateGrid.Add([this] { events.push_back("regenerate"); });
        // The cell is recorded by its coordinates, so the list shows which cells were created and
        // in what order.
        grid.OnCreateCell.Add([this](HexCell& cell) { events.push_back(cell.ToString()); });
    }

    std::vector<std::string> events;
};

TEST_F(HexGridTest, GenerationCreatesEveryCellColumnByColumnBetweenItsEvents) {
    HexGrid& grid = MakeGrid(2, 3);
    Listen(grid);
    EXPECT_FALSE(grid.IsGenerated());
    grid.GenerateGrid();

    // Creation runs up each column before moving to the next, while the slots are row-major. In
    // this 2 wide grid (0, 1) is created second but belongs in slot 2, so listeners must not take
    // the creation order for the slot index.
    EXPECT_EQ(events, (std::vector<std::string>{"create", "Cell:(0, 0)", "Cell:(0, 1)", "Cell:(0, 2)",
                                                "Cell:(1, 0)", "Cell:(1, 1)", "Cell:(1, 2)", "created"}));
    ASSERT_TRUE(grid.IsGenerated());
    ASSERT_EQ(grid.Cells().size(), 6u);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i) {
            HexCell* cell = grid.GetCell(i, j);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(grid.Cells()[grid.GetIndex(i, j)].get(), cell) << "row-major slots";
            EXPECT_EQ(cell->Coordinate(), (Vector2Int{i, j}));
            EXPECT_EQ(cell->Grid(), &grid);
            EXPECT_EQ(cell->gameObject().name(),
                      "GeneratedCell_" + std::to_string(i) + ":" + std::to_string(j));
            EXPECT_EQ(cell->transform().parent(), &grid.transform());
            EXPECT_EQ(cell->transform().localPosition(), grid.GetCellLocalPosition(i, j));
            EXPECT_TRUE(grid.IsCellInGrid(cell));
        }
    // One coordinate beyond each side. (2, 0) matters most: with row-major slots in a 2 wide grid
    // it would compute slot 2, which belongs to (0, 1), so the bounds have to be checked before
    // the index is used.
    for (Vector2Int outside : {Vector2Int{-1, 0}, Vector2Int{2, 0}, Vector2Int{0, -1}, Vector2Int{0, 3}})
        EXPECT_EQ(grid.GetCell(outside), nullptr) << outside;

    // Drops the events of the first run, so that whatever the second call raises stands alone.
    events.clear();
    grid.GenerateGrid();
    EXPECT_TRUE(events.empty()) << "a generated grid is not generated again";
}

TEST_F(HexGridTest, CellsAreClonedFromTheTemplateWithItsAuthoredFields) {
    GameObject& tpl = GameObject::CreateTemplate("Tile");
    tpl.AddComponent<HexCell>().generateCollider = false;
    HexGrid& grid = MakeGrid(2, 2);
    // The template has to be in place before generation, since cells are cloned from it at that
    // moment.
    grid.cellPrefab = &tpl;
    grid.GenerateGrid();

    HexCell* cell = grid.GetCell(1, 0);
    ASSERT_NE(cell, nullptr);
    // The template's name takes the place of Cell in the generated name, followed by the column
    // and the row.
    EXPECT_EQ(cell->gameObject().name(), "GeneratedTile_1:0");
    EXPECT_FALSE(cell->generateCollider);
    EXPECT_EQ(cell->transform().localPosition(), grid.GetCellLocalPosition(1, 0));
}

TEST_F(HexGridTest, ATemplateWithoutACellLeavesEmptySlotsAndSaysSo) {
    GameObject& tpl = GameObject::CreateTemplate("NotACell");
    HexGrid& grid = MakeGrid(2, 1);
    grid.cellPrefab = &tpl;
    Listen(grid);
    grid.GenerateGrid();

    // Both events of the grid are still raised although no cell was made, so a listener to the
    // second one cannot count on filled slots.
    EXPECT_EQ(events, (std::vector<std::string>{"create", "created"}));
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    // One error for each of the two slots: a failed cell does not stop the loop.
    EXPECT_EQ(console().Count(Engine::LogType::Error), 2);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "<HexGrid>Unable to generate a new cell"));
    // The copies are only gone once the frame has ended.
    Step();
    EXPECT_EQ(grid.transform().childCount(), 0) << "the useless copies are removed";
}

TEST_F(HexGridTest, SizeAndInversionChangeOnlyThroughRegeneration) {
    HexGrid& grid = MakeGrid(3, 3);
    grid.GenerateGrid();
    // Attached after the first generation, so the list holds only what the size and inversion
    // changes cause.
    Listen(grid);

    // With false as second argument a generated grid refuses the change: it logs an error, keeps
    // its old value and raises no event.
    grid.SetGridSize({5, 4}, false);
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Error,
                           "Cannot change the size of a grid if already generated\nOr use regenerate = true "
                           "to force the regeneration of the grid"));
    EXPECT_EQ(grid.GridSize(), (Vector2Int{3, 3}));
    grid.SetInversed(true, false);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error,
                                   "Cannot change the setup of a grid if already generated\n"));
    EXPECT_FALSE(grid.Inversed());
    EXPECT_TRUE(events.empty());

    HexCell* old = grid.GetCell(0, 0);
    grid.SetGridSize({5, 4}, true);
    EXPECT_EQ(std::count(events.begin(), events.end(), "regenerate"), 1);
    // Stops the test before the two lookups below could read past a short list.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "regenerate") << "raised after the old cells went, before the new generation";
    EXPECT_EQ(events[1], "create");
    // 5 * 4 cells, with (4, 3) as the last corner.
    EXPECT_EQ(grid.Cells().size(), 20u);
    EXPECT_NE(grid.GetCell(4, 3), nullptr);
    // Compared before the step on purpose: the old cell still exists until the frame ends, so the
    // new one cannot have been given the same address.
    EXPECT_NE(grid.GetCell(0, 0), old);
    Step();
    // The 9 cells of the old 3 by 3 grid would make it 29 if they were still attached.
    EXPECT_EQ(grid.transform().childCount(), 20) << "old cells are gone at the end of the frame";
}

TEST_F(HexGridTest, RegeneratingAGridNeverGeneratedWarnsAndGenerates) {
    HexGrid& grid = MakeGrid(2, 2);
    // Unlike a single cell, a whole grid that was never generated is built anyway, with a warning.
    grid.RegenerateGrid();
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Warning,
                           "The grid is not already Generate, use Generate for the first grid generation"));
    EXPECT_TRUE(grid.IsGenerated());
}

TEST_F(HexGridTest, RegenerateCellReplacesOneCellAndRaisesItsEvent) {
    HexGrid& grid = MakeGrid(3, 3);
    grid.RegenerateCell({1, 1});
    EXPECT_FALSE(grid.IsGenerated()) << "nothing to regenerate before generation";
    grid.GenerateGrid();
    Listen(grid);
    // A Ref and not a plain pointer, because the test later asks whether the cell is still alive,
    // and a Ref reads as none once its target is destroyed.
    Engine::Ref<HexCell> old = grid.GetCell(1, 1);

    grid.RegenerateCell({1, 1});
    // Only the cell's own event is raised. Listeners that rebuild on the grid events are not told
    // about a single replaced cell.
    EXPECT_EQ(events, (std::vector<std::string>{"Cell:(1, 1)"}));
    EXPECT_NE(grid.GetCell(1, 1), old.get());
    Step();
    EXPECT_FALSE(old) << "the old cell is destroyed at the end of the frame";
    // Still 9 children: the new cell replaced the old one and was not added beside it.
    EXPECT_EQ(grid.transform().childCount(), 9);
}

TEST_F(HexGridTest, AutomaticGenerationHappensWhenTheGridStarts) {
    HexGrid& grid = MakeGrid(2, 2);
    // Set after the component was added and still in time, because the flag is read when the grid
    // starts, which happens in the step below.
    grid.automaticGeneration = true;
    EXPECT_FALSE(grid.IsGenerated());
    Step();
    EXPECT_TRUE(grid.IsGenerated());
}

TEST_F(HexGridTest, CornerCellsHaveEmptySlotsWhereTheGridEnds) {
    HexGrid& grid = MakeGrid(4, 4);
    grid.GenerateGrid();
    HexCell& corner = *grid.GetCell(0, 0);
    // The oriented form keeps six slots so that the index stays the direction. For (0, 0) only NE
    // and E lie inside the grid, and the other four point to column -1 or row -1.
    const auto slots = grid.GetOrientedNeighbors(corner);
    EXPECT_EQ(slots[0], nullptr);
    EXPECT_EQ(slots[1], grid.GetCell(0, 1));
    EXPECT_EQ(slots[2], grid.GetCell(1, 0));
    EXPECT_EQ(slots[3], nullptr);
    EXPECT_EQ(slots[4], nullptr);
    EXPECT_EQ(slots[5], nullptr);
    // The plain list closes the gaps, so its positions no longer tell the direction.
    EXPECT_EQ(grid.GetNeighbors(&corner, 1), (std::vector<HexCell*>{grid.GetCell(0, 1), grid.GetCell(1, 0)}));
    EXPECT_EQ(grid.GetOrientedNeighbour(corner, Dir::East), grid.GetCell(1, 0));
}

TEST_F(HexGridTest, CellsAnswerForTheirNeighbourhood) {
    HexGrid& grid = MakeGrid(6, 6);
    grid.GenerateGrid();
    HexCell& cell = *grid.GetCell(2, 2);
    HexCell& east = *grid.GetCell(3, 2);
    HexCell& far = *grid.GetCell(5, 5);

    EXPECT_EQ(cell.ToString(), "Cell:(2, 2)");
    EXPECT_EQ(cell.Neighbors().size(), 6u);
    EXPECT_TRUE(cell.IsNeighbourTo(east));
    EXPECT_FALSE(cell.IsNeighbourTo(far));
    EXPECT_EQ(cell.GetHexDirection(&east), static_cast<int>(Dir::East));
    // -1 covers both a cell that is too far away and no cell at all, so callers have to check for
    // it before using the value as a direction.
    EXPECT_EQ(cell.GetHexDirection(&far), -1);
    EXPECT_EQ(cell.GetHexDirection(nullptr), -1);
    EXPECT_EQ(cell.GetDistance(far), grid.Distance({2, 2}, {5, 5}));
    EXPECT_FLOAT_EQ(cell.WorldSize(), 2.f);
    EXPECT_FLOAT_EQ(cell.WorldInnderSize(), 2.f * Quorvel::HexMap::HexMetrics::InnerRadiusMult);

    // The shared edge is the same segment seen from either side.
    const HexCell::Frontier mine = cell.GetFrontier(&east);
    const HexCell::Frontier theirs = east.GetFrontier(&cell);
    ASSERT_TRUE(mine.IsValid());
    // The outlines of both cells run the same way round, so the edge they share is walked in
    // opposite directions: the start on one side is the end on the other.
    EXPECT_EQ(mine.start, theirs.end);
    EXPECT_EQ(mine.end, theirs.start);
    EXPECT_FALSE(cell.GetFrontier(&far).IsValid());
    EXPECT_FALSE(cell.GetFrontier(nullptr).IsValid());

    // The other grid has a cell with the same coordinates and the same size, so only the identity
    // of the cell can tell the two apart.
    HexGrid& other = MakeGrid(6, 6);
    other.GenerateGrid();
    EXPECT_FALSE(grid.IsCellInGrid(other.GetCell(2, 2)));
    EXPECT_TRUE(grid.GetNeighbors(other.GetCell(2, 2), 1).empty()) << "a cell of another grid has none here";
}

TEST_F(HexGridTest, WorldPositionsFollowTheGridObject) {
    HexGrid& grid = MakeGrid(5, 5);
    // Moved before generation. Local positions do not depend on it, but every world position has
    // to include it, and every lookup from the world has to take it away again.
    grid.transform().SetPosition({10.f, 1.f, -4.f});
    grid.GenerateGrid();
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            const Vector3 world = grid.GetCellWorldPosition(i, j);
            EXPECT_EQ(world, grid.GetCell(i, j)->transform().position());
            EXPECT_EQ(grid.GetCellWithWorldPos(world), grid.GetCell(i, j));
            // At a cell's centre the estimate is as good as the exact conversion. The two differ
            // only near slanted edges.
            EXPECT_EQ(grid.ApproximateCellWithWorldPos(world), grid.GetCell(i, j));
        }
    // 50 below the grid's own position is about row -17, which has no cell. The lookup answers
    // with none and not with the nearest border cell.
    const Vector3 farBelow = grid.transform().position() + Vector3{0.f, 0.f, -50.f};
    EXPECT_LT(grid.WorldPosToGridCoord(farBelow).y, 0);
    EXPECT_EQ(grid.GetCellWithWorldPos(farBelow), nullptr);
}

TEST_F(HexGridTest, DestroyedCellsReadAsNone) {
    HexGrid& grid = MakeGrid(3, 3);
    grid.GenerateGrid();
    // The slot in the grid is not cleared by the test, so the lookup itself has to notice that the
    // cell is gone.
    Engine::DestroyImmediate(grid.GetCell(1, 2)->gameObject());
    EXPECT_EQ(grid.GetCell(1, 2), nullptr);
    const auto around = grid.GetNeighbors(1, 1, 1);
    // (1, 1) lies in an odd row and has all six neighbours inside a 3 by 3 grid. One of them is
    // (1, 2), which leaves 5, and the gap is dropped instead of being returned as null.
    EXPECT_EQ(around.size(), 5u);
    EXPECT_EQ(std::count(around.begin(), around.end(), nullptr), 0);
}

TEST_F(HexGridTest, NeighboursOfASetAreTheirUnionInOrder) {
    HexGrid& grid = MakeGrid(6, 6);
    grid.GenerateGrid();
    HexCell* a = grid.GetCell(2, 2);
    HexCell* b = grid.GetCell(3, 2);
    const auto withList = grid.GetNeighbors(std::vector<HexCell*>{a, b}, false);
    const auto withoutList = grid.GetNeighbors(std::vector<HexCell*>{a, b}, true);
    // a's ring (which holds b), then b's cells that a's ring lacks (a itself is already listed).
    std::vector<HexCell*> expected = grid.GetNeighbors(a, 1);
    for (HexCell* n : grid.GetNeighbors(b, 1))
        if (std::find(expected.begin(), expected.end(), n) == expected.end()) expected.push_back(n);
    EXPECT_EQ(withList, expected);
    // With true the members of the set are taken out and the order of the rest stays: 10 - 2 = 8.
    std::vector<HexCell*> excluded;
    for (HexCell* n : expected)
        if (n != a && n != b) excluded.push_back(n);
    EXPECT_EQ(withoutList, excluded);
    EXPECT_EQ(withoutList.size(), 8u);
    EXPECT_EQ(grid.GetNeighbors(std::vector<Vector2Int>{{2, 2}, {3, 2}, {40, 40}}, true), withoutList)
        << "coordinates without a cell are skipped";
}

// The search written the plain recursive way: the ring, then each ring cell's own search one level less
// deep, appended when new.
std::vector<HexCell*> ReferenceNeighbors(const HexGrid& grid, Vector2Int c, int depth) {
    std::vector<HexCell*> result;
    HexCell* centre = grid.GetCell(c);
    // Ends the recursion, and also makes a search that starts on a hole or outside the grid come
    // back empty.
    if (depth <= 0 || !centre) return result;
    for (Vector2Int n : grid.GetNeighborsCoord(c))
        if (HexCell* cell = grid.GetCell(n)) result.push_back(cell);
    if (depth > 1) {
        // A copy, because result grows inside the loop. Iterating over result itself would break
        // when it reallocates, and it would also walk the cells just appended.
        const std::vector<HexCell*> ring = result;
        for (HexCell* n : ring)
            for (HexCell* m : ReferenceNeighbors(grid, n->Coordinate(), depth - 1))
                if (m != centre && std::find(result.begin(), result.end(), m) == result.end())
                    result.push_back(m);
    }
    return result;
}

TEST_F(HexGridTest, DepthSearchKeepsTheRecursiveOrderAndFindsEveryCellWithinReach) {
    for (bool inversed : {false, true}) {
        HexGrid& grid = MakeGrid(9, 9, inversed);
        grid.GenerateGrid();
        // A few holes, as deep water leaves them.
        for (Vector2Int hole : {Vector2Int{4, 5}, Vector2Int{2, 3}, Vector2Int{6, 6}})
            Engine::DestroyImmediate(grid.GetCell(hole)->gameObject());
        for (int depth = 1; depth <= 4; ++depth)
            for (int j = 0; j < 9; ++j)
                for (int i = 0; i < 9; ++i) {
                    SCOPED_TRACE(::testing::Message() << "(" << i << ", " << j << ") depth " << depth
                                                      << (inversed ? " inversed" : " plain"));
                    const auto found = grid.GetNeighbors(i, j, depth);
                    // Compares order as well as content for all 81 starts at 4 depths, the holes
                    // themselves included. Fatal, since one wrong rule would otherwise fail
                    // hundreds of times.
                    ASSERT_EQ(found, ReferenceNeighbors(grid, {i, j}, depth));
                }
    }
}

TEST_F(HexGridTest, DepthTwoAroundAnInnerCellHoldsEighteenDistinctCells) {
    HexGrid& grid = MakeGrid(9, 9);
    grid.GenerateGrid();
    // (4, 4) is four cells away from every side of the 9 by 9 grid, so rings up to the third are
    // complete: 6 + 12 = 18 cells at depth 2, and 18 more at depth 3.
    HexCell* centre = grid.GetCell(4, 4);
    const auto found = grid.GetNeighbors(centre, 2);
    EXPECT_EQ(found.size(), 18u);
    // A set drops repeats, so an equal size proves that no cell was returned twice.
    const std::set<HexCell*> distinct(found.begin(), found.end());
    EXPECT_EQ(distinct.size(), 18u);
    EXPECT_EQ(distinct.count(centre), 0u);
    for (HexCell* cell : found) EXPECT_LE(centre->GetDistance(*cell), 2);
    // The first six are the ring in direction order; depth 3 is not ring by ring.
    EXPECT_EQ(std::vector<HexCell*>(found.begin(), found.begin() + 6), grid.GetNeighbors(centre, 1));
    const auto deeper = grid.GetNeighbors(centre, 3);
    EXPECT_EQ(deeper.size(), 36u);
    // Sorted by distance would mean ring by ring. At depth 3 the first ring cell's own search
    // already brings in cells 3 steps away, before the second ring cell adds the rest of the 2
    // step ones. Callers that need the nearest cells first have to sort.
    const bool ringByRing = std::is_sorted(deeper.begin(), deeper.end(), [&](HexCell* a, HexCell* b) {
        return centre->GetDistance(*a) < centre->GetDistance(*b);
    });
    EXPECT_FALSE(ringByRing);
}

}  // namespace
