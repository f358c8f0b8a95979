/*
 * Checks where row, column and grid layout groups put their children, and how a content size
 * fitter resizes the group's own rectangle. A test puts a group on a rectangle, adds children,
 * calls Step so that the layout runs, and compares the result through FromTopLeft. Later parts of
 * a test change the same objects and call Step again, so their expected numbers build on the
 * earlier settings.
 */
#include <gtest/gtest.h>

#include "Engine/UI/ContentSizeFitter.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/UIText.h"
#include "Tests/Engine/UI/UiWorld.h"

namespace Engine::Testing {
namespace {

class LayoutTest : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        canvas = &MakeCanvas();
    }

    // Where a child's rectangle sits in its parent's, measured from the parent's top-left corner (y down).
    static Rect FromTopLeft(const RectTransform& child, const RectTransform& parent) {
        // Corners run bottom-left, top-left, top-right, bottom-right. World y points up, so the
        // downward offset is the parent's top minus the child's.
        std::array<Vector3, 4> c, p;
        child.GetWorldCorners(c);
        parent.GetWorldCorners(p);
        return {c[1].x - p[1].x, p[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
    }

    std::vector<RectTransform*> MakeChildren(RectTransform& parent, int count, float preferredWidth) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < count; ++i) {
            RectTransform& rt = MakeRect("Item" + std::to_string(i), parent);
            rt.gameObject().AddComponent<LayoutElement>().preferredWidth = preferredWidth;
            out.push_back(&rt);
        }
        return out;
    }

    Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, RowPlacesPreferredSizesOrSharesTheRoom) {
    RectTransform& row = MakeRect("Row", *canvas, {.size = {400, 100}});
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.padding = {10, 10, 10, 10};
    group.spacing = 10.0f;
    group.childForceExpandWidth = false;
    auto items = MakeChildren(row, 3, 50.0f);
    Step();
    // The third child starts at 10 + 2 * (50 + 10) = 130, and the height is 100 less both
    // paddings. The preferred width is 3 * 50 + 2 * 10 + 20 = 190.
    EXPECT_EQ(FromTopLeft(*items[0], row), (Rect{10, 10, 50, 80}));
    EXPECT_EQ(FromTopLeft(*items[2], row), (Rect{130, 10, 50, 80}));
    EXPECT_FLOAT_EQ(group.size(0).preferred, 190.0f);

    group.childAlignment = TextAnchor::MiddleRight;
    Step();
    // The row needs 190 of 400, so right alignment shifts it by 210: 130 + 210 = 340.
    EXPECT_EQ(FromTopLeft(*items[2], row), (Rect{340, 10, 50, 80}));

    group.childForceExpandWidth = true;  // the 210 spare pixels are shared out
    Step();
    // Each child gains 210 / 3 = 70 and is 120 wide; the second starts at 10 + 120 + 10.
    EXPECT_EQ(FromTopLeft(*items[1], row), (Rect{140, 10, 120, 80}));

    items[1]->gameObject().SetActive(false);
    group.reverseArrangement = true;
    Step();
    // The inactive child takes no room, and in reverse order the last child comes first, right
    // after the padding.
    EXPECT_EQ(FromTopLeft(*items[2], row).x, 10.0f);
}

TEST_F(LayoutTest, ColumnWithAFitterGrowsWithItsTexts) {
    RectTransform& column = MakeRect("Column", *canvas, {.size = {300, 10}});
    auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    group.spacing = 5.0f;
    group.childForceExpandHeight = false;
    auto& fitter = column.gameObject().AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (const char* line : {"Wood", "Stone\nOre", "Gold"}) {
        UIText& text = MakeRect(line, column).gameObject().AddComponent<UIText>();
        text.text = line;
        text.fontSize = 20;
    }
    Step();
    // One line is as tall as the font size, so the two-line text counts 40 and the column grows
    // from 10 to 90.
    EXPECT_FLOAT_EQ(column.rect().height, 20 + 5 + 40 + 5 + 20);
    EXPECT_EQ(FromTopLeft(*column.transform().GetChild(2)->GetComponent<RectTransform>(), column),
              (Rect{0, 70, 300, 20}));
}

TEST_F(LayoutTest, GridFillsRowsFromTheChosenCorner) {
    RectTransform& grid = MakeRect("Costs", *canvas, {.size = {300, 300}});
    auto& group = grid.gameObject().AddComponent<GridLayoutGroup>();
    group.cellSize = {100, 50};
    group.spacing = {10, 10};
    group.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    group.constraintCount = 2;
    auto items = MakeChildren(grid, 5, -1.0f);
    Step();
    EXPECT_EQ(FromTopLeft(*items[1], grid), (Rect{110, 0, 100, 50}));
    EXPECT_EQ(FromTopLeft(*items[4], grid), (Rect{0, 120, 100, 50}));
    // Five cells in two columns make three rows: 3 * 50 + 2 * 10 = 170.
    EXPECT_FLOAT_EQ(group.size(1).preferred, 170.0f);

    group.startCorner = GridLayoutGroup::Corner::LowerRight;
    Step();
    // The first cell moves to the far corner of the 210 x 170 block of cells, not of the 300 x 300
    // grid.
    EXPECT_EQ(FromTopLeft(*items[0], grid), (Rect{110, 120, 100, 50}));

    group.constraint = GridLayoutGroup::Constraint::Flexible;  // as many columns as fit: three of 110 in 400
    group.startCorner = GridLayoutGroup::Corner::UpperLeft;
    grid.sizeDelta = {400, 300};
    Step();
    EXPECT_EQ(FromTopLeft(*items[3], grid), (Rect{0, 60, 100, 50}));
}

}  // namespace
}  // namespace Engine::Testing
