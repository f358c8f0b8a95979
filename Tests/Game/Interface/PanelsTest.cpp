// Screen panels: the base's open and close rules, the construction card's slides, the player panel's context
// buttons, the settings switches, the end-of-level panel and the tutorial fight panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Services/HapticPlugin.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UIText.h"
#include "Game/Characters/PlayerController.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/Interface/BuyBuildingPanel.h"
#include "Game/Interface/ConstructionCard.h"
#include "Game/Interface/EndLevelPanel.h"
#include "Game/Interface/InventoryInterfaceDisplay.h"
#include "Game/Interface/PlayerInterfacePanel.h"
#include "Game/Interface/PlayerPanel.h"
#include "Game/Interface/SettingsPanel.h"
#include "Game/Interface/TutorialFightPanel.h"
#include "Game/Interface/UpgradeDisplay.h"
#include "Game/World/PlayerInterface.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

namespace {

using Engine::LogType;
using Action = PlayerController::ControllerAction;
using State = BuyBuildingPanel::State;

// A panel whose opening can be refused, counting its hooks.
class ProbePanel : public PlayerInterfacePanel {
public:
    // CanOpen returns this flag when Open is called, so a test refuses an opening by clearing it.
    // The three counters show which hooks and events got through: a refused or ignored call leaves
    // them as they were.
    bool allowOpen = true;
    int opened = 0;
    int closed = 0;
    int heard = 0;

protected:
    void OnPanelAwake() override {
        // The handler is registered as the panel wakes, before it is ever opened, so a closed
        // panel still counts the event. It captures this and so relies on the panel being alive
        // when the event is raised.
        PlayerInterface::RegisterInterfaceEvent("Probe", &gameObject(),
                                                [this](const InterfaceEvent&) { ++heard; });
    }
    bool CanOpen() override { return allowOpen; }
    void OnOpen() override { ++opened; }
    void OnClose() override { ++closed; }
};

// Holds the scene that a panel expects: a root object with a PlayerInterface, under which
// MakePanel places the panels. Tests then open and close them directly or through interface
// events, and read the time scale, the controller and the console.
class PanelsTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        root = &Make("PlayerInterface");
        root->AddComponent<PlayerInterface>();
    }

    // The panel's fields are set on an inactive object, so they hold when it wakes.
    template <class T, class Setup>
    T& MakePanel(const std::string& name, Setup setup) {
        // Being under the root is what gives the panel its InterfaceOwner; a panel elsewhere gets
        // a warning and none.
        Engine::GameObject& object = Make(name, &root->transform());
        object.SetActive(false);
        T& panel = object.AddComponent<T>();
        // The setup also receives the object, so buttons and texts can be added below the panel
        // before it wakes and looks for them.
        setup(panel, object);
        object.SetActive(true);
        return panel;
    }
    template <class T>
    T& MakePanel(const std::string& name) {
        return MakePanel<T>(name, [](T&, Engine::GameObject&) {});
    }
    Engine::Button& MakeButton(const std::string& name, Engine::GameObject& parent) {
        return Make(name, &parent.transform()).AddComponent<Engine::Button>();
    }
    PlayerController& MakeController() {
        Engine::GameObject& object = Make("Controller");
        return object.AddComponent<PlayerController>();
    }

    Engine::GameObject* root = nullptr;
};

// Panel base.

TEST_F(PanelsTest, DefaultPanelPausesAndShowsWithoutTouchingTheHerosActions) {
    PlayerController& controller = MakeController();
    // Taking the joystick away first makes both halves visible: Open has to leave it off, and
    // Close has to hand it back.
    controller.DisableActions(Action::Joystick);
    ProbePanel& panel = MakePanel<ProbePanel>("Probe", [](ProbePanel& p, auto&) { p.startEnabled = false; });
    EXPECT_FALSE(panel.IsOpen());
    PlayerInterface::TriggerEvent("Probe");
    EXPECT_EQ(panel.heard, 1) << "a hidden panel listens to what it registered at wake";
    EXPECT_EQ(panel.InterfaceOwner(), root->GetComponent<PlayerInterface>());

    panel.Open();
    EXPECT_TRUE(panel.IsOpen());
    // An open panel stops game time, and closing brings the scale back to 1.
    EXPECT_EQ(Engine::Time::timeScale(), 0.f);
    EXPECT_EQ(panel.opened, 1);
    EXPECT_FALSE(controller.IsAllowed(Action::Joystick));

    panel.Close();
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
    EXPECT_EQ(panel.closed, 1);
    EXPECT_TRUE(controller.IsAllowed(Action::Joystick)) << "every close hands the joystick back";
}

