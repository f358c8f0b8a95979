// The hero's animator, weapons, statistics and walk, driven frame by frame at a fixed frame time.
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Game/Characters/Projectile.h"
#include "Tests/Game/Characters/CharacterWorld.h"

namespace CharacterTesting {
namespace {

// Drives a single hero through scripted frames and compares his animator, sword, statistics, walk
// and levels with values worked out by hand. Hero() makes him, switches his controller off and
// runs one frame, so a test starts with a started hero and one frame already behind him. From
// there a test calls the hero, his animator or his weapon directly and then lets time pass with
// Step or StepSeconds. Expected numbers rest on that fixed frame time, so an extra or missing Step
// shifts them. The projectile test stands apart and needs no hero.
class HeroTest : public CharacterWorld {
protected:
    // The hero on his own, without the controller deciding for him each frame; started.
    PlayerCharacter& Hero(Vector3 position = {}) {
        PlayerCharacter& hero = MakeHero(position);
        // Switched off before the first frame, so the controller has no frame in which to add
        // moves or attacks of its own to what the test scripts.
        hero.Controller()->SetEnabled(false);
        Step();
        return hero;
    }

    PlayerCharacterAnimator& AnimatorOf(PlayerCharacter& hero) { return *hero.CharacterAnimator(); }
    // The engine's animator underneath the character's one; tests read the raw parameters such as
    // AttackSpeed and WalkSpeed from it.
    Engine::Animator& EngineAnimator(PlayerCharacter& hero) { return *hero.CharacterAnimator()->Animator(); }
};

// Animators.

TEST_F(HeroTest, AttackSpeedIsTheClipOverTheIntervalCappedByTheMaximumDuration) {
    PlayerCharacter& hero = Hero();
    PlayerCharacterAnimator& animator = AnimatorOf(hero);
    animator.SetCurrentAttack(Weapon::AttackStyle::Sword);
    // Three rows fit a clip of 1.5 s: 1.5 / 0.75 = 2, 1.5 / 1.5 = 1 and 1.5 / 0.5 = 3. An interval
    // of 3 s would give 0.5, but the cap on the duration holds the speed at 1.
    struct Case {
        float interval, speed;
    } cases[] = {{0.75f, 2.f}, {1.5f, 1.f}, {3.f, 1.f}, {0.5f, 3.f}};
    for (const Case& c : cases) {
        animator.SetAttackInterval(c.interval);
        EXPECT_FLOAT_EQ(EngineAnimator(hero).GetFloat("AttackSpeed"), c.speed) << c.interval;
    }
    animator.SetAttackInterval(1.f, Weapon::AttackStyle::Bow);
    EXPECT_TRUE(console().Contains("Unable to find clip Stickman_Attack_Bow"));
}

TEST_F(HeroTest, ArmLayersStepTowardsTheirTargetByFrameTimeOverTheBlendDuration) {
    PlayerCharacter& hero = Hero();
    PlayerCharacterAnimator& animator = AnimatorOf(hero);
    animator.SetCurrentStance(HeldEquipment::HoldingHand::LeftHand);
    // No Step lies between the stance change and this read, yet one blend step of 0.0167 / 0.2 =
    // 0.083 is already expected.
    const float started = animator.GetLayerWeight("Left Arm Override");  // one 1/60 s frame in
    EXPECT_NEAR(started, (1.f / 60.f) / 0.2f, 1e-5f);
    Step(5, 0.02f);  // 0.1 s more: half a unit
    EXPECT_NEAR(animator.GetLayerWeight("Left Arm Override"), started + 0.5f, 1e-4f);
    // Four more frames would add 0.4 and reach 0.98, so this shows the weight stopping at its
    // target of 0.85.
    Step(4, 0.02f);
    EXPECT_NEAR(animator.GetLayerWeight("Left Arm Override"), 0.85f, 1e-5f);
    EXPECT_EQ(animator.GetLayerWeight("Right Arm Override"), 0.f);
    animator.SetCurrentAttack(Weapon::AttackStyle::Sword);
    // The attack turns the left arm's target to zero. Three frames of 0.02 s take off 0.06 / 0.2 =
    // 0.3, from 0.85 to 0.55.
    animator.SetAttack(true);
    Step(3, 0.02f);
    EXPECT_NEAR(animator.GetLayerWeight("Left Arm Override"), 0.55f, 1e-4f);
    // Ten frames could take off a whole unit, more than the 0.55 left; the weight must stop at
    // exactly zero and not go below it.
    Step(10, 0.02f);
    EXPECT_EQ(animator.GetLayerWeight("Left Arm Override"), 0.f);
}

TEST_F(HeroTest, HarvestAndAttackRefuseEachOtherWithTheirWarnings) {
    PlayerCharacter& hero = Hero();
    PlayerCharacterAnimator& animator = AnimatorOf(hero);
    animator.SetCurrentAttack(Weapon::AttackStyle::Sword);
    animator.SetAttack(true);
    animator.SetHarvest(true);
    EXPECT_TRUE(console().Contains("Unable to set harvest to True [Attack:True]"));
    EXPECT_FALSE(animator.IsHarvesting());
    // The attack has to end first, or the harvest would be refused again and the opposite refusal
    // could not be tested.
    animator.SetAttack(false);
    animator.SetHarvest(true);
    animator.SetAttack(true);
    EXPECT_TRUE(console().Contains("Unable to set attack to True [Harvest:True]"));
    EXPECT_FALSE(animator.IsAttacking());
}

TEST_F(HeroTest, WalkingFastEnoughCancelsTheAttack) {
    PlayerCharacter& hero = Hero();
    PlayerCharacterAnimator& animator = AnimatorOf(hero);
    animator.SetCurrentAttack(Weapon::AttackStyle::Sword);
    animator.SetAttack(true);
    // The two speeds bracket the threshold: 0.04 leaves the attack running, 0.05 already cancels
    // it, without a frame in between.
    animator.Move(0.04f);
    EXPECT_TRUE(animator.IsAttacking());
    animator.Move(0.05f);
    EXPECT_FALSE(animator.IsAttacking());
}

TEST_F(HeroTest, HarvestFinishIsRaisedOnceFromTheNextFrameWhenTheStateStopsPlaying) {
    PlayerCharacter& hero = Hero();
    PlayerCharacterAnimator& animator = AnimatorOf(hero);
    int finished = 0;
    animator.OnHarvestFinish.Add([&] { ++finished; });
    animator.SetHarvest(true);
    // The flag alone is not enough: the animator needs a frame to enter the harvest state before
    // that state can be seen playing and later seen to stop.
    Step();
    EXPECT_TRUE(animator.IsCurrentlyHarvesting());
    Step(5);
    EXPECT_EQ(finished, 0);
    animator.SetHarvest(false);
    Step(2);  // the state leaves during the first frame; the next frame's step sees it gone
    EXPECT_EQ(finished, 1);
    // Further idle frames show that the finish is raised on the change and not repeated while the
    // state stays away.
    Step(5);
    EXPECT_EQ(finished, 1);
}

// Weapons.

TEST_F(HeroTest, HeroDamageIsBaseTimesPowerWithTheCriticalBonusAndTheIntervalOverAttackSpeed) {
    PlayerCharacter& hero = Hero();
    MeleeWeapon& sword = GiveSword(hero);
    Game::Character& target = MakeCharacter("Target", {1.f, 0.f, 0.f});
    hero.AddAttackPowerBonus(1.f);  // base 1 x (1 + 1)
    ASSERT_FLOAT_EQ(hero.AttackPower(), 2.f);
    sword.Attack(target);
    EXPECT_FLOAT_EQ(sword.CurrentAttackDamage(), 1.f);
    EXPECT_FALSE(sword.CurrentAttackCritical());

    hero.UnlockCriticalStrike();
    // The two bonuses add up to 1.15 and the chance is held at 1, so the next strike is certain to
    // be critical and the test does not depend on the random generator.
    hero.AddCriticalChanceBonus(0.9f);
    hero.AddCriticalChanceBonus(0.25f);
    EXPECT_EQ(hero.CriticalChance(), 1.f);
    // No time has passed since the first attack, so the cooldown is cleared by hand. The critical
    // strike then raises the damage from 1 to 1.5.
    sword.ResetCooldownTimer();
    sword.Attack(target);
    EXPECT_TRUE(sword.CurrentAttackCritical());
    EXPECT_FLOAT_EQ(sword.CurrentAttackDamage(), 1.5f);

    // An interval of 1 s over an attack speed of 1.25 gives 0.8 s. The waits below fall on either
    // side of it: 0.78 s is too early, 0.83 s is enough.
    hero.AddAttackSpeedBonus(0.25f);
    EXPECT_FLOAT_EQ(sword.AttackIntervals(), 0.8f);
    EXPECT_TRUE(sword.CanAttack()) << "refreshed stats make the cooldown ready";
    sword.Attack(target);
    StepSeconds(0.78f);
    EXPECT_FALSE(sword.CanAttack());
    StepSeconds(0.05f);
    EXPECT_TRUE(sword.CanAttack());
}

TEST_F(HeroTest, StatisticBonusesCombineAsDecided) {
    PlayerCharacter& hero = Hero();
    // The sum of 1.075 is held at 1, a full reduction; beyond that a hit would turn into healing.
    hero.AddDefenseBonus(0.95f);
    hero.AddDefenseBonus(0.125f);
    EXPECT_EQ(hero.BaseDamageReduction(), 1.f);
    // Power bonuses add to each other instead of compounding: 1 + 0.125 + 0.125 = 1.25, where
    // compounding would give about 1.266. The next bonus of 1.5 makes 2.75.
    hero.AddAttackPowerBonus(0.125f);
    hero.AddAttackPowerBonus(0.125f);
    EXPECT_FLOAT_EQ(hero.AttackPower(), 1.25f);
    hero.AddAttackPowerBonus(1.5f);
    EXPECT_FLOAT_EQ(hero.AttackPower(), 2.75f);
    hero.TakeDamage(Damage(0.f, nullptr));
    // Current health rises together with the maximum, from 25 to 30, so a hero at full health
    // stays full.
    hero.AddMaxHealthBonus(5.f);
    EXPECT_EQ(hero.MaxHealth(), 30.f);
    EXPECT_EQ(hero.CurrentHealth(), 30.f);
    // The hero walks 5 units a second without a bonus, so a bonus of 20 must leave him at 6 and
    // not at 25. The default and the current speed both follow at once, without a frame.
    hero.AddMoveSpeedBonus(20.f);
    EXPECT_FLOAT_EQ(hero.DefaultSpeed().currentMaxSpeed, 6.f);
    EXPECT_FLOAT_EQ(hero.CurrentSpeed().currentMaxSpeed, 6.f);
}

TEST_F(HeroTest, HitsAreReducedAndTheKillLeavesExactlyZero) {
    PlayerCharacter& hero = Hero();
    float change = 0.f;
    hero.OnHealthChanged.Add([&](float c, bool) { change = c; });
    struct Case {
        float reduction, hit, expected;
    } cases[] = {{0.f, 4.f, -4.f}, {0.25f, 4.f, -3.f}, {0.5f, 2.f, -1.f}};
    float reduction = 0.f;
    for (const Case& c : cases) {
        // Bonuses accumulate, so only the difference to the previous row is added; the total then
        // equals the row's reduction. With 0.25 a hit of 4 costs 4 x 0.75 = 3.
        hero.AddDefenseBonus(c.reduction - reduction);
        reduction = c.reduction;
        hero.TakeDamage(Damage(c.hit, nullptr));
        EXPECT_FLOAT_EQ(change, c.expected) << c.reduction;
    }
    // The rows took 8 of the 25 health. Half of 1000 is far more than the 17 left, so the exact
    // comparison shows that health stops at zero.
    hero.TakeDamage(Damage(1000.f, nullptr));
    EXPECT_EQ(hero.CurrentHealth(), 0.f);
    EXPECT_TRUE(hero.IsDead());
}

TEST_F(HeroTest, AMeleeSwingDamagesOnceBetweenItsStartAndFinish) {
    PlayerCharacter& hero = Hero();
    MeleeWeapon& sword = GiveSword(hero, 2.f);
    Game::Character& first = MakeCharacter("First", {1.f, 0.f, 0.f});
    Game::Character& second = MakeCharacter("Second", {1.f, 0.f, 1.f});
    sword.Attack(first);
    sword.StartAttack();
    EXPECT_TRUE(sword.IsBladeLive());
    // The contact is handed to the weapon directly through its base class, so the outcome does not
    // depend on where the blade is in the physics scene. The first contact costs 2 of 25 health;
    // the second one in the same swing costs nothing.
    static_cast<Engine::Behaviour&>(sword).OnTriggerEnter(*first.GetComponent<Engine::Collider>());
    static_cast<Engine::Behaviour&>(sword).OnTriggerEnter(*second.GetComponent<Engine::Collider>());
    EXPECT_EQ(first.CurrentHealth(), 23.f);
    EXPECT_EQ(second.CurrentHealth(), 25.f);
    sword.EndAttack();
    static_cast<Engine::Behaviour&>(sword).OnTriggerEnter(*second.GetComponent<Engine::Collider>());
    EXPECT_EQ(second.CurrentHealth(), 25.f) << "a closed blade deals nothing";
}

TEST_F(HeroTest, ACancelBeforeTheSwingMakesTheCooldownReadyAgain) {
    PlayerCharacter& hero = Hero();
    MeleeWeapon& sword = GiveSword(hero);
    Game::Character& target = MakeCharacter("Target", {1.f, 0.f, 0.f});
    sword.Attack(target);
    EXPECT_FALSE(sword.CanAttack());
    sword.CancelAttack();
    EXPECT_TRUE(sword.CanAttack());
    sword.Attack(target);
    // StartAttack is the dividing line: the same cancel that freed the cooldown above must now
    // leave it running.
    sword.StartAttack();
    sword.CancelAttack();
    EXPECT_FALSE(sword.CanAttack()) << "a swing that started keeps its cooldown";
}

TEST_F(HeroTest, TheAttackClipsEventsOpenAndCloseTheBlade) {
    PlayerCharacter& hero = Hero();
    MeleeWeapon& sword = GiveSword(hero, 1.f, 1.5f);
    Game::Character& target = MakeCharacter("Target", {1.f, 0.f, 0.f});
    sword.Attack(target);
    bool opened = false;
    // Waits for the clip to open the blade, for at most 60 frames, and stops at the first live
    // frame so that the closing below is timed from the opening.
    for (int frame = 0; frame < 60 && !opened; ++frame) {
        Step();
        opened = sword.IsBladeLive();
    }
    EXPECT_TRUE(opened);
    StepSeconds(0.8f);
    EXPECT_FALSE(sword.IsBladeLive());
}

// Walking and regeneration.

TEST_F(HeroTest, OneSecondOfFullDeflectionWalksTheMoveSpeed) {
    PlayerCharacter& hero = Hero();
    // There is no floor in this test, so gravity would pull him down while he walks.
    hero.SetApplyGravity(false);
    for (int frame = 0; frame < 60; ++frame) {
        // The input is given anew before each frame. Its second component is forward, which
        // becomes world z: 60 frames at 5 units a second end near z = 5.
        hero.Move({0.f, 1.f});
        Step();
    }
    EXPECT_NEAR(hero.transform().position().z, 5.f, 0.05f);
    EXPECT_FLOAT_EQ(EngineAnimator(hero).GetFloat("WalkSpeed"), 1.f);
    EXPECT_TRUE(hero.IsMoving());
    hero.Move({});
    EXPECT_FALSE(hero.IsMoving());
}

TEST_F(HeroTest, GravityGrowsByGTimesFrameTimeSquaredWhileAirborne) {
    PlayerCharacter& hero = Hero({0.f, 10.f, 0.f});
    const float dt = kFrameTime;  // one airborne frame has passed already
    // The value is a distance for one frame, not a speed: 9.81 / 3600 is about 0.0027 units, and
    // the second airborne frame doubles it.
    EXPECT_NEAR(hero.GravityMove().y, -9.81f * dt * dt, 1e-7f);
    Step(1, dt);
    EXPECT_NEAR(hero.GravityMove().y, -2.f * 9.81f * dt * dt, 1e-7f);
}

TEST_F(HeroTest, OutOfCombatTheHeroRegainsTwoPercentASecondAfterFiveSeconds) {
    PlayerCharacter& hero = Hero();
    hero.SetApplyGravity(false);
    hero.SetCanCombat(false);
    hero.TakeDamage(Damage(10.f, nullptr));
    // Nothing comes back at 4.9 s. At 6.1 s one portion of 0.5, which is 2% of 25, has arrived,
    // and at 7.1 s a second one.
    StepSeconds(4.9f);
    EXPECT_EQ(hero.CurrentHealth(), 15.f);
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(hero.CurrentHealth(), 15.5f);
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(hero.CurrentHealth(), 16.f);
}

TEST_F(HeroTest, TheLevelIsTheLastSatisfiedThreshold) {
    PlayerCharacter& hero = Hero();
    // Thresholds compare how many bonuses were taken, not their size. One attack and two health
    // bonuses satisfy only level 2; the second attack bonus completes level 3.
    hero.levelThresholds = {{2, 1, 1}, {3, 2, 2}};
    int levelUps = 0;
    hero.OnLevelUp.Add([&] { ++levelUps; });
    hero.AddAttackPowerBonus(0.125f);
    EXPECT_EQ(hero.CurrentLevel(), 1);
    hero.AddMaxHealthBonus(5.f);
    hero.AddMaxHealthBonus(5.f);
    EXPECT_EQ(hero.CurrentLevel(), 2);
    EXPECT_EQ(levelUps, 1);
    hero.AddAttackPowerBonus(0.125f);
    EXPECT_EQ(hero.CurrentLevel(), 3);
}

// Projectiles.

TEST_F(HeroTest, AProjectileVanishesOnceItHasFlownPastItsMaximumDistance) {
    GameObject& shot = Make("Arrow");
    shot.AddComponent<Engine::Rigidbody>().SetUseGravity(false);
    auto& projectile = shot.AddComponent<Projectile>();
    projectile.speed = 20.f;
    std::vector<Projectile::CollisionType> outcomes;
    // The event belongs to the class and outlives this test, while the handler refers to a local
    // vector, so it must be removed before the test ends.
    auto token = Projectile::OnProjectileCollide.Add(
        [&](const Projectile::ProjectileResolution& r) { outcomes.push_back(r.collisionType); });
    // At 20 units a second this is 24 units, still within the maximum distance; the 0.2 s below
    // bring it to 28, which is past it.
    StepSeconds(1.2f);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_NEAR(projectile.DistanceTraveled(), 24.f, 0.5f);
    StepSeconds(0.2f);
    EXPECT_EQ(outcomes, (std::vector<Projectile::CollisionType>{Projectile::CollisionType::Destroy}));
    Projectile::OnProjectileCollide.Remove(token);
}

}  // namespace
}  // namespace CharacterTesting
