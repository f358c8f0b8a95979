// Resource slots and the displays built of them: texts, colours, runs of increments (decreases with their own
// sign), pulses, the hero's list of recent gains with its timers and fades, the container grid, icon groups,
// the cost slots of the construction card and the sheet's wallet slots; and the small widgets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/Texture2D.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RawImage.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UIText.h"
#include "Game/City/ConstructionData.h"
#include "Game/City/ResourceIconsData.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Interface/ConstructionCard.h"
#include "Game/Interface/PlayerResourcesDisplay.h"
#include "Game/Interface/PreciseRaycastImage.h"
#include "Game/Interface/ProgressBar.h"
#include "Game/Interface/RenderObjectToUI.h"
#include "Game/Interface/ResourceDisplaySlot.h"
#include "Game/Interface/ResourcesContainerDisplay.h"
#include "Game/Interface/ToggleImage.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::GameObject;
using Kind = Resource::ResourceType;
using Engine::LogType;

// Pure green and pure red differ in two channels, so a colour check shows which of a slot's two
// colours was picked.
const Engine::Color kFull{0.f, 1.f, 0.f, 1.f};
const Engine::Color kNotFull{1.f, 0.f, 0.f, 1.f};

// Fixture for the tests below. It registers one set of icon groups before each test and offers
// builders for slots, wallets and the gains display. Tests then change a value or a wallet and
// read back text, colour, alpha and hierarchy, moving time on with Step or StepSeconds.
class ResourceDisplaysTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        // One texture backs all three sprites. The sprites are told apart by pointer alone, so
        // their pictures don't matter.
        texture = std::make_unique<Engine::Texture2D>(4, 4);
        for (int i = 0; i < 3; ++i)
            sprites.push_back(
                Engine::Sprite::Create(*texture, Engine::Rect{0.f, 0.f, 4.f, 4.f}, {0.5f, 0.5f}));
        // The first group holds wood and coin, the "Shop" group only coin (with its own picture).
        auto icons = std::make_unique<ResourceIconsData>();
        // Coin is in both groups with different sprites, so the sprite found tells which group was
        // used. Stone is in neither, which the missing icon tests rely on.
        icons->resourceIconsGroups = {
            {"Main", {{Kind::AppleWood, sprites[0].get()}, {Kind::Coin, sprites[1].get()}}},
            {"Shop", {{Kind::Coin, sprites[2].get()}}}};
        Engine::Resources::Register(ResourceIconsData::kResourcePath, std::move(icons));
    }

    // A slot template: text and icon on children, a canvas group on the slot, set up before it is used.
    ResourceDisplaySlot& SlotTemplate(bool showIncrements = false) {
        GameObject& root = GameObject::CreateTemplate("Slot");
        // Alpha() reads this group from the slot's own object, so it must sit on the root and not
        // on a child.
        root.AddComponent<Engine::CanvasGroup>();
        auto& slot = root.AddComponent<ResourceDisplaySlot>();
        slot.textMesh = &GameObject::Create("Text", &root.transform()).AddComponent<Engine::UIText>();
        slot.icon = &GameObject::Create("Icon", &root.transform()).AddComponent<Engine::Image>();
        slot.fullColor = kFull;
        slot.notFullColor = kNotFull;
        slot.showIncrements = showIncrements;
        return slot;
    }

    // Builds a slot straight in the scene, without a canvas group, so Alpha() can't be used on it.
    // Options such as hideIfEmpty or showIncrements are set by the test before Initialize, which
    // already draws the text.
    ResourceDisplaySlot& MakeSlot() {
        GameObject& object = Make("Slot");
        auto& slot = object.AddComponent<ResourceDisplaySlot>();
        slot.textMesh = &Make("Text", &object.transform()).AddComponent<Engine::UIText>();
        slot.icon = &Make("Icon", &object.transform()).AddComponent<Engine::Image>();
        slot.fullColor = kFull;
        slot.notFullColor = kNotFull;
        return slot;
    }

    ResourcesContainer& MakeWallet(std::vector<ResourceValue> values) {
        GameObject& object = Make("Wallet");
        // A component added to an active object wakes at once, so the object stays inactive until
        // the starting values are in place.
        object.SetActive(false);
        auto& wallet = object.AddComponent<ResourcesContainer>();
        wallet.defaultResourcesValue = std::move(values);
        object.SetActive(true);
        return wallet;
    }

    // Builds the display with its references set before it wakes. The waits in the tests are
    // worked out from the times given here: 1 s on show, 0.2 s to fade in and 0.5 s to fade out.
    // The wallet is held by pointer and must outlive its use by the display.
    PlayerResourcesDisplay& MakeGainsDisplay(ResourcesContainer& wallet, bool showIncrements = true) {
        GameObject& object = Make("Gains");
        object.SetActive(false);
        auto& display = object.AddComponent<PlayerResourcesDisplay>();
        display.resourcesContainer = &wallet;
        // The flag is set on the template, so the slots made from it read "+2" and not the
        // wallet's total.
        display.displaySlotPrefab = &SlotTemplate(showIncrements);
        display.gridLayout = &Make("Grid", &object.transform()).AddComponent<Engine::GridLayoutGroup>();
        display.displayTimer = 1.f;
        display.fadeInTime = 0.2f;
        display.fadeOutTime = 0.5f;
        object.SetActive(true);
        return display;
    }

    static std::string Text(const ResourceDisplaySlot& slot) { return slot.textMesh->text; }
    // Only for slots made from SlotTemplate; the canvas group is dereferenced without a check.
    static float Alpha(const ResourceDisplaySlot& slot) {
        return slot.gameObject().GetComponent<Engine::CanvasGroup>()->alpha;
    }

    // Declared before the sprites made from it, so it is destroyed after them. Slots and icon data
    // get raw sprite pointers, and the fixture keeps the ownership.
    std::unique_ptr<Engine::Texture2D> texture;
    std::vector<std::unique_ptr<Engine::Sprite>> sprites;
};

