// The cheat panel on a hero with his controller and wallet, two opponents and a save manager: what each
// switch and button does, what the panel shows when it opens, and its generated buttons and stat lines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Core/Instantiate.h"
#include "Engine/Rendering/Shapes.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UIText.h"
#include "Game/City/Building.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Debug/DebugInterface.h"
#include "Game/Interface/GaugeHP.h"
#include "Game/Interface/TextFeedback.h"
#include "Game/World/SaveManager.h"
#include "Tests/Game/Characters/OpponentWorld.h"

namespace CharacterTesting {
namespace {

using Action = PlayerController::ControllerAction;

// Raises the events of the cheat panel's switches and buttons and reads the effect back from the
// hero, his wallet, the opponents and the save manager. SetUp makes those objects first;
// BuildPanel then fills the panel's fields under an inactive canvas and activates it, so the panel
// wakes with everything in place. Labels and ButtonLabelled find the generated children by their
// text. One test calls TearDown and SetUp again for each of its cases, so SetUp has to reset all
// the state that the cases read.
class CheatPanelTest : public OpponentWorld {
protected:
    void SetUp() override {
        OpponentWorld::SetUp();
        {
            // Without the delay the hero would wake inside MakeHero, before his wallet exists as a
            // child. The waking happens when this block ends.
            Engine::Lifecycle::DeferWake wait;  // the hero finds his wallet as he wakes
            hero = &MakeHero();
            Make("Wallet", &hero->transform()).AddComponent<ResourcesContainer>();
        }
        hero->SetApplyGravity(false);
        first = &MakeOpponent("First", {20.f, 0.f, 0.f}, false);
        second = &MakeOpponent("Second", {-20.f, 0.f, 0.f}, false);
        // SetUp can run several times on one fixture object, so the count starts again here.
        // Otherwise respawns from an earlier case would be added to those of the next.
        respawns = 0;
        // Both opponents raise the same counter, so one respawn of each makes 2.
        for (OpponentCharacter* opponent : {first, second}) opponent->OnRespawn.Add([this] { ++respawns; });
        saves = &Make("Saves").AddComponent<SaveManager>();
        BuildPanel();
        Step();
    }

    // Writes the new switch straight into the panel's field through the reference. The start value
    // is set without notifying, so building the panel triggers no cheat, and the returned switch
    // lets the caller choose another start value.
    Engine::Toggle& MakeToggle(const std::string& name, Engine::Ref<Engine::Toggle>& field) {
        auto& toggle = Make(name, &canvas->transform()).AddComponent<Engine::Toggle>();
        toggle.SetIsOnWithoutNotify(false);
        field = &toggle;
        return toggle;
    }
    Engine::Button& MakeButton(const std::string& name, Engine::Ref<Engine::Button>& field) {
        auto& button = Make(name, &canvas->transform()).AddComponent<Engine::Button>();
        field = &button;
        return button;
    }

    void BuildPanel() {
        canvas = &Make("Canvas");
        // The canvas stays inactive until each field below is filled. If it were active, the panel
        // would wake as soon as it is added, with its references still empty.
        canvas->SetActive(false);
        auto& panel = canvas->AddComponent<DebugInterface>();
        panel.debugPanel = &Make("Panel", &canvas->transform()).AddComponent<Engine::RectTransform>();
        panel.playerStatsContainer =
            &Make("Stats", &canvas->transform()).AddComponent<Engine::RectTransform>();
        panel.upgradeButtonsContainer =
            &Make("UpgradeButtons", &canvas->transform()).AddComponent<Engine::RectTransform>();
        panel.weaponsContainer = &Make("Weapons", &canvas->transform()).AddComponent<Engine::RectTransform>();
        GameObject& line = GameObject::CreateTemplate("StatLine");
        panel.textPrefab = &line.AddComponent<Engine::UIText>();
        GameObject& buttonTemplate = GameObject::CreateTemplate("CheatButton");
        panel.buttonPrefab = &buttonTemplate.AddComponent<Engine::Button>();
        // The button template carries its text on a child, which is where Labels and
        // ButtonLabelled find the label of each button made from it.
        Make("Label", &buttonTemplate.transform()).AddComponent<Engine::UIText>();
        MakeButton("Open", panel.openPanelButton);
        MakeButton("Close", panel.closePanelButton);
        MakeButton("Reload", panel.reloadScene);
        MakeButton("Respawn", panel.respawnOpponents);
        MakeButton("Kill", panel.killPlayer);
        MakeToggle("Resources", panel.infinteResourcesToggle);
        MakeToggle("Life", panel.infiniteLifepointsToggle);
        // The one switch that starts on, so that the first test can see the panel turn it off.
        MakeToggle("Opponents", panel.opponentsInvincibleToggle).SetIsOnWithoutNotify(true);
        MakeToggle("Doors", panel.unlockAllDoorToggle);
        MakeToggle("Reset", panel.resetDataToggle);
        GameObject& swordObject = Make("Greatsword");
        auto& sword = swordObject.AddComponent<MeleeWeapon>();
        sword.socketName = "Hand";
        // One weapon gives one button, labelled with the object's name, Greatsword, and not with
        // the socket name.
        panel.weapons.emplace_back(&sword);
        canvas->SetActive(true);
        // The local reference hides the member of the same name, hence the explicit this.
        this->panel = &panel;
    }

