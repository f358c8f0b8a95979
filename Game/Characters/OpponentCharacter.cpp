/*
 * Runs an enemy character from waking up through finding a target and attacking to dying and
 * coming back. Awake subscribes to the equipment manager and the player controller, and the
 * authored settings replace a weapon's own numbers when it is equipped. Searching fills
 * combatTarget, while attacks go through the weapon in hand. Die raises the death events, drops
 * loot and may start a watch coroutine that calls Respawn, which returns the body to its start
 * position, plays the respawn sequence if there is one, and then equips the defaults again.
 */
#include "Game/Characters/OpponentCharacter.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Console.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Game/Characters/CharacterAnalytics.h"
#include "Game/Characters/CharacterAnimator.h"
#include "Game/Characters/CombatManager.h"
#include "Game/Characters/EquipmentManager.h"
#include "Game/Characters/OpponentGroupController.h"
#include "Game/Characters/OpponentManager.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/PlayerController.h"
#include "Game/Characters/Weapon.h"
#include "Game/City/PickableObject.h"
#include "Game/City/Resource.h"
#include "Game/City/ResourcesPoolObjects.h"
#include "Z_External/QuorvelFramework/GameObjectExtansion.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(RandomMoveData, void, "RandomMoveData")
ENGINE_REGISTER_TYPE(OpponentCharacterSettings, CharacterSettings, "OpponentCharacterSettings")
ENGINE_REGISTER_TYPE(OpponentCharacter, NavMeshCharacter, "OpponentCharacter")

namespace {

using GroupRespawn = OpponentGroupController::GroupRespawnType;

// The group's setting is a set of flags, so one value can hand over respawning, healing or both.
bool HasBit(GroupRespawn value, GroupRespawn bit) {
    return (static_cast<int>(value) & static_cast<int>(bit)) != 0;
}

void SetLayerOf(Engine::GameObject* object, std::string_view layer) {
    if (object) GameObjectExtansion::SetLayer(*object, Engine::Layers::GetMask({layer}), true);
}

// Unsigned angle in degrees, negative when the cross product from x to points down.
float SignedAngle(const Engine::Vector3& from, const Engine::Vector3& to) {
    const float lengths = from.magnitude() * to.magnitude();
    // A vector with almost no length has no direction; returning 0 also avoids dividing by zero
    // below.
    if (lengths < 1e-15f) return 0.f;
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(Engine::Vector3::Dot(from, to) / lengths, -1.f, 1.f);
    const float angle = std::acos(cosine) * 57.29578f;
    // Only the y part of the cross product is needed for the sign. From forward (0,0,1) to right
    // (1,0,0) it is 1*1 - 0*0 = 1, giving +90; to the left it is -1, giving -90.
    const float crossY = from.z * to.x - from.x * to.z;
    return crossY < 0.f ? -angle : angle;
}

}  // namespace

// The angle includes any height difference, as y is not cleared here; callers wanting a flat angle
// must pass flat vectors.
float OpponentCharacter::SignedAngleXZ(const Engine::Vector3& from, const Engine::Vector3& to) {
    return SignedAngle(from, to);
}

OpponentCharacterSettings* OpponentCharacter::Settings() const {
    // Null both when no settings are assigned and when they are of another class, so callers treat
    // the two cases alike.
    return dynamic_cast<OpponentCharacterSettings*>(characterSettings.get());
}

bool OpponentCharacter::SelfManageRespawn() const {
    const OpponentGroupController* owner = group.get();
    // Without a group the opponent looks after its own respawn.
    return !owner || !HasBit(owner->RespawnManagement(), GroupRespawn::RespawnManagedByGroup);
}

bool OpponentCharacter::SelfManageHealing() const {
    const OpponentGroupController* owner = group.get();
    return !owner || !HasBit(owner->RespawnManagement(), GroupRespawn::HealManagedByGroup);
}

bool OpponentCharacter::WillRespawn() const {
    const OpponentGroupController* owner = group.get();
    if (owner && !HasBit(owner->RespawnManagement(), GroupRespawn::RespawnManagedByGroup)) return true;
    return respawnType != RespawnType::Never;
}

OpponentGroupController* OpponentCharacter::Group() const {
    return group.get();
}

void OpponentCharacter::RegisterToGroup(OpponentGroupController* newGroup) {
    group = newGroup;
}

