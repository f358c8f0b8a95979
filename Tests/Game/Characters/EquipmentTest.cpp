// Equipping into sockets, the switcher's picks, and projectiles meeting characters and walls on fixed steps.
#include <string>
#include <vector>

#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Game/Characters/Projectile.h"
#include "Tests/Game/Characters/CharacterWorld.h"

namespace CharacterTesting {
namespace {

class EquipmentTest : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        hero = &MakeHero();
        hero->Controller()->SetEnabled(false);
        manager = hero->EquipmentManager();
        GameObject& head = Make("Head", &hero->transform());
        GameObject& body = Make("Body", &hero->transform());
        manager->equipmentSockets.push_back({"Head", &head.transform()});
        manager->equipmentSockets.push_back({"Body", &body.transform()});
        Step();
    }

    template <class T>
    T& Item(const std::string& name, const std::string& socket) {
        GameObject& go = Make(name);
        auto& item = go.AddComponent<T>();
        item.socketName = socket;
        return item;
    }

    PlayerCharacter* hero = nullptr;
    EquipmentManager* manager = nullptr;
};

TEST_F(EquipmentTest, HeldItemsReplaceEachOtherWhileArmourPiecesStack) {
    MeleeWeapon& sword = GiveSword(*hero);
    std::vector<std::string> events;
    manager->OnUnequipped.Add([&](Equipment& e) { events.push_back("off " + e.gameObject().name()); });
    manager->OnEquipped.Add([&](Equipment& e) { events.push_back("on " + e.gameObject().name()); });
    auto& axe = Item<HarvestTool>("Axe", "Hand");
    manager->Equip(&axe);
    EXPECT_EQ(events, (std::vector<std::string>{"off Sword", "on Axe"}));
    EXPECT_FALSE(sword.gameObject().activeSelf());
    EXPECT_EQ(axe.transform().parent(), &manager->equipmentSockets[0].socket->transform());

    auto& helmet = Item<Armor>("Helmet", "Head");
    helmet.armorPiece = Armor::ArmorPiece::Helmet;
    helmet.defenseValue = 0.1f;
    auto& armor = Item<Armor>("Armor", "Body");
    armor.defenseValue = 0.2f;
    manager->Equip(&armor);
    manager->Equip(&helmet);
    EXPECT_EQ(manager->GetAllEquipments<Armor>().size(), 2u);
    EXPECT_FLOAT_EQ(hero->DamageReduction(), 0.3f);
    EXPECT_EQ(manager->CurrentHeld(), &axe);
}

TEST_F(EquipmentTest, AMissingSocketLeavesTheItemOffWithBothErrors) {
    auto& ring = Item<Armor>("Ring", "Finger");
    manager->Equip(&ring);
    EXPECT_TRUE(console().Contains("There is no socket for the current equipment Ring"));
    EXPECT_TRUE(console().Contains("There is no socket Finger for the equipment Ring"));
    EXPECT_FALSE(manager->IsEquipped(ring));
}

TEST_F(EquipmentTest, TemplatesAreEquippedThroughOneKeptCopy) {
    GameObject& templ = GameObject::CreateTemplate("Shield");
    templ.AddComponent<Armor>().socketName = "Body";
    manager->Equip(templ.GetComponent<Armor>());
    Armor* first = manager->GetEquipment<Armor>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Shield");
    manager->Unequip(*first);
    manager->Equip(templ.GetComponent<Armor>());
    EXPECT_EQ(manager->GetEquipment<Armor>(), first);
}

