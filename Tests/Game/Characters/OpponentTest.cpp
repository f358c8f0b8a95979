// The opponent's body and brain: respawn rules and the respawn watch, death with its analytics, the
// vision cone and the target search, the weapon statistics from the settings, and the AI's main path
// from patrol to pursuit and back when the group drops its aggression.
#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Physics/Physics.h"
#include "Tests/Game/Characters/OpponentWorld.h"

namespace CharacterTesting {
namespace {

using Respawn = OpponentCharacter::RespawnType;
using GroupRespawn = OpponentGroupController::GroupRespawnType;

// Exercises opponents one rule at a time: who comes back after death and when, what a revival
// restores, which events and analytics a death sends, whom they notice, and how their brain
// changes state. Tests build an opponent with or without a brain, and add a still hero only where
// his distance or presence matters. Time-based rules are checked just before and just after their
// limit, so the waits within a test add up and cannot be changed singly. State changes of the
// brain are requested first and seen only after further frames.
class OpponentTest : public OpponentWorld {};

TEST_F(OpponentTest, RespawnRulesFollowTheTypeBitsAndTheGroupsManagement) {
    // The group's management alone decides the two self columns, and the type alone decides
    // whether the hero's death counts. The last column mixes both: Never stays dead on its own,
    // comes back in a group that manages nothing, and stays dead again where the group manages
    // respawning. No frame runs, so the answers must hold before the opponent starts.
    struct Case {
        Respawn type;
        bool grouped;
        GroupRespawn management;
        bool selfRespawn, selfHeal, playerDie, willRespawn;
    } cases[] = {
        {Respawn::Never, false, GroupRespawn::None, true, true, false, false},
        {Respawn::WhenPlayerDie, false, GroupRespawn::None, true, true, true, true},
        {Respawn::WhenHeDie, false, GroupRespawn::None, true, true, false, true},
        {Respawn::Default, false, GroupRespawn::None, true, true, true, true},
        {Respawn::Never, true, GroupRespawn::None, true, true, false, true},
        {Respawn::Never, true, GroupRespawn::RespawnManagedByGroup, false, true, false, false},
        {Respawn::Default, true, GroupRespawn::HealManagedByGroup, true, false, true, true},
        {Respawn::Never, true, GroupRespawn::AllManagedByGroup, false, false, false, false},
        {Respawn::WhenHeDie, true, GroupRespawn::AllManagedByGroup, false, false, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        OpponentCharacter& opponent =
            *MakeOpponentParts("O" + std::to_string(n++), {}, false, c.type).character;
        if (c.grouped) MakeGroup("G" + std::to_string(n), {&opponent}, c.management);
        // The count was already raised when the name was made, so a failure reports the row
        // counted from one: trace 1 belongs to O0.
        SCOPED_TRACE(n);
        EXPECT_EQ(opponent.IsGrouped(), c.grouped);
        EXPECT_EQ(opponent.SelfManageRespawn(), c.selfRespawn);
        EXPECT_EQ(opponent.SelfManageHealing(), c.selfHeal);
        EXPECT_EQ(opponent.ShouldRespawnWhenPlayerDie(), c.playerDie);
        EXPECT_EQ(opponent.WillRespawn(), c.willRespawn);
    }
}

TEST_F(OpponentTest, TheWatchWaitsTenSecondsThenTwoUninterruptedSecondsWithTheHeroFar) {
    PlayerCharacter& hero = MakeStillHero({5.f, 0.f, 0.f});
    OpponentCharacter& opponent = *MakeOpponentParts("Guard", {}, false, Respawn::WhenHeDie).character;
    int respawns = 0;
    opponent.OnRespawn.Add([&] { ++respawns; });
    Step();
    opponent.Die(Damage(1.f, nullptr));
    // Long enough for the ten seconds and the two after them, so only the hero's closeness can be
    // holding the respawn back.
    StepSeconds(12.f);
    EXPECT_TRUE(opponent.IsDead()) << "the hero stayed close to the start position";
    hero.transform().SetPosition({30.f, 0.f, 0.f});
    // Together with the wait after the interruption this makes 3 s with the hero far, more than
    // the two required. That the opponent is still dead then shows that the count restarted;
    // another 0.6 s brings the unbroken stretch to 2.1 s.
    StepSeconds(1.5f);
    hero.transform().SetPosition({10.f, 0.f, 0.f});  // comes closer: the far count starts over
    Step();
    hero.transform().SetPosition({25.f, 0.f, 0.f});  // exactly the distance counts as far
    StepSeconds(1.5f);
    EXPECT_TRUE(opponent.IsDead());
    StepSeconds(0.6f);
    EXPECT_FALSE(opponent.IsDead());
    EXPECT_EQ(respawns, 1);
    // Long enough for another full watch, which must not run for an opponent that is alive.
    StepSeconds(15.f);
    EXPECT_EQ(respawns, 1);
}

TEST_F(OpponentTest, WithoutAHeroTheWatchRespawnsRightAfterItsDurationAndARevivalIsNotRepeated) {
    OpponentCharacter& opponent = *MakeOpponentParts("Guard", {}, false, Respawn::WhenHeDie).character;
    int respawns = 0;
    opponent.OnRespawn.Add([&] { ++respawns; });
    Step();
    opponent.Die(Damage(1.f, nullptr));
    StepSeconds(9.9f);
    EXPECT_TRUE(opponent.IsDead());
    // Respawned at 10.1 s: with no hero to wait for, the two extra seconds do not apply.
    StepSeconds(0.2f);
    EXPECT_EQ(respawns, 1);

    // Revived during the watch: the watch ends without a second respawn.
    opponent.Die(Damage(1.f, nullptr));
    StepSeconds(3.f);
    opponent.Revive();
    // Runs past the moment at which the abandoned watch would have ended. The count of 2 is one
    // respawn from the first watch and one from Revive itself.
    StepSeconds(12.f);
    EXPECT_EQ(respawns, 2);
    EXPECT_FALSE(opponent.IsDead());
}

TEST_F(OpponentTest, RespawnRestoresLayersPositionAndDefaultEquipmentWithStatsFromTheSettings) {
    OpponentParts parts = MakeOpponentParts("Guard", {3.f, 0.f, 4.f}, false, Respawn::WhenHeDie);
    OpponentCharacter& opponent = *parts.character;
    // The last entry belongs to the opponent just made, so it must be fetched before another one
    // is created.
    OpponentCharacterSettings& settings = *opponentSettings.back();
    // Set before the sword is equipped, so that the weapon takes its damage and range from the
    // settings and not from its own values.
    settings.weaponDamage = 7.f;
    settings.weaponRange = 4.f;
    MeleeWeapon& sword = MakeOpponentSword("GuardSword");
    // The list tells a revival what to put back on; Equip below only puts the sword in hand for
    // now.
    opponent.EquipmentManager()->defaultEquipments.emplace_back(&sword);
    opponent.EquipmentManager()->Equip(&sword);
    ASSERT_EQ(opponent.CurrentWeapon(), &sword);
    EXPECT_EQ(opponent.GetWeaponRange(), 4.f);
    EXPECT_EQ(sword.baseDamage, 7.f);

    opponent.Die(Damage(30.f, nullptr));
    EXPECT_EQ(opponent.gameObject().layer(), DeadLayer());
    // Weapon and position are changed while it is dead, so that finding both restored can only be
    // the work of Revive.
    opponent.EquipmentManager()->Unequip(sword);
    opponent.transform().SetPosition({20.f, 0.f, 20.f});
    opponent.Revive();
    EXPECT_FALSE(opponent.IsDead());
    EXPECT_EQ(opponent.CurrentHealth(), 25.f);
    EXPECT_EQ(opponent.gameObject().layer(), OpponentLayer());
    // The rig has a layer of its own and must return to that one, not to the layer of the root
    // object.
    EXPECT_EQ(parts.rig->layer(), Engine::Layers::NameToLayer("OpponentBody"));
    EXPECT_TRUE(opponent.transform().position() == Vector3(3.f, 0.f, 4.f));
    EXPECT_EQ(opponent.CurrentWeapon(), &sword);
}

TEST_F(OpponentTest, TheHerosRespawnRevivesOnlyOpponentsThatComeBackWithHim) {
    PlayerCharacter& hero = MakeStillHero();
    OpponentCharacter& withHero = *MakeOpponentParts("WithHero", {}, false, Respawn::WhenPlayerDie).character;
    OpponentCharacter& alone = *MakeOpponentParts("Alone", {}, false, Respawn::WhenHeDie).character;
    OpponentCharacter& wounded = *MakeOpponentParts("Wounded", {}, false, Respawn::Never).character;
    Step();
    withHero.Die(Damage(1.f, nullptr));
    alone.Die(Damage(1.f, nullptr));
    wounded.TakeDamage(Damage(10.f, nullptr));
    // Far less than the ten seconds of the watch, so whoever is alive below was revived by the
    // hero's respawn and not by its own timer.
    StepSeconds(1.f);
    hero.Die(Damage(100.f, nullptr));
    hero.Respawn();
    EXPECT_FALSE(withHero.IsDead());
    EXPECT_TRUE(alone.IsDead());
    // Never only rules out coming back from death; a living opponent is still healed to full when
    // the hero respawns.
    EXPECT_EQ(wounded.CurrentHealth(), 25.f);
}

TEST_F(OpponentTest, DeathRaisesTheClassEventAndSendsTheKillWithTheOpponentsId) {
    MakeAnalytics();
    OpponentCharacter& opponent = MakeOpponent("Brute", {}, false);
    std::vector<OpponentCharacter*> dead;
    std::vector<bool> seenByTheCity;  // the city's minions hear of it through the opponent interface
    auto token =
        OpponentCharacter::OnCharacterDeath.Add([&](OpponentCharacter& who) { dead.push_back(&who); });
    auto cityToken = IOpponentCharacter::OnCharacterDeath.Add([&](IOpponentCharacter& who) {
        // The interface may sit at another address within the object, so the opponent is converted
        // before the pointers are compared. Asking IsDead here shows that the death is already in
        // effect when the event is raised.
        seenByTheCity.push_back(&who == static_cast<IOpponentCharacter*>(&opponent) && who.IsDead());
    });
    Step();
    opponent.TakeDamage(Damage(30.f, nullptr));
    // A second deadly hit on a dead opponent must raise no further event and send no second kill.
    opponent.TakeDamage(Damage(30.f, nullptr));
    // Both events belong to their classes and the handlers refer to local vectors, so they are
    // removed before those go away.
    OpponentCharacter::OnCharacterDeath.Remove(token);
    IOpponentCharacter::OnCharacterDeath.Remove(cityToken);
    EXPECT_EQ(dead, std::vector<OpponentCharacter*>{&opponent});
    EXPECT_EQ(seenByTheCity, std::vector<bool>{true});
    const std::vector<std::string> lines = AnalyticsLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TrackDesignEvent(Player:Kills:Brute, 0)"), 1);
}

TEST_F(OpponentTest, TheHerosDeathAtAnOpponentsHandSendsThatOpponentsId) {
    MakeAnalytics();
    PlayerCharacter& hero = MakeStillHero();
    OpponentCharacter& opponent = MakeOpponent("Brute", {}, false);
    Step();
    hero.Die(Damage(1.f, nullptr));  // no source: nothing to name
    // He has to be alive again, or the second death would not count as one.
    hero.Respawn();
    hero.Die(Damage(1.f, &opponent));
    const std::vector<std::string> lines = AnalyticsLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TrackDesignEvent(Player:Death:Brute, 0)"), 1);
    // Counts all death lines whatever their id, which shows that the death without a source sent
    // none.
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("Player:Death:") != std::string::npos; }),
              1);
}