PlayerCharacter* OpponentCharacter::Hero() const {
    // The combat manager's hero comes first and the player controller's is the fallback; the
    // result is null when neither has one.
    if (const ::CombatManager* manager = combatManager.get())
        if (PlayerCharacter* hero = manager->PlayerCharacter()) return hero;
    const PlayerController* controller = playerController.get();
    return controller ? controller->PlayerCharacter() : nullptr;
}

bool OpponentCharacter::Registrable() const {
    // Guards both registering and unregistering, because the callers use Instance() without a
    // check of their own.
    return !notManagedByOpponentManager && OpponentManager::IsValid();
}

// ---- Lifecycle -------------------------------------------------------------------------------------------

void OpponentCharacter::CharacterAwake() {
    NavMeshCharacter::CharacterAwake();
    characterAnimator = GetComponent<::CharacterAnimator>();
    equipmentManager = GetComponent<::EquipmentManager>();
    OpponentCharacterSettings* settings = Settings();
    if (settings) {
        maxSpeed = settings->agentMaxSpeed;
    } else {
        Engine::Console::LogError("Character Settings need of " + gameObject().name() +
                                      " character need to be of type NavMeshCharacterSettings",
                                  this);
        Engine::Console::LogError(
            "Error there is no CharacterSettings [Or invalid] for the character " + gameObject().name(),
            this);
        // Without valid settings the rest is skipped, so such an opponent subscribes neither to
        // equipping nor to new player targets.
        return;
    }
    pursuitSpeed = settings->pursuitSpeed;
    // Subscribed during Awake so that the default items, which the manager equips in its Start,
    // already get the stats from the settings.
    if (::EquipmentManager* manager = equipmentManager.get())
        manager->OnEquipped.Add(this, &OpponentCharacter::OnEquip);
    playerController = Engine::FindObjectOfType<PlayerController>();
    if (PlayerController* controller = playerController.get()) {
        controller->OnNewTarget.Add(this, &OpponentCharacter::OnNewPlayerTarget);
        return;
    }
    // Opponents do without the hero's targeting marks; said once, not by each of them.
    static bool reported = false;
    if (!reported)
        Engine::Console::LogWarning("No PlayerController in the scene: opponents show no target marks", this);
    reported = true;
}

void OpponentCharacter::OnEnable() {
    // Covers a weapon that is already in hand when the object is enabled again; with nothing
    // equipped yet this does nothing.
    ApplyWeaponStats();
}

void OpponentCharacter::CharacterStart() {
    NavMeshCharacter::CharacterStart();
    if (Registrable()) OpponentManager::Instance()->RegisterOpponent(this);
}

void OpponentCharacter::CharacterOnDestroy() {
    NavMeshCharacter::CharacterOnDestroy();
    // These removals mirror the subscriptions made in CharacterAwake; a handler added there needs
    // its counterpart here.
    if (PlayerController* controller = playerController.get())
        controller->OnNewTarget.Remove(this, &OpponentCharacter::OnNewPlayerTarget);
    if (::EquipmentManager* manager = equipmentManager.get())
        manager->OnEquipped.Remove(this, &OpponentCharacter::OnEquip);
    if (Registrable()) OpponentManager::Instance()->UnregisterOpponent(this);
}

void OpponentCharacter::CharacterUpdate() {
    NavMeshCharacter::CharacterUpdate();
    if (isDead) return;
    // The animator gets the speed as a share of the maximum: a velocity of 2 with maxSpeed 4 gives
    // 0.5. The test on maxSpeed keeps the division from having a zero divisor.
    if (isMoving && maxSpeed > 0.f)
        if (::CharacterAnimator* animator = characterAnimator.get())
            animator->Move(CurrentVelocity().magnitude() / maxSpeed);
    Weapon* weapon = CurrentWeapon();
    Game::Character* target = weapon ? weapon->Target() : nullptr;
    // Facing the target is left alone outside combat and whenever lastMove is not zero.
    if (!target || !isCombating || lastMove.sqrMagnitude() > 0.f) return;
    Engine::Vector3 toward = target->transform().position() - transform().position();
    // Height is removed so that the opponent turns on the spot instead of tilting towards a higher
    // or lower target.
    toward.y = 0.f;
    OrientCharacter(toward.normalized());
}

// ---- Targeting -------------------------------------------------------------------------------------------

void OpponentCharacter::SetPlayerTarget(bool enabled) {
    if (Engine::GameObject* decal = targetedDecal.get()) decal->SetActive(enabled);
}

