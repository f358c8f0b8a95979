/*
 * Compares the line lists of two wireframe builders, a flat arrow and a box, with hand-computed
 * end points. The position of a line in the result matters as well as its ends, since the checks
 * address lines by index.
 */
#include "Z_External/QuorvelFramework/WireframeShapes.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vector3;

TEST(WireframeShapes, FlatArrowHead) {
    const auto arrow = WireframeShapes::CreateWireframe2DArrow({0, 0, 0}, {10, 0, 0}, 0.05f, 0.1f, {0, 1, 0});
    EXPECT_EQ(arrow[0].start, (Vector3{0, 0, 0}));
    EXPECT_EQ(arrow[0].end, (Vector3{10, 0, 0}));
    EXPECT_EQ(arrow[1].start, (Vector3{10, 0, 0}));
    EXPECT_EQ(arrow[1].end, (Vector3{9, 0, 0.5f}));
    EXPECT_EQ(arrow[2].end, (Vector3{9, 0, -0.5f}));
    // A zero up falls back to world up.
    const auto flat = WireframeShapes::CreateWireframe2DArrow({0, 0, 0}, {10, 0, 0}, 0.05f, 0.1f, {0, 0, 0});
    EXPECT_EQ(flat[1].end, arrow[1].end);
    // Size 0 becomes 0.1 x the squared length: the head reaches back to x = -90.
    const auto longHead =
        WireframeShapes::CreateWireframe2DArrow({0, 0, 0}, {10, 0, 0}, 0.05f, 0.f, {0, 1, 0});
    EXPECT_FLOAT_EQ(longHead[1].end.x, -90.f);
}

TEST(WireframeShapes, CubeEdgesInOrder) {
    const auto lines = WireframeShapes::CreateWireframeCube({2, 2, 2}, {0, 0, 0});
    EXPECT_EQ(lines[0].start, (Vector3{-1, -1, -1}));
    EXPECT_EQ(lines[0].end, (Vector3{1, -1, -1}));
    EXPECT_EQ(lines[8].start, (Vector3{-1, -1, -1}));
    EXPECT_EQ(lines[8].end, (Vector3{-1, -1, 1}));
    // Half the size is (1, 2, 3) around x = 10, so the corners lie at x 9 or 11, y -2 or 2 and z
    // -3 or 3. Unequal sides expose swapped axes.
    const auto moved = WireframeShapes::CreateWireframeCube({2, 4, 6}, {10, 0, 0});
    EXPECT_EQ(moved[6].start, (Vector3{11, 2, 3}));  // corner 6 to corner 7
    EXPECT_EQ(moved[6].end, (Vector3{9, 2, 3}));
    EXPECT_EQ(moved[11].start, (Vector3{11, 2, -3}));  // corner 2 to corner 6
    EXPECT_EQ(moved[11].end, (Vector3{11, 2, 3}));
}

}  // namespace
