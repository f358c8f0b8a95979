// Health, hits, death, revival and line of sight of the character base, and the combat it joins.
#include <string>
#include <vector>

#include "Engine/Physics/Physics.h"
#include "Tests/Game/Characters/CharacterWorld.h"

namespace CharacterTesting {
namespace {

class CharacterTest : public CharacterWorld {};

// An explicit tag wins over everything. Without one the tag is the source's name and the damage
// type, and without a source just the type.
TEST_F(CharacterTest, DamageTagsNameTheSourceAndType) {
    Game::Character& sword = MakeCharacter("Sword", {});
    struct Case {
        Engine::Object* source;
        std::string tag;
        const char* expected;
    } cases[] = {{nullptr, "", "Default"}, {&sword, "", "Sword:Default"}, {&sword, "Spike", "Spike"}};
    for (const Case& c : cases)
        EXPECT_EQ(Damage(5.f, c.source, false, Damage::DamageType::Default, c.tag).Tag(), c.expected);
    // The text form gives the amount with two decimals, followed directly by the tag.
    EXPECT_EQ(Damage(5.f, &sword).ToString(), "Damage:[5.00]Sword:Default");
    EXPECT_TRUE(Damage(1.f, &sword).SourceTypeIs<Game::Character>());
    // A hit without a source matches no source type, so callers need no null check of their own
    // before asking.
    EXPECT_FALSE(Damage(1.f, nullptr).SourceTypeIs<Game::Character>());
}

// Covers the order a kill must keep: the health change is reported first and the death after it.
TEST_F(CharacterTest, AKillingHitLeavesExactlyZeroReportsThenDiesOnTheDeadLayer) {
    Game::Character& target = MakeCharacter("Target", {});
    std::vector<std::string> events;
    target.OnHealthChanged.Add([&](float change, bool critical) {
        events.push_back("health " + std::to_string(static_cast<int>(change)) + (critical ? " crit" : ""));
    });
    target.OnDeath.Add([&] { events.push_back("death"); });
    // 30 damage against 25 health: the health stops at 0 instead of -5, while the event still
    // reports the full -30. The third argument marks the hit as critical.
    target.TakeDamage(Damage(30.f, nullptr, true));
    EXPECT_EQ(target.CurrentHealth(), 0.f);
    EXPECT_TRUE(target.IsDead());
    EXPECT_EQ(events, (std::vector<std::string>{"health -30 crit", "death"}));
    EXPECT_EQ(target.gameObject().layer(), DeadLayer());
    target.TakeDamage(Damage(5.f, nullptr));  // a dead character ignores hits
    EXPECT_EQ(events.size(), 2u);
}

// The reported change is what was asked for, not what was gained, so listeners cannot add the
// changes up to get the health.
TEST_F(CharacterTest, HealsReportTheAmountAskedAndReviveRespawnsOnlyTheDead) {
    Game::Character& target = MakeCharacter("Target", {2.f, 0.f, 0.f});
    std::vector<float> changes;
    int respawns = 0;
    target.OnHealthChanged.Add([&](float change, bool) { changes.push_back(change); });
    target.OnRespawn.Add([&] { ++respawns; });
    target.TakeDamage(Damage(5.f, nullptr));
    // From 20, a heal of 10 is capped at 25. The gain is 5 but the event says 10.
    target.Heal(10.f);
    EXPECT_EQ(target.CurrentHealth(), 25.f);
    target.Heal(10.f);  // full: nothing to report
    EXPECT_EQ(changes, (std::vector<float>{-5.f, 10.f}));
    EXPECT_FLOAT_EQ(target.NormalizedHealth(), 1.f);

    target.TakeDamage(Damage(5.f, nullptr));
    // Reviving a living character only fills its health from 20 to 25 and raises no respawn.
    target.Revive();
    EXPECT_EQ(target.CurrentHealth(), 25.f);
    EXPECT_EQ(respawns, 0);

    // Moved away from its starting place, so that the return to (2, 0, 0) after the revival can be
    // seen.
    target.transform().SetPosition({9.f, 0.f, 9.f});
    target.Die(Damage(1.f, nullptr));
    // Die was called directly with health at 25, so the ratio is still 1 although the character is
    // dead. Dead and zero health are separate states.
    EXPECT_FLOAT_EQ(target.NormalizedHealth(), 1.f - 0.f / 25.f);  // dying does not touch health itself
    target.Revive();
    EXPECT_EQ(respawns, 1);
    EXPECT_FALSE(target.IsDead());
    EXPECT_TRUE(target.transform().position() == Vector3(2.f, 0.f, 0.f));
}

// 15 of 20 gives 0.75. A maximum of 0 must give 0, since dividing 0 by 0 would yield NaN.
TEST_F(CharacterTest, NormalizedHealthIsCurrentOverMaximumAndZeroWithoutMaximum) {
    Game::Character& target = MakeCharacter("Target", {}, 20.f);
    target.TakeDamage(Damage(5.f, nullptr));
    EXPECT_FLOAT_EQ(target.NormalizedHealth(), 0.75f);
    Game::Character& empty = MakeCharacter("Empty", {}, 0.f);
    EXPECT_EQ(empty.NormalizedHealth(), 0.f);
}

// Invincibility protects the health only: both events are still raised, with -40 reported, while
// 25 points remain and nobody dies.
TEST_F(CharacterTest, InvincibleHitsStillReportTheFullChange) {
    Game::Character& target = MakeCharacter("Target", {});
    target.SetInvincible(true);
    float change = 0.f;
    int taken = 0;
    target.OnHealthChanged.Add([&](float c, bool) { change = c; });
    target.OnDamageTaken.Add([&] { ++taken; });
    target.TakeDamage(Damage(40.f, nullptr));
    EXPECT_EQ(target.CurrentHealth(), 25.f);
    EXPECT_EQ(change, -40.f);
    EXPECT_EQ(taken, 1);
    EXPECT_FALSE(target.IsDead());
}

TEST_F(CharacterTest, LineOfSightStopsAtWallsAndAtTheRangeInclusive) {
    Game::Character& viewer = MakeCharacter("Viewer", {});
    Game::Character& target = MakeCharacter("Target", {12.f, 0.f, 0.f});
    // No frame runs between placing the characters and the query, so the physics scene has to be
    // given the new positions by hand.
    Engine::Physics::SyncTransforms();
    EXPECT_TRUE(viewer.InLineOfSight(target, 12.f));
    EXPECT_FALSE(viewer.InLineOfSight(target, 11.9f));
    // This overload looks from a given point: from x = 4 to x = 12 is exactly 8, which still
    // counts as in range.
    EXPECT_TRUE(viewer.InLineOfSight(target, Vector3(4.f, 0.f, 0.f), 8.f));

    // The wall stands halfway between the two at the height of the aim points, on the one layer
    // their sight mask includes.
    GameObject& wall = Make("Wall");
    wall.SetLayer(WallLayer());
    wall.transform().SetPosition({6.f, 1.f, 0.f});
    wall.AddComponent<Engine::BoxCollider>();
    Engine::Physics::SyncTransforms();
    // Without a range limit only the wall can be the reason for the refusal.
    EXPECT_FALSE(viewer.InLineOfSight(target, Game::Character::kNoRange));
}

// The same attack is made twice with only the target's flag changed. A refusal leaves the attacker
// out as well, and no combat is created.
TEST_F(CharacterTest, AttackingATargetThatCannotFightJoinsNoCombat) {
    Game::Character& attacker = MakeCharacter("Attacker", {});
    Game::Character& target = MakeCharacter("Target", {1.f, 0.f, 0.f});
    target.SetCanCombat(false);
    attacker.Attack(target);
    EXPECT_FALSE(attacker.IsCombating());
    EXPECT_EQ(combat->CurrentCombat(), nullptr);
    target.SetCanCombat(true);
    attacker.Attack(target);
    EXPECT_TRUE(attacker.IsCombating());
}

// Combat manager.

TEST_F(CharacterTest, CombatStartsBeforeItsFirstAddAndGroupsJoinInOneFrame) {
    // Neither character has to attack: adding the first one creates the combat, and the second
    // joins the same one, so there is a single start.
    Game::Character& a = MakeCharacter("A", {});
    Game::Character& b = MakeCharacter("B", {1.f, 0.f, 0.f});
    std::vector<std::string> events;
    combat->OnCombatStart.Add([&] { events.push_back("start"); });
    combat->OnAddCombatant.Add([&](Game::Character& c) { events.push_back("add " + c.gameObject().name()); });
    a.OnCombatStart.Add([&] { events.push_back("A fights"); });
    combat->AddCombatant(a);
    combat->AddCombatant(b);
    combat->AddCombatant(a);  // already in: nothing
    // A woke before this test listened, so it hears its own add first.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "A fights", "add A", "add B"}));
    EXPECT_TRUE(b.IsCombating());
}

TEST_F(CharacterTest, CombatEndsAfterASecondWhenTheLastOpponentDiesOrLeaves) {
    Game::Character& a = MakeCharacter("A", {});
    Game::Character& b = MakeCharacter("B", {1.f, 0.f, 0.f});
    int ends = 0;
    combat->OnCombatEnd.Add([&] { ++ends; });
    a.Attack(b);
    b.TakeDamage(Damage(1.f, &a));
    // Leaves a as the only combatant. The frames that follow show that this alone does not end the
    // combat.
    b.Die(Damage(1.f, &a));
    Step(70);
    EXPECT_EQ(ends, 0) << "a lone character that is not the hero keeps the combat going";
    EXPECT_TRUE(a.IsCombating());
    // Taking out the last combatant ends the combat within the call itself, so the count is
    // checked without another frame.
    combat->RemoveCombatant(a);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(a.IsCombating());
    EXPECT_EQ(combat->CurrentCombat(), nullptr);

    // With no combat running, a further removal logs a message and changes nothing.
    combat->RemoveCombatant(a);
    EXPECT_TRUE(console().Contains("Try to remove combatant from null combat."));
}

TEST_F(CharacterTest, TheHeroLeftAloneEndsTheCombatAtTheFirstCheckAfterASecond) {
    PlayerCharacter& hero = MakeHero();
    // 1 point of health against a hit of 5, so the opponent joins and dies in the same call and
    // the hero is left alone.
    Game::Character& opponent = MakeCharacter("Opponent", {1.f, 0.f, 0.f}, 1.f);
    int ends = 0;
    combat->OnCombatEnd.Add([&] { ++ends; });
    combat->AddCombatant(hero);
    opponent.TakeDamage(Damage(5.f, &hero));  // joins, then dies of the blow
    EXPECT_NE(combat->CurrentCombat(), nullptr);
    // 0.9 s is still inside the first second. The next 0.2 s brings it to 1.1 s, and the following
    // check ends the combat.
    StepSeconds(0.9f);
    EXPECT_EQ(ends, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(hero.IsCombating());
}

TEST_F(CharacterTest, ADeathThatEndsTheCombatInsideADamageHandlerKeepsTheListsWhole) {
    Game::Character& a = MakeCharacter("A", {});
    Game::Character& b = MakeCharacter("B", {1.f, 0.f, 0.f});
    combat->AddCombatant(a);
    // Takes the combat past its first second, so the deaths below can end it at once, inside the
    // damage call.
    StepSeconds(1.1f);
    // While b's hit is still being processed, a dies and leaves b alone in an expired combat.
    b.OnDamageTaken.Add([&] {
        // Both deaths happen while b's own hit is still being handled, so combatants are removed
        // and the combat ends beneath a call that is still running.
        a.Die(Damage(1.f, nullptr));
        b.Die(Damage(1.f, nullptr));
    });
    // The hit takes only 1 of b's 25 points, so b dies by the handler and not by the blow itself.
    b.TakeDamage(Damage(1.f, nullptr));
    EXPECT_EQ(combat->CurrentCombat(), nullptr);
    EXPECT_TRUE(a.IsDead() && b.IsDead());
}

}  // namespace
}  // namespace CharacterTesting