TEST_F(PanelsTest, ManagedPanelTakesActionsAndGivesBackWhatItsSwitchesSay) {
    // Both cases close the same kind of panel. The switch decides whether Move comes back, while
    // the joystick comes back either way.
    struct Case {
        bool resetActionsWhenClosed;
        bool moveBackAfterClose;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        PlayerController& controller = MakeController();
        ProbePanel& panel = MakePanel<ProbePanel>("Managed", [&](ProbePanel& p, auto&) {
            p.managePlayerController = true;
            // The field holds a set of actions as a number, hence the cast. The joystick is not
            // named in it and is still taken while the panel is open.
            p.disableActionOnOpen = static_cast<int32_t>(Action::Move);
            p.resetActionsWhenClosed = c.resetActionsWhenClosed;
            p.startEnabled = false;
        });
        panel.Open();
        EXPECT_FALSE(controller.IsAllowed(Action::Move));
        EXPECT_FALSE(controller.IsAllowed(Action::Joystick));
        panel.Close();
        EXPECT_TRUE(controller.IsAllowed(Action::Joystick));
        EXPECT_EQ(controller.IsAllowed(Action::Move), c.moveBackAfterClose) << c.resetActionsWhenClosed;
        Engine::Destroy(controller.gameObject());
        Engine::Destroy(panel.gameObject());
        // Destroy takes effect with the frame, so this step clears the controller and panel before
        // the next case builds its own.
        Step();
    }
}

