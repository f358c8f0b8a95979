/*
 * Checks a grid that sorts items into square nodes on the x/z plane. The grid asks a callback for
 * an item's position when the item is added or refreshed, and records the node it chose. Lookups
 * by item use that record, so a moved item stays in its old node until RefreshObject is called.
 * Rectangle queries work from node coordinates and return the nodes that exist, with or without
 * items.
 */
#include "Z_External/QuorvelFramework/Utils/GridContainer.h"

#include <gtest/gtest.h>

#include <climits>
#include <unordered_map>
#include <vector>

#include "Tests/Testing/World.h"

namespace {

using Engine::Vector2Int;
using Engine::Vector3;
using Grid = Quorvel::Utils::GridContainer<int>;

class GridContainerTest : public Engine::Testing::World {
protected:
    // Stands in for the positions of real objects. The grid reads it through the callback, and
    // at() throws for an id that was never put here.
    std::unordered_map<int, Vector3> positions;
    Grid grid{20.f, [this](const int& id) { return positions.at(id); }};

    // Changes the position only. The grid does not notice until the item is added or refreshed.
    void Put(int id, Vector3 position) { positions[id] = position; }
    void Add(int id, Vector3 position) {
        Put(id, position);
        grid.AddObject(id);
    }
    // Works back from the centre of the node's bounds, whose y is world z. Use it for nodes with
    // coordinates of 0 or more: node -1 has its centre at -10, which truncates to 0.
    Vector2Int NodeOf(int id) {
        const Grid::GridNode* node = grid.RetrieveNode(id);
        EXPECT_NE(node, nullptr);
        return node ? grid.GetNodeCoordinate({node->bounds.center().x, 0.f, node->bounds.center().y})
                    : Vector2Int{};
    }
};

TEST_F(GridContainerTest, CoordinatesTruncateTowardsZero) {
    struct Case {
        Vector3 position;
        Vector2Int coordinate;
    };
    // Each axis is divided by the node size of 20 and cut towards zero: -25 / 20 = -1.25 gives -1,
    // and -19.9 / 20 gives 0. Node 0 is therefore twice as wide as the others, from -20 to 20 with
    // both ends excluded. Height plays no part.
    const Case cases[] = {
        {{-5, 0, 0}, {0, 0}},
        {{19.9f, 0, 0}, {0, 0}},
        {{20, 0, 0}, {1, 0}},
        {{-19.9f, 0, -19.9f}, {0, 0}},
        {{-20, 0, 0}, {-1, 0}},
        {{-25, 0, 0}, {-1, 0}},
        {{-40, 0, 0}, {-2, 0}},
        {{0, 500, 45}, {0, 2}},
        {{1e30f, 0, -1e30f}, {INT_MAX, INT_MIN}},  // far off: the outermost node, no overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.GetNodeCoordinate(c.position), c.coordinate) << c.position.x << "," << c.position.z;

    // With an origin the offset comes off first; the origin's height is dropped.
    Grid shifted(10.f, [](const int&) { return Vector3{}; }, {5, 7, 5});
    EXPECT_EQ(shifted.Origin(), (Vector3{5, 0, 5}));
    EXPECT_FLOAT_EQ(shifted.Size(), 10.f);
    // (16 - 5) / 10 = 1.1 gives 1, and (4 - 5) / 10 = -0.1 gives 0.
    EXPECT_EQ(shifted.GetNodeCoordinate({16, 0, 4}), (Vector2Int{1, 0}));
}

TEST_F(GridContainerTest, NodeBoundsIgnoreTheTruncationQuirk) {
    Add(1, {-25, 0, 30});
    const Grid::GridNode* node = grid.RetrieveNode(1);
    ASSERT_NE(node, nullptr);
    // Node (-1, 1) says -20..0 on x and 20..40 on z, although it gathers -40 < x <= -20.
    EXPECT_FLOAT_EQ(node->bounds.xMin(), -20.f);
    EXPECT_FLOAT_EQ(node->bounds.xMax(), 0.f);
    EXPECT_FLOAT_EQ(node->bounds.yMin(), 20.f);
    EXPECT_FLOAT_EQ(node->bounds.yMax(), 40.f);
}

TEST_F(GridContainerTest, InsertMoveRemove) {
    Add(1, {5, 0, 5});
    Add(2, {6, 0, 6});
    Add(3, {45, 0, 5});
    EXPECT_EQ(grid.RetrieveNode(1), grid.RetrieveNode(2));
    EXPECT_EQ(grid.RetrieveNode(1)->items, (std::vector<int>{1, 2}));
    EXPECT_EQ(NodeOf(3), (Vector2Int{2, 0}));

    // Not moved out of its node: same node, same order.
    Put(1, {7, 0, 7});
    EXPECT_EQ(grid.RefreshObject(1), grid.RetrieveNode(2));
    EXPECT_EQ(grid.RetrieveNode(2)->items, (std::vector<int>{1, 2}));

    // Moved: leaves its node and joins the back of the new one.
    Grid::GridNode* start = grid.RetrieveNode(1);
    // 50 / 20 = 2.5 and 10 / 20 = 0.5, so the item now belongs to node (2, 0), where item 3
    // already is.
    Put(1, {50, 0, 10});
    Grid::GridNode* moved = grid.RefreshObject(1);
    EXPECT_EQ(moved, grid.RetrieveNode(3));
    EXPECT_EQ(moved->items, (std::vector<int>{3, 1}));
    EXPECT_EQ(start->items, (std::vector<int>{2}));

    // The recorded node is not re-read from the position.
    Put(2, {-100, 0, -100});
    EXPECT_EQ(grid.RetrieveNode(2), start);

    // Removal also goes by the recorded node: the item leaves the start node although its position
    // is now far away.
    grid.RemoveObject(2);
    EXPECT_EQ(grid.RetrieveNode(2), nullptr);
    // The pointer taken before the moves is still usable, because a node that loses its last item
    // is kept.
    EXPECT_TRUE(start->items.empty());
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
}

TEST_F(GridContainerTest, UnknownAndDuplicateItemsAreRefusedWithAnError) {
    Put(7, {0, 0, 0});
    EXPECT_EQ(grid.RefreshObject(7), nullptr);
    grid.RemoveObject(7);
    EXPECT_EQ(grid.RetrieveNode(7), nullptr);
    // The refresh and the removal log one error each. Looking up an unknown item just returns
    // null.
    EXPECT_EQ(console().Count(Engine::LogType::Error), 2);
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Error, "<GridContainer>Item 7 is not added to the itemNodeMap"));