TEST_F(EquipmentTest, TheSwitcherMakesTheLastAddedWeaponTheFavouriteWithoutDuplicates) {
    EquipmentSwitcher& switcher = *hero->EquipmentSwitcher();
    MeleeWeapon& sword = GiveSword(*hero);
    auto& bow = Item<RangeWeapon>("Bow", "Hand");
    switcher.AddEquipment(&bow);
    switcher.AddEquipment(&sword);
    EXPECT_EQ(switcher.Weapons().size(), 2u);
    EXPECT_EQ(switcher.FavoriteWeapon(), &sword);
    int harvestTools = 0;
    switcher.OnHarvestToolAdded.Add([&](HarvestTool&) { ++harvestTools; });
    auto& axe = Item<HarvestTool>("Axe", "Hand");
    switcher.AddEquipment(&axe);
    switcher.AddEquipment(&axe);
    EXPECT_EQ(switcher.HarvestTools().size(), 1u);
    EXPECT_EQ(harvestTools, 2) << "raised for every add";
}

// Projectiles.

class ProjectileTest : public CharacterWorld {
protected:
    Projectile& Shoot(Vector3 from, Vector3 direction, bool plant) {
        GameObject& go = Make("Arrow");
        go.transform().SetPositionAndRotation(from, Engine::Quaternion::LookRotation(direction));
        go.AddComponent<Engine::SphereCollider>().radius = 0.1f;
        auto& body = go.AddComponent<Engine::Rigidbody>();
        body.SetUseGravity(false);
        auto& projectile = go.AddComponent<Projectile>();
        projectile.speed = 20.f;
        projectile.plantProjectile = plant;
        projectile.SetProjectileDamage(4.f);
        return projectile;
    }

    void SetUp() override {
        CharacterWorld::SetUp();
        token = Projectile::OnProjectileCollide.Add([this](const Projectile::ProjectileResolution& r) {
            outcomes.push_back(r.collisionType);
            healthAtOutcome.push_back(target ? target->CurrentHealth() : -1.f);
        });
    }
    void TearDown() override {
        Projectile::OnProjectileCollide.Remove(token);
        CharacterWorld::TearDown();
    }

    Game::Character* target = nullptr;
    std::vector<Projectile::CollisionType> outcomes;
    std::vector<float> healthAtOutcome;
    Engine::EventToken token;
};

TEST_F(ProjectileTest, AHitDamagesOnceBeforeTheOutcomeAndAnUnplantedShotIsGone) {
    target = &MakeCharacter("Target", {0.f, 0.f, 5.f});
    Engine::Ref<Projectile> shot = Shoot({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, false);
    StepSeconds(0.6f);
    // A plain character is neither the hero nor an opponent walking the navigation mesh.
    EXPECT_EQ(outcomes, (std::vector<Projectile::CollisionType>{Projectile::CollisionType::Environment}));
    EXPECT_EQ(target->CurrentHealth(), 21.f);
    EXPECT_EQ(healthAtOutcome, (std::vector<float>{21.f}));
    EXPECT_FALSE(shot);
}

TEST_F(ProjectileTest, APlantedShotStaysKinematicOnWhatItHitThenGoesAfterTwoSeconds) {
    GameObject& wall = Make("Wall");
    wall.transform().SetPosition({0.f, 1.f, 4.f});
    wall.AddComponent<Engine::BoxCollider>();
    Engine::Ref<Projectile> shot = Shoot({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, true);
    StepSeconds(0.4f);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->Planted());
    EXPECT_EQ(shot->transform().parent(), &wall.transform());
    EXPECT_TRUE(shot->GetComponent<Engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(outcomes, (std::vector<Projectile::CollisionType>{Projectile::CollisionType::Environment}));
    const Vector3 stuck = shot->transform().position();
    StepSeconds(1.5f);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->transform().position() == stuck);
    StepSeconds(0.6f);
    EXPECT_FALSE(shot);
}

TEST_F(ProjectileTest, TheNoseDipsAboutTheShotsOwnRightAxis) {
    Projectile& shot = Shoot({0.f, 50.f, 0.f}, {1.f, 0.f, 0.f}, false);
    shot.angularAcceleration = 10.f;
    StepSeconds(1.f);
    const Vector3 forward = shot.transform().forward();
    EXPECT_NEAR(forward.z, 0.f, 1e-4f) << "the turn stays in the vertical plane of the flight";
    EXPECT_LT(forward.y, -0.1f);
}

}  // namespace
}  // namespace CharacterTesting
