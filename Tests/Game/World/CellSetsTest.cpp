// Edge sets and cell sets.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Math/MathIo.h"
#include "Game/World/HexMap/CellDictionnary.h"
#include "Game/World/HexMap/CellFrontiers.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/HexMap/HexMetrics.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::Vector3;
using Quorvel::HexMap::CellDictionnary;
using Quorvel::HexMap::CellFrontiers;
using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;
using Quorvel::HexMap::HexMetrics;
using Dir = HexGrid::HexDirection;

// Edges of a hexagonal cell are kept as an integer mask with one bit per direction, and the first
// test covers converting, inverting, mirroring and editing such masks. The second turns masks into
// line segments and checks them against the corners from HexMetrics. The last one fills a
// CellDictionnary from a small generated grid and follows its contents through adding, removing
// and clearing, where order counts as much as membership.
TEST(CellFrontiers, MasksOfEdges) {
    EXPECT_EQ(CellFrontiers::Convert(Dir::SouthWest), CellFrontiers::SouthWest);
    // Six edges fill the bits up to 63, and NorthWest is 1, so what remains is 62.
    EXPECT_EQ(CellFrontiers::Invert(CellFrontiers::NorthWest), 62);
    EXPECT_EQ(CellFrontiers::Invert(CellFrontiers::All), 0);
    // 5 is 1 + 4, the bits of NorthWest and East, listed from the lowest bit up.
    EXPECT_EQ(CellFrontiers::GetFrontiers(5), (std::vector<Dir>{Dir::NorthWest, Dir::East}));
    EXPECT_TRUE(CellFrontiers::GetFrontiers(0).empty());

    struct MirrorCase {
        int mask, mirrored;
    };
    // North and south trade places on their own side, while East and West swap with each other.
    // Mirroring twice gives the first mask back.
    const MirrorCase mirrors[] = {
        {CellFrontiers::NorthWest, CellFrontiers::SouthWest},
        {CellFrontiers::NorthEast, CellFrontiers::SouthEast},
        {CellFrontiers::East, CellFrontiers::West},
        {CellFrontiers::SouthEast, CellFrontiers::NorthEast},
        {CellFrontiers::SouthWest, CellFrontiers::NorthWest},
        {CellFrontiers::West, CellFrontiers::East},
        {CellFrontiers::All, CellFrontiers::All},
        {0, 0},
        {CellFrontiers::NorthWest | CellFrontiers::East, CellFrontiers::SouthWest | CellFrontiers::West},
    };
    for (const MirrorCase& m : mirrors) EXPECT_EQ(CellFrontiers::Mirror(m.mask), m.mirrored) << m.mask;

    int mask = 0;
    // Both calls change the caller's mask in place.
    CellFrontiers::AddFrontier(mask, Dir::West);
    CellFrontiers::AddFrontier(mask, Dir::NorthEast);
    EXPECT_EQ(mask, CellFrontiers::West | CellFrontiers::NorthEast);
    EXPECT_TRUE(CellFrontiers::ContainsDirection(mask, Dir::West));
    CellFrontiers::RemoveFrontier(mask, Dir::West);
    EXPECT_FALSE(CellFrontiers::ContainsDirection(mask, Dir::West));
    EXPECT_EQ(mask, CellFrontiers::NorthEast);
}

// Each edge runs between the two corners that face its direction.
TEST(CellFrontiers, EdgesRunBetweenTheCornersFacingTheirDirection) {
    const Vector3 centre{3.f, 0.f, 1.f};
    // The corners are taken at 2.5 because the edges below are asked for at size 2 with an offset
    // of 0.5, which pushes them outwards by that much.
    const auto k = HexMetrics::GetHexCorners(2.5f, centre);
    // Edge d runs from corner start[d] to end[d]. Direction 0 goes from 5 to 6, so the corner list
    // needs a seventh entry that closes the ring.
    const int start[6] = {5, 0, 1, 2, 3, 4};
    const int end[6] = {6, 1, 2, 3, 4, 5};
    const auto edges = CellFrontiers::RetrieveFrontiers(CellFrontiers::All, centre, 2.f);
    ASSERT_EQ(edges.size(), 6u);
    for (int d = 0; d < 6; ++d) {
        const HexCell::Frontier withOffset =
            HexCell::GetWorldFrontier(static_cast<Dir>(d), centre, 2.f, 0.5f);
        EXPECT_EQ(withOffset.start, k[start[d]]) << d;
        EXPECT_EQ(withOffset.end, k[end[d]]) << d;
        // Edges sit at the inner radius.
        const Vector3 mid = (edges[d].start + edges[d].end) * 0.5f;
        EXPECT_NEAR(Vector3::Distance(mid, centre), HexMetrics::GetInnerRadius(2.f), 1e-4f) << d;
    }
    // 6 is one past the last direction, and it yields an invalid edge rather than a failure.
    EXPECT_FALSE(HexCell::GetWorldFrontier(static_cast<Dir>(6), centre, 2.f, 0.f).IsValid());
    EXPECT_EQ(CellFrontiers::RetrieveFrontiers(CellFrontiers::East | CellFrontiers::West, centre, 2.f).size(),
              2u);
}

class CellDictionnaryTest : public Engine::Testing::World {};

TEST_F(CellDictionnaryTest, HoldsDistinctCellsInInsertionOrder) {
    HexGrid& grid = Make("Grid").AddComponent<HexGrid>();
    grid.gridWidth = 3;
    grid.gridHeight = 1;
    grid.GenerateGrid();
    HexCell* a = grid.GetCell(0, 0);
    HexCell* b = grid.GetCell(1, 0);
    HexCell* c = grid.GetCell(2, 0);

    // The second c is dropped and the first keeps its place, giving c, a.
    CellDictionnary set({c, a, c}, 4);
    EXPECT_EQ(set.maxDepth, 4);
    EXPECT_EQ(set.Cells(), (std::vector<HexCell*>{c, a}));
    set.Add(a);
    EXPECT_EQ(set.Count(), 2);
    // The repeated a and the null are both skipped, so only b is appended.
    set.AddRange({b, a, nullptr});
    EXPECT_EQ(set.Cells(), (std::vector<HexCell*>{c, a, b}));
    EXPECT_TRUE(set.Contains(b));
    // Removing from the middle keeps the order of the others.
    set.Remove(a);
    EXPECT_FALSE(set.Contains(a));
    EXPECT_EQ(set.Cells(), (std::vector<HexCell*>{c, b}));
    auto copy = set.Cells();
    copy.clear();
    EXPECT_EQ(set.Count(), 2) << "Cells is a copy";
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_FALSE(set.Contains(c));
}

}  // namespace
