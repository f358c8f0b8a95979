/*
 * Declares an opponent's tuning data and the body its AI steers. Tuning shared through the
 * settings class is kept apart from the fields authored on the character, which cover respawn,
 * effects and loot. The combat target, retreat point and retreat distance are plain stored values:
 * they are written through setters, and the controller's transition guards read them back when
 * they next run. Most methods here are therefore either such stores, questions the guards ask, or
 * actions on the body.
 */
#pragma once
// The enemy: a navigation-mesh character that its AI drives. It owns what the AI needs of the body (the
// target, the retreat point, the weapon's range, the target search by aggro radius and vision cone, the
// attack), its death with loot and analytics, its respawn rules, and its place with the opponent manager
// and its group.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Game/Characters/CharacterSettings.h"
#include "Game/Characters/NavMeshCharacter.h"
#include "Game/City/Cost.h"
#include "Game/City/IOpponentCharacter.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

class CharacterAnimator;
class Equipment;
class EquipmentManager;
class OpponentGroupController;
class PlayerCharacter;
class PlayerController;
class Weapon;
namespace Engine {
class Collider;
class ParticleSystem;
class PlayableDirector;
}  // namespace Engine

// Tuning of the AI's sidestep after an attack.
struct RandomMoveData {
    // The controller draws a random value when an attack has finished and moves aside if the value
    // is below this one: with 0.3, a draw of 0.25 passes and 0.3 itself does not.
    float randomMoveChance = 0.3f;
    float minTravelDistance = 3.f;
    float maxTravelDistance = 7.f;
    float topDistanceMarginFar = 5.f;
    float topDistanceMarginClose = 2.f;
    float botDistanceMarginFar = 5.f;
    float botDistanceMarginClose = 2.f;
};
// Lists the fields for Boost.Describe's compile-time reflection. A new field stays invisible to
// reflecting code until its name is added here too.
BOOST_DESCRIBE_STRUCT(RandomMoveData, (),
                      (randomMoveChance, minTravelDistance, maxTravelDistance, topDistanceMarginFar,
                       topDistanceMarginClose, botDistanceMarginFar, botDistanceMarginClose))

class OpponentCharacterSettings : public CharacterSettings {
public:
    float agentMaxSpeed = 5.f;
    float pursuitSpeed = 4.f;
    int level = 1;
    bool isBoss = false;
    float weaponCooldown = 1.f;
    float weaponDamage = 5.f;
    float weaponRange = 10.f;
    float projectileSpeed = 10.f;
    // The controller copies this struct in its Awake, so a later change to the settings does not
    // reach the copy it already holds.
    RandomMoveData randomMoveData;

    float AgentMaxSpeed() const { return agentMaxSpeed; }
    float PursuitSpeed() const { return pursuitSpeed; }
    int Level() const { return level; }
    bool IsBoss() const { return isBoss; }
    float WeaponCooldown() const { return weaponCooldown; }
    float WeaponDamage() const { return weaponDamage; }
    float WeaponRange() const { return weaponRange; }
    float ProjectileSpeed() const { return projectileSpeed; }
    const RandomMoveData& GetRandomMoveData() const { return randomMoveData; }

    BOOST_DESCRIBE_CLASS(OpponentCharacterSettings, (CharacterSettings),
                         (agentMaxSpeed, pursuitSpeed, level, isBoss, weaponCooldown, weaponDamage,
                          weaponRange, projectileSpeed, randomMoveData),
                         (), ())
};

class OpponentCharacter : public NavMeshCharacter, public IOpponentCharacter {
public:
    // Bit 1: revived when the hero respawns; bit 2: comes back by itself after its own death.
    enum class RespawnType { Never = 0, WhenPlayerDie = 1, WhenHeDie = 2, Default = 3 };
    // Boost.Describe knows just the enumerators named here, so a new one has to be added to both
    // lists.
    BOOST_DESCRIBE_NESTED_ENUM(RespawnType, Never, WhenPlayerDie, WhenHeDie, Default)
    using EHapticFeedback = Quorvel::Mobile::HapticsManager::EHapticFeedback;

    // Being static, this event belongs to the class and not to one opponent; a listener tells the
    // opponents apart by the argument.
    static inline Engine::Event<OpponentCharacter&> OnCharacterDeath;

    // As the city's minions see it (they cower and cheer on the class-wide death word).
    bool IsDead() const override { return Character::IsDead(); }

    // Authored.
    std::string uniqueStringID;
    int32_t enemyLayerMask = 0;
    Engine::Ref<Engine::GameObject> targetedDecal;
    Engine::Ref<Engine::GameObject> characterRig;
    bool notManagedByOpponentManager = false;
    Engine::Ref<Engine::PlayableDirector> respawnDirector;
    Engine::Ref<Engine::PlayableDirector> deathDirector;
    Engine::Ref<Engine::Transform> hipsLocation;
    Engine::Ref<Engine::ParticleSystem> deathParticles;
    RespawnType respawnType = RespawnType::Default;
    float defaultRespawnDuration = 10.f;
    float respawnWhenPlayerFarDistance = 25.f;
    float respawnWhenPlayerFarDuration = 2.f;
    EHapticFeedback takeDamageHaptics = EHapticFeedback::ImpactMedium;
    EHapticFeedback dieHaptics = EHapticFeedback::ImpactHeavy;
    std::vector<Cost> lootDrops;
    float lootYOffset = 0.3f;