TEST_F(PanelsTest, RefusedOpenAndCloseOfAClosedPanelChangeNothing) {
    PlayerController& controller = MakeController();
    ProbePanel& refused = MakePanel<ProbePanel>("Refused", [](ProbePanel& p, auto&) {
        p.allowOpen = false;
        // With the controller managed, an Open that acted before asking CanOpen would take the
        // joystick, which the checks below would catch.
        p.managePlayerController = true;
        p.startEnabled = false;
    });
    refused.Open();
    EXPECT_FALSE(refused.IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(controller.IsAllowed(Action::Joystick));

    // Another panel is open and a sequence holds the joystick: closing a panel that never opened leaves both.
    ProbePanel& open = MakePanel<ProbePanel>("Open", [](ProbePanel& p, auto&) { p.startEnabled = false; });
    ProbePanel& never = MakePanel<ProbePanel>("Never", [](ProbePanel& p, auto&) { p.startEnabled = false; });
    open.Open();
    // The joystick is taken after the opening, standing for another holder. Without a guard in
    // Close, the call on the closed panel would set the time scale to 1 and free the joystick.
    controller.DisableActions(Action::Joystick);
    never.Close();
    EXPECT_EQ(Engine::Time::timeScale(), 0.f);
    EXPECT_FALSE(controller.IsAllowed(Action::Joystick));
    EXPECT_EQ(never.closed, 0);
}

TEST_F(PanelsTest, ButtonsActiveAtWakePlayTheHapticTick) {
    Engine::HapticPlugin::SetHapticsOn(true);
    auto& haptics = Make("Haptics").AddComponent<Quorvel::Mobile::HapticsManager>();
    ASSERT_TRUE(haptics.hapticsAvailable());
    Engine::Button* active = nullptr;
    Engine::Button* inactive = nullptr;
    MakePanel<ProbePanel>("Buttons", [&](ProbePanel&, Engine::GameObject& object) {
        active = &MakeButton("Active", object);
        inactive = &MakeButton("Inactive", object);
        // Hidden before the panel wakes, this button is passed over when the panel attaches its
        // haptics, and showing it later does not make up for that.
        inactive->gameObject().SetActive(false);
    });
    // Counts the calls that reach the haptic plugin apart from SetHapticsOn, so switching haptics
    // on or off is not taken for a vibration.
    auto triggers = [] {
        int n = 0;
        for (const auto& call : Engine::HapticPlugin::log().calls()) n += call.operation != "SetHapticsOn";
        return n;
    };
    // Setting up may already have logged calls, so the presses are measured against this count.
    const int before = triggers();
    active->Press();
    EXPECT_EQ(triggers(), before + 1);
    inactive->gameObject().SetActive(true);
    inactive->Press();
    EXPECT_EQ(triggers(), before + 1) << "a button hidden at wake got no haptics";
}

TEST_F(PanelsTest, PanelOutsideTheInterfaceWarnsAndStillWorks) {
    // Made at the top of the scene, outside the PlayerInterface root, so the panel has no owner to
    // find.
    Engine::GameObject& loose = Make("Loose");
    ProbePanel& panel = loose.AddComponent<ProbePanel>();
    EXPECT_TRUE(console().Contains(LogType::Warning,
                                   "The player interface panel Loose is not children of PlayerInterface"));
    EXPECT_EQ(panel.InterfaceOwner(), nullptr);
    // startEnabled keeps its default here, so the panel is closed first and the Open below starts
    // from a known state.
    panel.Close();
    panel.Open();
    EXPECT_TRUE(panel.IsOpen());
}

// Construction card movement.

class CardMovementTest : public PanelsTest {
protected:
    ConstructionCard& MakeCard() { return Make("Card").AddComponent<ConstructionCard>(); }
};

TEST_F(CardMovementTest, AMoveEndsOneFrameAfterItsDurationWithTheStateSetOnlyThen) {
    ConstructionCard& card = MakeCard();
    BuyBuildingPanel::CardMovement movement(&card);
    // -1 means that no state has been reached yet. It is outside the State values in use, so a
    // movement that never ended cannot be taken for one at rest.
    EXPECT_EQ(movement.CurrentState(), -1);
    movement.Update(0.1f);
    EXPECT_EQ(movement.ElapsedTime(), 0.f) << "an idle movement keeps nothing";

    movement.Move(State::Displayed, {10, 0, 0}, 4.f);  // 0.25 s in steps of 0.125 s, then one more frame
    const std::vector<float> positions = {0.f, 5.f, 10.f, 10.f};
    // An update places the card by the elapsed value it finds, then adds speed times step, 4 *
    // 0.125 = 0.5. It finds 0, 0.5 and 1 for x = 0, 5 and 10. The fourth finds 1.5, which is above
    // 1, and ends the move.
    for (size_t frame = 0; frame < positions.size(); ++frame) {
        movement.Update(0.125f);
        EXPECT_NEAR(card.transform().localPosition().x, positions[frame], 1e-4f) << frame;
        const bool ended = frame == positions.size() - 1;
        EXPECT_EQ(movement.Moving(), !ended) << frame;
        EXPECT_EQ(movement.CurrentState(), ended ? static_cast<int>(State::Displayed) : -1) << frame;
    }
    EXPECT_GT(movement.ElapsedTime(), 1.f) << "the step after the end still adds";
    // Once the move has ended, the next idle update puts the leftover time back to 0, so a later
    // move starts from the beginning.
    movement.Update(0.1f);
    EXPECT_EQ(movement.ElapsedTime(), 0.f);
}

TEST_F(CardMovementTest, AMoveStartedMidMoveKeepsTheFractionAndStartsFromThePresentPosition) {
    ConstructionCard& card = MakeCard();
    BuyBuildingPanel::CardMovement movement(&card);
    movement.Move(State::Displayed, {10, 0, 0}, 2.f);
    movement.Update(0.25f);  // position 0, elapsed 0.5
    movement.Update(0.25f);  // position 5, elapsed 1
    ASSERT_NEAR(card.transform().localPosition().x, 5.f, 1e-4f);
    // The elapsed value stays at 1 while the start becomes the present x = 5. At fraction 1 the
    // card is already at the new target, so it jumps to -10 even with a step of 0.
    movement.Move(State::Hidden, {-10, 0, 0}, 2.f);
    movement.Update(0.f);
    EXPECT_NEAR(card.transform().localPosition().x, -10.f, 1e-4f) << "the fraction reached is kept";
    movement.Update(0.f);
    EXPECT_EQ(movement.CurrentState(), -1) << "elapsed is exactly 1: not yet above";
    // This update still finds 1, then adds 2 * 0.1 and leaves 1.2. The one after it, though its
    // step is 0, finds a value above 1 and sets the state.
    movement.Update(0.1f);
    movement.Update(0.f);
    EXPECT_EQ(movement.CurrentState(), static_cast<int>(State::Hidden));
    EXPECT_TRUE(card.gameObject().isMarkedForDestroy()) << "a card that reached Hidden is destroyed";
}

TEST_F(PanelsTest, TableLookupsFallBackWithTheirErrors) {
    BuyBuildingPanel& panel = MakePanel<BuyBuildingPanel>("BuildingPanel", [](BuyBuildingPanel& p, auto&) {
        // Preview is left out of both tables, so lookups that involve it have to take the
        // fallback.
        p.cardStates = {{State::Hidden, {0, -100, 0}}, {State::Displayed, {0, 50, 0}}};
        p.cardMovementProperties = {{State::Hidden, State::Displayed, 3.f, "Card_In"},
                                    {State::Hidden, State::Hidden, 5.f, ""}};
    });
    EXPECT_EQ(panel.GetStatePosition(State::Displayed).y, 50.f);
    EXPECT_EQ(panel.GetMovementSpeed(State::Hidden, State::Displayed), 3.f);
    EXPECT_EQ(panel.GetMovementSpeed(State::Hidden, State::Hidden), 5.f);
    EXPECT_EQ(panel.GetMovementSfxId(State::Hidden, State::Displayed), "Card_In");
    // A missing state gives the zero position, and a missing pair of origin and destination gives
    // speed 1. The panel can go on moving a card, and the error tells which entry is absent.
    EXPECT_EQ(panel.GetStatePosition(State::Preview).y, 0.f);
    EXPECT_EQ(panel.GetMovementSpeed(State::Displayed, State::Preview), 1.f);
    EXPECT_EQ(panel.GetMovementSfxId(State::Preview, State::Hidden), "");
    // The messages are searched rather than compared as a list, so neither their order nor other
    // errors matter.
    const std::vector<std::string> errors = console().Messages(LogType::Error);
    for (const std::string expected :
         {"No matching position found for state \"Preview\"",
          "No movement duration found for origin \"Displayed\" to destination \"Preview\"",
          "No movement sfx ID found for origin \"Preview\" to destination \"Hidden\""})
        EXPECT_NE(std::find(errors.begin(), errors.end(), expected), errors.end()) << expected;
}

TEST_F(PanelsTest, ANewerCardWaitsBehindTheHidingOneAndReplacesAnOlderWaitingCard) {
    Engine::GameObject& cardTemplate = Make("CardTemplate");
    // The template is inactive and the panel makes its cards from it, which is why the first,
    // second and third card are separate objects.
    cardTemplate.SetActive(false);
    cardTemplate.AddComponent<ConstructionCard>();
    BuyBuildingPanel& panel = MakePanel<BuyBuildingPanel>("BuildingPanel", [](BuyBuildingPanel& p, auto&) {
        p.cardStates = {{State::Hidden, {0, -100, 0}}, {State::Displayed, {0, 50, 0}}};
        // Without a city the card is wanted hidden, and sending it away again is a move from
        // Hidden to Hidden. This entry gives that move its speed.
        p.cardMovementProperties = {{State::Hidden, State::Hidden, 10.f, ""}};
    });
    Step();
    auto& cell = Make("Cell").AddComponent<Quorvel::HexMap::HexCell>();
    ConstructionData data;
    data.buildingName = "Forge";
    data.constructionCard = &cardTemplate;
    const BuyBuildingPanel::BuildAction action{&cell, data};

    // With no card present, the new one becomes the current card at once and is put at the Hidden
    // position without a movement.
    PlayerInterface::TriggerEvent(BuyBuildingPanel::ReceiveConstructionData, action);
    ConstructionCard* first = panel.CurrentCard();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().localPosition().y, -100.f) << "without a city the card stays hidden";
    EXPECT_EQ(panel.CurrentCardMovement()->CurrentState(), -1);

    // The current card now has to leave before another may take its place. It starts hiding, and
    // the new card is kept as the waiting one.
    PlayerInterface::TriggerEvent(BuyBuildingPanel::ReceiveConstructionData, action);
    ConstructionCard* second = panel.WaitingCard();
    ASSERT_NE(second, nullptr);
    PlayerInterface::TriggerEvent(BuyBuildingPanel::ReceiveConstructionData, action);
    ConstructionCard* third = panel.WaitingCard();
    EXPECT_NE(third, second);
    EXPECT_TRUE(second->gameObject().isMarkedForDestroy()) << "a newer waiting card destroys the older";
    EXPECT_EQ(panel.CurrentCard(), first);

    // When the hiding ends, the first card is destroyed and the waiting one becomes current.
    Step(10);  // Hidden to Hidden at speed 10 takes 0.1 s and one frame
    EXPECT_EQ(panel.CurrentCard(), third);
    EXPECT_EQ(panel.CurrentCardMovement()->CurrentState(), -1) << "a card wanted hidden does not move";

    // An int is not a BuildAction, so the event is answered with an error.
    PlayerInterface::TriggerEvent(BuyBuildingPanel::ReceiveConstructionData, 42);
    EXPECT_TRUE(console().Contains(LogType::Error, "Unable to open BuyBuildingPanel invalid data"));
    // The action names a cell but carries no construction. The current card is sent away with
    // nothing waiting behind it, so none is left after the move.
    PlayerInterface::TriggerEvent(BuyBuildingPanel::ReceiveConstructionData,
                                  BuyBuildingPanel::BuildAction{&cell, std::nullopt});
    Step(10);
    EXPECT_EQ(panel.CurrentCard(), nullptr) << "a cell without construction hides the card and shows none";
}

