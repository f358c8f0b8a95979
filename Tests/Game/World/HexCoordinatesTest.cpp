// Hex maths without a scene: cell centres, neighbour tables, distances and world position -> cell.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <queue>

#include "Engine/Math/MathIo.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/HexMap/HexMetrics.h"

namespace {

using Engine::Vector2Int;
using Engine::Vector3;
using Quorvel::HexMap::HexGrid;
using Quorvel::HexMap::HexMetrics;
using Dir = HexGrid::HexDirection;

// Half the distance between neighbouring columns for a cell of size 1. At size 2 and no offset,
// columns are therefore 4 * kH apart and a shifted row moves by 2 * kH.
constexpr float kH = HexMetrics::InnerRadiusMult;

// Compares axis by axis with a small tolerance, because centres come from chains of float
// products. The checks are not fatal, so every axis that is off gets reported.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(HexCoordinates, CellCentresFollowRowShiftAndInversion) {
    struct Case {
        Vector2Int cell;
        float size, offset;
        bool inversed;
        Vector3 centre;
    };
    // Rows are 1.5 * size apart, so row 1 lies at z = 3 for size 2. Odd rows shift by half a
    // column, to the right when plain and to the left when inversed: (3, 3) inversed is 2.5
    // columns of 4 * kH. The offset is added once per whole column and row, not for the half
    // shift: (2, 1) with offset 0.5 gains 1 in x and 0.5 in z.
    const Case cases[] = {
        {{0, 0}, 2.f, 0.f, false, {0.f, 0.f, 0.f}},
        {{0, 1}, 2.f, 0.f, false, {2.f * kH, 0.f, 3.f}},
        {{3, 2}, 2.f, 0.f, false, {12.f * kH, 0.f, 6.f}},
        {{0, 1}, 2.f, 0.f, true, {-2.f * kH, 0.f, 3.f}},
        {{3, 3}, 2.f, 0.f, true, {2.f * kH * 2.5f * 2.f, 0.f, 9.f}},
        {{2, 1}, 1.f, 0.5f, false, {2.f * 0.5f + 2.f * kH * 2.5f, 0.f, 1.5f + 0.5f}},
        // Negative odd rows shift like positive odd rows, as the neighbour table and Distance have it.
        {{0, -1}, 2.f, 0.f, false, {2.f * kH, 0.f, -3.f}},
        {{0, -1}, 2.f, 0.f, true, {-2.f * kH, 0.f, -3.f}},
        {{1, -2}, 2.f, 0.f, false, {4.f * kH, 0.f, -6.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cell << (c.inversed ? " inversed" : " plain"));
        ExpectNear(HexGrid::GetCellLocalPosition(c.cell.x, c.cell.y, c.size, c.offset, c.inversed), c.centre);
    }
}

TEST(HexCoordinates, NeighboursComeInDirectionOrder) {
    struct Case {
        Vector2Int cell;
        bool inversed;
        std::array<Vector2Int, 6> neighbours;  // NW, NE, E, SE, SW, W
    };
    // Which columns touch from the row above depends on parity. Plain row 2 is not shifted, so (2,
    // 2) has columns 1 and 2 above it, while (2, 3) has 2 and 3. Inversion swaps the two patterns.
    // In C++ -1 % 2 is -1, so a parity test against 1 would take row -1 for an even one.
    const Case cases[] = {
        {{2, 2}, false, {{{1, 3}, {2, 3}, {3, 2}, {2, 1}, {1, 1}, {1, 2}}}},
        {{2, 3}, false, {{{2, 4}, {3, 4}, {3, 3}, {3, 2}, {2, 2}, {1, 3}}}},
        {{2, 2}, true, {{{2, 3}, {3, 3}, {3, 2}, {3, 1}, {2, 1}, {1, 2}}}},
        {{2, 3}, true, {{{1, 4}, {2, 4}, {3, 3}, {2, 2}, {1, 2}, {1, 3}}}},
        // The low bit of a negative row decides its parity.
        {{2, -1}, false, {{{2, 0}, {3, 0}, {3, -1}, {3, -2}, {2, -2}, {1, -1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cell << (c.inversed ? " inversed" : " plain"));
        EXPECT_EQ(HexGrid::GetNeighborsCoord(c.cell, c.inversed), c.neighbours);
        // The single lookup has to agree with the table, entry by entry, which also fixes the
        // numeric values of the directions as 0 to 5 from NW to W.
        for (int d = 0; d < 6; ++d)
            EXPECT_EQ(HexGrid::GetNeighbour(c.cell, c.inversed, static_cast<Dir>(d)), c.neighbours[d]);
    }
}

// Distances against a breadth-first walk of the neighbour table over a patch that spans negative rows.
TEST(HexCoordinates, DistanceCountsNeighbourSteps) {
    EXPECT_EQ(HexGrid::Distance({0, 0}, {3, 0}, false), 3);
    EXPECT_EQ(HexGrid::Distance({0, 0}, {3, 0}, true), 3);
    for (bool inversed : {false, true}) {
        for (Vector2Int origin : {Vector2Int{0, 0}, Vector2Int{1, -3}, Vector2Int{-2, 5}}) {
            // Holds the step count and serves as the visited set. A breadth-first walk reaches a
            // cell by a shortest route first, so the first count stored is the distance.
            std::map<std::pair<int, int>, int> steps;
            std::queue<Vector2Int> open;
            steps[{origin.x, origin.y}] = 0;
            open.push(origin);
            while (!open.empty()) {
                const Vector2Int c = open.front();
                open.pop();
                const int next = steps[{c.x, c.y}] + 1;
                // Cells 7 steps away are recorded but not expanded. The neighbour table has no
                // border of its own, so without this limit the walk would never end. It covers 169
                // cells around each origin.
                if (next > 7) continue;
                // emplace fails for a cell that already has a count, which keeps the shorter one
                // and stops the cell from being queued twice.
                for (Vector2Int n : HexGrid::GetNeighborsCoord(c, inversed))
                    if (steps.emplace(std::make_pair(n.x, n.y), next).second) open.push(n);
            }
            for (const auto& [cell, count] : steps) {
                ASSERT_EQ(HexGrid::Distance(origin, {cell.first, cell.second}, inversed), count)
                    << origin << " -> (" << cell.first << ", " << cell.second << ")"
                    << (inversed ? " inversed" : " plain");
            }
        }
    }
}

// Every point inside a cell's hexagon converts back to that cell, negative rows included: a lattice of
// points over each of the six triangles of the hexagon, from its centre to just short of its corners.
TEST(HexCoordinates, EveryPointInsideACellConvertsBackToIt) {
    for (bool inversed : {false, true}) {
        for (float offset : {0.f, 0.3f}) {
            const float size = 2.f;
            int probes = 0;
            for (int j = -5; j <= 5; ++j) {
                for (int i = -4; i <= 4; ++i) {
                    const Vector3 centre = HexGrid::GetCellLocalPosition(i, j, size, offset, inversed);
                    // Shrinking the hexagon slightly keeps the points off the border, where two or
                    // three cells meet and either answer would be fair.
                    const auto corners = HexMetrics::GetHexCorners(size * 0.999f, centre);
                    constexpr int n = 12;
                    for (int k = 0; k < 6; ++k) {
                        for (int a = 0; a <= n; ++a) {
                            // Keeping a + b within n makes u + v at most 1, so the point stays
                            // inside the triangle. With n = 12 that is 91 points per triangle.
                            for (int b = 0; a + b <= n; ++b) {
                                const float u = static_cast<float>(a) / n;
                                const float v = static_cast<float>(b) / n;
                                // At k = 5 this reads corners[6], so the corner array needs a
                                // closing entry after the sixth.
                                const Vector3 p =
                                    centre + (corners[k] - centre) * u + (corners[k + 1] - centre) * v;
                                const Vector2Int found =
                                    HexGrid::WorldPosToGridCoord(p, size, offset, inversed);
                                ++probes;
                                // Fatal on purpose: a broken conversion would otherwise report
                                // thousands of points.
                                ASSERT_EQ(found, (Vector2Int{i, j}))
                                    << "probe " << p << (inversed ? " inversed" : " plain") << " offset "
                                    << offset;
                            }
                        }
                    }
                }
            }
            // Guards against loops that quietly test too little. 99 cells with 6 triangles of 91
            // points make 54054 probes for each combination of inversion and offset.
            EXPECT_GT(probes, 50000);
        }
    }
}

TEST(HexCoordinates, PointsJustAcrossAnEdgeFindTheNearerCell) {
    const float size = 2.f;
    const Vector3 centre = HexGrid::GetCellLocalPosition(2, 2, size, 0.f, false);
    // Without an offset the east edge lies exactly one inner radius from the centre, halfway to
    // the next cell, so 0.01 to either side decides between columns 2 and 3.
    const float inner = HexMetrics::GetInnerRadius(size);
    EXPECT_EQ(HexGrid::WorldPosToGridCoord(centre + Vector3{inner - 0.01f, 0.f, 0.f}, size, 0.f, false),
              (Vector2Int{2, 2}));
    EXPECT_EQ(HexGrid::WorldPosToGridCoord(centre + Vector3{inner + 0.01f, 0.f, 0.f}, size, 0.f, false),
              (Vector2Int{3, 2}));
    // Height above the plane does not change the answer.
    EXPECT_EQ(HexGrid::WorldPosToGridCoord(centre + Vector3{inner + 0.01f, 7.f, 0.f}, size, 0.f, false),
              (Vector2Int{3, 2}));
}

// Just below the top corner of cell (1, 0) the rounded row is 1: the estimate alone is wrong there.
TEST(HexCoordinates, TheFirstEstimateMissesNearSlantedEdgesAndTheExactConversionMendsIt) {
    const float size = 2.f;
    // Rows are 3 apart, so z = 1.9 is 0.63 of a row and rounds up to 1, although the corner of
    // cell (1, 0) reaches up to z = 2.
    const Vector3 corner = HexGrid::GetCellLocalPosition(1, 0, size, 0.f, false) + Vector3{0.f, 0.f, 1.9f};
    EXPECT_EQ(HexGrid::ApproximateWorldPosToGridCoord(corner, size, 0.f, false).y, 1);
    EXPECT_EQ(HexGrid::WorldPosToGridCoord(corner, size, 0.f, false), (Vector2Int{1, 0}));
}

TEST(HexCoordinates, PointsFarOutsideGiveCoordinatesOutsideTheGrid) {
    const Vector2Int below = HexGrid::WorldPosToGridCoord({1.f, 0.f, -100.f}, 2.f, 0.f, false);
    EXPECT_LT(below.y, 0);
    // -100 / 3 is about -33.3, and the nearest row is -33 with its centre at z = -99. Coordinates
    // are not clamped to zero, which lets a caller recognise a point outside the grid.
    EXPECT_EQ(below.y, -33);
}

}  // namespace
