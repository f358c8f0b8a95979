// The gameplay camera: its follow point alone and in combat, the target weights, the extra distance, the
// snaps, and the frames in which it must not move.
#include <cmath>

#include "Engine/Physics/SphereCollider.h"
#include "Game/Interface/CameraFollowerPivot.h"
#include "Tests/Game/Interface/CameraWorld.h"

namespace InterfaceTesting {
namespace {

// Seven of the nine tests put a camera rig on a hero, move time on by hand with Step, and compare
// the rig's follow point, distance or position with values worked out in the test. The hero has to
// exist before the rig, which is placed relative to him and woken with its settings in place. The
// other two tests need no rig: one checks how a target stores its weight, the other how a separate
// pivot turns.
class CameraControllerTest : public CameraWorld {};

TEST_F(CameraControllerTest, AStandingHeroIsFramedTwoUnitsAheadAtTheRestDistance) {
    PlayerCharacter& hero = Hero();
    CameraController& rig = Rig(hero);
    // The rest distance is the length of kOffset: sqrt(10 * 10 + 10 * 10) = sqrt(200), about
    // 14.142.
    EXPECT_NEAR(rig.DefaultCameraDistance(), std::sqrt(200.f), 1e-4f);
    // Ten seconds at 1/60 s a frame let the smoothing settle, so the position can be compared with
    // its final value.
    Step(600);
    const Vector3 ahead = hero.transform().position() + Vector3(0.f, 0.f, 2.f);
    ExpectNear(rig.FollowPosition(), ahead);
    const Vector3 direction = kOffset.normalized();
    ExpectNear(rig.transform().position(),
               ahead + direction * (std::sqrt(200.f) + kCurveAtRest * rig.movementDistance), 1e-3f);
}

TEST_F(CameraControllerTest, TheMovementLeadScalesSidewaysAndBackwardsByTheirFactors) {
    struct Case {
        Vector3 stepPerFrame;  // at 1/60 s: 3 units per second
        // The expected lead is the share of his top speed of 5, times the factor for that
        // direction: 3 / 5 * 1.2 = 0.72 sideways, 3 / 5 * 0.5 = 0.3 backwards.
        Vector3 lead;
    } cases[] = {
        {{0.05f, 0.f, 0.f}, {3.f / 5.f * 1.2f, 0.f, 0.f}},
        {{0.f, 0.f, -0.05f}, {0.f, 0.f, -3.f / 5.f * 0.5f}},
        {{1.f, 0.f, 0.f}, {1.2f, 0.f, 0.f}},  // faster than the hero may walk: capped at his speed
    };
    PlayerCharacter& hero = Hero();
    CameraController& rig = Rig(hero);
    rig.positionOffsetZNegativeFactor = 0.5f;
    // One frame with the hero at rest, so that the displacement below is measured from where he
    // stands now.
    Step();
    for (const Case& c : cases) {
        hero.transform().SetPosition(hero.transform().position() + c.stepPerFrame);
        Step();
        ExpectNear(rig.MovementOffset(), c.lead, 1e-3f);
        // The two units ahead stay in the sum whatever the lead is: walking backwards gives -0.3 +
        // 2 = 1.7 along Z.
        ExpectNear(rig.FollowPosition(), hero.transform().position() + c.lead + Vector3(0.f, 0.f, 2.f),
                   1e-3f);
    }
}

TEST_F(CameraControllerTest, TheCombatCentreWeighsTheHeroByTheOtherTargetsCountingEveryCollider) {
    struct Case {
        bool fixedPlayerWeight;
        int playerWeight;
        // The others count 4 in all (A twice, B, Idle), multiplied by playerWeight: 4 * 1 = 4,
        // then 4 * 2 = 8. With a fixed weight, playerWeight is taken as it is.
        int heroWeight;
    } cases[] = {{false, 1, 4}, {false, 2, 8}, {true, 2, 2}};
    PlayerCharacter& hero = Hero();
    Game::Character& a = Opponent("A", {2.f, 0.f, 1.f});
    a.gameObject().AddComponent<Engine::SphereCollider>();  // a second collider: gathered twice
    Game::Character& b = Opponent("B", {-2.f, 0.f, 2.f});
    Opponent("Idle", {0.f, 0.f, -3.f});  // in range but not fighting: counts only through the hero's weight
    CameraController& rig = Rig(hero);
    combat->AddCombatant(a);
    combat->AddCombatant(b);
    for (const Case& c : cases) {
        rig.fixedPlayerWeight = c.fixedPlayerWeight;
        rig.playerWeight = c.playerWeight;
        Step();
        // One entry for the hero, two for A, one for B and one for Idle.
        ASSERT_EQ(rig.CurrentTargets().size(), 5u);
        const CameraTarget* heroTarget = hero.gameObject().GetComponent<CameraTarget>();
        EXPECT_EQ(heroTarget->CameraWeight(), c.heroWeight);
        const Vector3 lead(0.f, 0.f, 2.f);
        // Idle adds no position, so the divisor is the hero's weight plus 3. For weight 4, x is (2
        // * 2 - 2) / 7 = 0.286 and z is (2 * 4 + 1 * 2 + 2) / 7 = 1.714.
        const Vector3 expected = ((hero.transform().position() + lead) * static_cast<float>(c.heroWeight) +
                                  a.transform().position() * 2.f + b.transform().position()) /
                                 static_cast<float>(c.heroWeight + 3);
        ExpectNear(rig.FollowPosition(), expected);
    }
}

TEST_F(CameraControllerTest, TheExtraDistanceIsRawInCombatOrWithSeveralTargetsAndFollowsTheBattles) {
    BattleManager* battles = &Make("Battles").AddComponent<BattleManager>();
    PlayerCharacter& hero = Hero();
    CameraController& rig = Rig(hero);
    Step();
    EXPECT_FLOAT_EQ(rig.GetMovemementDistance(), kCurveAtRest * 2.f);
    combat->AddCombatant(hero);
    Step();
    EXPECT_FLOAT_EQ(rig.GetMovemementDistance(), 2.f);
    combat->RemoveCombatant(hero);
    Step(120);  // the combat ends once it has lasted a second
    // If he were still in combat, the raw distance expected below would prove nothing about the
    // second target.
    ASSERT_FALSE(hero.IsCombating());
    Opponent("Near", {1.f, 0.f, 1.f});
    Step();
    EXPECT_EQ(rig.CurrentTargets().size(), 2u);
    EXPECT_FLOAT_EQ(rig.GetMovemementDistance(), 2.f);
    Battle battle;
    battles->OnBattleStart.Raise(battle);
    // The start of a battle adds 2 at once; no frame runs between the event and the reading.
    EXPECT_FLOAT_EQ(rig.GetMovemementDistance(), 4.f);
    battles->OnBattleWin.Raise(battle);
    EXPECT_FLOAT_EQ(rig.GetMovemementDistance(), 2.f);
    // The win has already taken the addition off, so a new start is needed before the end event
    // has anything to undo.
    battles->OnBattleStart.Raise(battle);
    battles->OnBattleEnd.Raise(battle);
    EXPECT_FLOAT_EQ(rig.DistanceOffset(), 2.f);
    Engine::DestroyImmediate(rig.gameObject());
    battles->OnBattleStart.Raise(battle);  // a rig gone has left its battle managers
}

TEST_F(CameraControllerTest, ACameraHeldStillByAPauseOrADeadHeroDoesNotMove) {
    PlayerCharacter& hero = Hero();
    CameraController& rig = Rig(hero);
    Step(10);
    const Vector3 rested = rig.transform().position();
    hero.transform().SetPosition({3.f, 0.f, 3.f});
    // A delta time of zero stands for the pause. The hero has already moved away, so a camera that
    // still followed would show it.
    Step(5, 0.f);
    EXPECT_EQ(rig.transform().position(), rested);
    hero.TakeDamage(Damage(1000.f, nullptr));
    ASSERT_TRUE(hero.IsDead());
    Step(30);
    EXPECT_EQ(rig.transform().position(), rested);
}

TEST_F(CameraControllerTest, TeleportAndRespawnSnapInTheSameFrameAndKeepTheSmoothingVelocity) {
    PlayerCharacter& hero = Hero();
    CameraController& rig = Rig(hero);
    hero.transform().SetPosition({4.f, 0.f, 0.f});
    // Only three frames, so the camera is still catching up and its velocity is not zero;
    // otherwise the later comparison would hold trivially.
    Step(3);
    const Vector3 velocity = rig.Velocity();
    ASSERT_GT(velocity.magnitude(), 0.f);
    hero.Teleport({20.f, 0.f, 5.f});
    // No Step comes between the teleport and this check. The snap lands at (20, 10, -5): the plain
    // offset, without the two units ahead or the extra distance.
    ExpectNear(rig.transform().position(), Vector3(20.f, 0.f, 5.f) + kOffset);
    ExpectNear(rig.transform().eulerAngles(), {45.f, 0.f, 0.f}, 1e-3f);
    EXPECT_EQ(rig.Velocity(), velocity);

    hero.TakeDamage(Damage(1000.f, nullptr));
    hero.Respawn();
    ExpectNear(rig.transform().position(), hero.StartPosition() + kOffset);
}

TEST_F(CameraControllerTest, NoSpeedOrNoHeroTargetLeavesTheLastLeadAndTheHeroAsCentre) {
    PlayerCharacter& hero = Hero();
    CameraController& rig = Rig(hero);
    Step();
    hero.transform().SetPosition({0.05f, 0.f, 0.f});
    Step();
    const Vector3 walking = rig.MovementOffset();
    ASSERT_GT(walking.x, 0.f);
    hero.AddMoveSpeedBonus(-100.f);  // he may not walk at all
    // This frame's movement is along Z only, so a lead worked out afresh would lose its x part.
    hero.transform().SetPosition({0.05f, 0.f, 0.05f});
    Step();
    EXPECT_EQ(rig.MovementOffset(), walking);
    // A division by a walking speed of zero would spread through the lead into the camera's
    // position.
    EXPECT_TRUE(std::isfinite(rig.transform().position().x));

    Game::Character& fighter = Opponent("Fighter", {2.f, 0.f, 0.f});
    combat->AddCombatant(fighter);
    rig.targetsMask = 1 << CharacterTesting::OpponentLayer();  // the hero's own target is never gathered
    Step();
    // Without the hero's target the centre is his bare position: neither the two units ahead nor
    // the fighter at x = 2 shifts it.
    ExpectNear(rig.FollowPosition(), hero.transform().position());
}

TEST_F(CameraControllerTest, ACameraWeightOfZeroOrLessIsStoredAsOne) {
    auto& target = Make("Target").AddComponent<CameraTarget>();
    for (const auto& [assigned, stored] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{3, 3}}) {
        target.SetCameraWeight(assigned);
        EXPECT_EQ(target.CameraWeight(), stored) << assigned;
    }
}

TEST_F(CameraControllerTest, ThePivotTurnsSmoothlyWithTheHeroAndStraightAtANearTarget) {
    PlayerCharacter& hero = Hero();
    GameObject& go = Make("Pivot");
    // Kept inactive until the player and the mask are set, so the pivot wakes with both in place.
    go.SetActive(false);
    auto& pivot = go.AddComponent<CameraFollowerPivot>();
    pivot.player = &hero.gameObject();
    pivot.targetsMask = 1 << CharacterTesting::OpponentLayer();
    go.SetActive(true);
    hero.transform().SetEulerAngles({0.f, 90.f, 0.f});
    Step();
    const float first = pivot.transform().eulerAngles().y;
    EXPECT_GT(first, 0.f);
    EXPECT_LE(first, 100.f / 60.f + 1e-3f);  // no faster than its top turning speed
    // At 100 degrees per second a quarter turn takes at least 0.9 s; four seconds leave room for
    // the smoothing to ease out.
    Step(240);
    EXPECT_NEAR(pivot.transform().eulerAngles().y, 90.f, 0.5f);
    ExpectNear(pivot.transform().position(), hero.transform().position());

    Opponent("Near", {0.f, 0.f, -4.f});
    Step();
    // The opponent stands straight behind, at yaw 180. Turning there from 90 in a single frame
    // goes far past the smooth limit of about 1.67 degrees.
    EXPECT_NEAR(pivot.transform().eulerAngles().y, 180.f, 1e-3f);
}

}  // namespace
}  // namespace InterfaceTesting
