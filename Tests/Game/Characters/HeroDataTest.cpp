// The hero as the demo world authors him: his template, settings, animator controller and equipment load from
// the repository's data and come together as a working hero.
#include <filesystem>

#include "Engine/Core/Instantiate.h"
#include "Engine/Resources/Resources.h"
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

}  // namespace
}  // namespace CharacterTesting
