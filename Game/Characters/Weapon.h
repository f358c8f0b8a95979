#pragma once
// Held weapons turn a character's attack into damage: a cooldown times the attacks, the hero may roll a
// critical hit, and the attack animation's events open and close the blade (melee) or release a
// projectile (ranged).
#include <cstdint>
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Game/Characters/Equipment.h"
#include "Z_External/QuorvelFramework/Timer.h"

namespace Engine {
class Collider;
class Rigidbody;
class Renderer;
}  // namespace Engine

class Weapon : public HeldEquipment {
public:
    enum class AttackStyle { None = -1, Throw = 0, Bow = 1, Sword = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(AttackStyle, None, Throw, Bow, Sword)
    using WeaponEvent = Engine::Event<>;

    WeaponEvent OnCritical;

    // Authored.
    AttackStyle attackType = AttackStyle::Throw;
    float baseDamage = 0.5f;
    float attackIntervals = 1.f;
    float range = 20.f;

    AttackStyle AttackType() const { return attackType; }
    float CurrentAttackDamage() const { return currentAttackDamage; }
    bool CurrentAttackCritical() const { return currentAttackCritical; }
    Game::Character* Target() const { return target.get(); }
    int32_t Mask() const { return mask; }
    virtual float Range() const { return range; }
    // Divided by the hero's attack speed when the hero holds it.
    virtual float AttackIntervals() const;
    Timer::TimerResult AttackCooldown() const { return cooldownTimer.GetCurrent(); }
    bool CanAttack() const { return cooldownTimer.IsOver(); }
    bool IsAttacking() const { return cooldownTimer.IsStarted(); }
    virtual bool CanCancelAttack() const { return IsAttacking(); }

    virtual void Attack(Game::Character& attackTarget);
    void CancelAttack();
    void ResetCooldownTimer() { cooldownTimer.ForceSetCurrent(0.f); }
    void RefreshStats() { ApplyStats(); }
    void SetWeaponStats(float weaponDamage, float weaponRange, float weaponCooldown);

    void OnEquip(Game::Character& owner) override;
    void OnUnequip(Game::Character& owner) override;

protected:
    void Update() override;
    virtual void OnCancelAttack() {}
    void ApplyStats();
    // The object and its children take the layer of the mask's highest bit.
    void TakeMaskLayer(Engine::GameObject& object) const;

    float currentAttackDamage = 0.f;
    bool currentAttackCritical = false;
    Timer cooldownTimer{1.f, true};
    Engine::Ref<Game::Character> target;
    int32_t mask = 0;

    BOOST_DESCRIBE_CLASS(Weapon, (HeldEquipment), (attackType, baseDamage, attackIntervals, range), (), ())
};

class MeleeWeapon : public Weapon {
public:
    static constexpr float kKillingBlowSpeed = 50.f;

    void Attack(Game::Character& attackTarget) override;
    // Receivers of the attack animation's start and finish.
    void StartAttack();
    void EndAttack();
    bool IsBladeLive() const { return isAttacking; }

    void OnEquip(Game::Character& owner) override;
    void OnUnequip(Game::Character& owner) override;

protected:
    void EquipmentAwake() override;
    void OnCancelAttack() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void Touch(Engine::Collider& other);

    bool dealtDamage = false;
    bool attackTriggeredFlag = false;
    bool isAttacking = false;
    Engine::Ref<Engine::Collider> weaponCollider;
    Engine::Ref<Engine::Rigidbody> rigidbody;

    BOOST_DESCRIBE_CLASS(MeleeWeapon, (Weapon), (), (), ())
};

class RangeWeapon : public Weapon {
public:
    // Authored.
    Engine::Ref<Engine::GameObject> projectilePrefab;
    Engine::Ref<Engine::Transform> projectileSocket;
    float projectileSpeed = 20.f;

    Engine::Renderer* Renderer();
    void SetProjectileSpeed(float value) { projectileSpeed = value; }

    void Attack(Game::Character& attackTarget) override;
    // Receivers of the attack animation's start and finish.
    void ShootProjectile();
    void ProjectileFinished();

    void OnEquip(Game::Character& owner) override;
    void OnUnequip(Game::Character& owner) override;

protected:
    void OnCancelAttack() override;

private:
    void ShowRenderer(bool visible);

    bool attackTriggeredFlag = false;
    Engine::Ref<Engine::Renderer> renderer;

    BOOST_DESCRIBE_CLASS(RangeWeapon, (Weapon), (projectilePrefab, projectileSocket, projectileSpeed), (), ())
};
