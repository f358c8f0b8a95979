/*
 * Checks dragging, limits and taps on a vertical scroll list. The content is 900 tall in a 300
 * tall window, so it can travel 600; a normalized y of 1 is the top and 0 the bottom. Drag feeds a
 * press, two moves and a release straight into UIInput, and the fixture records the position
 * changes and the clicks on an entry inside the content.
 */
#include <gtest/gtest.h>

#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/UISystem.h"
#include "Tests/Engine/UI/UiWorld.h"

namespace Engine::Testing {
namespace {

// A 300 x 300 list in the middle of the screen over 300 x 900 of content hung from its top edge.
class ScrollRectTest : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        Canvas& canvas = MakeCanvas();
        RectTransform& list = MakeRect("List", canvas, {.size = {300, 300}});
        list.gameObject().AddComponent<Image>();
        scroll = &list.gameObject().AddComponent<ScrollRect>();
        // Anchored along the list's top edge with its pivot there, so anchoredPosition.y is the
        // distance scrolled and the width follows the list.
        content = &MakeRect("Content", list, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900}});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.Add([this](Vector2 v) { changes.push_back(v); });
        button = &MakeRect("Entry", *content, {.size = {300, 100}})  // in the middle of the content
                      .gameObject()
                      .AddComponent<Button>();
        button->gameObject().AddComponent<Image>();
        button->onClick.Add([this] { ++clicks; });
    }

    void Drag(Vector2 from, Vector2 to) {
        UIInput::PointerDown(from);
        // The halfway move gives the drag a step between its start and its end.
        UIInput::PointerMove(from + (to - from) * 0.5f);
        UIInput::PointerMove(to);
        UIInput::PointerUp(to);
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    std::vector<Vector2> changes;
    int clicks = 0;
};

TEST_F(ScrollRectTest, StartsAtTheTopAndDragsAlongItsAxis) {
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f);
    Drag({540, 900}, {600, 1100});
    // Dragging up by 200 of the 600 leaves 1 - 200 / 600 of the way; the sideways 60 is ignored.
    EXPECT_NEAR(scroll->normalizedPosition().y, 400.0f / 600.0f, 1e-4f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);  // not horizontal
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(clicks, 0);  // the drag took the press from the entry
}

TEST_F(ScrollRectTest, ClampedAndElasticContentStayInside) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // 1000 is more than the 600 available, so the content stops at its bottom.
    Drag({540, 850}, {540, 850 + 1000});
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.0f, 1e-4f);
    scroll->movementType = ScrollRect::MovementType::Elastic;
    float heldAt = 0.0f;
    // Records the highest position during the drag, since the value read after the release has
    // already settled.
    scroll->onValueChanged.Add([&](Vector2 v) { heldAt = std::max(heldAt, v.y); });
    // Starts from the bottom: 600 - 800 = -200, beyond the top, where the position exceeds 1.
    Drag({540, 1000}, {540, 1000 - 800});  // 200 past the top while held
    EXPECT_GT(heldAt, 1.2f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-4f);  // settled back after release
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(content->anchoredPosition.y, 300.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ShortTapsStillClickEntries) {
    // Half of 600 scrolls by 300, which brings the entry in the middle of the content to the
    // centre of the screen, under the tap.
    scroll->SetNormalizedPosition({0, 0.5f});
    UIInput::PointerDown({540, 960});
    UIInput::PointerMove({542, 963});  // below the drag threshold
    UIInput::PointerUp({542, 963});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Engine::Testing