TEST_F(PanelsTest, LockedCardNamesItsDependencyOrShowsTheFallback) {
    ConstructionCard& card = Make("Card").AddComponent<ConstructionCard>();
    card.lockedTechText = &Make("Text").AddComponent<Engine::UIText>();
    Engine::GameObject& rect = Make("Rect");
    // Starts hidden, so finding it active later shows that LockCard turned it on.
    rect.SetActive(false);
    card.lockedTechRect = &rect;
    ConstructionData forge;
    forge.buildingName = "Forge";
    card.LockCard(true, true, &forge);
    EXPECT_EQ(card.lockedTechText->text, "<b>Forge</b> required");
    EXPECT_TRUE(rect.activeSelf());
    // A lock may have no known dependency. The null then gives the plain text instead of a name.
    card.LockCard(true, true, static_cast<const ConstructionData*>(nullptr));
    EXPECT_EQ(card.lockedTechText->text, "Locked");
}

TEST_F(PanelsTest, UpgradeBadgeAndListButtonTexts) {
    UpgradeDisplay& badge = Make("Badge").AddComponent<UpgradeDisplay>();
    badge.levelValueText = &Make("Level").AddComponent<Engine::UIText>();
    badge.statIcon = &Make("Icon").AddComponent<Engine::Image>();
    // Levels count from 0 inside and from 1 on screen, so 1 is shown as "Lv. 2". RefreshUpgrade
    // follows the same rule.
    badge.Initalize(nullptr, false, 1, Engine::Color::white());
    EXPECT_EQ(badge.levelValueText->text, "Lv. 2");
    badge.RefreshUpgrade(2);
    EXPECT_EQ(badge.levelValueText->text, "Lv. 3");
    badge.techIconScale = 1.5f;
    // As a tech the badge has no level to show: the text's object is switched off and the icon is
    // scaled by techIconScale, which must be set before this call.
    badge.Initalize(nullptr, true, 0, Engine::Color::white());
    EXPECT_TRUE(badge.isTech);
    EXPECT_FALSE(badge.levelValueText->gameObject().activeSelf());
    EXPECT_EQ(badge.statIcon->transform().localScale().x, 1.5f);

    Engine::GameObject& farm = Engine::GameObject::CreateTemplate("Farm");
    auto health = std::make_unique<HealthUpgrade>();
    // The upgrade is moved into the building, which owns it from here on. The button later reads
    // its text, "Health + 5", from this building template.
    farm.AddComponent<Building>().upgrade = std::move(health);
    ConstructionData data;
    data.title = "Farm";
    data.prefabBuilding = &farm;
    data.costs = {{Resource::ResourceType::AppleWood, 3}, {Resource::ResourceType::Stone, 2}};
    BuildingButton& list = Make("ListButton").AddComponent<BuildingButton>();
    // The texts and the button are not set yet, so the call reports an error. The same button can
    // be initialized again once they are.
    list.Initialize(&data);
    EXPECT_TRUE(console().Contains(LogType::Error, "Trying to initialize invalid button"));
    list.title = &Make("Title").AddComponent<Engine::UIText>();
    list.resources = &Make("Costs").AddComponent<Engine::UIText>();
    list.upgrade = &Make("Upgrade").AddComponent<Engine::UIText>();
    list.button = &MakeButton("Press", *root);
    list.Initialize(&data);
    // Each cost takes a line of its own, amount before name, in the order of the data and with a
    // line break after the last one too.
    EXPECT_EQ(list.resources->text, "3 AppleWood\n2 Stone\n");
    EXPECT_EQ(list.upgrade->text, "Health + 5");
    std::string clicked;
    // The listener receives the construction data behind the button, so whoever handles the click
    // knows which building was chosen.
    list.OnButtonClick.Add([&](const ConstructionData& d) { clicked = d.Title(); });
    list.button->Press();
    EXPECT_EQ(clicked, "Farm");
}

