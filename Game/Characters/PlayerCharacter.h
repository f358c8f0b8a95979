/*
 * Declares the hero together with the authored data he is built from. PlayerCharacterSettings
 * supplies starting values that are copied into private fields when he awakes; from then on the
 * bonus methods change those fields and the getters report them. CharacterSpeed carries a base and
 * a bonus-adjusted value, and the hero keeps one for normal walking and one for what he is doing
 * now. Component references are filled at the same moment, so before that their getters give null.
 */
#pragma once
// The hero: walks by the character controller with his own gravity, harvests and attacks through his
// animator and equipment, holds the combat statistics the buildings and stats raise, regenerates out of
// combat, opens biome doors with his keys, teleports, and on respawn restores his layers and equipment.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/CharacterController.h"
#include "Game/Characters/Character.h"
#include "Game/Characters/CharacterSettings.h"
#include "Game/Characters/Tool.h"
#include "Game/City/IPlayerCharacter.h"
#include "Game/City/ResourceValue.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"
#include "Z_External/QuorvelFramework/Timer.h"

class BiomeDoor;
class EquipmentManager;
class EquipmentSwitcher;
class Harvester;
class ObjectPicker;
class PlayerCharacterAnimator;
class PlayerCity;
class PlayerController;
class ResourcesContainer;
class Weapon;

namespace Engine {
class ParticleSystem;
}

// The default is the base that bonuses are computed from, and the current value is the result used
// for motion: a base of 5 with a 10 percent bonus has 5.5 as current.
struct CharacterSpeed {
    float defaultMaxSpeed = 0.f;
    float currentMaxSpeed = 0.f;

    BOOST_DESCRIBE_CLASS(CharacterSpeed, (), (defaultMaxSpeed, currentMaxSpeed), (), ())
};

// One harvesting speed for one tool type. The hero searches a list of these by type and takes the
// first match.
class HarvestingSpeed {
public:
    CharacterSpeed speed{2.25f, 2.25f};
    HarvestTool::HarvestToolType toolType = HarvestTool::HarvestToolType::Axe;

    HarvestingSpeed() = default;
    HarvestingSpeed(CharacterSpeed s, HarvestTool::HarvestToolType type) : speed(s), toolType(type) {}

    BOOST_DESCRIBE_CLASS(HarvestingSpeed, (), (speed, toolType), (), ())
};

// Read once in CharacterAwake, so changing a value later does not reach a hero who is already
// awake.
class PlayerCharacterSettings : public CharacterSettings {
public:
    enum class HealthRegenType { Tick = 0, Continuous = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(HealthRegenType, Tick, Continuous)

    float moveSpeed = 5.f;
    // A positive number pulls down, because the direction is supplied separately when the fall is
    // computed.
    float gravity = 9.81f;
    float harvestRadius = 1.f;
    std::vector<HarvestingSpeed> harvestingSpeeds;
    std::vector<ResourceValue> defaultResourcesValue;
    float attackPower = 1.f;
    float criticalChance = 0.f;
    float criticalBonus = 0.5f;
    HealthRegenType healthRegenType = HealthRegenType::Tick;
    // Time that has to pass outside combat before healing starts; each fight begins the wait anew.
    float healthRegenAfterCombatTimer = 5.f;
    float healthRegen = 2.f;  // percent of the maximum health

    float HealthRegainAfterCombatTimer() const { return healthRegenAfterCombatTimer; }

    BOOST_DESCRIBE_CLASS(PlayerCharacterSettings, (CharacterSettings),
                         (moveSpeed, gravity, harvestRadius, harvestingSpeeds, defaultResourcesValue,
                          attackPower, criticalChance, criticalBonus, healthRegenType,
                          healthRegenAfterCombatTimer, healthRegen),
                         (), ())
};

class PlayerCharacter : public Game::Character, public IPlayerCharacter {
public:
    using PlayerCharacterEvent = Engine::Event<>;
    using HealthRegenType = PlayerCharacterSettings::HealthRegenType;
    using EHapticFeedback = Quorvel::Mobile::HapticsManager::EHapticFeedback;

    // Both counts must be reached for the level to apply. They are numbers of upgrades received,
    // not amounts of health or attack power.
    struct LevelThreshold {
        int level = 0;
        int healthUpgradeThreshold = 0;
        int attackUpagradeThreshold = 0;

        BOOST_DESCRIBE_CLASS(LevelThreshold, (), (level, healthUpgradeThreshold, attackUpagradeThreshold), (),
                             ())
    };

