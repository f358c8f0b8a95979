// The greedy path search over grid cells and the coordinate label of a cell.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Math/MathIo.h"
#include "Engine/Rendering/TextMesh.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexCellCoordinateDebug.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/HexMap/HexGridPathFinder.h"
#include "Tests/Game/Shared/HexGridBuilder.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::Vector2Int;
using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;
using Quorvel::HexMap::HexGridPathFinder;
using Coords = std::vector<Vector2Int>;

// Gives the sorted containers below a strict order, by x and then by y. Two coordinates count as
// the same key only when both parts are equal, which the counts per cell depend on.
struct ByXY {
    bool operator()(Vector2Int a, Vector2Int b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};
using CoordSet = std::set<Vector2Int, ByXY>;
using CoordCount = std::map<Vector2Int, int, ByXY>;

class HexGridPathFinderTest : public Engine::Testing::World {
protected:
    // The grid is generated straight away, so tests can fetch, remove and search cells without
    // stepping a frame first.
    HexGrid& MakeGrid(int width, int height, bool inversed = false) {
        return GameTesting::AddHexGrid(
            Make("Grid"), {.width = width, .height = height, .inversed = inversed, .generate = true});
    }

    // Turns a path into plain coordinates in path order, so that expected paths can be written as
    // literals and failures print readable values.
    static Coords CoordinatesOf(const std::vector<HexCell*>& path) {
        Coords out;
        for (const HexCell* cell : path) out.push_back(cell->Coordinate());
        return out;
    }
};

// One search with its obstacles. Blocked cells exist but are refused by the predicate, and removed
// cells are destroyed, so the search has to cope with lookups that find nothing. An empty expected
// list means that no path is returned.
struct PathCase {
    std::string name;
    Vector2Int size;
    bool inversed;
    Coords blocked;  // rejected by the predicate
    Coords removed;  // no cell at all
    Vector2Int start;
    Vector2Int end;
    Coords expected;
};

TEST_F(HexGridPathFinderTest, ExpandsTheQueuedCellNearestToTheGoalFirstQueuedFirst) {
    // Both wall cases expect the same path, so a refused cell and a missing one must steer the
    // search alike. A path includes its start and its end, hence the single entry when they
    // coincide. Columns of a 4 wide grid run from 0 to 3, which puts (4, 0) just outside.
    const std::vector<PathCase> cases = {
        {"open row", {6, 6}, false, {}, {}, {0, 0}, {5, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {"start is the end", {4, 4}, false, {}, {}, {2, 2}, {2, 2}, {{2, 2}}},
        // (1, 3) and (1, 1) tie at distance 3; the upper one was queued first and wins, so the walk goes
        // round the top of the wall although the lower way is as short.
        {"round a wall",
         {5, 5},
         false,
         {{2, 1}, {2, 2}, {2, 3}},
         {},
         {0, 2},
         {4, 2},
         {{0, 2}, {1, 2}, {1, 3}, {2, 4}, {3, 4}, {3, 3}, {4, 2}}},
        {"round missing cells",
         {5, 5},
         false,
         {},
         {{2, 1}, {2, 2}, {2, 3}},
         {0, 2},
         {4, 2},
         {{0, 2}, {1, 2}, {1, 3}, {2, 4}, {3, 4}, {3, 3}, {4, 2}}},
        {"inversed diagonal", {4, 4}, true, {}, {}, {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 3}}},
        {"start outside", {4, 4}, false, {}, {}, {-1, 0}, {2, 2}, {}},
        {"end outside", {4, 4}, false, {}, {}, {0, 0}, {4, 0}, {}},
        {"start rejected", {4, 4}, false, {{0, 0}}, {}, {0, 0}, {2, 2}, {}},
        {"end rejected", {4, 4}, false, {{2, 2}}, {}, {0, 0}, {2, 2}, {}},
        {"start missing", {4, 4}, false, {}, {{0, 0}}, {0, 0}, {2, 2}, {}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Application::Reset();
        HexGrid& grid = MakeGrid(c.size.x, c.size.y, c.inversed);
        // Destroyed at once and not at the end of the frame, because the search runs before any
        // step.
        for (Vector2Int hole : c.removed) Engine::DestroyImmediate(grid.GetCell(hole)->gameObject());
        const CoordSet blocked(c.blocked.begin(), c.blocked.end());
        CoordCount accepted;
        auto walkable = [&](const HexCell& cell) {
            // Refused cells leave before the counter, so accepted holds only cells the predicate
            // let through.
            if (blocked.count(cell.Coordinate())) return false;
            ++accepted[cell.Coordinate()];
            return true;
        };
        const auto path = HexGridPathFinder::PathFind(&grid, c.start, c.end, walkable);
        EXPECT_EQ(CoordinatesOf(path), c.expected);
        // These counts also cover searches that fail early. If the start is refused, outside or
        // missing, the end must not be asked at all, because a single accepted call on it would
        // break the expected 2.
        for (const auto& [coordinate, times] : accepted)
            EXPECT_EQ(times, coordinate == c.end ? 2 : 1)
                << coordinate << ": asked once when reached (the end also before the search)";
        accepted.clear();
        // Running the same search again would expose marks or costs left behind on the grid or its
        // cells by the first one.
        EXPECT_EQ(CoordinatesOf(HexGridPathFinder::PathFind(&grid, c.start, c.end, walkable)), c.expected)
            << "a second search on the same grid finds the same";
    }
}

TEST_F(HexGridPathFinderTest, AnUnreachableGoalEmptiesTheQueueAfterEveryReachableCell) {
    HexGrid& grid = MakeGrid(5, 5);
    // These are exactly the six neighbours of (2, 2), so the goal itself is walkable but closed
    // off.
    const CoordSet ring = {{1, 3}, {2, 3}, {3, 2}, {2, 1}, {1, 1}, {1, 2}};
    CoordCount accepted;
    const auto path = HexGridPathFinder::PathFind(&grid, {4, 4}, {2, 2}, [&](const HexCell& cell) {
        if (ring.count(cell.Coordinate())) return false;
        ++accepted[cell.Coordinate()];
        return true;
    });
    EXPECT_TRUE(path.empty());
    // Both ends are asked first; then every cell outside the ring is reached exactly once.
    EXPECT_EQ(accepted.size(), 25u - ring.size());
    // The goal counts once as well, since it is asked before the search and never reached. With
    // the 6 ring cells refused, 19 cells remain.
    for (const auto& [coordinate, times] : accepted) EXPECT_EQ(times, 1) << coordinate;
}

TEST_F(HexGridPathFinderTest, WithoutAPredicateEveryCellIsWalkableAndWithoutAGridNothingIs) {
    HexGrid& grid = MakeGrid(8, 8);
    const auto path = HexGridPathFinder::PathFind(&grid, {0, 0}, {7, 7});
    // Stops the test here on an empty path, because front and back below need at least one cell.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front()->Coordinate(), (Vector2Int{0, 0}));
    EXPECT_EQ(path.back()->Coordinate(), (Vector2Int{7, 7}));
    for (size_t i = 1; i < path.size(); ++i)
        EXPECT_TRUE(path[i - 1]->IsNeighbourTo(*path[i])) << "step " << i;
    // Seven steps up from (0, 0) also lead three columns to the right, and four more go east:
    // distance 11, so 12 cells counting both ends.
    EXPECT_EQ(static_cast<int>(path.size()), grid.Distance({0, 0}, {7, 7}) + 1) << "open ground: straight on";
    EXPECT_TRUE(HexGridPathFinder::PathFind(nullptr, {0, 0}, {1, 1}).empty());
}

TEST_F(HexGridPathFinderTest, TheCoordinateLabelShowsItsCellWhenItStarts) {
    HexGrid& grid = MakeGrid(4, 5);
    HexCell* cell = grid.GetCell(3, 4);
    auto& label = cell->gameObject().AddComponent<Quorvel::HexMap::HexCellCoordinateDebug>();
    auto& text = cell->gameObject().AddComponent<Engine::TextMesh>();
    // Both references are set before the step, because the label writes its text when it starts.
    label.text = &text;
    label.cell = cell;
    Step();
    EXPECT_EQ(text.text, "(3, 4)");

    // Edited on a child of another cell, the label follows the cell above it.
    auto& child = Make("Label", &grid.GetCell(1, 2)->transform());
    auto& edited = child.AddComponent<Quorvel::HexMap::HexCellCoordinateDebug>();
    auto& childText = child.AddComponent<Engine::TextMesh>();
    edited.text = &childText;
    // No cell is assigned here and no frame has run, so the text can only come from OnValidate
    // finding the cell on the parent object.
    edited.OnValidate();
    EXPECT_EQ(childText.text, "(1, 2)");

    auto& unset = Make("Unset").AddComponent<Quorvel::HexMap::HexCellCoordinateDebug>();
    // Lets the component start without its references before it is validated, so both entry points
    // meet the unset fields.
    Step();
    unset.OnValidate();  // neither a text nor a cell: nothing to write, nothing breaks
}

}  // namespace
