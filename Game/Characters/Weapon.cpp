/*
 * Runs attacks from the cooldown check to the damage. Attack() stores the target, starts the
 * animation and the cooldown, and fixes the damage, including the hero's critical roll. The damage
 * lands later, through events of the animator: a melee weapon makes its blade live between start
 * and finish and hurts the first character it touches, while a ranged weapon spawns a projectile
 * carrying the stored damage. The subclasses subscribe to these events after the base OnEquip and
 * unsubscribe before the base OnUnequip. A cancelled attack gives its cooldown back only if it had
 * not yet struck or fired.
 */
#include "Game/Characters/Weapon.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Renderer.h"
#include "Game/Characters/CharacterAnimator.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/Projectile.h"
#include "Z_External/QuorvelFramework/GameObjectExtansion.h"

ENGINE_REGISTER_TYPE(Weapon, HeldEquipment, "Weapon")
ENGINE_REGISTER_TYPE(MeleeWeapon, Weapon, "MeleeWeapon")
ENGINE_REGISTER_TYPE(RangeWeapon, Weapon, "RangeWeapon")

namespace {

// Prefers the target's aim point over its position. The difference is zero when there is no target
// or when it stands exactly at the start point; ShootProjectile tests for that before building a
// rotation.
Engine::Vector3 DirectionTo(const Engine::Vector3& from, const Game::Character* target) {
    const Engine::Transform* aim = target ? target->WeaponAimTarget() : nullptr;
    const Engine::Vector3 to = aim ? aim->position() : (target ? target->transform().position() : from);
    return (to - from).normalized();
}

}  // namespace

float Weapon::AttackIntervals() const {
    // An authored interval of 1 with an attack speed of 1.25 gives 1 / 1.25 = 0.8; other wielders
    // keep the authored value.
    if (const auto* hero = dynamic_cast<const PlayerCharacter*>(character.get()))
        return attackIntervals / hero->AttackSpeed();
    return attackIntervals;
}

void Weapon::Update() {
    cooldownTimer.Update(Engine::Time::deltaTime());
}

void Weapon::OnEquip(Game::Character& owner) {
    HeldEquipment::OnEquip(owner);
    if (::CharacterAnimator* animator = characterAnimator.get()) animator->SetCurrentAttack(attackType);
    // The mask is read at equip time and kept for TakeMaskLayer, which uses it for the blade and
    // for later shots.
    mask = owner.WeaponMask();
    ApplyStats();
}

void Weapon::OnUnequip(Game::Character& owner) {
    if (::CharacterAnimator* animator = characterAnimator.get()) animator->ResetAttackIntervals();
    HeldEquipment::OnUnequip(owner);
}

// Builds a new timer for the current interval, so calling this in the middle of a cooldown drops
// what was left of it. The animator gets the same interval, which keeps the animation in step with
// the cooldown.
void Weapon::ApplyStats() {
    const float interval = AttackIntervals();
    cooldownTimer = Timer(interval, false);
    cooldownTimer.ForceSetCurrent(0.f);
    if (::CharacterAnimator* animator = characterAnimator.get())
        animator->SetAttackInterval(interval, attackType);
}

void Weapon::SetWeaponStats(float weaponDamage, float weaponRange, float weaponCooldown) {
    baseDamage = weaponDamage;
    range = weaponRange;
    attackIntervals = weaponCooldown;
    ApplyStats();
}

void Weapon::Attack(Game::Character& attackTarget) {
    // A refused call changes nothing here, so the attack under way keeps its target and its rolled
    // damage.
    if (!cooldownTimer.IsOver()) return;
    target = attackTarget;
    if (::CharacterAnimator* animator = characterAnimator.get()) animator->TriggerAttack();
    cooldownTimer.Reset();
    // This small step follows the reset at once because the subclasses ask IsAttacking(), which
    // reads the timer, as soon as this method returns.
    cooldownTimer.Update(0.001f);
    // Damage and critical flag are settled now and read when the blade touches or the projectile
    // leaves, so one attack has one roll. These plain values stand for wielders other than the
    // hero.
    currentAttackDamage = baseDamage;
    currentAttackCritical = false;
    if (const auto* hero = dynamic_cast<const PlayerCharacter*>(character.get())) {
        float bonus = 0.f;
        if (hero->CanCritical() && Engine::Random::value() < hero->CriticalChance()) {
            currentAttackCritical = true;
            OnCritical.Raise();
            bonus = hero->CriticalBonus();
        }
        // Without a critical hit the bonus is 0. With base damage 0.5, a bonus of 0.5 and attack
        // power 2, the damage is 1.5 * 0.5 * 2 = 1.5.
        currentAttackDamage = (1.f + bonus) * baseDamage * hero->AttackPower();
    }
}