    // Raised at the start and whenever the level changes. It carries no data, so listeners ask
    // CurrentLevel.
    PlayerCharacterEvent OnLevelUp;
    // Belongs to the class rather than to one hero, so listeners can subscribe without holding an
    // instance, and they are not told who moved.
    static inline PlayerCharacterEvent OnTeleport;

    // Authored.
    EHapticFeedback attackHaptics = EHapticFeedback::ImpactMedium;
    EHapticFeedback takeDamageHaptics = EHapticFeedback::ImpactLight;
    Engine::Ref<Engine::GameObject> characterRig;
    Engine::Ref<Engine::ParticleSystem> footstepParticles;
    Engine::Ref<Engine::GameObject> hpGauge;
    Engine::Ref<Engine::GameObject> weaponGauge;
    std::vector<LevelThreshold> levelThresholds;
    // Lets every biome door open without a look at the inventory.
    bool canUnlockAllDoors = false;

    // Walking and actions, driven by the player controller.
    void Move(Engine::Vector2 move);
    void Harvest();
    void FinishHarvest();
    void CancelAttack();
    void Attack(Game::Character& target) override;
    float GetWeaponRange() const;
    // The record for the tool type; a warning and a fresh 2.25 record (not kept) when there is none.
    HarvestingSpeed GetHarvestingSpeed(HarvestTool::HarvestToolType toolType) const;
    // The pointer leads into the hero's own list, or is null when no record matches. Use it at
    // once and do not store it, since replacing the list leaves it dangling.
    const HarvestingSpeed* FindHarvestingSpeed(HarvestTool::HarvestToolType toolType) const;

    // Statistics.
    void AddMoveSpeedBonus(float value) override;
    void AddAttackPowerBonus(float value) override;
    void AddDefenseBonus(float value) override;
    void AddMaxHealthBonus(float value) override;
    void AddAttackSpeedBonus(float value) override;
    void AddHarvestSpeedBonus(float value) override;
    void AddCriticalChanceBonus(float value) override;
    void AddCriticalBonus(float value) override;
    void AddProjectileSpeedBonus(float value) override;
    void UnlockCriticalStrike() override;
    int GetPlayerLevel() const;

    // The city's view of equipment.
    EquipmentKind KindOf(const Engine::GameObject& equipment) const override;
    void AddEquipment(Engine::GameObject& equipment) override;
    void Equip(Engine::GameObject& equipment) override;

    // The hero's state as the payments ask it.
    bool IsMoving() const override { return isMoving; }
    bool IsCombating() const override { return isCombating; }
    bool IsDead() const override { return isDead; }

    void Teleport(const Engine::Vector3& destination);
    // Every door with the unlock-all switch; otherwise the level inventory holds the door's key.
    bool CanOpenBiomeDoor(const BiomeDoor& door) const;
    void Respawn() override;
    void Die(const Damage& killedBy) override;
    // PlayerController sets this when it takes movement away and clears it when it gives movement
    // back; it stops nothing by itself.
    void SetIsBusy(bool value) { isBusy = value; }
    // Turns him towards negative Z in the world. The camera's actual position is not consulted, so
    // this suits a view from that side.
    void CharacterFaceCamera() { OrientCharacter(Engine::Vector3{0.f, 0.f, -1.f}); }