TEST_F(ResourceDisplaysTest, SlotReadsTheAmountInItsColourWithOrWithoutTheMaximum) {
    struct Case {
        int current, maximum;
        bool showMaximum;
        const char* text;
        Engine::Color color;
    };
    // The full colour needs the current amount to reach the maximum: 3 of 10 is not full, 10 of 10
    // is. An empty value with a maximum of 0 counts as full too. Hiding the maximum changes the
    // text but not the colour.
    for (const Case& c : {Case{3, 10, true, "3/10", kNotFull}, Case{3, 10, false, "3", kNotFull},
                          Case{10, 10, true, "10/10", kFull}, Case{0, 0, false, "0", kFull}}) {
        // The constructor takes the maximum before the current amount, so "3/10" is built from
        // (10, 3).
        ResourceValue value(Kind::Stone, c.maximum, c.current);
        ResourceDisplaySlot& slot = MakeSlot();
        slot.Initialize(sprites[0].get(), value, c.showMaximum);
        EXPECT_EQ(Text(slot), c.text);
        EXPECT_EQ(slot.textMesh->color, c.color) << c.text;
        EXPECT_EQ(slot.icon->sprite.get(), sprites[0].get());
        // The slot is bound to the caller's object itself and not to a copy, which is what lets
        // later changes reach it.
        EXPECT_EQ(slot.Value(), &value);
        // The value ends with this pass of the loop, so the slot bound to it is removed first.
        Engine::DestroyImmediate(&slot.gameObject());
    }
}

