/*
 * Checks two grid types that share a name but differ in storage, and a weighted random picker. The
 * global grid keeps one named list for each row and ignores access outside it, while the one in
 * Quorvel::Utils keeps a flat array and checks just the flat index. The picker maps a number from
 * 0 to 1 onto the running total of the weights. The World fixture gives the tests a console in
 * which logged errors are counted.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Engine/Core/Random.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Array2D.h"
#include "Z_External/QuorvelFramework/Utils/Array2D.h"
#include "Z_External/QuorvelFramework/Utils/WeightedRandom.h"

namespace Engine::Testing {
namespace {

TEST(InspectorGridTest, RowsAreNamedAndOutOfGridAccessIsHarmless) {
    ::Array2D<int> grid(3, 2);
    EXPECT_EQ(grid.Size(), (Vector2Int{3, 2}));
    EXPECT_EQ(grid.lines[1].name, "Line1");
    grid.Set(7, 5, 0);
    EXPECT_EQ(grid.Get(5, 0), 0);
    grid.Set(9, 2, 1);
    EXPECT_EQ(grid.Get(Vector2Int{2, 1}), 9);
    EXPECT_TRUE(grid.IsInside(2, 1));
    EXPECT_FALSE(grid.IsInside(3, 0));
    EXPECT_EQ(::Array2D<int>(0, 0).Size(), (Vector2Int{0, 0}));

    grid.lines[1].data.pop_back();  // authored rows may be shorter than row 0
    EXPECT_EQ(grid.Get(2, 1), 0);
    // A write to a cell the short row lacks is dropped and does not grow the row.
    grid.Set(4, 2, 1);
    EXPECT_EQ(grid.lines[1].data.size(), 2u);

    ::Array2D<int> other(2, 5);
    grid.Set(1, 0, 0);
    grid.CopyTo(other);
    EXPECT_EQ(other.Get(0, 0), 1);
}

class FlatGridTest : public World {};

TEST_F(FlatGridTest, CellsAreRowMajorAndTrimFindsTheCorner) {
    Quorvel::Utils::Array2D<int> grid(4, 3);
    grid.Set(1, 2, 5);
    EXPECT_EQ(grid.Array()[9], 5) << "cell (1, 2) is flat index 9";
    // With width 4, (4, 0) gives 4 + 0 * 4 = 4 and (0, 1) gives 0 + 1 * 4 = 4, so both read the
    // same cell.
    EXPECT_EQ(grid.Get(4, 0), grid.Get(0, 1)) << "x is not checked against the width";
    grid.Set(2, 0, 3);
    // The smallest x and smallest y are found separately over the cells the predicate rejects.
    // Here (1, 2) gives x = 1 and (2, 0) gives y = 0, so the corner itself may be an empty cell.
    EXPECT_EQ(grid.Trim([](const int& v) { return v == 0; }), (Vector2Int{1, 0}));
    // No cell is kept, so neither minimum is ever lowered from INT_MAX.
    EXPECT_EQ(grid.Trim([](const int&) { return true; }), (Vector2Int{INT_MAX, INT_MAX}));
    EXPECT_EQ(Quorvel::Utils::Array2D<int>(0, 3).Trim([](const int&) { return false; }), (Vector2Int{0, 0}));

    Quorvel::Utils::Array2D<int> narrow(2, 5);
    grid.CopyTo(narrow);
    EXPECT_EQ(narrow.Get(1, 2), 5);
    EXPECT_EQ(narrow.Get(1, 3), 0) << "only the 2 x 3 common area";
    EXPECT_EQ(grid.Copy().Get(2, 0), 3);
}

#ifdef NDEBUG
TEST_F(FlatGridTest, AFlatIndexOutsideTheGridIsReportedAndDefaulted) {
    Quorvel::Utils::Array2D<int> grid(2, 2);
    EXPECT_EQ(grid[4], 0);
    // The flat index is 0 + 7 * 2 = 14, past the last index 3. This write and the read above log
    // one error each.
    grid.Set(0, 7, 1);
    EXPECT_EQ(console().Count(LogType::Error), 2);
}
#else
TEST(FlatGridDeathTest, AFlatIndexOutsideTheGridStopsADebugBuild) {
    Quorvel::Utils::Array2D<int> grid(2, 2);
    EXPECT_DEATH((void)grid[4], "outside the grid");
}
#endif

class WeightedRandomTest : public World {};

TEST_F(WeightedRandomTest, EachItemOwnsItsShareOfTheTotal) {
    Quorvel::Utils::WeightedRandom<std::string> pick;
    pick.AddItem("a", 1);
    pick.AddItem("b", 3);
    struct Case {
        float rand;
        const char* expected;
    };
    // The weights add up to 4, so "a" owns 0 up to 0.25 and "b" owns 0.25 up to 1. The upper bound
    // is exclusive: 1 and above match no item, while a negative number lands on the first.
    for (Case c : {Case{0.f, "a"}, Case{0.2f, "a"}, Case{0.25f, "b"}, Case{0.99f, "b"}, Case{1.f, ""},
                   Case{-5.f, "a"}, Case{7.f, ""}})
        EXPECT_EQ(pick.RetrieveWithRand(c.rand), c.expected) << c.rand;

    // The fixed seed makes the 4000 draws repeatable. The tolerance of 0.03 is a little over four
    // standard deviations.
    SetSeed(7);
    std::map<std::string, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[pick.RetrieveWithRand()];
    EXPECT_NEAR(counts["b"] / 4000.0, 0.75, 0.03);
    EXPECT_NEAR(counts["a"] / 4000.0, 0.25, 0.03);
}

TEST_F(WeightedRandomTest, WeightsAreNeverNegativeExceptByIndexAndNothingToPickIsReported) {
    Quorvel::Utils::WeightedRandom<std::string> pick;
    pick.AddItem("a", -4);
    EXPECT_EQ(pick.GetWeight("a"), 0);
    EXPECT_EQ(pick.GetWeight("z"), -1);
    EXPECT_EQ(pick.GetWeightIndex(pick.Count()), -1);
    // Setting by index stores the value as given, while adding or setting by item raises a
    // negative weight to 0.
    pick.SetWeightIndex(0, -2);
    EXPECT_EQ(pick.GetWeightIndex(0), -2);
    pick.SetWeight("a", -9);
    EXPECT_EQ(pick.GetWeight("a"), 0);
    EXPECT_EQ(pick.RetrieveWithRand(0.5f), "");
    EXPECT_EQ(Quorvel::Utils::WeightedRandom<int>().RetrieveWithRand(0.5f), 0);
    EXPECT_EQ(console().Count(LogType::Error), 2);
}

}  // namespace
}  // namespace Engine::Testing
