// Sleep and wake of the opponents by grid node under the rectangle that follows the hero, with scripted
// positions: node 0 is twice as wide, groups sleep only as a whole, fighting or respawning opponents wait,
// and one that becomes ready or arrives beside the hero stays awake.
#include <string>

#include "Tests/Game/Characters/OpponentWorld.h"

namespace CharacterTesting {
namespace {

using Sleep = OpponentManager::Opponent::State;

class OpponentManagerTest : public OpponentWorld {
protected:
    // The hero first (the manager follows him), then the manager; opponents register when they start.
    void MakeArena(Vector3 heroAt = {}) {
        hero = &MakeStillHero(heroAt);
        manager = &Make("Opponents").AddComponent<OpponentManager>();
    }
    Sleep StateOf(const OpponentCharacter& opponent) const {
        const OpponentManager::Opponent* record = manager->Find(&opponent);
        EXPECT_NE(record, nullptr);
        return record ? record->CurrentState() : Sleep::Awake;
    }
    void MoveHero(Vector3 to) { hero->transform().SetPosition(to); }

    PlayerCharacter* hero = nullptr;
    OpponentManager* manager = nullptr;
};

TEST_F(OpponentManagerTest, NodesTruncateTowardZeroSoNodeZeroIsTwiceAsWide) {
    MakeArena();
    OpponentCharacter& left = MakeOpponent("Left", {-5.f, 0.f, 0.f}, false);
    OpponentCharacter& right = MakeOpponent("Right", {5.f, 0.f, 0.f}, false);
    OpponentCharacter& farLeft = MakeOpponent("FarLeft", {-21.f, 0.f, 0.f}, false);
    OpponentCharacter& farRight = MakeOpponent("FarRight", {21.f, 0.f, 0.f}, false);
    Step(2);
    // The rectangle spans x from -17.5 to 17.5: only node 0 along x.
    EXPECT_EQ(StateOf(left), Sleep::Awake);
    EXPECT_EQ(StateOf(right), Sleep::Awake);
    EXPECT_EQ(StateOf(farLeft), Sleep::Sleeping);
    EXPECT_EQ(StateOf(farRight), Sleep::Sleeping);
    EXPECT_FALSE(farLeft.gameObject().activeSelf());
    EXPECT_TRUE(left.gameObject().activeSelf());
    EXPECT_EQ(manager->CounterLine(), "[4 Opponents] Awake : 2, Waiting : 0 (0) Sleeping : 2");
}

TEST_F(OpponentManagerTest, OpponentsSleepWhenTheHeroWalksAwayAndWakeWhenHeReturns) {
    MakeArena();
    OpponentCharacter& guard = MakeOpponent("Guard", {0.f, 0.f, 10.f}, true);
    Step(2);
    ASSERT_EQ(StateOf(guard), Sleep::Awake);
    for (float x = 0.f; x <= 120.f; x += 5.f) {
        MoveHero({x, 0.f, 0.f});
        Step();
    }
    EXPECT_EQ(StateOf(guard), Sleep::Sleeping);
    EXPECT_FALSE(guard.gameObject().activeSelf());
    MoveHero({0.f, 0.f, 0.f});
    Step();
    EXPECT_EQ(StateOf(guard), Sleep::Awake);
    EXPECT_TRUE(guard.gameObject().activeSelf());
    EXPECT_EQ(manager->ActivatedNodeCount(), 1u);  // only nodes that hold or held an opponent exist
}

TEST_F(OpponentManagerTest, AGroupSleepsOnlyAsAWholeInTheFrameItsLastMemberIsOutside) {
    MakeArena();
    OpponentCharacter& inside = MakeOpponent("Inside", {0.f, 0.f, 10.f}, true);
    OpponentCharacter& outside = MakeOpponent("Outside", {60.f, 0.f, 10.f}, true);
    MakeGroup("Pack", {&inside, &outside});
    Step(3);
    EXPECT_EQ(StateOf(inside), Sleep::Awake);
    EXPECT_EQ(StateOf(outside), Sleep::WaitingForSleep) << "kept up by the member beside the hero";
    EXPECT_TRUE(outside.gameObject().activeSelf());
    inside.transform().SetPosition({60.f, 0.f, 12.f});
    Step();
    EXPECT_EQ(StateOf(inside), Sleep::Sleeping);
    EXPECT_EQ(StateOf(outside), Sleep::Sleeping);
    MoveHero({60.f, 0.f, 0.f});
    Step();
    EXPECT_EQ(StateOf(inside), Sleep::Awake);
    EXPECT_EQ(StateOf(outside), Sleep::Awake);
}

TEST_F(OpponentManagerTest, ADeadOpponentThatWillRespawnWaitsAndWakesWhenReadyBesideTheHero) {
    MakeArena();
    OpponentCharacter& guard =
        *MakeOpponentParts("Guard", {0.f, 0.f, 10.f}, false, OpponentCharacter::RespawnType::WhenHeDie)
             .character;
    OpponentCharacter& mortal =
        *MakeOpponentParts("Mortal", {5.f, 0.f, 10.f}, false, OpponentCharacter::RespawnType::Never)
             .character;
    Step(2);
    guard.Die(Damage(1.f, nullptr));
    mortal.Die(Damage(1.f, nullptr));
    MoveHero({100.f, 0.f, 0.f});
    Step();
    EXPECT_EQ(StateOf(guard), Sleep::WaitingForSleep);
    EXPECT_EQ(StateOf(mortal), Sleep::Sleeping);
    EXPECT_EQ(manager->CounterLine(), "[2 Opponents] Awake : 0, Waiting : 1 (1) Sleeping : 1");
    // The hero comes back while it is still dead; once it is back on its feet it stays up beside him.
    MoveHero({0.f, 0.f, 0.f});
    Step();
    guard.Revive();
    Step();
    EXPECT_EQ(StateOf(guard), Sleep::Awake);
    EXPECT_TRUE(guard.gameObject().activeSelf());
}

TEST_F(OpponentManagerTest, AWaitingOpponentReadyInsideAnActiveNodeWakesInsteadOfSleeping) {
    MakeArena();
    OpponentCharacter& guard =
        *MakeOpponentParts("Guard", {0.f, 0.f, 5.f}, false, OpponentCharacter::RespawnType::WhenHeDie)
             .character;
    MakeOpponent("Anchor", {105.f, 0.f, 5.f}, false);
    Step(2);
    guard.Die(Damage(1.f, nullptr));
    MoveHero({100.f, 0.f, 0.f});
    Step();
    ASSERT_EQ(StateOf(guard), Sleep::WaitingForSleep);
    guard.transform().SetPosition({102.f, 0.f, 5.f});  // carried into the node already under the hero
    Step();
    EXPECT_EQ(StateOf(guard), Sleep::WaitingForSleep);
    guard.respawnType = OpponentCharacter::RespawnType::Never;  // now it may sleep: it will not come back
    Step();
    EXPECT_EQ(StateOf(guard), Sleep::Awake);
    EXPECT_TRUE(guard.gameObject().activeSelf());
}

TEST_F(OpponentManagerTest, OneRegisteredInsideAnActiveNodeWakesAndTheSwitchedOffManagerKeepsAllAsleep) {
    MakeArena();
    MakeOpponent("First", {0.f, 0.f, 5.f}, false);
    Step(2);
    OpponentCharacter& late = MakeOpponent("Late", {3.f, 0.f, 5.f}, false);
    Step();
    EXPECT_EQ(StateOf(late), Sleep::Awake);
    manager->DisableManager();
    Step(3);
    EXPECT_EQ(StateOf(late), Sleep::Sleeping);
    EXPECT_FALSE(late.gameObject().activeSelf());
    manager->EnableManager();
    Step();
    EXPECT_EQ(StateOf(late), Sleep::Awake);
}

TEST_F(OpponentManagerTest, WithoutAHeroEveryOpponentSleepsAndUnregisteredOnesAreForgotten) {
    manager = &Make("Opponents").AddComponent<OpponentManager>();
    OpponentCharacter& guard = MakeOpponent("Guard", {}, false);
    Step(2);
    EXPECT_EQ(StateOf(guard), Sleep::Sleeping);
    guard.DisableOpponent();
    EXPECT_EQ(manager->OpponentCount(), 0u);
    EXPECT_TRUE(guard.IsDead());
}

}  // namespace
}  // namespace CharacterTesting