void OpponentCharacter::OnNewPlayerTarget(Game::Character* character) {
    // Each subscribed opponent gets the same event and compares itself with the new target, so the
    // old mark goes off as the new one comes on. A null target turns the mark off.
    SetPlayerTarget(character == this);
}

float OpponentCharacter::GetTargetDistance(const Engine::Vector3& targetPosition) const {
    return Engine::Vector3::Distance(transform().position(), targetPosition);
}

Weapon* OpponentCharacter::CurrentWeapon() const {
    return equipmentManager ? equipmentManager->CurrentWeapon() : nullptr;
}

float OpponentCharacter::GetWeaponRange() const {
    const Weapon* weapon = CurrentWeapon();
    return weapon ? weapon->Range() : 0.f;
}

bool OpponentCharacter::InAttackRange(const Engine::Transform& target, float rangeSecurityDistance) const {
    // The margin shortens the reach: with a range of 3 and a margin of 0.5, the target must be
    // nearer than 2.5. Without a weapon the range is 0, so no target is in reach for a margin of
    // zero or more.
    return GetTargetDistance(target.position()) < GetWeaponRange() - rangeSecurityDistance;
}

bool OpponentCharacter::IsInsideVisionCone(const Engine::Vector3& position, float visionConeAngle,
                                           const Engine::Vector3& visionConeOffset) const {
    const Engine::Transform& self = transform();
    // The offset is measured along the opponent's own axes, so the tip of the cone turns with the
    // body.
    const Engine::Vector3 apex = self.position() + self.right() * visionConeOffset.x +
                                 self.up() * visionConeOffset.y + self.forward() * visionConeOffset.z;
    const Engine::Vector3 offset = position - apex;
    const Engine::Vector3 forward = self.forward();
    const Engine::Vector3 rightEdge =
        Engine::Quaternion::AngleAxis(visionConeAngle * 0.5f, Engine::Vector3::up()) * forward;
    const Engine::Vector3 leftEdge =
        Engine::Quaternion::AngleAxis(-visionConeAngle * 0.5f, Engine::Vector3::up()) * forward;
    // Inside means to the left of the right edge and to the right of the left edge. For a 90
    // degree cone the edges lie at +45 and -45: a level point at 20 gives -25 and +65 and is
    // inside, while one at 60 gives +15 from the right edge and is outside.
    return SignedAngle(rightEdge, offset) < 0.f && SignedAngle(leftEdge, offset) > 0.f;
}

void OpponentCharacter::SearchCombatTarget(float visionRange, float visionConeAngle, float aggroRange,
                                           const Engine::Vector3& visionConeOffset) {
    const Engine::Vector3 position = transform().position();
    // The larger radius is used so that one query covers both tests; with a vision range of 10 and
    // an aggro range of 4 the sphere has a radius of 10.
    Engine::Physics::OverlapSphereNonAlloc(position, std::max(visionRange, aggroRange), overlapScratch,
                                           enemyLayerMask);
    // Cleared on each search, so a target that is no longer found is forgotten.
    combatTarget = nullptr;
    for (Engine::Collider* collider : overlapScratch) {
        if (!collider) continue;
        auto* candidate = collider->gameObject().GetComponent<Game::Character>();
        if (!candidate || candidate == this) continue;
        const Engine::Vector3 at = candidate->transform().position();
        // Within the aggro range the facing does not matter; farther out the cone decides. The
        // first match in the query's order is taken, which need not be the nearest.
        if (GetTargetDistance(at) < aggroRange || IsInsideVisionCone(at, visionConeAngle, visionConeOffset)) {
            combatTarget = candidate;
            return;
        }
    }
}

// ---- Fighting --------------------------------------------------------------------------------------------

void OpponentCharacter::Attack(Game::Character& target) {
    Weapon* weapon = CurrentWeapon();
    if (!weapon) return;
    // The weapon is used only on a target that has an aim point, but the base Attack below runs
    // either way.
    if (target.WeaponAimTarget()) weapon->Attack(target);
    if (!weapon->CanAttack())
        if (::CharacterAnimator* animator = characterAnimator.get()) animator->SetAttack(true);
    Character::Attack(target);
}

void OpponentCharacter::CancelAttack() {
    ::CharacterAnimator* animator = characterAnimator.get();
    // The weapon is told to cancel only while the animator is attacking, whereas the animator's
    // attack flag is cleared in any case.
    if (Weapon* weapon = CurrentWeapon(); weapon && animator && animator->IsAttacking())
        weapon->CancelAttack();
    if (animator) animator->SetAttack(false);
}