// Player panel.

TEST_F(PanelsTest, ContextButtonsFollowTheirEventsAndHideThemselvesWhenPressed) {
    PlayerPanel* panelPtr = nullptr;
    PlayerPanel& panel =
        MakePanel<PlayerPanel>("PlayerPanel", [&](PlayerPanel& p, Engine::GameObject& object) {
            p.openChestButton = &MakeButton("Chest", object);
            p.openBiomeDoorButton = &MakeButton("Door", object);
            p.shortcutCharacterButton = &MakeButton("ShortcutCharacter", object);
            p.shortcutButton = &MakeButton("Shortcut", object);
            p.constructionCellButton = &MakeButton("Cell", object);
        });
    panelPtr = &panel;
    // Each row ties a button to the events that show and hide it and to the event its press
    // raises, so all four go through the same steps.
    const struct {
        Engine::Ref<Engine::Button> button;
        std::string show, hide, raised;
    } rows[] = {
        {panel.openChestButton, "ChestButtonShow", "ChestButtonHide", "OpenChestEvent"},
        {panel.openBiomeDoorButton, "BiomeDoorButtonShow", "BiomeDoorButtonHide", "OnOpenBiomeDoor"},
        {panel.shortcutCharacterButton, "ShortcutCharacterButtonShow", "ShortcutCharacterButtonHide",
         "OnShortcutPay"},
        {panel.shortcutButton, "ShortcutButtonShow", "ShortcutButtonHide", "OnShortcutButtonClicked"},
    };
    for (const auto& row : rows) {
        Engine::GameObject& button = row.button->gameObject();
        EXPECT_FALSE(button.activeSelf()) << row.show << ": all buttons start hidden";
        PlayerInterface::TriggerEvent(row.show);
        EXPECT_TRUE(button.activeSelf()) << row.show;
        PlayerInterface::TriggerEvent(row.hide);
        EXPECT_FALSE(button.activeSelf()) << row.hide;
        // Shown again, because the press has to find a visible button to hide.
        PlayerInterface::TriggerEvent(row.show);
        int heard = 0;
        // The listener writes to a local variable of this loop, so it is removed by its token
        // before the round ends.
        const auto token = PlayerInterface::RegisterInterfaceEvent(row.raised, nullptr,
                                                                   [&](const InterfaceEvent&) { ++heard; });
        row.button->Press();
        EXPECT_EQ(heard, 1) << row.raised;
        EXPECT_FALSE(button.activeSelf()) << row.raised << ": a press hides its button";
        PlayerInterface::UnregisterInterfaceEvent(row.raised, token);
    }
    // Everything shown, then a combat start hides the four context buttons only.
    for (const auto& row : rows) PlayerInterface::TriggerEvent(row.show);
    // The construction cell's button has no row above: it is shown by this call and left alone by
    // HideButtons.
    panelPtr->SetBuyBuildingEnabled(true);
    EXPECT_TRUE(panel.constructionCellButton->gameObject().activeSelf());
    panelPtr->HideButtons();
    for (const auto& row : rows) EXPECT_FALSE(row.button->gameObject().activeSelf()) << row.show;
    EXPECT_TRUE(panel.constructionCellButton->gameObject().activeSelf());
    // Nothing listens to ConstructionCellSelect here. The press still raises it, and the warning
    // is the proof.
    panel.constructionCellButton->Press();
    EXPECT_TRUE(console().Contains(LogType::Warning,
                                   "[PlayerInterface] No event subscribed to ConstructionCellSelect"));
    EXPECT_TRUE(panel.constructionCellButton->gameObject().activeSelf())
        << "the construction-cell button stays";
}

