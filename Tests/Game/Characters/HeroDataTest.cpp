// The hero as the demo world authors him: his template, settings, animator controller and equipment load from
// the repository's data and come together as a working hero.
#include <filesystem>

#include "Engine/Core/Instantiate.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Resources/Resources.h"
#include "Game/Characters/EquipmentData.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/Projectile.h"
#include "Game/Characters/Weapon.h"
#include "Game/City/PickableObject.h"
#include "Game/City/ResourcesContainer.h"
#include "Tests/Game/Characters/CharacterWorld.h"

namespace CharacterTesting {
namespace {

class HeroDataTest : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        Engine::Resources::SetAssetsRoot(std::filesystem::path(VANDREL_TESTS_DIR).parent_path() / "Assets");
    }
    void TearDown() override {
        Engine::Resources::SetAssetsRoot({});
        CharacterWorld::TearDown();
    }
};

TEST_F(HeroDataTest, TheAuthoredHeroComesWithHisSettingsEquipmentAndClips) {
    auto* heroTemplate = Engine::Resources::Load<GameObject>("Characters/Hero/Hero");
    ASSERT_NE(heroTemplate, nullptr);
    GameObject& heroObject = Engine::Instantiate(*heroTemplate);
    Step();
    auto* hero = heroObject.GetComponent<PlayerCharacter>();
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(hero->DefaultSpeed().currentMaxSpeed, 5.f);
    ASSERT_NE(hero->FindHarvestingSpeed(HarvestTool::HarvestToolType::Axe), nullptr);
    EXPECT_NE(hero->Harvester(), nullptr);
    EXPECT_NE(hero->Wallet(), nullptr);
    EXPECT_EQ(hero->EquipmentSwitcher()->Weapons().size(), 1u);
    EXPECT_EQ(hero->EquipmentSwitcher()->HarvestTools().size(), 1u);
    EXPECT_EQ(hero->EquipmentSwitcher()->Tools().size(), 1u);
    ASSERT_NE(hero->CurrentWeapon(), nullptr) << "the sword is taken in hand at start";
    EXPECT_FLOAT_EQ(hero->GetWeaponRange(), 1.8f);
    EXPECT_NE(hero->CharacterAnimator()->FindAnimation("Stickman_Attack_Sword_1H"), nullptr);
    EXPECT_NE(hero->CharacterAnimator()->FindAnimation("Stickman_Harvest"), nullptr);
    EXPECT_FALSE(console().Contains(Engine::LogType::Error, ""));
}

// The descriptions kept with his equipment load as their own kinds, with the defaults they leave unsaid.
TEST_F(HeroDataTest, TheEquipmentDescriptionsLoadAsTheirKinds) {
    auto* sword = Engine::Resources::Load<WeaponData>("Characters/Hero/Data/SwordData");
    ASSERT_NE(sword, nullptr);
    EXPECT_NE(dynamic_cast<MeleeWeaponData*>(sword), nullptr);
    EXPECT_FLOAT_EQ(sword->AttackCooldown(), 0.75f);
    EXPECT_FLOAT_EQ(sword->Range(), 1.8f);
    EXPECT_EQ(sword->Damage(), 1);
    EXPECT_FLOAT_EQ(sword->KillingBlowForce(), 50.f);
    for (const char* tool : {"Characters/Hero/Data/AxeData", "Characters/Hero/Data/BuildHammerData"}) {
        auto* data = Engine::Resources::Load<ToolData>(tool);
        ASSERT_NE(data, nullptr) << tool;
        EXPECT_FLOAT_EQ(data->HarvestSpeed(), 1.f);
    }
    EXPECT_EQ(Engine::Resources::Load<ToolData>("Characters/Hero/Data/SwordData"), nullptr)
        << "a weapon's description is no tool's";
    EXPECT_FLOAT_EQ(RangeWeaponData().ProjectileSpeed(), 10.f);
}

// The tutorial's archer holds its ground: it never sidesteps after a shot, and its bow shoots arrows.
TEST_F(HeroDataTest, TheTutorialArchersSettingsAndBowLoadFromTheirFiles) {
    auto* settings = Engine::Resources::Load<OpponentCharacterSettings>("Characters/Training/ArcherSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->GetRandomMoveData().randomMoveChance, 0.f);
    EXPECT_FLOAT_EQ(settings->GetRandomMoveData().maxTravelDistance, RandomMoveData().maxTravelDistance)
        << "fields the file leaves out keep their defaults";
    EXPECT_FLOAT_EQ(settings->ProjectileSpeed(), 9.f);
    auto* bow = Engine::Resources::Load<GameObject>("Characters/Training/Bow");
    ASSERT_NE(bow, nullptr);
    const auto* weapon = bow->GetComponent<RangeWeapon>();
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(weapon->projectilePrefab.get(), nullptr);
    EXPECT_NE(weapon->projectilePrefab->GetComponent<Projectile>(), nullptr);
}

// His pickup reach is a trigger on a child of his character controller, and pickups are plain triggers too:
// only a body under the reach lets the two meet, both for a pickup lying in reach and one he comes up to.
TEST_F(HeroDataTest, TheAuthoredHeroBooksThePickupsHeReaches) {
    auto* heroTemplate = Engine::Resources::Load<GameObject>("Characters/Hero/Hero");
    ASSERT_NE(heroTemplate, nullptr);
    GameObject& heroObject = Engine::Instantiate(*heroTemplate);
    auto* hero = heroObject.GetComponent<PlayerCharacter>();
    ASSERT_NE(hero, nullptr);
    hero->SetApplyGravity(false);
    auto pickup = [&](const char* name, Vector3 at) {
        GameObject& object = Make(name);
        object.transform().SetPosition(at);
        object.AddComponent<PickableResource>().resourceType = Resource::ResourceType::AppleWood;
        auto& trigger = object.AddComponent<Engine::SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = 0.3f;
    };
    pickup("Near", {1.f, 0.f, 0.f});
    pickup("Ahead", {0.f, 0.f, 6.f});
    Step(3);
    ResourcesContainer* wallet = hero->Wallet();
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->GetCurrentAmount(Resource::ResourceType::AppleWood), 1) << "the pickup lying in reach";
    hero->Teleport({0.f, 0.f, 5.f});
    Step(3);
    EXPECT_EQ(wallet->GetCurrentAmount(Resource::ResourceType::AppleWood), 2) << "the pickup he comes up to";
}

}  // namespace
}  // namespace CharacterTesting
