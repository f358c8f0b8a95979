// The building panel and the character sheet in a booted level with the player's city: the card for a
// constructible cell, the build request and the placeholder card, and the sheet's stat lines and slides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIText.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Interface/BuyBuildingPanel.h"
#include "Game/Interface/CharacterSheetPanel.h"
#include "Game/Interface/ConstructionCard.h"
#include "Game/World/PlayerInterface.h"
#include "Tests/Game/City/CityWorld.h"

namespace {

using namespace CityTesting;
using Action = PlayerController::ControllerAction;
using State = BuyBuildingPanel::State;

// Drives the building panel and the character sheet through a running city, by the same interface
// events and button presses the game uses. The fixture builds one card template, gives it to the
// construction records, makes the scene and then adds a PlayerInterface, below which the tests
// hang the panel they need. Selecting a cell sends an event that makes the panel show a card, and
// the tests then step time until its movement has ended and compare positions and states. The
// sheet tests build on the same city, because the stat levels they read come from the buildings
// constructed in it.
class CityPanelsTest : public CityWorld {
protected:
    void SetUp() override {
        CityWorld::SetUp();
        tierList = {{1, 0, {}, {}}, {2, 0, {}, {}}, {3, 9, {}, {}}};
        cardTemplate = &GameObject::CreateTemplate("Card");
        auto& card = cardTemplate->AddComponent<ConstructionCard>();
        card.title = &Make("Title", &cardTemplate->transform()).AddComponent<Engine::UIText>();
        card.effectValueLeftPart = &Make("Left", &cardTemplate->transform()).AddComponent<Engine::UIText>();
        card.effectValueRightPart = &Make("Right", &cardTemplate->transform()).AddComponent<Engine::UIText>();
        card.buildButton = &Make("Build", &cardTemplate->transform()).AddComponent<Engine::Button>();
        // Upgrade and technology records share one card template, and they get it before the scene
        // is made, so a record of either list can supply a card.
        for (auto* records : {&list->upgradesConstructionDatas, &list->technologiesConstructionDatas})
            for (ConstructionData& record : *records) record.constructionCard = cardTemplate;
        MakeScene();
        Make("Wallet", &hero->transform()).AddComponent<ResourcesContainer>();
        root = &Make("PlayerInterface");
        root->AddComponent<PlayerInterface>();
    }

    // Builds the panel below the PlayerInterface object. The object stays inactive until the card
    // states and movements are filled in, so the panel never becomes active with half of its
    // settings.
    BuyBuildingPanel& MakeBuildingPanel() {
        GameObject& object = Make("BuildingPanel", &root->transform());
        object.SetActive(false);
        auto& panel = object.AddComponent<BuyBuildingPanel>();
        panel.cardStates = {
            {State::Hidden, {0, -100, 0}}, {State::Preview, {0, 0, 0}}, {State::Displayed, {0, 50, 0}}};
        // Fills in all nine pairs of the three states, including a state to itself, so no change
        // of state lacks a movement. With these settings half a second is enough for a card to
        // arrive, which the tests count on when they compare exact heights.
        for (State from : {State::Hidden, State::Preview, State::Displayed})
            for (State to : {State::Hidden, State::Preview, State::Displayed})
                panel.cardMovementProperties.push_back({from, to, 4.f, ""});
        object.SetActive(true);
        return panel;
    }

    // Selects a cell through the event instead of calling the panel. The construction data is
    // looked up at the moment of the call, so the action carries what the city offers for that
    // cell in its present state.
    void Select(HexCell* cell) {
        PlayerInterface::TriggerEvent(BuyBuildingPanel::ReceiveConstructionData,
                                      BuyBuildingPanel::BuildAction{cell, city->GetConstructionData(cell)});
    }

    GameObject* cardTemplate = nullptr;
    GameObject* root = nullptr;
};

TEST_F(CityPanelsTest, TheBuildButtonAsksOnceThenAPlaceholderWaitsForTheBuilding) {
    PlayerController& controller = Make("Controller").AddComponent<PlayerController>();
    BuyBuildingPanel& panel = MakeBuildingPanel();
    Step();
    HexCell* cell = At({1, 2});
    // Guards the rest of the test: a cell that cannot be built on would give no meaningful card.
    ASSERT_TRUE(city->IsConstructible(cell));

    Select(cell);
    ConstructionCard* card = panel.CurrentCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title->text, "Quarry") << "no display name list: the building's name";
    EXPECT_EQ(card->effectValueLeftPart->text, "1");
    EXPECT_EQ(card->effectValueRightPart->text, "2");
    StepSeconds(0.5f);
    EXPECT_EQ(panel.CurrentCardMovement()->CurrentState(), static_cast<int>(State::Displayed));
    // The height is the y of the Displayed entry in the panel's card states, reached exactly and
    // not just approached.
    EXPECT_EQ(card->transform().localPosition().y, 50.f);