void OpponentCharacter::ApplyWeaponStats() {
    // Goes through the equip handler so that the stats are applied in one place.
    if (Weapon* weapon = CurrentWeapon()) OnEquip(*weapon);
}

void OpponentCharacter::OnEquip(Equipment& equipment) {
    const OpponentCharacterSettings* settings = Settings();
    auto* weapon = dynamic_cast<Weapon*>(&equipment);
    // The event is raised for armour and tools as well, and those pass through untouched.
    if (!settings || !weapon) return;
    // Damage, range and cooldown come from the opponent's settings, so the same weapon can differ
    // between opponents; projectile speed is added only for ranged weapons.
    weapon->SetWeaponStats(settings->weaponDamage, settings->weaponRange, settings->weaponCooldown);
    if (auto* ranged = dynamic_cast<RangeWeapon*>(weapon))
        ranged->SetProjectileSpeed(settings->projectileSpeed);
}

void OpponentCharacter::ProcessDamage(const Damage& damage) {
    NavMeshCharacter::ProcessDamage(damage);
    // Health is read after the base class has handled the damage, so a killing blow plays no hit
    // feedback here; Die plays its own.
    if (currentHealth > 0.f) PlayHaptics(takeDamageHaptics);
}

void OpponentCharacter::PlayHaptics(EHapticFeedback feedback) {
    if (Quorvel::Mobile::HapticsManager::IsValid())
        Quorvel::Mobile::HapticsManager::Instance()->Trigger(feedback);
}

// ---- Death and respawn -----------------------------------------------------------------------------------

void OpponentCharacter::Die(const Damage& killedBy) {
    // Keeps loot, events and analytics to one round per death when further damage arrives
    // afterwards.
    if (isDead) return;
    NavMeshCharacter::Die(killedBy);
    OnCharacterDeath.Raise(*this);
    // Qualified to reach the interface's own event, which the plain name in the line above does
    // not select.
    IOpponentCharacter::OnCharacterDeath.Raise(*this);
    CharacterAnalytics::Send(
        Quorvel::Analytics::AnalyticsEvents::DesignEvent("Player:Kills:" + uniqueStringID, 0.f));
    combatTarget = nullptr;
    SetPlayerTarget(false);
    DropLoot();
    if (Engine::PlayableDirector* sequence = deathDirector.get()) sequence->Play();
    if (deathParticles && hipsLocation && deathDirector) StartRoutine(FollowHips());
    PlayHaptics(dieHaptics);
    // The watch starts only if the group does not manage respawning and the bit of value 2 is set
    // in respawnType: 2 and 3 pass, 0 and 1 do not.
    if (SelfManageRespawn() && (static_cast<int>(respawnType) & 2) != 0) {
        // A second death before the first watch ended restarts the watch rather than running two.
        StopRoutine(respawnWatch);
        respawnWatch = StartRoutine(RespawnWatch());
    }
}

void OpponentCharacter::DropLoot() {
    const Engine::Vector3 origin = transform().position() + Engine::Vector3::up() * lootYOffset;
    // With a hero known, the loot goes straight to him as a burst and no pickups are left lying
    // about.
    if (PlayerCharacter* hero = Hero()) {
        Resource::BurstResourcesToPlayer(lootDrops, hero, origin, 1.f, true, 0.05f,
                                         EHapticFeedback::ImpactLight);
        return;
    }
    if (!ResourcesPoolObjects::IsValid()) return;
    ResourcesPoolObjects* pools = ResourcesPoolObjects::Instance();
    // Without a hero, each unit becomes its own pickup, so a loot amount of 3 asks the pools for
    // three. A null from the pools is skipped.
    for (const Cost& loot : lootDrops)
        for (int32_t i = 0; i < loot.amount; ++i)
            if (PickableResource* pickup = pools->InstantiatePickable(loot.resourceType, origin))
                pickup->PlaySpawnAnimation();
}

// Keeps the death particles at the hips, frame by frame, while the death sequence plays. The
// references are read again after each wait because their objects may be destroyed in between.
Engine::Routine OpponentCharacter::FollowHips() {
    while (true) {
        Engine::PlayableDirector* sequence = deathDirector.get();
        Engine::ParticleSystem* particles = deathParticles.get();
        Engine::Transform* hips = hipsLocation.get();
        if (!sequence || !particles || !hips || sequence->state() != Engine::PlayState::Playing) co_return;
        particles->transform().SetPosition(hips->position());
        co_await Engine::NextFrame{};
    }
}

