// The hero's controller at a fixed frame time: allowed actions, target choice and the scripted walk and turn.
#include <vector>

#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Game/City/Chest.h"
#include "Game/City/Harvestable.h"
#include "Game/City/Harvester.h"
#include "Tests/Game/Characters/CharacterWorld.h"

namespace CharacterTesting {
namespace {

using Action = PlayerController::ControllerAction;

class ControllerTest : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        hero = &MakeHero();
        controller = hero->Controller();
        hero->SetApplyGravity(false);
        Step();
    }

    PlayerCharacter* hero = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(ControllerTest, TheJoystickBitSwitchesTheJoystick) {
    ASSERT_NE(controller->Joystick(), nullptr);
    EXPECT_EQ(controller->Joystick()->gameObject().name(), "Generated_Joystick");
    controller->DisableJoystick();
    EXPECT_FALSE(controller->Joystick()->enabled());
    EXPECT_FALSE(controller->IsAllowed(Action::Joystick));
    controller->EnableJoystick();
    EXPECT_TRUE(controller->Joystick()->enabled());
    controller->DisableMove();
    EXPECT_TRUE(hero->IsBusy());
    controller->EnableMove();
    EXPECT_FALSE(hero->IsBusy());
    EXPECT_EQ(controller->AllowedActions(), Action::All);
}

// New colliders join the physics world at its next fixed step: two frames of 1/60 s hold one.
TEST_F(ControllerTest, TheTargetIsTheNearestOpponentInRangeAndSightAndDroppedWithoutAttack) {
    GiveSword(*hero);
    Game::Character& far = MakeCharacter("Far", {6.f, 0.f, 0.f});
    Game::Character& near = MakeCharacter("Near", {3.f, 0.f, 0.f});
    MakeCharacter("OutOfRange", {30.f, 0.f, 0.f});
    Step(2);
    EXPECT_EQ(controller->CurrentTarget(), &near);
    std::vector<Game::Character*> announced;
    controller->OnNewTarget.Add([&](Game::Character* target) { announced.push_back(target); });
    near.Die(Damage(1.f, nullptr));
    Step();
    EXPECT_EQ(controller->CurrentTarget(), &far);
    EXPECT_EQ(announced, (std::vector<Game::Character*>{&far}));

    controller->DisableActions(Action::Attack);
    Step();
    EXPECT_EQ(controller->CurrentTarget(), nullptr);
}

TEST_F(ControllerTest, StandingWithATargetInCombatAttacksIt) {
    MeleeWeapon& sword = GiveSword(*hero);
    Game::Character& opponent = MakeCharacter("Opponent", {2.f, 0.f, 0.f});
    Step(2);
    EXPECT_EQ(controller->CurrentTarget(), &opponent);
    EXPECT_TRUE(hero->IsCombating());
    EXPECT_FALSE(sword.CanAttack()) << "the swing has started its cooldown";
}

// A tree in reach: the controller decides to harvest, the switcher hands the axe, and every harvest hit of
// the clip takes a point from the tree through the axe's harvester.
TEST_F(ControllerTest, StandingByATreeTheHeroHarvestsItThroughTheClipsHits) {
    GameObject& axeObject = Make("Axe");
    auto& axe = axeObject.AddComponent<HarvestTool>();
    axe.socketName = "Hand";
    axe.resourcesType = {Resource::ResourceType::AppleWood};
    GameObject& treeObject = Make("Tree");
    treeObject.transform().SetPosition({0.8f, 0.f, 0.f});
    treeObject.AddComponent<Engine::BoxCollider>();
    auto& tree = treeObject.AddComponent<Harvestable>();
    tree.harverstableStates.push_back({&GameObject::CreateTemplate("Full"), 100, 0});
    tree.prefabEmptyState = &GameObject::CreateTemplate("Stump");
    hero->EquipmentSwitcher()->AddEquipment(&axe);  // the hero's reach learns the axe's wood
    Step(2);
    ASSERT_TRUE(hero->Harvester()->ReachingHarvestables());
    StepSeconds(2.f);
    EXPECT_EQ(hero->CurrentTool(), &axe);
    EXPECT_TRUE(hero->CharacterAnimator()->IsHarvesting());
    EXPECT_FLOAT_EQ(hero->CurrentSpeed().currentMaxSpeed, 2.25f)
        << "no harvesting speed authored: the fallback";
    // HarvestSpeed = 0.6 s clip / 0.5 s interval: a hit every 0.5 s.
    EXPECT_NEAR(tree.CurrentHealthPoints(), 96, 1);
}

TEST_F(ControllerTest, MoveTowardSnapsCloseTargetsAtOnceAndEndsExactlyOnThePoint) {
    int arrived = 0;
    controller->MoveToward({0.05f, 0.f, 0.f}, 1.f, true, true, [&] { ++arrived; });
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(hero->transform().position() == Vector3(0.05f, 0.f, 0.f));

    controller->MoveToward({0.05f, 0.f, 2.f}, 1.f, true, false, [&] { ++arrived; });
    EXPECT_FALSE(controller->IsAllowed(Action::Move));
    StepSeconds(0.2f);
    EXPECT_EQ(arrived, 1);
    EXPECT_GT(hero->transform().position().z, 0.5f);
    StepSeconds(0.4f);
    EXPECT_EQ(arrived, 2);
    EXPECT_TRUE(hero->transform().position() == Vector3(0.05f, 0.f, 2.f));
    EXPECT_FALSE(controller->IsAllowed(Action::Move)) << "not given back when not asked";
}

TEST_F(ControllerTest, LookAtBlendsUntilWithinADegreeThenFacesTheTarget) {
    int done = 0;
    controller->LookAt({5.f, 3.f, 0.f}, 2.f, false, false, [&] { ++done; });
    Step(10);
    EXPECT_EQ(done, 0);
    EXPECT_GT(Engine::Vector3::Angle(hero->transform().forward(), Vector3(1.f, 0.f, 0.f)), 1.f);
    Step(40);
    EXPECT_EQ(done, 1);
    EXPECT_LT(Engine::Vector3::Angle(hero->transform().forward(), Vector3(1.f, 0.f, 0.f)), 0.01f);

    controller->LookAt(hero->transform().position() + Vector3(0.f, 4.f, 0.f), 2.f, false, false,
                       [&] { ++done; });
    EXPECT_LT(Engine::Vector3::Angle(hero->transform().forward(), Vector3(1.f, 0.f, 0.f)), 0.01f)
        << "a point straight above gives no direction: the facing stays";
    EXPECT_EQ(done, 2) << "the turn is over at once and whoever waits for it goes on";
}

// A chest walks the hero through his controller: the walk and the turn take his movement, the chest opens
// once he faces it, and his movement comes back.
class ChestApproachTest : public ControllerTest {
protected:
    Chest& MakeChest(Vector3 position, bool withSpot) {
        GameObject& object = Make("Chest");
        object.transform().SetPosition(position);
        GameObject& spot = Make("OpeningSpot", &object.transform());
        spot.transform().SetLocalPosition({1.5f, 0.f, 0.f});
        Chest& chest = object.AddComponent<Chest>();
        if (withSpot) chest.chestOpeningTransform = &spot.transform();
        chest.OnOpened.Add([this] { ++openings; });
        Step();
        return chest;
    }