    Weapon* CurrentWeapon() const override;
    HarvestTool* CurrentTool() const;
    ::EquipmentSwitcher* EquipmentSwitcher() const { return equipmentSwitcher.get(); }
    bool IsBusy() const { return isBusy; }
    bool ApplyGravity() const { return applyGravity; }
    // When off, the gravity step no longer moves the body, which leaves vertical motion to the
    // caller.
    void SetApplyGravity(bool value) { applyGravity = value; }
    float MoveSpeedBonus() const { return moveSpeedBonus; }
    float HarvestSpeedBonus() const { return harvestSpeedBonus; }
    ::Harvester* Harvester() const { return harvester.get(); }
    // Gives the live records, with harvest bonuses already worked in, and not the values from the
    // settings.
    const std::vector<HarvestingSpeed>& HarvestingSpeeds() const { return harvestingSpeeds; }
    PlayerCharacterAnimator* CharacterAnimator() const { return characterAnimator.get(); }
    ::EquipmentManager* EquipmentManager() const { return equipmentManager.get(); }
    ::PlayerController* Controller() const { return controller.get(); }
    // Null when no container was found among his children; saving and loading of the inventory
    // test for that.
    ResourcesContainer* Wallet() const { return resourcesContainer.get(); }
    HealthRegenType RegenType() const { return healthRegenType; }
    float AttackPower() const { return attackPower; }
    float AttackSpeed() const { return attackSpeed; }
    bool CanCritical() const { return canCritical; }
    float CriticalChance() const { return criticalChance; }
    float CriticalBonus() const { return criticalBonus; }
    // The hero's own reduction plus what his armour pieces add (hits use his own alone).
    float DamageReduction() const;
    float BaseDamageReduction() const { return damageReduction; }
    // The level last announced. GetPlayerLevel works it out afresh from the upgrade counts.
    int CurrentLevel() const { return currentLevel; }
    const CharacterSpeed& DefaultSpeed() const { return defaultSpeed; }
    const CharacterSpeed& CurrentSpeed() const { return currentSpeed; }
    const Engine::Vector3& GravityMove() const { return gravityMove; }

protected:
    void CharacterAwake() override;
    void CharacterStart() override;
    void CharacterUpdate() override;
    void CharacterOnDestroy() override;
    void ProcessDamage(const Damage& damage) override;
    void EnterCombat(Game::Character& character) override;

private:
    void CancelHarvest();
    void CheckLevelUp();
    void TriggerAttackHaptics();
    void AddToolResources(HarvestTool& tool);
    void ApplyGravityStep(float dt);
    void FaceTarget();
    void Regenerate(float dt);
    static void PlayHaptics(EHapticFeedback feedback);

    Engine::Ref<::EquipmentSwitcher> equipmentSwitcher;
    bool isBusy = false;
    // Off until CharacterAwake turns it on.
    bool applyGravity = false;
    // In percent, so 10 means a tenth faster, whereas harvestSpeedBonus below is a fraction and
    // needs 0.1 for the same gain.
    float moveSpeedBonus = 0.f;
    float harvestSpeedBonus = 0.f;
    Engine::Ref<::Harvester> harvester;
    std::vector<HarvestingSpeed> harvestingSpeeds;
    Engine::Ref<ObjectPicker> objectPicker;
    Engine::Ref<ResourcesContainer> resourcesContainer;
    Engine::Ref<::PlayerController> controller;
    Engine::Ref<::EquipmentManager> equipmentManager;
    Engine::Ref<PlayerCharacterAnimator> characterAnimator;
    Engine::Ref<Engine::CharacterController> characterController;
    // Measures the wait after combat; its length is replaced by the settings value on awaking.
    Timer healthRegenerationTriggerTimer{5.f, false};
    // Paces the healing of the Tick kind once the wait is over. The continuous kind does not use
    // it.
    Timer healthRegenerationTimer{1.f, true};
    float healthRegenValue = 2.f;
    HealthRegenType healthRegenType = HealthRegenType::Tick;
    float damageReduction = 0.f;
    float attackPower = 1.f;
    float attackSpeed = 1.f;
    bool canCritical = false;
    float criticalChance = 0.f;
    float criticalBonus = 0.5f;
    Engine::Ref<PlayerCity> playerCity;
    // Starts below the lowest level that GetPlayerLevel begins from, until the first real value is
    // stored.
    int currentLevel = 0;
    // Counts calls that raised attack power, whatever their size; healthUpgrades does the same for
    // health.
    int attackPowerUpgrades = 0;
    int healthUpgrades = 0;
    // Never touched by bonuses. attackPower is derived from it and the summed fractions, so change
    // those and recompute rather than editing attackPower alone.
    float baseAttackPower = 1.f;
    float attackPowerBonuses = 0.f;
    // The downward distance for the current frame, carried from one frame to the next while he is
    // in the air.
    Engine::Vector3 gravityMove;
    float gravity = 9.81f;
    CharacterSpeed defaultSpeed{5.f, 5.f};
    // Switches between a harvesting record and defaultSpeed. Code that ends an activity has to put
    // the default back, or he keeps walking at the harvesting pace.
    CharacterSpeed currentSpeed{5.f, 5.f};

    BOOST_DESCRIBE_CLASS(PlayerCharacter, (Game::Character),
                         (attackHaptics, takeDamageHaptics, characterRig, footstepParticles, hpGauge,
                          weaponGauge, levelThresholds, canUnlockAllDoors),
                         (), ())
};