// Settings.

TEST_F(PanelsTest, SettingsSwitchesShowTheCurrentChoiceAndWriteIt) {
    Engine::HapticPlugin::SetHapticsOn(true);
    auto& haptics = Make("Haptics").AddComponent<Quorvel::Mobile::HapticsManager>();
    // Switched off before the panel exists, so a toggle that shows off must have read the stored
    // choice.
    haptics.SetHapticsEnabled(false);
    SettingsPanel& panel =
        MakePanel<SettingsPanel>("Settings", [&](SettingsPanel& p, Engine::GameObject& object) {
            p.menuToggle = &Make("Menu", &object.transform()).AddComponent<Engine::Toggle>();
            p.buttonsContainer = &Make("Buttons", &object.transform()).AddComponent<Engine::RectTransform>();
            p.hapticsToggle = &Make("HapticsToggle", &object.transform()).AddComponent<Engine::Toggle>();
        });
    // Runs the panel's start, which sets the toggles from the settings. Doing so must not write
    // back, as the unchanged preference shows.
    Step();
    EXPECT_FALSE(panel.buttonsContainer->gameObject().activeSelf());
    EXPECT_FALSE(panel.menuToggle->isOn());
    EXPECT_FALSE(panel.hapticsToggle->isOn()) << "the toggle shows the stored choice";
    EXPECT_FALSE(haptics.HapticsEnabled()) << "starting changes no setting";

    // The menu toggle opens and closes the container of the buttons, which starts closed together
    // with it.
    panel.menuToggle->SetIsOn(true);
    EXPECT_TRUE(panel.buttonsContainer->gameObject().activeSelf());
    panel.hapticsToggle->SetIsOn(true);
    EXPECT_TRUE(haptics.HapticsEnabled());
    panel.hapticsToggle->SetIsOn(false);
    EXPECT_FALSE(haptics.HapticsEnabled());
}

TEST_F(PanelsTest, WithoutDeviceHapticsTheToggleIsHiddenAndThePreferenceLeftAlone) {
    // Support is taken away before the manager is made, so both the manager and the panel start on
    // a device without haptics.
    Engine::HapticPlugin::SetIsSupported(false);
    auto& haptics = Make("Haptics").AddComponent<Quorvel::Mobile::HapticsManager>();
    // The preference is compared with its own earlier value, so the test holds whatever the
    // default is.
    const bool before = haptics.HapticsEnabled();
    SettingsPanel& panel =
        MakePanel<SettingsPanel>("Settings", [&](SettingsPanel& p, Engine::GameObject& object) {
            p.hapticsToggle = &Make("HapticsToggle", &object.transform()).AddComponent<Engine::Toggle>();
        });
    Step();
    EXPECT_FALSE(panel.hapticsToggle->gameObject().activeSelf());
    EXPECT_EQ(haptics.HapticsEnabled(), before);
}

