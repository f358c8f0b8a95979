/*
 * Checks which control a pointer reaches and what the control then does, covering buttons, canvas
 * groups, labels, sorting order, toggles and sliders, plus the values kept by images and texts.
 * Presses go straight into UIInput and take effect in the call, so no frame is stepped between a
 * click and its check. Two overlapping buttons log their names into clicks, which shows both who
 * was hit and in what order. That log grows through a test, so later expectations include the
 * earlier clicks.
 */
#include <gtest/gtest.h>

#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UISystem.h"
#include "Engine/UI/UIText.h"
#include "Tests/Engine/UI/UiWorld.h"

namespace Engine::Testing {
namespace {

// Two 300 x 300 buttons over each other in the middle of the screen; "Front" is drawn last.
class PointerTest : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        Build();
    }

    // A fresh pair of buttons on a fresh canvas.
    void Build() {
        // Clears the log and replaces all three pointers, which makes Build usable again after
        // Application::Reset.
        clicks.clear();
        canvas = &MakeCanvas();
        // Back is made before Front, and siblings are drawn in order, so Front ends up on top.
        back = &MakeButton("Back", *canvas);
        front = &MakeButton("Front", *canvas);
        back->onClick.Add([this] { clicks.push_back("Back"); });
        front->onClick.Add([this] { clicks.push_back("Front"); });
    }

    Button& MakeButton(const std::string& name, Component& parent,
                       Placement placement = {.size = {300, 300}}) {
        RectTransform& rt = MakeRect(name, parent, placement);
        // The image is what the pointer hits; the button only reacts to hits on it. Tests that
        // switch off the image therefore let the press through to Back.
        rt.gameObject().AddComponent<Image>();
        return rt.gameObject().AddComponent<Button>();
    }

    void Click(Vector2 at) { Click(at, at); }
    // Press and release may differ, which lets a test start on one object and end on another.
    void Click(Vector2 down, Vector2 up) {
        UIInput::PointerDown(down);
        UIInput::PointerUp(up);
    }