    // The texts come back in child order, so comparing them also checks the order in which the
    // panel made them. Children without a text are left out, which shortens the list instead of
    // adding an empty entry.
    std::vector<std::string> Labels(Engine::RectTransform& rect) const {
        const Engine::Transform& container = rect.transform();
        std::vector<std::string> texts;
        for (int i = 0; i < container.childCount(); ++i)
            if (auto* text = container.GetChild(i)->gameObject().GetComponentInChildren<Engine::UIText>(true))
                texts.push_back(text->text);
        return texts;
    }
    Engine::Button& ButtonLabelled(Engine::RectTransform& rect, const std::string& label) {
        const Engine::Transform& container = rect.transform();
        for (int i = 0; i < container.childCount(); ++i) {
            GameObject& child = container.GetChild(i)->gameObject();
            auto* text = child.GetComponentInChildren<Engine::UIText>(true);
            if (text && text->text == label) return *child.GetComponent<Engine::Button>();
        }
        // A reference cannot be null, so a missing label is recorded as a failure and the Open
        // button stands in for it. The test then goes on, and a click on the result opens the
        // panel.
        ADD_FAILURE() << "no button " << label;
        return *panel->openPanelButton;
    }

    PlayerCharacter* hero = nullptr;
    OpponentCharacter* first = nullptr;
    OpponentCharacter* second = nullptr;
    int respawns = 0;
    SaveManager* saves = nullptr;
    GameObject* canvas = nullptr;
    DebugInterface* panel = nullptr;
};

TEST_F(CheatPanelTest, StartsHiddenWithItsButtonsAndTheOpponentSwitchOff) {
    EXPECT_FALSE(panel->debugPanel->gameObject().activeSelf());
    EXPECT_TRUE(panel->openPanelButton->gameObject().activeSelf());
    EXPECT_FALSE(panel->opponentsInvincibleToggle->isOn()) << "the switch is turned off as the panel wakes";
    // The hidden panel must leave the controls alone: only opening it takes Move and Joystick
    // away.
    EXPECT_TRUE(hero->Controller()->IsAllowed(Action::Move));
    EXPECT_TRUE(hero->Controller()->IsAllowed(Action::Joystick));
    EXPECT_EQ(Labels(*panel->upgradeButtonsContainer),
              (std::vector<std::string>{"MoveSpeedUpgrade", "AttackSpeedUpgrade", "AttackPowerUpgrade",
                                        "CriticalPowerUpgrade", "CriticalChanceUpgrade", "HealthUpgrade",
                                        "HarvestSpeedUpgrade", "DefenseUpgrade"}));
    EXPECT_EQ(Labels(*panel->weaponsContainer), (std::vector<std::string>{"Greatsword"}));
}

// Runs nine actions against nine probes. After each action its own probe must hold, and the other
// eight must give the same answer as before it, so a switch wired to the wrong effect fails twice:
// once for the effect that is lacking and once for the one that appeared.
TEST_F(CheatPanelTest, EachActionChangesWhatItNamesAndNothingElse) {
    struct Case {
        const char* action;
        // The functions reach hero, panel and the opponents through the fixture when they are
        // called, so after a new SetUp they act on the new objects. Copies of those pointers taken
        // here would be stale from the first case on.
        std::function<void()> act;
        std::function<bool()> done;
    };
    const std::vector<Case> cases = {
        {"open", [&] { panel->openPanelButton->onClick.Raise(); },
         [&] {
             return panel->debugPanel->gameObject().activeSelf() &&
                    !panel->openPanelButton->gameObject().activeSelf() &&
                    !hero->Controller()->IsAllowed(Action::Move) &&
                    !hero->Controller()->IsAllowed(Action::Joystick);
         }},
        {"infinite resources", [&] { panel->infinteResourcesToggle->SetIsOn(true); },
         [&] { return hero->Wallet()->infiniteValues; }},
        {"infinite life", [&] { panel->infiniteLifepointsToggle->SetIsOn(true); },
         [&] { return hero->Invincible(); }},
        {"invincible opponents", [&] { panel->opponentsInvincibleToggle->SetIsOn(true); },
         [&] { return first->Invincible() && second->Invincible(); }},
        {"unlock all doors", [&] { panel->unlockAllDoorToggle->SetIsOn(true); },
         [&] { return hero->canUnlockAllDoors; }},
        {"reset data", [&] { panel->resetDataToggle->SetIsOn(true); },
         [&] {
             // The reset switch has two effects, and the probe asks for both: the reset is enabled
             // and no trigger saves automatically any more.
             return panel->ResetDataEnabled() &&
                    saves->PersistentDataAutoSave() == SaveManager::TriggerSave::None;
         }},
        {"kill", [&] { panel->killPlayer->onClick.Raise(); }, [&] { return hero->IsDead(); }},
        {"respawn opponents",
         [&] {
             // Only the first opponent is killed, yet two respawns are expected, because the
             // button respawns the living one too.
             first->Die(Damage(1.f, nullptr));
             panel->respawnOpponents->onClick.Raise();
         },
         [&] { return respawns == 2 && !first->IsDead(); }},
        {"give weapon", [&] { ButtonLabelled(*panel->weaponsContainer, "Greatsword").onClick.Raise(); },
         [&] { return hero->EquipmentManager()->CurrentWeapon() == panel->weapons[0].get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Builds the whole scene anew for each case, so that no effect of an earlier action can
        // reach a later probe.
        TearDown();
        SetUp();
        std::vector<bool> before;
        // The probes are read before the action instead of being taken as false, so the comparison
        // also holds for one that is already true in a fresh scene.
        for (const Case& other : cases) before.push_back(other.done());
        c.act();
        // Gives effects that wait for the next frame the chance to appear before the probes are
        // read again.
        Step();
        for (size_t i = 0; i < cases.size(); ++i) {
            // This compares pointers, not text. It works because c is an element of the same
            // vector, so only its own entry has the same pointer.
            if (cases[i].action == c.action)
                EXPECT_TRUE(cases[i].done()) << "the action took no effect";
            else
                EXPECT_EQ(cases[i].done(), before[i]) << "the action changed " << cases[i].action;
        }
    }
}

TEST_F(CheatPanelTest, SwitchesTurnedOffUndoTheirEffect) {
    panel->infinteResourcesToggle->SetIsOn(true);
    panel->infiniteLifepointsToggle->SetIsOn(true);
    panel->unlockAllDoorToggle->SetIsOn(true);
    panel->resetDataToggle->SetIsOn(true);
    // All four were switched on together and are now switched off one after another, so each must
    // undo its own effect without help from the others.
    for (Engine::Toggle* toggle : {panel->infinteResourcesToggle.get(), panel->infiniteLifepointsToggle.get(),
                                   panel->unlockAllDoorToggle.get(), panel->resetDataToggle.get()})
        toggle->SetIsOn(false);
    EXPECT_FALSE(hero->Wallet()->infiniteValues);
    EXPECT_FALSE(hero->Invincible());
    EXPECT_FALSE(hero->canUnlockAllDoors);
    EXPECT_EQ(saves->PersistentDataAutoSave(), SaveManager::TriggerSave::All)
        << "with the reset off every trigger saves again";
}

TEST_F(CheatPanelTest, OpeningShowsTheHerosStateWithoutChangingIt) {
    // Set on the hero directly, so the panel's switch still says off. Opening must copy the hero's
    // state into the switch and not the other way round, which would take his invincibility away.
    hero->SetInvincible(true);
    panel->openPanelButton->onClick.Raise();
    EXPECT_TRUE(panel->infiniteLifepointsToggle->isOn());
    EXPECT_TRUE(hero->Invincible());
    // The opposite value is checked as well: what is off on the hero shows as off and stays off.
    EXPECT_FALSE(panel->infinteResourcesToggle->isOn());
    EXPECT_FALSE(hero->Wallet()->infiniteValues);
    panel->closePanelButton->onClick.Raise();
    EXPECT_FALSE(panel->debugPanel->gameObject().activeSelf());
    EXPECT_TRUE(hero->Controller()->IsAllowed(Action::Move)) << "closing gives the joystick back";
}

TEST_F(CheatPanelTest, UpgradeButtonsAddUpgradesAndTheStatLinesCountThem) {
    // The same button is clicked twice, so the panel has to keep its generated buttons alive after
    // a click.
    Engine::Button& health = ButtonLabelled(*panel->upgradeButtonsContainer, "HealthUpgrade");
    health.onClick.Raise();
    health.onClick.Raise();
    ButtonLabelled(*panel->upgradeButtonsContainer, "DefenseUpgrade").onClick.Raise();
    // Three clicks still leave eight lines; adding the lines anew on each click would give 24.
    // Upgrades without a click are listed with 0.
    EXPECT_EQ(Labels(*panel->playerStatsContainer),
              (std::vector<std::string>{"MoveSpeedUpgrade:0", "AttackSpeedUpgrade:0", "AttackPowerUpgrade:0",
                                        "CriticalPowerUpgrade:0", "CriticalChanceUpgrade:0",
                                        "HealthUpgrade:2", "HarvestSpeedUpgrade:0", "DefenseUpgrade:1"}))
        << "each line is written in place, not added again";
    // Each click adds its own entry, in order: two for health and one for defence.
    ASSERT_EQ(panel->Upgrades().size(), 3u);
    EXPECT_EQ(panel->Upgrades()[0]->TypeName(), "HealthUpgrade");
}

TEST_F(CheatPanelTest, AnUpgradeComesFromTheCatalogueWhenItHasThatType) {
    GameObject& hospital = GameObject::CreateTemplate("Hospital");
    auto bonus = std::make_unique<HealthUpgrade>();
    bonus->healthUpgrade = 7.f;
    // Ownership moves to the building in the next line, so the plain pointer is kept here to
    // recognise the object later.
    BuildingUpgrade* shared = bonus.get();
    hospital.AddComponent<Building>().upgrade = std::move(bonus);
    auto catalogue = std::make_unique<ConstructionDataList>();
    catalogue->upgradesConstructionDatas.emplace_back().prefabBuilding = &hospital;
    // The panel has already woken by now and still finds the catalogue, so it is looked up when an
    // upgrade is added, not when the panel wakes.
    Engine::Resources::Register("Quorvel/ConstructionDataList", std::move(catalogue));
    panel->AddUpgrade("HealthUpgrade");
    panel->AddUpgrade("DefenseUpgrade");
    // Three names are passed but two upgrades are expected: an unknown name leaves no entry
    // behind, not even a null one.
    panel->AddUpgrade("NoSuchUpgrade");
    ASSERT_EQ(panel->Upgrades().size(), 2u) << "a name that is no upgrade adds nothing";
    EXPECT_EQ(panel->Upgrades()[0], shared) << "the catalogue's own upgrade is used";
    EXPECT_EQ(panel->Upgrades()[1]->TypeName(), "DefenseUpgrade") << "a type the catalogue lacks is made";
}

TEST_F(CheatPanelTest, TheKillCheatsLargestHitReadsClampedAndIsStoppedByInvincibility) {
    // The hero's floating damage texts and his health gauge with its numbers.
    Make("City").AddComponent<PlayerCity>();
    auto& textTemplate = GameObject::CreateTemplate("DamageText").AddComponent<Engine::UIText>();
    GameObject& point = Make("Feedback", &hero->transform());
    // Like the canvas, the feedback object sleeps while its fields are filled and wakes with its
    // character already set. The gauge below is built the same way.
    point.SetActive(false);
    auto& feedback = point.AddComponent<TextFeedback>();
    feedback.prefabTextMesh = &textTemplate;
    feedback.usedForUpgrades = false;
    feedback.usedForHealth = true;
    feedback.character = hero;
    point.SetActive(true);
    GameObject& gaugeObject = Make("Gauge", &hero->transform());
    gaugeObject.SetActive(false);
    auto& gauge = gaugeObject.AddComponent<GaugeHP>();
    gauge.gauge = &Make("Front", &gaugeObject.transform()).AddComponent<Engine::Rectangle>();
    gauge.gaugeBackground = &Make("Back", &gaugeObject.transform()).AddComponent<Engine::Rectangle>();
    Engine::TextMesh& numbers = Make("Numbers", &gaugeObject.transform()).AddComponent<Engine::TextMesh>();
    gauge.numbers = &numbers;
    gauge.showNumbers = true;
    // A full gauge stays visible, so when it is found hidden at the end, the cause is the hero's
    // death and not his full health.
    gauge.hideWhenFull = false;
    gauge.healthObject = hero;
    gaugeObject.SetActive(true);
    Step();
    // The text at full health is remembered instead of spelled out, so the test does not depend on
    // the hero's maximum.
    const std::string full = numbers.text;
    ASSERT_FALSE(full.empty());

    float taken = 0.f;
    // Damage arrives as a negative change. The listener keeps the last one, which lets the test
    // see the size of the hit even when no health is lost.
    hero->OnHealthChanged.Add([&](float change, bool) { taken = change; });
    hero->SetInvincible(true);
    // Called directly this time and through the button further down, so both ways to the cheat are
    // covered.
    panel->KillPlayer();
    Step();
    EXPECT_FALSE(hero->IsDead()) << "the hero's own invincibility decides";
    EXPECT_EQ(taken, -std::numeric_limits<float>::max()) << "the hit is the largest finite amount";
    ASSERT_NE(feedback.InstancedTextFeedback(), nullptr);
    // The hit of about 3.4e38 lies far outside the range of a 32-bit integer, and converting it
    // unchecked would be undefined behaviour. The text shows the largest int, 2147483647, instead.
    EXPECT_EQ(feedback.InstancedTextFeedback()->GetComponent<Engine::UIText>()->text, "2147483647");
    // An invincible hero still reports the hit and shows its text, but his health and the gauge
    // stay full.
    EXPECT_EQ(numbers.text, full);
    EXPECT_FLOAT_EQ(gauge.GetNormalizedHealth(), 1.f);

    // The same hit now goes through. The reported change is again the full amount and is not cut
    // down to the health the hero had left.
    hero->SetInvincible(false);
    panel->killPlayer->onClick.Raise();
    Step();
    EXPECT_TRUE(hero->IsDead());
    EXPECT_EQ(taken, -std::numeric_limits<float>::max());
    EXPECT_EQ(feedback.InstancedTextFeedback()->GetComponent<Engine::UIText>()->text, "2147483647");
    // The dead hero's gauge reads empty and hides; its numbers read 0.
    EXPECT_EQ(hero->GetCurrentHealth(), 0.f);
    // Health ends at exactly 0 and not at a huge negative number, so the gauge's share is 0 as
    // well.
    EXPECT_EQ(gauge.GetNormalizedHealth(), 0.f);
    EXPECT_FALSE(gauge.IsDisplayed());
    // The gauge is hidden by now. Calling the update directly means the check does not depend on a
    // hidden gauge refreshing its own text.
    gauge.UpdateNumbers();
    EXPECT_EQ(numbers.text, "0");
    EXPECT_EQ(console().Messages(Engine::LogType::Error), std::vector<std::string>{});
}

TEST_F(CheatPanelTest, ActionsWithoutTheirObjectsDoNothing) {
    Engine::Destroy(&hero->gameObject());
    Engine::Destroy(&saves->gameObject());
    Engine::Destroy(&first->gameObject());
    Engine::Destroy(&second->gameObject());
    // Destroy takes effect later, and this Step carries it out. From here on hero, saves, first
    // and second point to destroyed objects, so the test may only go through the panel.
    Step();
    panel->openPanelButton->onClick.Raise();
    panel->infinteResourcesToggle->SetIsOn(true);
    panel->infiniteLifepointsToggle->SetIsOn(true);
    panel->unlockAllDoorToggle->SetIsOn(true);
    panel->resetDataToggle->SetIsOn(true);
    panel->killPlayer->onClick.Raise();
    panel->respawnOpponents->onClick.Raise();
    // The weapon button is still there although the hero is gone, since it belongs to the panel;
    // its click finds nobody to equip.
    ButtonLabelled(*panel->weaponsContainer, "Greatsword").onClick.Raise();
    Step();
    EXPECT_EQ(console().Messages(Engine::LogType::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace CharacterTesting