// The weapon's own hook runs first, so the blade is already off or the mesh visible again when the
// animator is told to cancel.
void Weapon::CancelAttack() {
    if (!CanCancelAttack()) return;
    OnCancelAttack();
    if (::CharacterAnimator* animator = characterAnimator.get()) animator->CancelAttack();
}

void Weapon::TakeMaskLayer(Engine::GameObject& object) const {
    // A mask of 0 names no layer, so the object keeps the one it has.
    if (mask != 0) GameObjectExtansion::SetLayer(object, Engine::LayerMask(mask), true);
}

// Melee.

void MeleeWeapon::EquipmentAwake() {
    weaponCollider = GetComponent<Engine::Collider>();
    // The collider's attached body comes first; one on this object is the fallback.
    rigidbody = weaponCollider ? weaponCollider->attachedRigidbody() : nullptr;
    if (!rigidbody) rigidbody = GetComponent<Engine::Rigidbody>();
}

void MeleeWeapon::OnEquip(Game::Character& owner) {
    Weapon::OnEquip(owner);
    if (::CharacterAnimator* animator = characterAnimator.get()) {
        animator->OnAttackStart.Add(this, &MeleeWeapon::StartAttack);
        animator->OnAttackFinished.Add(this, &MeleeWeapon::EndAttack);
    }
    TakeMaskLayer(gameObject());
}

void MeleeWeapon::OnUnequip(Game::Character& owner) {
    if (::CharacterAnimator* animator = characterAnimator.get()) {
        animator->OnAttackStart.Remove(this, &MeleeWeapon::StartAttack);
        animator->OnAttackFinished.Remove(this, &MeleeWeapon::EndAttack);
    }
    // The finish event can no longer arrive after the lines above, so the blade is switched off by
    // hand; otherwise unequipping in mid-swing would leave it live.
    EndAttack();
    Weapon::OnUnequip(owner);
}

void MeleeWeapon::Attack(Game::Character& attackTarget) {
    Weapon::Attack(attackTarget);
    if (IsAttacking()) attackTriggeredFlag = false;
}

// Opens the swing. dealtDamage is cleared before the collider is enabled, so a contact made by
// enabling it is not mistaken for a second hit.
void MeleeWeapon::StartAttack() {
    if (Engine::Rigidbody* body = rigidbody.get()) body->SetIsKinematic(false);
    dealtDamage = false;
    if (Engine::Collider* blade = weaponCollider.get()) blade->SetEnabled(true);
    attackTriggeredFlag = true;
    isAttacking = true;
}

void MeleeWeapon::EndAttack() {
    if (Engine::Collider* blade = weaponCollider.get()) blade->SetEnabled(false);
    isAttacking = false;
}

void MeleeWeapon::OnCancelAttack() {
    EndAttack();
    // A swing that had started keeps its cooldown; one cancelled before the start event does not
    // make the wielder wait.
    if (!attackTriggeredFlag) ResetCooldownTimer();
}

// Triggers and solid collisions both lead to Touch, so the blade works with either kind of
// collider.
void MeleeWeapon::OnTriggerEnter(Engine::Collider& other) {
    Touch(other);
}

void MeleeWeapon::OnCollisionEnter(const Engine::Collision& collision) {
    if (Engine::Collider* other = collision.collider()) Touch(*other);
}