TEST_F(ResourceDisplaysTest, SlotFollowsItsValueAndHidesWhileEmptyWhenAsked) {
    ResourceValue value(Kind::Stone, 10, 0);
    ResourceValue other(Kind::Stone, 10, 0);
    ResourceDisplaySlot& slot = MakeSlot();
    slot.hideIfEmpty = true;
    slot.Initialize(nullptr, value, false);
    // Initialize applies hideIfEmpty itself, without waiting for a first change.
    EXPECT_FALSE(slot.gameObject().activeSelf());
    // The slot must keep listening while its object is inactive, or it could never show itself
    // again.
    value.Add(4);
    EXPECT_TRUE(slot.gameObject().activeSelf());
    EXPECT_EQ(Text(slot), "4");
    slot.RefreshValue(other);  // not its value: ignored
    EXPECT_EQ(Text(slot), "4");
    // Rebound: the first value no longer redraws it.
    slot.Initialize(nullptr, other, false);
    // The first value goes from 4 to 5, but the slot now reads the other one, which is 0, and so
    // it stays hidden.
    value.Add(1);
    EXPECT_EQ(Text(slot), "0");
    EXPECT_FALSE(slot.gameObject().activeSelf());
}

TEST_F(ResourceDisplaysTest, IncrementsSumOneRunAndShowDecreasesWithTheirOwnSign) {
    ResourceValue value(Kind::Coin, 100, 50);
    ResourceDisplaySlot& slot = MakeSlot();
    slot.showIncrements = true;
    slot.SetIncrementsDuration(1.f);
    slot.Initialize(nullptr, value, false);
    EXPECT_EQ(Text(slot), "+50");  // the value's whole amount came since its previous (0)
    // Waits past the 1 s run, so the opening +50 isn't summed into the first change of the table.
    StepSeconds(1.1f);
    // Each row is one change, the text expected straight after it, and the time that passes before
    // the next row.
    struct Change {
        int by;
        float wait;
        const char* text;
    };
    // Runs: +5 alone; then -8 and +2 in one run reads -6; after the run closes, -5 opens a new one.
    for (const Change& c : {Change{5, 1.1f, "+5"}, Change{-8, 0.3f, "-8"}, Change{2, 1.1f, "-6"},
                            Change{-5, 0.f, "-5"}, Change{0, 0.f, "-5"}}) {
        // Remove takes a positive amount, so -8 becomes Remove(8). The value goes 50, 55, 47, 49,
        // 44. The last row sets the same numbers again, a change of 0, and must leave "-5" as it
        // was.
        if (c.by > 0)
            value.Add(c.by);
        else if (c.by < 0)
            value.Remove(-c.by);
        else
            value.Set(value.Current(), value.Maximum());
        EXPECT_EQ(Text(slot), c.text) << c.by;
        StepSeconds(c.wait);
    }
}

TEST_F(ResourceDisplaysTest, PulseScalesAlongItsCurveAndResetsWhenHidden) {
    ResourceValue value(Kind::Coin, 10, 1);
    ResourceDisplaySlot& slot = MakeSlot();
    slot.pulseOnValueChanged = true;
    slot.pulseDuration = 0.5f;
    // Runs from scale 1 at time 0 to scale 2 at time 1. Curve time is the share of pulseDuration
    // that has passed, not seconds.
    slot.pulseScaleAnimation = Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 2.f);
    slot.Initialize(nullptr, value, false);
    // Initialize alone starts the pulse. After 0.25 s of 0.5 s the curve is read at 0.5, which
    // gives 1.5.
    StepSeconds(0.25f);
    EXPECT_NEAR(slot.transform().localScale().x, 1.5f, 0.05f);
    StepSeconds(0.5f);
    EXPECT_NEAR(slot.transform().localScale().x, 2.f, 0.05f);  // the last scale stays
    value.Add(1);
    // A new change restarts the pulse from the start of the curve, in the same call and before any
    // frame has run.
    EXPECT_EQ(slot.transform().localScale().x, 1.f);
    StepSeconds(0.1f);
    // Hidden 0.1 s into the pulse, at a scale of about 1.2. The scale must go back to 1, or the
    // slot would come back enlarged.
    slot.gameObject().SetActive(false);
    EXPECT_EQ(slot.transform().localScale().x, 1.f);
}

