#pragma once
// Every fighting character: health, death and respawn at the start position, membership of the current
// combat, the line of sight used by targeting, and the armour display objects.
#include <cstdint>
#include <limits>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Game/Characters/CharacterSettings.h"
#include "Game/Characters/Damage.h"
#include "Game/Characters/IHaveHealth.h"
#include "Z_External/QuorvelFramework/Character/RiggedCharacter.h"

class CombatManager;
class Weapon;

namespace Game {

class Character : public Engine::Behaviour, public IHaveHealth {
public:
    using CharacterEvent = Engine::Event<>;
    using CharacterHealthEvent = Engine::Event<float, bool>;

    CharacterEvent OnDeath;
    CharacterEvent OnRespawn;
    CharacterEvent OnDamageTaken;
    CharacterHealthEvent OnHealthChanged;  // the signed change, and whether the hit was critical
    CharacterEvent OnCombatStart;
    CharacterEvent OnCombatEnd;

    // Authored.
    Engine::Ref<CharacterSettings> characterSettings;
    Engine::Ref<Engine::Transform> weaponAimTarget;
    int32_t lineOfSightMask = 0;  // layers whose colliders block the view
    int32_t weaponMask = 0;       // the layer this character's weapons and projectiles take
    Engine::Ref<Engine::GameObject> helmet;
    Engine::Ref<Engine::GameObject> armor;
    Engine::Ref<Engine::GameObject> armorLess;

    float GetMaxHealth() const override { return maxHealth; }
    float GetCurrentHealth() const override { return currentHealth; }

    CharacterSettings* GetCharacterSettings() const { return characterSettings.get(); }
    void SetCharacterSettings(CharacterSettings* settings) { characterSettings = settings; }
    float MaxHealth() const { return maxHealth; }
    float CurrentHealth() const { return currentHealth; }
    Engine::Transform* WeaponAimTarget() const { return weaponAimTarget.get(); }
    int32_t WeaponMask() const { return weaponMask; }
    bool IsDead() const { return isDead; }
    bool IsMoving() const { return isMoving; }
    bool IsCombating() const { return isCombating; }
    bool CanCombat() const { return canCombat; }
    void SetCanCombat(bool value) { canCombat = value; }
    Engine::GameObject* Helmet() const { return helmet.get(); }
    Engine::GameObject* Armor() const { return armor.get(); }
    bool Invincible() const { return invincible; }
    void SetInvincible(bool value) { invincible = value; }
    const Engine::Vector3& StartPosition() const { return startPosition; }
    const Engine::Vector3& StartForward() const { return startForward; }
    const Engine::Vector3& LastMove() const { return lastMove; }
    ::CombatManager* CombatManager() const { return combatManager.get(); }
    Quorvel::Character::RiggedCharacter* RiggedCharacter() const { return riggedCharacter.get(); }

    virtual Weapon* CurrentWeapon() const { return nullptr; }

    void TakeDamage(const Damage& damage);
    // Raises health by the amount, capped at the maximum; reports the amount asked for when health moved.
    void Heal(float healthPoints);
    // A dead character respawns; a living one is healed to full without any event.
    void Revive();
    virtual void Respawn();
    virtual void Die(const Damage& killedBy);
    // Joins the current combat when the target may fight.
    virtual void Attack(Character& target);

    static constexpr float kNoRange = std::numeric_limits<float>::max();
    bool InLineOfSight(const Character& target, float range) const;
    // As if this character stood at startPos.
    bool InLineOfSight(const Character& target, const Engine::Vector3& startPos, float range) const;

    void SetActiveArmor(bool value);
    void SetActiveHelmet(bool value);

    void Awake() final;
    void Start() final;
    void Update() final;
    void LateUpdate() final;
    void OnDestroy() final;

protected:
    virtual void ProcessDamage(const Damage& damage);
    virtual void CharacterAwake();
    virtual void CharacterStart() {}
    virtual void CharacterUpdate();
    virtual void CharacterLateUpdate() {}
    virtual void CharacterOnDestroy();
    virtual void EnterCombat(Character& character);

    void EnableIsDeadFlag() { isDead = true; }
    void ApplyDamages(float value, bool critical);
    void OrientCharacter(const Engine::Vector3& direction);
    void JoinCombat();
    // The point the line of sight starts from: the aim target, else the character's own position.
    Engine::Vector3 AimPoint() const;

    float maxHealth = 25.f;
    float currentHealth = 0.f;
    bool isDead = false;
    bool isMoving = false;
    bool isCombating = false;
    bool canCombat = true;
    bool invincible = false;
    Engine::Vector3 startPosition;
    Engine::Vector3 startForward;
    Engine::Vector3 cachePosition;
    Engine::Vector3 lastMove;
    Engine::Ref<Quorvel::Character::RiggedCharacter> riggedCharacter;
    Engine::Ref<::CombatManager> combatManager;

private:
    void OnAddCombatant(Character& character);
    void OnRemoveCombatant(Character& character);
    void OnCurrentCombatEnd();
    bool CheckLineOfSight(const Engine::Vector3& start, const Character& target, float range) const;

    BOOST_DESCRIBE_CLASS(Character, (Engine::Behaviour),
                         (characterSettings, weaponAimTarget, lineOfSightMask, weaponMask, helmet, armor,
                          armorLess),
                         (), ())
};

}  // namespace Game