    std::vector<std::string> requests;
    // The handler stands in for the game's answer to a build request. It notes the building's name
    // and turns the cell into a construction site, which is the change that leads to the
    // placeholder card checked below.
    PlayerInterface::RegisterInterfaceEvent(
        BuyBuildingPanel::BuildEvent, nullptr, [&](const InterfaceEvent& e) {
            ASSERT_TRUE(e.DataIsType<BuyBuildingPanel::BuildAction>());
            const auto action = e.RetrieveData<BuyBuildingPanel::BuildAction>();
            requests.push_back(action.data->BuildingName());
            city->CreateConstructionSite(*action.cell, *action.data, false);
        });
    // Move is taken away first, so that finding it allowed after the presses shows that the build
    // request gave it back.
    controller.DisableActions(Action::Move);
    card->BuildButton()->Press();
    card->BuildButton()->Press();
    EXPECT_EQ(requests, (std::vector<std::string>{"Quarry"})) << "the build listener removes itself";
    EXPECT_TRUE(controller.IsAllowed(Action::Move));
    ConstructionCard* placeholder = panel.WaitingCard();
    ASSERT_NE(placeholder, nullptr) << "the same cell, now a site, gets a card that waits hidden";

    // The placeholder is the waiting card at first and becomes the current one once the old card
    // has had time to leave. Its y of -100 is the Hidden position: it holds the selection without
    // being seen.
    StepSeconds(0.5f);
    EXPECT_EQ(panel.CurrentCard(), placeholder);
    EXPECT_EQ(placeholder->transform().localPosition().y, -100.f);
    // Finishing the building on the site ends the wait. Half a second later both the card and the
    // selected cell must be null, so no stale selection remains.
    city->ConstructBuilding(*quarry, *cell);
    StepSeconds(0.5f);
    EXPECT_EQ(panel.CurrentCard(), nullptr) << "the finished building takes the placeholder away";
    EXPECT_EQ(panel.SelectedCell(), nullptr);
}

TEST_F(CityPanelsTest, TheOpenAndCloseButtonsMoveTheCardBetweenDisplayedAndPreview) {
    // The two buttons go onto the template before the panel exists and a cell is selected, because
    // the card shown comes from the template named in the construction record.
    ConstructionCard& card = *cardTemplate->GetComponent<ConstructionCard>();
    card.openButton = &Make("Open", &cardTemplate->transform()).AddComponent<Engine::Button>();
    card.closeButton = &Make("Close", &cardTemplate->transform()).AddComponent<Engine::Button>();
    BuyBuildingPanel& panel = MakeBuildingPanel();
    Step();
    Select(At({1, 2}));
    StepSeconds(0.5f);
    ConstructionCard* shown = panel.CurrentCard();
    // The press is made on the shown card's own button, not the template's. Closing moves the card
    // to Preview and does not hide it, and the two buttons swap: the open button becomes active as
    // the close button goes inactive.
    shown->closeButton->Press();
    StepSeconds(0.5f);
    EXPECT_EQ(panel.CurrentCardMovement()->CurrentState(), static_cast<int>(State::Preview));
    EXPECT_FALSE(shown->closeButton->gameObject().activeSelf());
    EXPECT_TRUE(shown->openButton->gameObject().activeSelf());
    shown->openButton->Press();
    StepSeconds(0.5f);
    EXPECT_EQ(panel.CurrentCardMovement()->CurrentState(), static_cast<int>(State::Displayed));
}