TEST_F(ResourceDisplaysTest, ASlotOutlivingItsValueOrDestroyedBeforeItIsSafe) {
    auto value = std::make_unique<ResourceValue>(Kind::Coin, 10, 1);
    ResourceDisplaySlot& slot = MakeSlot();
    // Covers both orders of destruction: here the slot goes before its value, further down the
    // value goes before its slot.
    slot.Initialize(nullptr, *value, false);
    Engine::DestroyImmediate(&slot.gameObject());
    value->Add(2);  // the destroyed slot's listener is skipped
    ResourceDisplaySlot& second = MakeSlot();
    second.Initialize(nullptr, *value, false);
    value.reset();
    Engine::DestroyImmediate(&second.gameObject());  // its value went first: nothing is touched
    // Runs one more frame, so that work left over from either order would show up here.
    Step();
}

TEST_F(ResourceDisplaysTest, IconGroupsAreFoundByNameWithTheFirstAsDefault) {
    struct Case {
        const char* name;
        Engine::Sprite* coin;
        size_t icons;
    };
    // "Default" is not the name of a registered group; it stands for the first one, so it gives
    // the same two icons as "Main". A name that is unknown gives an empty group and does not fall
    // back to the first.
    for (const Case& c : {Case{"Default", sprites[1].get(), 2}, Case{"Main", sprites[1].get(), 2},
                          Case{"Shop", sprites[2].get(), 1}, Case{"Nothing", nullptr, 0}}) {
        const auto& group = PlayerResourcesDisplay::RetrieveIconGroup(c.name);
        EXPECT_EQ(group.resourceIcons.size(), c.icons) << c.name;
        const auto& same = ResourcesContainerDisplay::RetrieveIconGroup(c.name);
        // Compares addresses: both displays hand out the same group object, also for the unknown
        // name.
        EXPECT_EQ(&same, &group) << c.name;
        for (const auto& entry : group.resourceIcons)
            if (entry.resourceType == Kind::Coin) EXPECT_EQ(entry.icon.get(), c.coin) << c.name;
    }
}

TEST_F(ResourceDisplaysTest, GainsShareOneSlotUntilTheLastGainRunsOutThenFade) {
    ResourcesContainer& wallet = MakeWallet({{Kind::AppleWood, 50, 0}, {Kind::Coin, 50, 0}});
    PlayerResourcesDisplay& display = MakeGainsDisplay(wallet);
    int shown = 0;
    int hidden = 0;
    // Counts slots appearing and slots gone. The second wood gain joins a slot already shown, so
    // three gains give only two OnDisplay calls.
    display.OnDisplay.Add([&] { ++shown; });
    display.OnHidden.Add([&] { ++hidden; });
    wallet.AddResource(Kind::AppleWood, 2);
    ASSERT_EQ(display.DisplaySlotHelpers().size(), 1u);
    ResourceDisplaySlot* slot = display.DisplaySlotHelpers().front().displayObject.get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->icon->sprite.get(), sprites[0].get());
    EXPECT_EQ(Alpha(*slot), 0.f);
    // Half of the 0.2 s fade in has passed, so alpha is near 0.5.
    StepSeconds(0.1f);
    EXPECT_NEAR(Alpha(*slot), 0.5f, 0.1f);
    StepSeconds(0.2f);
    EXPECT_EQ(Alpha(*slot), 1.f);
    // Joins the open run, so 2 and 3 read "+5", and starts the slot's 1 s timer again.
    wallet.AddResource(Kind::AppleWood, 3);
    EXPECT_EQ(display.DisplaySlotHelpers().size(), 1u);
    EXPECT_EQ(Text(*slot), "+5");
    // A coin gets its own slot, made the first child of the grid.
    StepSeconds(0.5f);
    wallet.AddResource(Kind::Coin, 1);
    ASSERT_EQ(display.DisplaySlotHelpers().size(), 2u);
    EXPECT_EQ(display.gridLayout->transform().GetChild(0),
              &display.DisplaySlotHelpers().back().displayObject->transform());
    EXPECT_EQ(shown, 2);

    // The second wood gain is now 0.95 s old and the coin 0.45 s. The next 0.1 s takes the wood
    // past its 1 s, while the coin stays.
    StepSeconds(0.45f);  // 1 s after the second wood gain, less a few frames
    EXPECT_EQ(display.DisplaySlotHelpers().size(), 2u);
    StepSeconds(0.1f);
    ASSERT_EQ(display.DisplaySlotHelpers().size(), 1u);
    EXPECT_EQ(display.DisplaySlotHelpers().front().type, Kind::Coin);
    // The wood entry has left the list, but its slot object lives on while it fades, so the
    // pointer taken earlier can still be read. OnHidden waits for the end of the fade.
    StepSeconds(0.25f);
    ASSERT_NE(slot, nullptr);
    EXPECT_NEAR(Alpha(*slot), 0.5f, 0.1f);
    EXPECT_EQ(hidden, 0);
    // A gain during the fade out makes a new slot.
    wallet.AddResource(Kind::AppleWood, 1);
    EXPECT_EQ(display.DisplaySlotHelpers().size(), 2u);
    // The old wood slot has finished its 0.5 s fade and is gone. The coin's timer has run out as
    // well, but its fade has not ended, so the grid still holds the coin's slot and the new wood
    // slot.
    StepSeconds(0.35f);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(display.gridLayout->transform().childCount(), 2);
}