    grid.AddObject(7);
    grid.AddObject(7);
    // The second add leaves the first entry as it was and does not list the item twice.
    EXPECT_EQ(grid.RetrieveNode(7)->items, (std::vector<int>{7}));
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "<GridContainer>Item 7 is already added"));
}

TEST_F(GridContainerTest, RectangleQueriesRunXOuterZInnerOverExistingNodes) {
    // Nodes (0,0), (0,1), (1,0), (1,1) created in a scrambled order.
    Add(1, {30, 0, 30});
    Add(2, {5, 0, 30});
    Add(3, {30, 0, 5});
    Add(4, {5, 0, 5});
    Add(5, {90, 0, 90});  // outside the query
    // 1 / 20 and 39 / 20 truncate to 0 and 1, so the query covers nodes 0 to 1 on both axes. The
    // result order follows the coordinates and not the order in which the nodes were created.
    const auto nodes = grid.RetrieveNodes(Engine::Rect::MinMaxRect(1, 1, 39, 39));
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0], grid.RetrieveNode(4));  // (0, 0)
    EXPECT_EQ(nodes[1], grid.RetrieveNode(2));  // (0, 1)
    EXPECT_EQ(nodes[2], grid.RetrieveNode(3));  // (1, 0)
    EXPECT_EQ(nodes[3], grid.RetrieveNode(1));  // (1, 1)

    // The rectangle's y is world z.
    const auto column = grid.RetrieveNodes(Engine::Rect::MinMaxRect(25, 1, 26, 39));
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(column[0], grid.RetrieveNode(3));
    EXPECT_EQ(column[1], grid.RetrieveNode(1));

    // Nodes are never created by a query, and an emptied node is still returned.
    EXPECT_TRUE(grid.RetrieveNodes(Engine::Rect::MinMaxRect(200, 200, 210, 210)).empty());
    grid.RemoveObject(4);
    std::vector<Grid::GridNode*> reused;
    // This overload fills the caller's vector, which lets one buffer serve many queries.
    grid.RetrieveNodes(Engine::Rect::MinMaxRect(1, 1, 2, 2), reused);
    ASSERT_EQ(reused.size(), 1u);
    EXPECT_TRUE(reused[0]->items.empty());
    // A rectangle from -10 to 10 stays in node 0 on both axes because of truncation.
    grid.RetrieveNodes(Engine::Rect::MinMaxRect(-10, -10, 10, 10), reused);
    // The vector already held one node, so a size of 1 also shows that the query clears it before
    // filling.
    EXPECT_EQ(reused.size(), 1u);
}

TEST_F(GridContainerTest, DebugDrawingAcceptsEveryNode) {
    Add(1, {5, 0, 5});
    Add(2, {45, 0, 5});
    int asked = 0;
    grid.DebugDraw(
        [&](const Grid::GridNode&) {
            ++asked;
            return Engine::Color::red();
        },
        2.f, 0.f, true);
    grid.DebugDraw(Engine::Color::green(), 2.f, 0.f, false);
    // The callback is asked once for each of the two nodes. The call with a fixed colour does not
    // add to the count.
    EXPECT_EQ(asked, 2);
}

}  // namespace