TEST_F(OpponentTest, TheVisionConeIsOpenOnlyStrictlyInsideItsEdgesAndNotAtItsApex) {
    OpponentCharacter& opponent = MakeOpponent("Watcher", {}, false);  // faces +z
    // A cone of 120 degrees reaches 60 to either side of +z. The point (4, 3) lies at about 53
    // degrees and is inside, (5, 1) at about 79 and is outside. At the apex there is no direction
    // to measure, which counts as outside.
    struct Case {
        Vector3 position;
        bool inside;
    } cases[] = {
        {{0.f, 0.f, 5.f}, true},  {{4.f, 0.f, 3.f}, true},   {{-4.f, 0.f, 3.f}, true},
        {{5.f, 0.f, 1.f}, false}, {{0.f, 0.f, -5.f}, false}, {{0.f, 0.f, 0.f}, false},
        {{0.f, 3.f, 0.f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(opponent.IsInsideVisionCone(c.position, 120.f, {}), c.inside)
            << c.position.x << "," << c.position.y << "," << c.position.z;
    // The apex moves with the offset: one unit behind, a point at the opponent's feet is in front.
    EXPECT_TRUE(opponent.IsInsideVisionCone({0.f, 0.f, 0.f}, 120.f, {0.f, 0.f, -1.f}));
}

TEST_F(OpponentTest, TheSearchTakesAnEnemyInAggroRangeWhateverItsDirectionAndSeesFurtherInTheCone) {
    PlayerCharacter& hero = MakeStillHero({0.f, 0.f, -8.f});  // behind, within aggro 10
    OpponentCharacter& opponent = MakeOpponent("Watcher", {}, false);
    Step();
    // At 8 units behind, the hero is beyond the 5 and outside the cone, so only the range of 10,
    // which ignores direction, can find him.
    opponent.SearchCombatTarget(5.f, 120.f, 10.f, {});
    EXPECT_EQ(opponent.CombatTarget(), &hero);
    hero.transform().SetPosition({0.f, 0.f, -11.f});
    // The hero was moved without a frame, so the colliders must be brought up to date by hand or
    // the search would still find him at his old place.
    Engine::Physics::SyncTransforms();
    opponent.SearchCombatTarget(5.f, 120.f, 10.f, {});
    // At 11 units behind he is beyond both ranges, and the search clears the target it found
    // before instead of keeping it.
    EXPECT_EQ(opponent.CombatTarget(), nullptr);
    hero.transform().SetPosition({0.f, 0.f, 11.f});  // in the cone, within the larger radius
    Engine::Physics::SyncTransforms();
    // The range grows to 12 here; the 10 of the earlier calls would fall short of his 11 units.
    opponent.SearchCombatTarget(5.f, 120.f, 12.f, {});
    EXPECT_EQ(opponent.CombatTarget(), &hero);
}

TEST_F(OpponentTest, ThePatrollerPursuesASeenHeroAndRetreatsOnADropRequestThenPatrolsAgain) {
    PlayerCharacter& hero = MakeStillHero({0.f, 0.f, 8.f});
    OpponentParts parts = MakeOpponentParts("Guard", {}, true);
    Step();
    ASSERT_NE(parts.brain->StateMachine(), nullptr);
    EXPECT_EQ(parts.brain->CurrentStateName(), "PatrolState");
    Step(2);
    EXPECT_EQ(parts.brain->CurrentStateName(), "PursuitState");
    EXPECT_TRUE(parts.character->IsCombating());
    // Only leaves a request; the brain takes it up in the next frame, moves to the retreat and
    // clears the request.
    parts.brain->DropAggro();
    Step();
    EXPECT_EQ(parts.brain->CurrentStateName(), "RetreatState");
    EXPECT_FALSE(parts.brain->HasPendingDropAggro());
    EXPECT_FALSE(parts.character->IsCombating());
    hero.transform().SetPosition({0.f, 0.f, 40.f});
    Step(2);
    EXPECT_EQ(parts.brain->CurrentStateName(), "RetreatState") << "without an agent it never arrives";
}

TEST_F(OpponentTest, ADropRequestMadeWhilePatrollingWaitsForThePursuit) {
    // Thirty units away the hero goes unnoticed, so nothing but the hit below can start a fight.
    MakeStillHero({0.f, 0.f, 30.f});
    OpponentParts parts = MakeOpponentParts("Guard", {}, true);
    Step(2);
    parts.brain->DropAggro();
    Step(3);
    EXPECT_EQ(parts.brain->CurrentStateName(), "PatrolState");
    EXPECT_TRUE(parts.brain->HasPendingDropAggro());
    parts.character->TakeDamage(Damage(1.f, nullptr));  // drawn into the combat
    // Two frames cover both changes: into the pursuit because of the hit, and out of it again
    // because the old request was still waiting.
    Step(2);
    EXPECT_EQ(parts.brain->CurrentStateName(), "RetreatState");
}

TEST_F(OpponentTest, TheCalmHealComesOnceTenSecondsAfterTheFight) {
    OpponentParts parts = MakeOpponentParts("Guard", {}, true);
    Step();
    parts.character->TakeDamage(Damage(5.f, nullptr));
    Step(2);  // the hit put it into combat: pursuit, then back
    EXPECT_EQ(parts.brain->CurrentStateName(), "PursuitState");
    parts.brain->DropAggro();
    Step();
    EXPECT_EQ(parts.brain->CurrentStateName(), "RetreatState");
    const float wounded = parts.character->CurrentHealth();
    EXPECT_EQ(wounded, 20.f);
    // At 9.5 s the health is still exactly 20, which rules out a slow recovery. One second later
    // it is full, so the heal comes in one piece.
    StepSeconds(9.5f);
    EXPECT_EQ(parts.character->CurrentHealth(), wounded);
    StepSeconds(1.f);
    EXPECT_EQ(parts.character->CurrentHealth(), 25.f);
}

}  // namespace
}  // namespace CharacterTesting