TEST_F(ResourceDisplaysTest, AGainWithoutAnIconIsReportedAndNotShown) {
    ResourcesContainer& wallet = MakeWallet({{Kind::Stone, 50, 0}});
    PlayerResourcesDisplay& display = MakeGainsDisplay(wallet);
    wallet.AddResource(Kind::Stone, 1);
    EXPECT_TRUE(display.DisplaySlotHelpers().empty());
    // The report names the group that was asked for, "Default", and not "Main", where the search
    // was made.
    EXPECT_TRUE(console().Contains(LogType::Error, "Missing icon for Stone [Group:Default]"));
    display.groupId = "Shop";
    // Called directly, without the wallet. "Main" has an icon for wood, but a named group that
    // lacks one doesn't borrow it from there.
    display.DisplayResource(Kind::AppleWood, 1);
    EXPECT_TRUE(console().Contains(LogType::Error, "Missing icon for AppleWood [Group:Shop]"));
}

TEST_F(ResourceDisplaysTest, ForcedHideThenUnhideEndsFullyShown) {
    ResourcesContainer& wallet = MakeWallet({});
    PlayerResourcesDisplay& display = MakeGainsDisplay(wallet);
    auto& group = Make("Forced").AddComponent<Engine::CanvasGroup>();
    // A canvas group apart from those on the slots, so forced hiding doesn't mix with their own
    // fades.
    display.forcedAlphaCanvasGroup = &group;
    display.ForceHide();
    StepSeconds(0.1f);
    EXPECT_LT(group.alpha, 1.f);
    // Hides again in the middle of a fade and takes it back at once. The last call must win: no
    // earlier fade may go on pulling alpha down.
    display.ForceHide();
    display.UnforceHide();
    StepSeconds(0.3f);
    EXPECT_EQ(group.alpha, 1.f);
    display.ForceHide();
    // Alpha reaches 0 within 0.3 s, so forced hiding doesn't follow the 0.5 s fadeOutTime of the
    // slots.
    StepSeconds(0.3f);
    EXPECT_EQ(group.alpha, 0.f);
}