    const std::string& UniqueStringID() const { return uniqueStringID; }
    int32_t EnemyLayerMask() const { return enemyLayerMask; }
    // The controller reads this once, in its Start, for both the pursuit state and the top speed.
    // It must have its final value by then, as the field begins at 0.
    float PursuitSpeed() const { return pursuitSpeed; }
    OpponentGroupController* Group() const;
    // Callers must expect null: without settings the controller keeps the default RandomMoveData.
    OpponentCharacterSettings* Settings() const;
    float MaxSpeed() const { return maxSpeed; }
    // Null while there is no target, so the guards check it before they use it.
    Game::Character* CombatTarget() const { return combatTarget.get(); }
    void SetCombatTarget(Game::Character* target) { combatTarget = target; }
    // StopCombat compares this stored number with its reset distance and does not measure again,
    // so its answer is only as fresh as the last value stored.
    float RetreatDistance() const { return retreatDistance; }
    void SetRetreatDistance(float value) { retreatDistance = value; }
    // The hero's distance is measured from this point, not from the opponent, when the controller
    // decides whether the hero has gone too far.
    const Engine::Vector3& RetreatPosition() const { return retreatPosition; }
    void SetRetreatPosition(const Engine::Vector3& value) { retreatPosition = value; }
    ::CharacterAnimator* CharacterAnimator() const { return characterAnimator.get(); }
    ::EquipmentManager* EquipmentManager() const { return equipmentManager.get(); }
    // The scene's hero: the combat manager's, else the hero controller's.
    PlayerCharacter* Hero() const;

    bool IsGrouped() const { return Group() != nullptr; }
    bool SelfManageRespawn() const;
    // Asked on every frame the controller updates a living opponent. While it is false, the
    // controller neither advances nor resets its healing timer.
    bool SelfManageHealing() const;
    // Tests the lowest bit alone: Default is 3, and 3 & 1 is 1, so it passes; WhenHeDie is 2, and
    // 2 & 1 is 0, so it does not.
    bool ShouldRespawnWhenPlayerDie() const { return (static_cast<int>(respawnType) & 1) != 0; }
    bool WillRespawn() const;

    void RegisterToGroup(OpponentGroupController* newGroup);
    // Only stores the limit. The controller passes the largest of its patrol, pursuit and retreat
    // speeds once its states are built.
    void SetAgentMaxSpeed(float max) { maxSpeed = max; }
    void SetUniqueId(std::string id) { uniqueStringID = std::move(id); }
    void SetPlayerTarget(bool enabled);
    void OnNewPlayerTarget(Game::Character* character);
    void RemoveCombatTarget() { combatTarget = nullptr; }
    float GetTargetDistance(const Engine::Vector3& targetPosition) const;
    float GetWeaponRange() const;
    bool InAttackRange(const Engine::Transform& target, float rangeSecurityDistance) const;
    bool IsInsideVisionCone(const Engine::Vector3& position, float visionConeAngle,
                            const Engine::Vector3& visionConeOffset) const;
    // The angle comes before the aggro range here, while the idle and patrol states take the aggro
    // range first. All three are floats, so swapped arguments would still compile.
    void SearchCombatTarget(float visionRange, float visionConeAngle, float aggroRange,
                            const Engine::Vector3& visionConeOffset);
    void CancelAttack();
    void ApplyWeaponStats();
    void OnEquip(Equipment& equipment);
    void DropLoot();
    void DisableOpponent();
    // Turns the opponent to face a direction on the ground (its AI's turns).
    void FaceDirection(const Engine::Vector3& direction) { OrientCharacter(direction); }

    Weapon* CurrentWeapon() const override;
    void Die(const Damage& killedBy) override;
    void Respawn() override;
    void Attack(Game::Character& target) override;

    // Every active opponent: the living healed, the dead revived when they come back with the hero.
    static void PlayerReviveEvent();
    static void ReviveAll();

    // The signed angle about the world up axis from one direction to another, 0 for degenerate ones.
    static float SignedAngleXZ(const Engine::Vector3& from, const Engine::Vector3& to);

protected:
    void ProcessDamage(const Damage& damage) override;
    void CharacterAwake() override;
    void CharacterStart() override;
    void CharacterUpdate() override;
    void CharacterOnDestroy() override;
    void OnEnable() override;

private:
    bool Registrable() const;
    void RespawnBody();
    Engine::Routine RespawnWatch();
    Engine::Routine RespawnAfterSequence();
    Engine::Routine FollowHips();
    static void PlayHaptics(EHapticFeedback feedback);

    float maxSpeed = 0.f;
    Engine::Ref<Game::Character> combatTarget;
    float retreatDistance = 0.f;
    Engine::Vector3 retreatPosition;
    float pursuitSpeed = 0.f;
    Engine::Ref<OpponentGroupController> group;
    // The leading :: is needed here and on the next field, because the accessors of the same names
    // hide the global classes inside this class.
    Engine::Ref<::EquipmentManager> equipmentManager;
    Engine::Ref<::CharacterAnimator> characterAnimator;
    Engine::Ref<PlayerController> playerController;
    std::vector<Engine::Collider*> overlapScratch;
    Engine::RoutineHandle respawnWatch;

    // Only NavMeshCharacter is named as a base, so reflection does not reach IOpponentCharacter.
    // The private runtime state is left out as well, since the last two lists are empty.
    BOOST_DESCRIBE_CLASS(OpponentCharacter, (NavMeshCharacter),
                         (uniqueStringID, enemyLayerMask, targetedDecal, characterRig,
                          notManagedByOpponentManager, respawnDirector, deathDirector, hipsLocation,
                          deathParticles, respawnType, defaultRespawnDuration, respawnWhenPlayerFarDistance,
                          respawnWhenPlayerFarDuration, takeDamageHaptics, dieHaptics, lootDrops,
                          lootYOffset),
                         (), ())
};