// Adds a character sheet to the same city and PlayerInterface, so buildings constructed in a test
// feed the stat lines directly.
class CharacterSheetTest : public CityPanelsTest {
protected:
    // Builds a closed sheet whose pivot slides between x -300 and x 0. As with the building panel,
    // the object is activated after its fields are set. The order of upgradeTypes matters, since
    // the listing can stop at the first upgrade that has not been built.
    CharacterSheetPanel& MakeSheet(bool levelOne) {
        slotTemplate = &GameObject::CreateTemplate("StatLine");
        auto& line = slotTemplate->AddComponent<CharacterStatDisplaySlot>();
        line.levelValueText = &Make("Level", &slotTemplate->transform()).AddComponent<Engine::UIText>();
        GameObject& object = Make("Sheet", &root->transform());
        object.SetActive(false);
        auto& sheet = object.AddComponent<CharacterSheetPanel>();
        // Opening must not pause the game here, as the tests step time to watch the slide.
        sheet.pauseGameOnOpen = false;
        sheet.activateOnOpen = false;
        sheet.animationPivot = &Make("Pivot", &object.transform()).AddComponent<Engine::RectTransform>();
        sheet.hiddenPosition = {-300, 0, 0};
        sheet.displayedPosition = {0, 0, 0};
        sheet.prefabCharacterDisplaySlot = &line;
        sheet.displayLevelOneStats = levelOne;
        sheet.upgradeTypes = {"HealthUpgrade", "DefenseUpgrade"};
        object.SetActive(true);
        return sheet;
    }
    // Collects the level texts in the order the sheet lists them, so one comparison checks the
    // number of lines, their order and their values.
    std::vector<std::string> Lines(const CharacterSheetPanel& sheet) const {
        std::vector<std::string> levels;
        for (const auto& line : sheet.StatLines()) levels.push_back(line->levelValueText->text);
        return levels;
    }
    GameObject* slotTemplate = nullptr;
};

TEST_F(CharacterSheetTest, StatLinesStopAtTheFirstUnbuiltUpgradeUnlessLevelOneIsShown) {
    CharacterSheetPanel& sheet = MakeSheet(false);
    Step();
    // Two quarries raise the second upgrade in the list but not the first. Nothing is listed
    // although one upgrade has been built, which tells stopping at a gap apart from skipping it.
    city->ConstructBuilding(*quarry, *At({1, 2}));
    city->ConstructBuilding(*quarry, *At({2, 2}));
    sheet.Open();
    EXPECT_TRUE(Lines(sheet).empty()) << "no farm: the listing stops at the first name";
    sheet.Close();
    // A level is one more than the number of buildings: one farm gives 2 and two quarries give 3.
    city->ConstructBuilding(*farm, *At({1, 1}));
    sheet.Open();
    EXPECT_EQ(Lines(sheet), (std::vector<std::string>{"2", "3"}));

    // The fields are changed while the sheet is open, so RefreshPanel has to be called for them to
    // count. Calling it twice also shows that the lines are replaced: appending would give two
    // entries of 2.
    sheet.upgradeTypes = {"MoveSpeedUpgrade", "HealthUpgrade"};
    sheet.displayLevelOneStats = true;
    sheet.RefreshPanel();
    sheet.RefreshPanel();
    EXPECT_EQ(Lines(sheet), (std::vector<std::string>{"2"}))
        << "an upgrade without construction data is skipped";
    int reported = 0;
    // Each exact match adds one to the count, so two refreshes that both warned would give 2.
    for (const std::string& line : console().Messages(Engine::LogType::Warning))
        reported +=
            line == "No construction data found for the upgrade MoveSpeedUpgrade: its stat line is skipped";
    EXPECT_EQ(reported, 1) << "and reported once";
}

TEST_F(CharacterSheetTest, OpeningTwicePlaysOneSlideAndAForcedCloseOfAHiddenSheetDoesNothing) {
    CharacterSheetPanel& sheet = MakeSheet(true);
    Step();
    // The sheet has not been opened yet, so the event must neither start a slide nor move the
    // pivot from -300.
    PlayerInterface::TriggerEvent(CharacterSheetPanel::ForceClosePanel);
    EXPECT_FALSE(sheet.Displayed());
    EXPECT_EQ(sheet.animationPivot->anchoredPosition.x, -300.f);

    sheet.Open();
    Step(6);  // 0.1 s of a 0.25 s slide
    const float midway = sheet.animationPivot->anchoredPosition.x;
    EXPECT_GT(midway, -300.f);
    EXPECT_LT(midway, 0.f);
    sheet.Open();
    Step();
    EXPECT_GT(sheet.animationPivot->anchoredPosition.x, midway)
        << "the second opening did not restart the slide";
    // With the frames already played, 0.3 s more goes past the end of the slide, so the pivot
    // rests exactly on the displayed position.
    StepSeconds(0.3f);
    EXPECT_EQ(sheet.animationPivot->anchoredPosition.x, 0.f);
    EXPECT_FALSE(sheet.Sliding());

    PlayerInterface::TriggerEvent(CharacterSheetPanel::ForceClosePanel);
    // Displayed turns false as soon as the close is asked for, while the pivot still needs its
    // slide to get back to -300.
    EXPECT_FALSE(sheet.Displayed());
    StepSeconds(0.3f);
    EXPECT_EQ(sheet.animationPivot->anchoredPosition.x, -300.f);
}

}  // namespace
