// The opponent's nameplate and the battle's gauge panel: the level or boss icon, the background by level
// difference, the slide beside the health gauge, and the gauge shown while a battle runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UIText.h"
#include "Game/Characters/BattleManager.h"
#include "Game/Interface/BattlePanel.h"
#include "Game/Interface/Gauge.h"
#include "Game/Interface/OpponentLevelDisplay.h"
#include "Tests/Game/Characters/OpponentWorld.h"

namespace CharacterTesting {
namespace {

using Engine::Color;

// Nameplate builds one opponent with its plate and leaves the gauge, pivot, icon and background in
// the fields, so a test raises an event on the hero, gauge or opponent and reads the result there.
// A second call points those fields at the new plate, so the checks on one plate must come before
// the next is built.
class OpponentDisplaysTest : public OpponentWorld {
protected:
    // The nameplate of an opponent of `level`, with the colours green from -100, yellow from 0, red from 3.
    OpponentLevelDisplay& Nameplate(int level, bool boss = false,
                                    std::vector<OpponentLevelDisplay::LevelColor> colours = {
                                        {-100, Color::green()}, {0, Color::yellow()}, {3, Color::red()}}) {
        OpponentCharacter& opponent = MakeOpponent("Bandit" + std::to_string(level), {5.f, 0.f, 0.f}, false);
        auto* settings = opponent.Settings();
        settings->level = level;
        settings->isBoss = boss;
        GameObject& plate = Make("Nameplate", &opponent.transform());
        // The plate sleeps while its fields are filled, so the component wakes with its opponent,
        // gauge and pivot already in place.
        plate.SetActive(false);
        auto& display = plate.AddComponent<OpponentLevelDisplay>();
        display.opponentCharacter = &opponent;
        gauge = &Make("Gauge", &opponent.transform()).AddComponent<Gauge>();
        display.healthGauge = gauge;
        pivot = &Make("Pivot", &plate.transform());
        display.contentPivot = &pivot->transform();
        display.levelText = &Make("Level", &pivot->transform()).AddComponent<Engine::UIText>();
        icon = &Make("Boss", &pivot->transform());
        display.bossIcon = icon;
        // The two positions lie one unit apart and the curve is linear, so the pivot's x is simply
        // minus the progress of the slide.
        display.leftPosition = {-1.f, 0.f, 0.f};
        display.centeredPosition = {0.f, 0.f, 0.f};
        display.movementCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        display.levelColors = std::move(colours);
        background = &Make("Background", &pivot->transform()).AddComponent<Engine::Image>();
        background->color = Color::white();
        display.backgroundImage = background;
        plate.SetActive(true);
        Step();
        return display;
    }

    Gauge* gauge = nullptr;
    GameObject* pivot = nullptr;
    GameObject* icon = nullptr;
    Engine::Image* background = nullptr;
};

TEST_F(OpponentDisplaysTest, TheBackgroundTakesTheColourOfTheLastStepTheLevelLeadReaches) {
    PlayerCharacter& hero = MakeHero();
    Step();
    ASSERT_EQ(hero.CurrentLevel(), 1);
    struct Case {
        int level;
        Color expected;
    };
    // The hero is level 1, so the leads are 2, 5, -10 and 0. A lead of 2 passes the step at 0 but
    // not the one at 3 and gives yellow, 5 gives red, and -10 reaches just the step at -100. The
    // lead of 0 shows that a step counts when it is met exactly.
    for (const Case& c : {Case{3, Color::yellow()}, Case{6, Color::red()}, Case{-9, Color::green()},
                          Case{1, Color::yellow()}}) {
        SCOPED_TRACE(c.level);
        OpponentLevelDisplay& display = Nameplate(c.level);
        EXPECT_EQ(background->color, Color::white()) << "not set before the hero's first level-up";
        hero.OnLevelUp.Raise();
        EXPECT_EQ(background->color, c.expected);
        EXPECT_EQ(display.GetLevelColor(), c.expected);
    }
    Nameplate(6, false, {});
    // Blue is neither the white set by Nameplate nor a colour of the table, so a write by the
    // level-up would show.
    background->color = Color::blue();
    hero.OnLevelUp.Raise();
    EXPECT_EQ(background->color, Color::blue()) << "without colours the background keeps its own";
}

TEST_F(OpponentDisplaysTest, ABossShowsItsIconAndAnyOtherOpponentItsLevel) {
    MakeHero();
    struct Case {
        bool boss;
        std::string text;
        bool icon;
    };
    // Both cases use level 4, so the difference in text and icon comes from the boss flag alone.
    for (const Case& c : {Case{false, "4", false}, Case{true, "", true}}) {
        OpponentLevelDisplay& display = Nameplate(4, c.boss);
        EXPECT_EQ(display.levelText->text, c.text);
        EXPECT_EQ(icon->activeSelf(), c.icon);
    }
}

TEST_F(OpponentDisplaysTest, ThePlateSlidesAsideWhileTheGaugeShowsAndHidesWithItsOpponent) {
    MakeHero();
    OpponentLevelDisplay& display = Nameplate(2);
    gauge->OnAppearing.Raise();
    // Half the duration on a linear curve means x = -0.5; the tolerance leaves room for the slide
    // advancing in whole frames.
    StepSeconds(gauge->AppearingDuration() / 2.f);
    EXPECT_NEAR(pivot->transform().localPosition().x, -0.5f, 0.05f);
    // Another full duration runs past the end, so the final position can be compared exactly.
    StepSeconds(gauge->AppearingDuration());
    EXPECT_EQ(pivot->transform().localPosition(), Vector3(-1.f, 0.f, 0.f));

    display.opponentCharacter->OnDeath.Raise();
    EXPECT_FALSE(display.gameObject().activeSelf());
    EXPECT_EQ(pivot->transform().localPosition(), Vector3(0.f, 0.f, 0.f)) << "back in the centre once hidden";
    // The gauge appears while the plate is hidden. The plate must still be centred after the
    // respawn, so this event may not leave a slide waiting.
    gauge->OnAppearing.Raise();
    display.opponentCharacter->OnRespawn.Raise();
    EXPECT_TRUE(display.gameObject().activeSelf());
    StepSeconds(gauge->DisappearingDuration() + 0.1f);
    EXPECT_EQ(pivot->transform().localPosition(), Vector3(0.f, 0.f, 0.f));
}

TEST_F(OpponentDisplaysTest, TheBattleGaugeShowsWhileABattleRunsAndOnceItIsWon) {
    auto& manager = Make("Battles").AddComponent<BattleManager>();
    GameObject& panelObject = Make("Battle Panel");
    panelObject.SetActive(false);
    auto& battleGauge = Make("Battle Gauge", &panelObject.transform()).AddComponent<Gauge>();
    panelObject.AddComponent<BattlePanel>().battleHealthGauge = &battleGauge;
    panelObject.SetActive(true);
    EXPECT_FALSE(battleGauge.IsDisplayed()) << "hidden as soon as the panel wakes";

    Battle battle;
    struct Case {
        Engine::Event<Battle&>* event;
        bool displayed;
    };
    // Each case reverses what the one before it left, hidden to shown to hidden to shown, so an
    // event without effect fails its check.
    for (const Case& c : {Case{&manager.OnBattleStart, true}, Case{&manager.OnBattleEnd, false},
                          Case{&manager.OnBattleWin, true}}) {
        c.event->Raise(battle);
        EXPECT_EQ(battleGauge.IsDisplayed(), c.displayed);
    }
}

}  // namespace
}  // namespace CharacterTesting