    const Vector2 centre{540, 960};
    Canvas* canvas = nullptr;
    Button* back = nullptr;
    Button* front = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(PointerTest, ClickReachesTheTopmostButtonOnly) {
    Click(centre);
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
    front->transform().SetAsFirstSibling();  // now drawn first, under Back
    Click(centre);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
}

TEST_F(PointerTest, WhatLetsThePointerThroughAndWhatSwallowsIt) {
    // Each change is made to Front alone. An expected Back means the press passed through, and an
    // empty list means Front caught it without clicking.
    struct Case {
        const char* name;
        std::function<void(Button&)> change;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"untouched", [](Button&) {}, {"Front"}},
        {"group lets raycasts through",
         [](Button& b) { b.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; },
         {"Back"}},
        {"image is no raycast target",
         [](Button& b) { b.GetComponent<Image>()->raycastTarget = false; },
         {"Back"}},
        {"object inactive", [](Button& b) { b.gameObject().SetActive(false); }, {"Back"}},
        {"image disabled", [](Button& b) { b.GetComponent<Image>()->SetEnabled(false); }, {"Back"}},
        // A control that cannot be used still catches the press: nothing below is clicked.
        {"not interactable", [](Button& b) { b.interactable = false; }, {}},
        {"group not interactable",
         [](Button& b) { b.gameObject().AddComponent<CanvasGroup>().interactable = false; },
         {}},
        {"button disabled", [](Button& b) { b.SetEnabled(false); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pair per case, since the changes, such as an added CanvasGroup, would otherwise
        // pile up on one button.
        Application::Reset();
        Build();
        c.change(*front);
        Click(centre);
        EXPECT_EQ(clicks, c.expected);
    }
}

TEST_F(PointerTest, ParentGroupsReachDownUnlessIgnored) {
    GameObject& holder = Make("Holder", &canvas->transform());
    holder.AddComponent<RectTransform>();
    CanvasGroup& group = holder.AddComponent<CanvasGroup>();
    group.interactable = false;
    // Holder comes after Back on the canvas, so Front stays on top in its new place and can take
    // the click below.
    front->transform().SetParent(&holder.transform());
    EXPECT_FALSE(front->IsInteractable());
    CanvasGroup& own = front->gameObject().AddComponent<CanvasGroup>();
    // The button's own group cuts it off from the holder's, so the holder's interactable = false
    // no longer reaches it.
    own.ignoreParentGroups = true;
    EXPECT_TRUE(front->IsInteractable());
    group.alpha = 0.5f;
    own.alpha = 0.5f;
    // Only the button's own 0.5 counts; with the parent's included the product would be 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(front->gameObject()), 0.5f);
    Click(centre);
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
}

TEST_F(PointerTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    // Side is centred on (540, 1460) and clear of both buttons. It has an image but no button, so
    // it catches the pointer without logging anything.
    RectTransform& side = MakeRect("Side", *canvas, {.position = {0, 500}, .size = {300, 300}});
    side.gameObject().AddComponent<Image>();
    // Neither leaving Front before the release nor arriving on it afterwards makes a click.
    Click(centre, {540, 1460});
    Click({540, 1460}, centre);
    // (640, 1060) is within Front's right edge at 690 and top edge at 1110.
    Click(centre, centre + Vector2{100, 100});  // moved but still over Front
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
}

TEST_F(PointerTest, HitsOnALabelReachItsButton) {
    // The label lies inside the button and is drawn over it, so it is hit first; the press then
    // goes up to the button that holds it.
    RectTransform& label = MakeRect("Label", *front, {.size = {100, 40}});
    label.gameObject().AddComponent<UIText>().text = "Build";
    UIInput::PointerDown(centre);
    EXPECT_TRUE(UIInput::IsPointerOverGameObject());
    EXPECT_TRUE(front->isPointerDown());
    std::vector<RaycastResult> hits;
    UIInput::Raycast(centre, hits);
    // Hits are listed from front to back: the label, Front's image, Back's image.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject.get(), &label.gameObject());
    EXPECT_EQ(hits[2].gameObject.get(), &back->gameObject());
    UIInput::PointerUp(centre);
    EXPECT_FALSE(front->isPointerDown());
    // After the release the pointer counts as over nothing, though it has not moved.
    EXPECT_FALSE(UIInput::IsPointerOverGameObject());
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
}

TEST_F(PointerTest, HigherSortingOrderCanvasIsOnTop) {
    Canvas& popup = MakeCanvas("Popup");
    Button& ok = MakeButton("Ok", popup);
    ok.onClick.Add([this] { clicks.push_back("Ok"); });
    // Popup was made later, but the order of 5 lifts the first canvas above it until Popup gets
    // 10.
    canvas->sortingOrder = 5;
    Click(centre);
    popup.sortingOrder = 10;
    Click(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Ok"}));
    Click({10, 10});  // over nothing
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PointerTest, ToggleRaisesItsChangeOnlyOnChange) {
    RectTransform& rt = MakeRect("Music", *canvas, {.position = {0, 600}, .size = {100, 100}});
    rt.gameObject().AddComponent<Image>();
    Toggle& toggle = rt.gameObject().AddComponent<Toggle>();
    std::vector<bool> changes;
    toggle.onValueChanged.Add([&](bool on) { changes.push_back(on); });
    // A new toggle starts switched on, so setting it to true is no change and raises nothing.
    EXPECT_TRUE(toggle.isOn());
    toggle.SetIsOn(true);
    EXPECT_TRUE(changes.empty());
    toggle.SetIsOn(false);
    toggle.SetIsOn(false);
    // Switches back on silently, so the list still holds the single false from the two calls
    // above.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes, std::vector<bool>{false});
    // The toggle is centred on 960 + 600 = 1560. The click flips it from on to off and adds the
    // second false.
    Click({540, 1560});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(changes, (std::vector<bool>{false, false}));
    toggle.interactable = false;
    Click({540, 1560});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(PointerTest, SliderKeepsItsValueInRangeAndFollowsThePointer) {
    RectTransform& rt = MakeRect("Volume", *canvas, {.position = {0, -600}, .size = {400, 40}});
    rt.gameObject().AddComponent<Image>();
    Slider& slider = rt.gameObject().AddComponent<Slider>();
    std::vector<float> changes;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });
    // Widening the range raises no change, because the value itself stays put.
    slider.SetMaxValue(10.0f);
    slider.SetValue(12.0f);
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
    // The value was already clamped to 10, so this adds nothing to the list; nor does the switch
    // to whole numbers, as 10 is whole.
    slider.SetValue(10.0f);
    slider.SetWholeNumbers(true);
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
    // Taken from the rounded value, 3 / 10, not from the 3.4 that was passed in.
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.3f);
    EXPECT_EQ(changes, (std::vector<float>{10.0f, 3.0f}));

    // The slider spans x 340 to 740, so 640 is at 300 / 400 = 0.75 of 10. The value jumps there on
    // the press, before any movement.
    UIInput::PointerDown({540 + 100, 360});  // three quarters along
    EXPECT_FLOAT_EQ(slider.value(), 8.0f);   // 7.5 rounded
    UIInput::PointerMove({540 - 200, 360});
    // x = 290 lies 50 pixels left of the slider; the drag keeps hold of it outside its rectangle
    // and the value stays at 0.
    UIInput::PointerMove({540 - 250, 360});  // past the start: clamped
    UIInput::PointerUp({540 - 250, 360});
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
}

TEST_F(PointerTest, ImageFillAndTextKeepWhatWasWritten) {
    Image& image = *back->GetComponent<Image>();
    image.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
    UIText& text = MakeRect("Cost", *canvas).gameObject().AddComponent<UIText>();
    text.text = "<color=#FF0000>12</color> <b>wood</b>";
    text.fontSize = 20;
    EXPECT_EQ(text.text, "<color=#FF0000>12</color> <b>wood</b>");
    // Tags are left out of the visible text, while the text field keeps them.
    EXPECT_EQ(text.visibleText(), "12 wood");
    // Seven visible characters at half the font size each: 7 * 10 = 70. The tags add no width.
    EXPECT_FLOAT_EQ(text.preferredWidth(), 70.0f);
    text.supportRichText = false;
    // With rich text off the tags are ordinary characters and are shown.
    EXPECT_EQ(text.visibleText(), text.text);
}

}  // namespace
}  // namespace Engine::Testing