void MeleeWeapon::Touch(Engine::Collider& other) {
    // Contacts count only during a swing, and only until one character has been hurt.
    if (!isAttacking || dealtDamage) return;
    // The collider may sit on a child of the character, so the search goes up the parents. Scenery
    // and the wielder himself are passed over without using up the swing's hit.
    Game::Character* victim = other.GetComponentInParent<Game::Character>();
    if (!victim || victim == character.get()) return;
    victim->TakeDamage(Damage(currentAttackDamage, character.get(), currentAttackCritical));
    dealtDamage = true;
    if (!victim->IsDead()) return;
    // Only a killing blow pushes the body. The direction has unit length and VelocityChange
    // ignores mass, so a heavy body gains the same speed as a light one.
    if (Engine::Rigidbody* body = other.attachedRigidbody())
        body->AddForce(DirectionTo(transform().position(), target.get()) * kKillingBlowSpeed,
                       Engine::ForceMode::VelocityChange);
}

// Ranged.

Engine::Renderer* RangeWeapon::Renderer() {
    // Found on first use and then kept; if the search finds nothing, the next call searches again.
    if (!renderer) renderer = GetComponentInChildren<Engine::Renderer>(true);
    return renderer.get();
}

void RangeWeapon::ShowRenderer(bool visible) {
    if (Engine::Renderer* mesh = Renderer()) mesh->SetEnabled(visible);
}

void RangeWeapon::OnEquip(Game::Character& owner) {
    Weapon::OnEquip(owner);
    ShowRenderer(true);
    if (::CharacterAnimator* animator = characterAnimator.get()) {
        animator->OnAttackFinished.Add(this, &RangeWeapon::ProjectileFinished);
        animator->OnAttackStart.Add(this, &RangeWeapon::ShootProjectile);
    }
}

void RangeWeapon::OnUnequip(Game::Character& owner) {
    if (::CharacterAnimator* animator = characterAnimator.get()) {
        animator->OnAttackFinished.Remove(this, &RangeWeapon::ProjectileFinished);
        animator->OnAttackStart.Remove(this, &RangeWeapon::ShootProjectile);
    }
    Weapon::OnUnequip(owner);
}

void RangeWeapon::Attack(Game::Character& attackTarget) {
    Weapon::Attack(attackTarget);
    ShowRenderer(true);
    if (IsAttacking()) attackTriggeredFlag = false;
}

void RangeWeapon::ShootProjectile() {
    ::CharacterAnimator* animator = characterAnimator.get();
    Game::Character* aimed = target.get();
    const Engine::GameObject* prefab = projectilePrefab.get();
    // The start event may reach a weapon whose attack is already over or whose target is gone.
    // Then nothing is fired and the flag stays unset, so a cancel still gives the cooldown back.
    if (!animator || !animator->IsAttacking() || !aimed || !prefab) return;
    const Engine::Transform* socket = projectileSocket.get();
    const Engine::Vector3 from = socket ? socket->position() : transform().position();
    const Engine::Vector3 direction = DirectionTo(from, aimed);
    // A target exactly at the muzzle gives no direction to look along, so the shot keeps the
    // identity rotation.
    const Engine::Quaternion rotation = direction.sqrMagnitude() > 0.f
                                            ? Engine::Quaternion::LookRotation(direction)
                                            : Engine::Quaternion::identity();
    Engine::GameObject& shot = Engine::Instantiate(*prefab, from, rotation);
    // A thrown shot stands in for the weapon in the hand, so it takes the weapon's world scale.
    if (attackType == AttackStyle::Throw) shot.transform().SetLocalScale(transform().lossyScale());
    TakeMaskLayer(shot);
    if (Projectile* projectile = shot.GetComponent<Projectile>()) {
        // The shot carries the values settled in Attack().
        projectile->SetProjectileDamage(currentAttackDamage);
        projectile->SetIsCritical(currentAttackCritical);
        if (Engine::Rigidbody* body = shot.GetComponent<Engine::Rigidbody>()) body->SetIsKinematic(false);
        projectile->speed = projectileSpeed;
        projectile->SetFiringCharacter(character.get());
    }
    attackTriggeredFlag = true;
    // The thrown weapon has left the hand, so its mesh is hidden until the animation finishes, the
    // attack is cancelled or the next one begins.
    if (attackType == AttackStyle::Throw) ShowRenderer(false);
}

void RangeWeapon::ProjectileFinished() {
    if (attackType == AttackStyle::Throw) ShowRenderer(true);
}

void RangeWeapon::OnCancelAttack() {
    ShowRenderer(true);
    if (!attackTriggeredFlag) ResetCooldownTimer();
}