TEST_F(PanelsTest, SoundAndMusicSwitchesShowTheMixerAndWriteIt) {
    using Quorvel::Audio::AudioManager;
    using Param = AudioManager::MixerParameterType;
    Engine::AudioMixer* mixer = &Engine::Resources::CreateInstance<Engine::AudioMixer>();
    mixer->exposedParameters = {{"MusicVolume", 0.f}, {"SoundVolume", 0.f}};
    AudioManager* audio = nullptr;
    {
        // The object is active, so the component would wake as soon as it was added. Deferring the
        // wake to the end of this block lets the mixer and its parameters be set first.
        Engine::Lifecycle::DeferWake wait;
        audio = &Make("Audio").AddComponent<AudioManager>();
        audio->audioMixer = mixer;
        audio->mixerParameters = {{"MusicVolume", Param::MusicVolume, 0.f},
                                  {"SoundVolume", Param::SoundVolume, 0.f}};
    }
    Step();
    // Sound is off and music on before the panel starts. The two toggles must then differ, which a
    // fixed starting value could not give.
    audio->SetMixerParamEnabled(Param::SoundVolume, false);
    SettingsPanel& panel =
        MakePanel<SettingsPanel>("Settings", [&](SettingsPanel& p, Engine::GameObject& object) {
            p.audioToggle = &Make("Sound", &object.transform()).AddComponent<Engine::Toggle>();
            p.musicToggle = &Make("Music", &object.transform()).AddComponent<Engine::Toggle>();
        });
    Step();
    EXPECT_FALSE(panel.audioToggle->isOn());
    EXPECT_TRUE(panel.musicToggle->isOn());
    EXPECT_FALSE(audio->IsMixerParameterDefault(Param::SoundVolume)) << "starting changes no setting";

    panel.audioToggle->SetIsOn(true);
    EXPECT_TRUE(audio->IsMixerParameterDefault(Param::SoundVolume));
    panel.musicToggle->SetIsOn(false);
    // Off is written to the mixer as a volume of -80, and switching on brings the default back.
    EXPECT_FLOAT_EQ(audio->GetMixerParameter(Param::MusicVolume), -80.f);
    panel.musicToggle->SetIsOn(true);
    EXPECT_TRUE(audio->IsMixerParameterDefault(Param::MusicVolume));
}

// Inventory display.

class InventoryDisplayTest : public PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        Engine::GameObject& widgetTemplate = Make("ItemWidget");
        // The widget serves as a template for the display, which makes its own copies, and is kept
        // out of sight itself.
        widgetTemplate.SetActive(false);
        auto& widget = widgetTemplate.AddComponent<InventoryItemDisplay>();
        widget.count = &Make("Count", &widgetTemplate.transform()).AddComponent<Engine::UIText>();
        display = &Make("Keys").AddComponent<InventoryInterfaceDisplay>();
        display->prefabInventoryItem = &widget;
        // The display is limited to this kind of item, the one the tests put in the inventory.
        display->SetItemFilter("ItemKey");
    }
    // Every call makes a new key. RemoveItem still finds the stored one from a fresh key with the
    // same id, so items are matched by what they hold and not by address.
    static ItemKey Key(const std::string& id) {
        return *ItemKey::CreateItemKey(id, ItemKey::KeyColor::Green);
    }
    // Names come in the order of the display, so comparing the lists checks the sorting as well as
    // the contents.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (InventoryItemDisplay* widget : display->DisplayedWidgets())
            names.push_back(widget->gameObject().name());
        return names;
    }

    Inventory inventory;
    InventoryInterfaceDisplay* display = nullptr;
};