TEST_F(ResourceDisplaysTest, ContainerGridHasASlotPerValueAndForValuesAddedLater) {
    ResourcesContainer& wallet = MakeWallet({{Kind::AppleWood, 10, 3}, {Kind::Coin, 5, 5}});
    GameObject& object = Make("Grid");
    // Kept inactive until the container and prefab are set, since the display reports a missing
    // container as soon as it wakes.
    object.SetActive(false);
    auto& display = object.AddComponent<ResourcesContainerDisplay>();
    display.resourcesContainer = &wallet;
    display.prefabResourceDisplay = &SlotTemplate();
    display.displayMaxValue = true;
    object.SetActive(true);
    ASSERT_NE(display.SlotOf(Kind::AppleWood), nullptr);
    EXPECT_EQ(Text(*display.SlotOf(Kind::AppleWood)), "3/10");
    EXPECT_EQ(display.SlotOf(Kind::Coin)->textMesh->color, kFull);
    wallet.AddResource(Kind::AppleWood, 4);
    EXPECT_EQ(Text(*display.SlotOf(Kind::AppleWood)), "7/10");
    // A kind without an icon gets its slot, uninitialised, and a report.
    wallet.AddResourceSlot(Kind::Stone, 10, 1);
    ASSERT_NE(display.SlotOf(Kind::Stone), nullptr);
    // Code that walks the slots must expect a null value here, as the slot exists but was never
    // bound.
    EXPECT_EQ(display.SlotOf(Kind::Stone)->Value(), nullptr);
    EXPECT_TRUE(console().Contains(LogType::Error, "Missing icon for Stone [Group:Default]"));
    EXPECT_EQ(object.transform().childCount(), 3);

    // This object is active, so the component wakes inside AddComponent, before a container could
    // be set, and the report carries the object's name.
    GameObject& lonely = Make("Lonely");
    lonely.AddComponent<ResourcesContainerDisplay>();
    EXPECT_TRUE(console().Contains(LogType::Error,
                                   "Missing resourcesContainer reference ResourcesContainerDisplay Lonely"));
}

