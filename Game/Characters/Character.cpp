/*
 * Runs a fighter's life cycle: damage, healing, death and respawn, along with its membership of
 * the shared combat and the sight tests for targets. The engine callbacks forward to the
 * Character-prefixed hooks, which subclasses can override. Damage flows from TakeDamage through
 * ProcessDamage to ApplyDamages, and Die follows once health is used up. Combat is joined through
 * the CombatManager, whose events come back here and keep isCombating in step. Those handlers are
 * added in CharacterAwake and removed in CharacterOnDestroy, so an override of either hook has to
 * call the base one.
 */
#include "Game/Characters/Character.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Physics.h"
#include "Game/Characters/CombatManager.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"
#include "Z_External/QuorvelFramework/GameObjectExtansion.h"

ENGINE_REGISTER_TYPE(CharacterSettings, Engine::Object, "CharacterSettings")
ENGINE_REGISTER_TYPE(Game::Character, Engine::Behaviour, "Game.Character")

namespace Game {

void Character::Awake() {
    CharacterAwake();
}
void Character::Start() {
    CharacterStart();
}
void Character::Update() {
    CharacterUpdate();
}
void Character::LateUpdate() {
    CharacterLateUpdate();
}
void Character::OnDestroy() {
    CharacterOnDestroy();
}

void Character::CharacterAwake() {
    riggedCharacter = GetComponentInChildren<Quorvel::Character::RiggedCharacter>(true);
    combatManager = Engine::FindObjectOfType<::CombatManager>();
    if (::CombatManager* manager = combatManager.get()) {
        manager->OnAddCombatant.Add(this, &Character::OnAddCombatant);
        manager->OnRemoveCombatant.Add(this, &Character::OnRemoveCombatant);
        manager->OnCombatEnd.Add(this, &Character::OnCurrentCombatEnd);
    } else {
        Engine::Console::LogError("No CombatManager component found in scene.", this);
    }
    cachePosition = startPosition = transform().position();
    canCombat = true;
    startForward = transform().forward();
    // The settings asset wins over the field's own maxHealth, which serves as the fallback (25
    // unless changed).
    const float health = characterSettings ? characterSettings->HealthPoint() : maxHealth;
    maxHealth = currentHealth = health;
}

void Character::CharacterOnDestroy() {
    if (::CombatManager* manager = combatManager.get()) {
        manager->OnAddCombatant.Remove(this, &Character::OnAddCombatant);
        manager->OnRemoveCombatant.Remove(this, &Character::OnRemoveCombatant);
        manager->OnCombatEnd.Remove(this, &Character::OnCurrentCombatEnd);
    }
}

void Character::CharacterUpdate() {
    if (isDead) return;
    const Engine::Vector3 position = transform().position();
    lastMove = position - cachePosition;
    cachePosition = position;
}

// Without a manager the flag is still set, but OnCombatStart is not raised from here; that comes
// from EnterCombat.
void Character::JoinCombat() {
    if (::CombatManager* manager = combatManager.get()) manager->AddCombatant(*this);
    isCombating = true;
}

void Character::TakeDamage(const Damage& damage) {
    if (isDead) return;
    // Joining comes before the damage, so a fatal first hit still enters the combat before Die
    // leaves it.
    if (canCombat) JoinCombat();
    ProcessDamage(damage);
    // ProcessDamage is virtual and raises events, so the character may already have died inside
    // it; the second isDead test avoids a second death. With 25 health, a hit of 30 gives -5,
    // which is set to 0 before Die.
    if (!isDead && currentHealth <= 0.f) {
        currentHealth = 0.f;
        Die(damage);
    }
}

void Character::ProcessDamage(const Damage& damage) {
    ApplyDamages(damage.Count(), damage.Critical());
}

void Character::ApplyDamages(float value, bool critical) {
    // Invincibility holds the health but not the events: a hit of 7 still reports -7 to the
    // listeners.
    if (!invincible) currentHealth -= value;
    OnDamageTaken.Raise();
    OnHealthChanged.Raise(-value, critical);
}

void Character::Heal(float healthPoints) {
    const float before = currentHealth;
    // Healing 10 at 20 of 25 stops at 25 and reports 10; at full health nothing is raised.
    currentHealth = std::min(currentHealth + healthPoints, maxHealth);
    if (currentHealth != before) OnHealthChanged.Raise(healthPoints, false);
}

void Character::Revive() {
    if (isDead)
        Respawn();
    else
        currentHealth = maxHealth;
}

void Character::Die(const Damage&) {
    if (isDead) return;
    // Set before the manager and the listeners are called, so damage or a second Die coming from
    // them returns at once.
    isDead = true;
    if (::CombatManager* manager = combatManager.get()) manager->RemoveCombatant(*this);
    isCombating = false;
    if (auto* rig = riggedCharacter.get()) rig->SetRagdoll(true);
    GameObjectExtansion::SetLayer(gameObject(), Engine::Layers::GetMask({"Dead"}), true);
    Quorvel::Audio::AudioManager::PlayAudioEvent("Character_Die", transform());
    OnDeath.Raise();
}

void Character::Respawn() {
    if (auto* rig = riggedCharacter.get()) rig->SetRagdoll(false);
    transform().SetPosition(startPosition);
    OrientCharacter(startForward);
    // Without this the next update would count the jump back to the start as movement in lastMove.
    cachePosition = startPosition;
    isDead = false;
    currentHealth = maxHealth;
    OnRespawn.Raise();
}

void Character::Attack(Character& target) {
    if (target.CanCombat()) JoinCombat();
}

// The manager's event concerns whichever character was added, so others are filtered out by
// address.
void Character::EnterCombat(Character& character) {
    if (&character != this) return;
    isCombating = true;
    OnCombatStart.Raise();
}

void Character::OnAddCombatant(Character& character) {
    EnterCombat(character);
}

void Character::OnRemoveCombatant(Character& character) {
    if (&character != this) return;
    isCombating = false;
    OnCombatEnd.Raise();
}

void Character::OnCurrentCombatEnd() {
    isCombating = false;
    OnCombatEnd.Raise();
}

Engine::Vector3 Character::AimPoint() const {
    const Engine::Transform* aim = weaponAimTarget.get();
    return aim ? aim->position() : transform().position();
}

bool Character::InLineOfSight(const Character& target, float range) const {
    return CheckLineOfSight(AimPoint(), target, range);
}

bool Character::InLineOfSight(const Character& target, const Engine::Vector3& startPos, float range) const {
    // Keeps the aim point's offset from the body: an aim 1.5 above the character and a startPos of
    // (10, 0, 0) give a ray from (10, 1.5, 0).
    return CheckLineOfSight(startPos + (AimPoint() - transform().position()), target, range);
}

bool Character::CheckLineOfSight(const Engine::Vector3& start, const Character& target, float range) const {
    const Engine::Vector3 end = target.AimPoint();
    const Engine::Vector3 delta = end - start;
    const float distance = delta.magnitude();
    const Engine::Vector3 direction = distance > 1e-5f ? delta / distance : Engine::Vector3::zero();
    Engine::RaycastHit hit;
    // The cast covers the whole way to the target, whatever the range, and ignores triggers. A
    // clear target 8 away passes a range of 10 and fails a range of 6.
    if (distance > 0.f && Engine::Physics::SphereCast(start, 0.1f, direction, hit, distance, lineOfSightMask,
                                                      Engine::QueryTriggerInteraction::Ignore))
        return false;
    return distance <= range;
}

void Character::OrientCharacter(const Engine::Vector3& direction) {
    // A direction shorter than about 0.00001 has no usable heading, so the current facing stays.
    if (direction.sqrMagnitude() < 1e-10f) return;
    transform().SetForward(direction.normalized());
}

void Character::SetActiveArmor(bool value) {
    if (Engine::GameObject* model = armor.get()) model->SetActive(value);
    if (Engine::GameObject* model = armorLess.get()) model->SetActive(!value);
}

void Character::SetActiveHelmet(bool value) {
    if (Engine::GameObject* model = helmet.get()) model->SetActive(value);
}

}  // namespace Game