    int openings = 0;
};

TEST_F(ChestApproachTest, TheHeroWalksToTheSpotTurnsToTheChestAndGetsHisMovementBack) {
    Chest& chest = MakeChest({0.f, 0.f, 5.f}, true);
    chest.Open(InterfaceEvent::GenerateEvent(Chest::OpenChestEvent));
    EXPECT_FALSE(controller->IsAllowed(Action::Move)) << "the walk takes his movement";
    StepSeconds(0.5f);
    EXPECT_GT(hero->transform().position().z, 0.5f) << "his own character walks him";
    EXPECT_EQ(openings, 0);
    StepSeconds(4.f);
    EXPECT_EQ(openings, 1);
    EXPECT_TRUE(chest.IsOpened());
    EXPECT_LT(Vector3::Distance(hero->transform().position(), Vector3(1.5f, 0.f, 5.f)), 1e-3f);
    EXPECT_LT(Engine::Vector3::Angle(hero->transform().forward(), Vector3(-1.f, 0.f, 0.f)), 1.f);
    EXPECT_TRUE(controller->IsAllowed(Action::Move));
    EXPECT_FALSE(hero->IsBusy());
}

// Without an opening spot he walks onto the chest itself: nothing to turn towards, and the chest still
// opens instead of holding him in place for good.
TEST_F(ChestApproachTest, AChestWithoutAnOpeningSpotStillOpensAndFreesTheHero) {
    Chest& chest = MakeChest({0.f, 0.f, 3.f}, false);
    chest.Open(InterfaceEvent::GenerateEvent(Chest::OpenChestEvent));
    StepSeconds(3.f);
    EXPECT_EQ(openings, 1);
    EXPECT_LT(Vector3::Distance(hero->transform().position(), Vector3(0.f, 0.f, 3.f)), 1e-3f);
    EXPECT_TRUE(controller->IsAllowed(Action::Move));
}

}  // namespace
}  // namespace CharacterTesting