TEST_F(InventoryDisplayTest, AutoModeFollowsTheInventoryAndNamesEachWidget) {
    inventory.AddItem(Key("ForestDoor"));
    // What the inventory already holds is shown at once; later additions and removals then arrive
    // without another call.
    display->DisplayInventory(&inventory);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Item_ItemKey_ForestDoor"}));
    inventory.AddItem(Key("CaveDoor"));
    EXPECT_EQ(Shown().size(), 2u);
    inventory.RemoveItem(Key("ForestDoor"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Item_ItemKey_CaveDoor"}));
    // The count text is switched off as a component, so its object and the rest of the widget stay
    // as they are.
    EXPECT_FALSE(display->WidgetOf(*inventory.Items()[0])->count->enabled())
        << "a unique item shows no count";
}

TEST_F(InventoryDisplayTest, ManualModeWaitsForRefreshDisplay) {
    // Set before the inventory is given. The first display still happens at once, and changes
    // after it wait for a refresh.
    display->refreshMode = InventoryInterfaceDisplay::Manual;
    inventory.AddItem(Key("ForestDoor"));
    inventory.AddItem(Key("CaveDoor"));
    display->DisplayInventory(&inventory);
    ASSERT_EQ(Shown().size(), 2u);
    inventory.RemoveItem(Key("ForestDoor"));
    inventory.AddItem(Key("Bridge"));  // may take the freed key's address
    EXPECT_EQ(Shown().size(), 2u) << "manual: nothing changes by itself";
    // The two lists part here. The removed item is dropped immediately, since its memory may be
    // reused, while its widget stays on screen until the refresh.
    EXPECT_EQ(display->DisplayedItems().size(), 1u) << "the removed key is no longer followed";
    display->SetDisplayOrder(InventoryInterfaceDisplay::OrderBy::Id, true);  // sorts without the freed key
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Item_ItemKey_CaveDoor", "Item_ItemKey_ForestDoor"}));
    // The refresh catches up in one go: Bridge gets a widget, the one of ForestDoor goes, and the
    // order by id puts Bridge before CaveDoor.
    display->RefreshDisplay(true, true, true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Item_ItemKey_Bridge", "Item_ItemKey_CaveDoor"}));

    inventory.Clear();
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(display->DisplayedItems().empty());
    // With the first flag off, the leftover widgets are still removed.
    display->RefreshDisplay(false, true, true);
    EXPECT_TRUE(Shown().empty());
}

// End of level and tutorial fight.

TEST_F(PanelsTest, PauseThenLevelEndKeepsThePauseTextAndHidesTheCloseButton) {
    EndLevelPanel& panel =
        MakePanel<EndLevelPanel>("EndLevel", [&](EndLevelPanel& p, Engine::GameObject& object) {
            p.startEnabled = false;
            p.endLevelText = &Make("Text", &object.transform()).AddComponent<Engine::UIText>();
            p.closeButton = &MakeButton("Close", object);
        });
    // The pause event opens the panel and writes its text, so the end event below meets a panel
    // that is already open.
    PlayerInterface::TriggerEvent("LevelPause");
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_EQ(panel.endLevelText->text, "Pause");
    EXPECT_TRUE(panel.closeButton->gameObject().activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0.f);
    // On an open panel the end event leaves the text alone but takes away the close button, so the
    // player cannot close it with that button any more.
    PlayerInterface::TriggerEvent("LevelEnd");
    EXPECT_EQ(panel.endLevelText->text, "Pause");
    EXPECT_FALSE(panel.closeButton->gameObject().activeSelf());
}

TEST_F(PanelsTest, TutorialFightPanelCountsDodgesAndOpensOnTheDodgePopup) {
    TutorialFightPanel& panel = MakePanel<TutorialFightPanel>(
        "TutorialFight", [&](TutorialFightPanel& p, Engine::GameObject& object) {
            p.startEnabled = false;
            p.dodgeCountText = &Make("Count", &object.transform()).AddComponent<Engine::UIText>();
            p.dodgePopupWindow = &Make("Dodge", &object.transform());
            p.attackPopupWindow = &Make("Attack", &object.transform());
        });
    PlayerInterface::TriggerEvent(TutorialFightPanel::UpdateDodgeText, TutorialFightPanel::DodgeData{1, 3});
    EXPECT_EQ(panel.dodgeCountText->text, "1/3");
    // A State is not the DodgeData this event expects, so the call reports an error and the last
    // valid count stays.
    PlayerInterface::TriggerEvent(TutorialFightPanel::UpdateDodgeText, TutorialFightPanel::State::Fight);
    EXPECT_EQ(panel.dodgeCountText->text, "1/3");
    EXPECT_TRUE(console().Contains(LogType::Error,
                                   "Invalid type of data for the event TutorialFight_UpdateDodgeText"));

    // The state can be changed while the panel is closed, and it swaps the two popups: Fight shows
    // the attack one.
    PlayerInterface::TriggerEvent(TutorialFightPanel::SetTutorialState, TutorialFightPanel::State::Fight);
    EXPECT_FALSE(panel.dodgePopupWindow->activeSelf());
    EXPECT_TRUE(panel.attackPopupWindow->activeSelf());
    // Opening puts the popups back to the dodge one even though Fight was set before, so another
    // state has to be set after the opening.
    PlayerInterface::TriggerEvent(TutorialFightPanel::OpenTutorialPanel);
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_TRUE(panel.dodgePopupWindow->activeSelf()) << "opening always shows the dodge popup first";
    EXPECT_FALSE(panel.attackPopupWindow->activeSelf());
    PlayerInterface::TriggerEvent(TutorialFightPanel::CloseTutorialPanel);
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);

    panel.dodgeCountFormat = "XX of Y";
    panel.SetDodgeCount(2, 5);
    // Every X in the format becomes the count and the Y becomes the total, so the doubled X turns
    // 2 into "22". Either letter used as plain text in a format would be replaced as well.
    EXPECT_EQ(panel.dodgeCountText->text, "22 of 5");
}

}  // namespace