// Waits in two stages: first for defaultRespawnDuration, then until the hero has stayed far from
// the start position for respawnWhenPlayerFarDuration without a break. With a distance of 20 and a
// duration of 5, a hero who comes closer after 4 seconds makes the second count start over. If the
// opponent is brought back by other means meanwhile, the watch ends without respawning it.
Engine::Routine OpponentCharacter::RespawnWatch() {
    Timer dead(defaultRespawnDuration, false);
    while (isDead && !dead.IsOver()) {
        dead.Update(Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
    Engine::Ref<PlayerCharacter> hero = Engine::FindObjectOfType<PlayerCharacter>();
    if (!hero) {
        // With no hero in the scene there is no distance to wait for, so the first stage is
        // enough.
        if (isDead) Respawn();
        co_return;
    }
    Timer far(respawnWhenPlayerFarDuration, false);
    while (true) {
        // A hero destroyed during the wait ends it too, and an opponent that is still dead
        // respawns at once.
        if (far.IsOver() || !isDead || !hero) {
            if (isDead) Respawn();
            co_return;
        }
        if (Engine::Vector3::Distance(hero->transform().position(), startPosition) >=
            respawnWhenPlayerFarDistance)
            far.Update(Engine::Time::deltaTime());
        else
            far.Reset();
        co_await Engine::NextFrame{};
    }
}

void OpponentCharacter::Respawn() {
    SetLayerOf(&gameObject(), "Opponent");
    SetLayerOf(characterRig.get(), "OpponentBody");
    // Die disabled the agent, so it is enabled again before WarpTo makes use of it.
    if (Engine::NavMeshAgent* navAgent = Agent()) navAgent->SetEnabled(true);
    if (auto* rig = riggedCharacter.get()) rig->SetRagdoll(false);
    WarpTo(true);
    // WarpTo does nothing without an agent, so the position is also set directly.
    transform().SetPosition(startPosition);
    OrientCharacter(startForward);
    if (Engine::PlayableDirector* sequence = respawnDirector.get()) {
        sequence->Play();
        // The base respawn and the equipment wait until the sequence has ended; only the placement
        // above happens now.
        StartRoutine(RespawnAfterSequence());
        return;
    }
    if (Engine::GameObject* rig = characterRig.get()) rig->SetActive(true);
    RespawnBody();
}

Engine::Routine OpponentCharacter::RespawnAfterSequence() {
    // The reference is tested every frame, so a director destroyed midway ends the wait and the
    // body is still brought back.
    while (respawnDirector && respawnDirector->state() == Engine::PlayState::Playing)
        co_await Engine::NextFrame{};
    RespawnBody();
}

void OpponentCharacter::RespawnBody() {
    // The qualified call runs the base version; a plain Respawn() would start the whole process
    // again.
    Character::Respawn();
    // Equipping the defaults also raises OnEquipped, which applies the weapon stats from the
    // settings again. Templates resolve to their kept copies, so a respawn does not pile up new
    // items.
    if (::EquipmentManager* manager = equipmentManager.get())
        for (const Engine::Ref<Equipment>& item : manager->DefaultEquipments())
            if (item) manager->Equip(item.get());
}

// Takes the opponent out of play without going through Die, so there is no loot, no death event
// and no respawn watch.
void OpponentCharacter::DisableOpponent() {
    if (Registrable()) OpponentManager::Instance()->UnregisterOpponent(this);
    EnableIsDeadFlag();
    gameObject().SetActive(false);
}

void OpponentCharacter::PlayerReviveEvent() {
    // Living opponents are revived as well; dead ones only when ShouldRespawnWhenPlayerDie allows
    // it.
    for (OpponentCharacter* opponent : Engine::FindObjectsOfType<OpponentCharacter>())
        if (!opponent->IsDead() || opponent->ShouldRespawnWhenPlayerDie()) opponent->Revive();
}

void OpponentCharacter::ReviveAll() {
    // Unlike PlayerReviveEvent, this ignores the respawn choice of dead opponents.
    for (OpponentCharacter* opponent : Engine::FindObjectsOfType<OpponentCharacter>()) opponent->Revive();
}