TEST_F(ResourceDisplaysTest, CardCostSlotsReadTheWalletAgainstEachCost) {
    // The wallet holds 2 wood and has no coin entry at all.
    ResourcesContainer& wallet = MakeWallet({{Kind::AppleWood, 50, 2}});
    GameObject& object = Make("Card");
    auto& card = object.AddComponent<ConstructionCard>();
    card.prefabCostSlot = &SlotTemplate();
    card.costGrid = &Make("Costs", &object.transform()).AddComponent<Engine::GridLayoutGroup>();
    ConstructionData data;
    data.costs = {{Kind::AppleWood, 3}, {Kind::Coin, 4}};
    card.Initialize(data, 0, &wallet);
    const Engine::Transform& grid = card.costGrid->transform();
    ASSERT_EQ(grid.childCount(), 2);
    // Each slot reads the amount owned against the cost, in the order of the costs: 2 wood of 3. A
    // kind the wallet lacks reads as 0 and is not an error.
    EXPECT_EQ(grid.GetChild(0)->gameObject().GetComponent<ResourceDisplaySlot>()->textMesh->text, "2/3");
    EXPECT_EQ(grid.GetChild(1)->gameObject().GetComponent<ResourceDisplaySlot>()->textMesh->text, "0/4");
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(ResourceDisplaysTest, ProgressBarFillsFromTheBackBarsLeftEdge) {
    GameObject& object = Make("Bar");
    object.SetActive(false);
    // Makes a child image 200 wide. Both bars get this size, so a full front bar covers the back
    // bar exactly.
    auto makeImage = [&](const char* name) -> Engine::Image& {
        GameObject& child = Make(name, &object.transform());
        child.AddComponent<Engine::RectTransform>().sizeDelta = {200.f, 20.f};
        return child.AddComponent<Engine::Image>();
    };
    auto& bar = object.AddComponent<ProgressBar>();
    bar.backImage = &makeImage("Back");
    bar.frontImage = &makeImage("Front");
    bar.currentProgression = 0.5f;
    object.SetActive(true);
    ASSERT_TRUE(bar.IsInitialized());
    auto* front = bar.frontImage->gameObject().GetComponent<Engine::RectTransform>();
    struct Case {
        float set, progress, width;
    };
    // Progress is held between 0.001 and 1: 0 gives a width of 0.2 and 2 gives 200.
    for (const Case& c : {Case{0.5f, 0.5f, 100.f}, Case{0.f, 0.001f, 0.2f}, Case{2.f, 1.f, 200.f}}) {
        bar.SetProgress(c.set);
        EXPECT_NEAR(bar.CurrentProgression(), c.progress, 1e-6f) << c.set;
        EXPECT_NEAR(front->rect().width, c.width, 1e-3f) << c.set;
        // The front bar is placed by its centre. At half it is 100 wide and centred at -50, so its
        // left edge stays at -100, the back bar's left edge.
        EXPECT_NEAR(front->transform().localPosition().x, c.width / 2.f - 100.f, 1e-3f) << c.set;
    }
    // The flag picks the bar: true colours the front, false the back.
    bar.SetColor(kFull, true);
    bar.SetColor(kNotFull, false);
    EXPECT_EQ(bar.frontImage->color, kFull);
    EXPECT_EQ(bar.backImage->color, kNotFull);

    auto& broken = Make("Broken").AddComponent<ProgressBar>();
    EXPECT_TRUE(console().Contains(LogType::Error, "Unable to initialize the progress bar correctly"));
    // Without images the bar never initialises, and SetProgress then stores the number as given,
    // without the limit of 1.
    broken.SetProgress(5.f);
    EXPECT_EQ(broken.CurrentProgression(), 5.f);
}

TEST_F(ResourceDisplaysTest, SmallWidgetsSwapSpritesMakeTheirCameraAndNarrowTouches) {
    GameObject& toggleObject = Make("Toggle");
    toggleObject.SetActive(false);
    auto& toggle = toggleObject.AddComponent<Engine::Toggle>();
    auto& swapper = toggleObject.AddComponent<ToggleImage>();
    swapper.target = &Make("Picture").AddComponent<Engine::Image>();
    swapper.enabledState = sprites[0].get();
    swapper.disabledState = sprites[1].get();
    toggleObject.SetActive(true);
    EXPECT_EQ(swapper.target->sprite.get(), nullptr);  // the state at wake is not applied
    // Only a change of the toggle swaps the picture, so it is switched off first and then on again
    // to see both sprites.
    toggle.SetIsOn(false);
    EXPECT_EQ(swapper.target->sprite.get(), sprites[1].get());
    toggle.SetIsOn(true);
    EXPECT_EQ(swapper.target->sprite.get(), sprites[0].get());

    GameObject& viewObject = Make("View");
    auto& view = viewObject.AddComponent<RenderObjectToUI>();
    view.imageTarget = &Make("Screen").AddComponent<Engine::RawImage>();
    // Width and height differ, so swapping them would fail the checks below.
    view.renderTextureSize = {64, 32};
    Step();
    ASSERT_NE(view.GeneratedCamera(), nullptr);
    EXPECT_EQ(view.GeneratedCamera()->gameObject().name(), "Generated_Camera");
    EXPECT_EQ(view.GeneratedCamera()->transform().parent(), &viewObject.transform());
    EXPECT_EQ(view.Texture()->width(), 64);
    EXPECT_EQ(view.Texture()->height(), 32);
    // The image shows the same texture that the camera draws into; two separate ones would leave
    // the picture without the camera's output.
    EXPECT_EQ(view.imageTarget->texture.get(), view.Texture());
    EXPECT_EQ(view.GeneratedCamera()->targetTexture.get(), view.Texture());
    EXPECT_NEAR(view.GeneratedCamera()->transform().position().z, -10.f, 1e-5f);

    GameObject& touchObject = Make("Touch");
    touchObject.SetActive(false);
    auto& image = touchObject.AddComponent<Engine::Image>();
    // The threshold is set while the object is inactive and is passed on to the Image beside it
    // once the object wakes.
    touchObject.AddComponent<PreciseRaycastImage>().alphaThreshold = 0.3f;
    touchObject.SetActive(true);
    EXPECT_EQ(image.alphaHitTestMinimumThreshold, 0.3f);
}

}  // namespace
