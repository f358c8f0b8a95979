/*
 * Checks that switches driven by a button, an image button or a check box keep their state, their
 * control and their events in step. A user's change comes in through the control, while ForceState
 * goes to the switch directly and takes a second argument that asks for events. Switch events are
 * recorded in one list that tests drain between phases. Each setup runs a frame after wiring the
 * components and before using them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/Texture2D.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Toggle.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/UI/Toggle/ImageToggleButton.h"
#include "Z_External/QuorvelFramework/UI/Toggle/ToggleButton.h"
#include "Z_External/QuorvelFramework/UI/Toggle/ToggleCheckbox.h"

namespace Engine::Testing {
namespace {

using Quorvel::UI::Toggle::ImageToggleButton;
using Quorvel::UI::Toggle::IToggle;
using Quorvel::UI::Toggle::ToggleCheckbox;

// Adds nothing, so the tests see the base class's own handling of its button.
class PlainToggleButton : public Quorvel::UI::Toggle::ToggleButton {};

class ToggleControlsTest : public World {
protected:
    // Takes the shared interface, so one helper serves all kinds of switch. OnSwitch is recorded
    // with its value, which lets a test check that it agrees with the Enabled or Disabled event
    // that follows.
    void Listen(IToggle& toggle) {
        toggle.OnSwitch.Add([this](bool on) { events.push_back(on ? "OnSwitch(true)" : "OnSwitch(false)"); });
        toggle.OnSwitchEnabled.Add([this] { events.push_back("OnSwitchEnabled"); });
        toggle.OnSwitchDisabled.Add([this] { events.push_back("OnSwitchDisabled"); });
    }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

using Lines = std::vector<std::string>;

TEST_F(ToggleControlsTest, AButtonClickFlipsTheSwitchAndAForcedStateLeavesTheButtonAlone) {
    GameObject& object = Make("Switch");
    Button& button = object.AddComponent<Button>();
    auto& toggle = object.AddComponent<PlainToggleButton>();
    Listen(toggle);
    Step();
    button.Press();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(TakeEvents(), (Lines{"OnSwitch(true)", "OnSwitchEnabled"}));
    button.Press();
    EXPECT_EQ(TakeEvents(), (Lines{"OnSwitch(false)", "OnSwitchDisabled"}));

    toggle.ForceState(true, false);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(button.interactable) << "the button itself is not touched";
}

TEST_F(ToggleControlsTest, AnAuthoredButtonElsewhereDrivesTheSwitchAndNoButtonMeansOnlyForcedStates) {
    Button& remote = Make("Remote").AddComponent<Button>();
    auto& driven = Make("Driven").AddComponent<PlainToggleButton>();
    // Assigned after the component was added to an active object but before the first frame. That
    // is early enough for the press below to reach the switch.
    driven.button = &remote;
    auto& lonely = Make("Lonely").AddComponent<PlainToggleButton>();
    Step();
    remote.Press();
    EXPECT_TRUE(driven.IsOn());
    // Has neither a button of its own nor an assigned one, so a press elsewhere passes it by and
    // ForceState is the way left to change it.
    EXPECT_FALSE(lonely.IsOn());
    lonely.ForceState(true, false);
    EXPECT_TRUE(lonely.IsOn());
}

class ImageToggleButtonTest : public ToggleControlsTest {
protected:
    void SetUp() override {
        ToggleControlsTest::SetUp();
        // Different sizes, so a sprite's rect alone shows which picture it was made from.
        onTexture = std::make_unique<Texture2D>(64, 32);
        offTexture = std::make_unique<Texture2D>(16, 16);
        // Covers just an 8 by 8 corner of the off picture. It shares that texture with the sprites
        // made for the off state, so tests recognise it by its pointer and not by its texture.
        authored = Sprite::Create(*offTexture, Rect{0, 0, 8, 8}, {0.f, 0.f});
        GameObject& object = Make("ImageSwitch");
        image = &object.AddComponent<Image>();
        image->sprite = authored.get();
        button = &object.AddComponent<Button>();
        toggle = &object.AddComponent<ImageToggleButton>();
        toggle->enabledTexture = onTexture.get();
        toggle->disabledTexture = offTexture.get();
        Listen(*toggle);
        Step();
    }
    // The fixture owns the textures and the authored sprite; the components get plain pointers to
    // them.
    std::unique_ptr<Texture2D> onTexture;
    std::unique_ptr<Texture2D> offTexture;
    std::unique_ptr<Sprite> authored;
    Image* image = nullptr;
    Button* button = nullptr;
    ImageToggleButton* toggle = nullptr;
};

TEST_F(ImageToggleButtonTest, EachSwitchShowsANewSpriteOfTheWholePicture) {
    EXPECT_EQ(image->overrideSprite(), authored.get()) << "the authored sprite stays until the first switch";
    std::string shownWhenTold;
    // Records which picture is showing at the moment the event runs, since checking after the
    // press could not tell which came first.
    toggle->OnSwitch.Add(
        [&](bool) { shownWhenTold = image->overrideSprite()->texture() == onTexture.get() ? "on" : "off"; });

    button->Press();
    Sprite* first = image->overrideSprite();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->texture(), onTexture.get());
    EXPECT_EQ(first->rect().width, 64.f);
    EXPECT_EQ(first->rect().height, 32.f);
    // The pivot is in pixels: the middle of 64 by 32 is (32, 16).
    EXPECT_EQ(first->pivot(), (Vector2{32.f, 16.f}));
    EXPECT_EQ(first->pixelsPerUnit(), 100.f);
    EXPECT_EQ(shownWhenTold, "on") << "the picture changes before the events run";
    // Keeps the id and not the pointer, because later switches replace the sprite and a new one
    // could be given the same address.
    const int firstId = first->GetInstanceID();

    button->Press();
    EXPECT_EQ(image->overrideSprite()->texture(), offTexture.get());
    // Forces the value the switch already has. This still makes a new sprite but, without
    // callEvents, adds nothing to the event list.
    toggle->ForceState(false, false);
    EXPECT_NE(image->overrideSprite()->GetInstanceID(), firstId) << "every switch makes a new sprite";
    EXPECT_EQ(TakeEvents(),
              (Lines{"OnSwitch(true)", "OnSwitchEnabled", "OnSwitch(false)", "OnSwitchDisabled"}));
}

TEST_F(ImageToggleButtonTest, AForcedStateOnADisabledOrInactiveSwitchChangesNothing) {
    // Tries the two conditions one at a time: first a disabled component on an active object, then
    // an enabled component on an inactive one. Both calls ask for events, so the empty list shows
    // that the whole request was refused.
    toggle->SetEnabled(false);
    toggle->ForceState(true, true);
    toggle->SetEnabled(true);
    toggle->gameObject().SetActive(false);
    toggle->ForceState(true, true);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(image->overrideSprite(), authored.get());
    EXPECT_TRUE(TakeEvents().empty());
}

class ToggleCheckboxTest : public ToggleControlsTest {
protected:
    void SetUp() override {
        ToggleControlsTest::SetUp();
        GameObject& object = Make("Checkbox");
        box = &object.AddComponent<Toggle>();
        // Starts the box off without a notice, so that the first SetIsOn(true) in a test is a real
        // change.
        box->SetIsOnWithoutNotify(false);
        checkbox = &object.AddComponent<ToggleCheckbox>();
        Listen(*checkbox);
        Step();
    }
    Toggle* box = nullptr;
    ToggleCheckbox* checkbox = nullptr;
};

TEST_F(ToggleCheckboxTest, ThePlayersChangesAreTheSwitchesAndOnlyRealChangesCount) {
    box->SetIsOn(true);
    EXPECT_TRUE(checkbox->IsOn());
    EXPECT_EQ(TakeEvents(), (Lines{"OnSwitch(true)", "OnSwitchEnabled"}));
    box->SetIsOn(true);
    EXPECT_TRUE(TakeEvents().empty()) << "setting the same value is no change";
}

// Events come from two sources: the box's own notice when its value changes, and callEvents. The
// pairs raised are their sum: 1 + 0 for the first call, 0 + 1 for the second and 1 + 1 for the
// third.
TEST_F(ToggleCheckboxTest, AForcedStateWritesTheCheckBoxWhoseChangeNoticeRaisesTheEvents) {
    checkbox->ForceState(true, false);
    EXPECT_TRUE(box->isOn());
    EXPECT_EQ(TakeEvents(), (Lines{"OnSwitch(true)", "OnSwitchEnabled"}))
        << "the check box changed, so it told";
    checkbox->ForceState(true, true);
    EXPECT_EQ(TakeEvents(), (Lines{"OnSwitch(true)", "OnSwitchEnabled"})) << "unchanged box: only callEvents";
    checkbox->ForceState(false, true);
    EXPECT_EQ(TakeEvents(),
              (Lines{"OnSwitch(false)", "OnSwitchDisabled", "OnSwitch(false)", "OnSwitchDisabled"}))
        << "changed box and callEvents: told twice";
}

}  // namespace
}  // namespace Engine::Testing
