/*
 * Wires the hero to his components and settings once in CharacterAwake, then serves requests to
 * walk, harvest, attack and change his statistics. Later calls rely on the references cached
 * there, and skip the parts that are absent. Harvesting, fighting and damage meet in currentSpeed:
 * Harvest puts a tool's speed there, and the calls that finish or interrupt the work put
 * defaultSpeed back. Attack power and health bonuses also count upgrades, and those counts decide
 * the level. Each frame then adds gravity, facing and healing, with combat holding the healing
 * back.
 */
#include "Game/Characters/PlayerCharacter.h"

#include <algorithm>

#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Physics/Physics.h"
#include "Game/Characters/CharacterAnalytics.h"
#include "Game/Characters/CharacterAnimator.h"
#include "Game/Characters/EquipmentManager.h"
#include "Game/Characters/EquipmentSwitcher.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/PlayerController.h"
#include "Game/Characters/Weapon.h"
#include "Game/City/Harvestable.h"
#include "Game/City/Harvester.h"
#include "Game/City/ObjectPicker.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/PlayerState.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Scenario/BiomeDoor.h"
#include "Z_External/QuorvelFramework/GameObjectExtansion.h"

ENGINE_REGISTER_TYPE(PlayerCharacterSettings, CharacterSettings, "PlayerCharacterSettings")
ENGINE_REGISTER_TYPE(PlayerCharacter, Game::Character, "PlayerCharacter")

namespace {

// Compared with squared lengths, so the real cut-off is a length of 1e-5.
constexpr float kStill = 1e-10f;

// A null object is skipped, which lets Respawn pass optional parts straight through.
void SetLayerOf(Engine::GameObject* object, std::string_view layer) {
    if (object) GameObjectExtansion::SetLayer(*object, Engine::Layers::GetMask({layer}), true);
}

}  // namespace

void PlayerCharacter::CharacterAwake() {
    Character::CharacterAwake();
    characterController = GetComponent<Engine::CharacterController>();
    gravityMove = Engine::Vector3::zero();
    // The cast gives null both for missing settings and for settings of another type. Speeds and
    // gravity then keep their field defaults, and the component wiring below still runs.
    auto* settings = dynamic_cast<PlayerCharacterSettings*>(characterSettings.get());
    if (settings) {
        defaultSpeed = {settings->moveSpeed, settings->moveSpeed};
        currentSpeed = defaultSpeed;
        gravity = settings->gravity;
    } else {
        Engine::Console::LogError("Character Settings need of " + gameObject().name() +
                                      " character need to be of type DefaultCharacterSettings",
                                  this);
    }
    harvester = GetComponentInChildren<::Harvester>(true);
    objectPicker = GetComponentInChildren<ObjectPicker>(true);
    resourcesContainer = GetComponentInChildren<ResourcesContainer>(true);
    controller = GetComponent<::PlayerController>();
    characterAnimator = GetComponent<PlayerCharacterAnimator>();
    equipmentManager = GetComponent<::EquipmentManager>();
    equipmentSwitcher = GetComponent<::EquipmentSwitcher>();
    applyGravity = true;
    OnDamageTaken.Add(this, &PlayerCharacter::CancelHarvest);
    // Tools the switcher already holds are registered by hand, and the event covers those added
    // later. The harvester must have been looked up before this, because AddToolResources does
    // nothing without one.
    if (::EquipmentSwitcher* switcher = equipmentSwitcher.get()) {
        for (HarvestTool* tool : switcher->HarvestTools()) AddToolResources(*tool);
        switcher->OnHarvestToolAdded.Add(this, &PlayerCharacter::AddToolResources);
    }
    playerCity = Engine::FindObjectOfType<PlayerCity>();
    if (PlayerCharacterAnimator* animator = characterAnimator.get())
        animator->OnAttackFinished.Add(this, &PlayerCharacter::TriggerAttackHaptics);
    // This second check comes after the wiring, so a hero without usable settings still has his
    // references and event handlers. Only the statistics below stay at their initial values.
    if (!settings) {
        Engine::Console::LogError(
            "Character Settings for " + gameObject().name() + " is not PlayerCharacterSettings (Current:" +
                (characterSettings ? std::string("CharacterSettings") : std::string("None")) + ")",
            this);
        return;
    }
    // The vector is copied, so harvest bonuses rewrite this hero's records and leave the settings
    // as authored.
    harvestingSpeeds = settings->harvestingSpeeds;
    damageReduction = settings->DamageReduction();
    // Both start equal, but baseAttackPower then stays fixed as the amount that bonus fractions
    // are taken of.
    baseAttackPower = attackPower = settings->attackPower;
    attackPowerBonuses = 0.f;
    criticalChance = settings->criticalChance;
    criticalBonus = settings->criticalBonus;
    if (ResourcesContainer* wallet = resourcesContainer.get())
        wallet->InitializeResourceContainer(settings->defaultResourcesValue);
    attackSpeed = 1.f;
    healthRegenType = settings->healthRegenType;
    healthRegenerationTriggerTimer = Timer(settings->HealthRegainAfterCombatTimer(), false);
    healthRegenValue = settings->healthRegen;
    if (::Harvester* reach = harvester.get()) reach->SetProperties(settings->harvestRadius);
    attackPowerUpgrades = healthUpgrades = 0;
}

void PlayerCharacter::CharacterStart() {
    Character::CharacterStart();
    // The level is stored before the event goes out, so a listener that reads CurrentLevel gets
    // the new value. The event is raised here even at level 1, which gives listeners their
    // starting level.
    currentLevel = GetPlayerLevel();
    OnLevelUp.Raise();
}

// Removes the handlers that CharacterAwake added, so a subscription added there needs its
// counterpart here.
void PlayerCharacter::CharacterOnDestroy() {
    Character::CharacterOnDestroy();
    if (PlayerCharacterAnimator* animator = characterAnimator.get())
        animator->OnAttackFinished.Remove(this, &PlayerCharacter::TriggerAttackHaptics);
    OnDamageTaken.Remove(this, &PlayerCharacter::CancelHarvest);
    if (::EquipmentSwitcher* switcher = equipmentSwitcher.get())
        switcher->OnHarvestToolAdded.Remove(this, &PlayerCharacter::AddToolResources);
}

void PlayerCharacter::AddToolResources(HarvestTool& tool) {
    if (::Harvester* reach = harvester.get()) reach->AddHarvestableResources(tool.ResourcesType());
}

// Walking and actions.

void PlayerCharacter::Move(Engine::Vector2 move) {
    // A dead hero is neither turned, animated nor moved; clearing isMoving keeps a last step from
    // lingering in the state.
    if (isDead) {
        isMoving = false;
        return;
    }
    if (move.sqrMagnitude() < kStill) {
        isMoving = false;
    } else {
        // The old value is read before it is overwritten, because the weapon's attack is cancelled
        // only on the frame where walking begins, not on each frame of a walk.
        const bool wasMoving = isMoving;
        isMoving = true;
        if (!wasMoving)
            if (Weapon* weapon = CurrentWeapon()) weapon->CancelAttack();
    }
    Engine::Vector3 direction{move.x, 0.f, move.y};
    // Only vectors longer than 1 are shortened: (1, 1) comes down from about 1.41 to 1, while an
    // input of length 0.5 keeps its half speed.
    if (direction.sqrMagnitude() > 1.f) direction = direction.normalized();
    OrientCharacter(direction);
    // The animator gets the speed relative to the normal one: full input at a harvesting speed of
    // 2.25 with a default of 5 gives 0.45. The default is a divisor here and has to stay above
    // zero.
    if (PlayerCharacterAnimator* animator = characterAnimator.get())
        animator->Move(direction.magnitude() * currentSpeed.currentMaxSpeed / defaultSpeed.currentMaxSpeed);
    // Die and Teleport switch the body off, and no motion is sent to it while it is off.
    if (Engine::CharacterController* body = characterController.get(); body && body->enabled())
        body->Move(direction * (Engine::Time::deltaTime() * currentSpeed.currentMaxSpeed));
}

void PlayerCharacter::Harvest() {
    // Combat blocks harvesting even if the caller asks for it.
    if (isCombating) return;
    ::Harvester* reach = harvester.get();
    if (!reach) return;
    Harvestable* chosen = nullptr;
    // With no opponent building in reach, the first valid entry is kept. For the order other,
    // building A, building B the result is B; for two others it is the first.
    for (Harvestable* harvestable : reach->GetReachableHarvestables(true)) {
        if (!harvestable) continue;
        if (harvestable->Type() == Harvestable::HarvestableType::OpponentBuilding)
            chosen = harvestable;
        else if (!chosen)
            chosen = harvestable;
    }
    // An opponent building in reach wins over anything else; among them the last one met.
    if (!chosen) return;
    // A held tool that can work on the target stays in hand. Otherwise the switcher is asked for a
    // fitting one, and the current tool is read again afterwards because the earlier pointer may
    // no longer be what he holds.
    HarvestTool* tool = CurrentTool();
    if ((!tool || !tool->CanHarvest(*chosen)) && equipmentSwitcher)
        equipmentSwitcher->EquipHarvestTool(*chosen);
    tool = CurrentTool();
    if (!tool) return;
    if (PlayerCharacterAnimator* animator = characterAnimator.get()) animator->SetHarvest(true);
    // The speed is copied from the record, so a harvest bonus gained meanwhile takes effect at the
    // next Harvest call.
    currentSpeed = GetHarvestingSpeed(tool->ToolType()).speed;
}

// Ends harvesting gently: the request is withdrawn first, and the normal speed returns only once
// the animator reports that the current work is over. PlayerController repeats this call on idle
// frames, so a later one restores the speed.
void PlayerCharacter::FinishHarvest() {
    PlayerCharacterAnimator* animator = characterAnimator.get();
    if (!animator) return;
    if (animator->IsHarvesting()) animator->SetHarvest(false);
    if (!animator->IsCurrentlyHarvesting()) currentSpeed = defaultSpeed;
}

// The abrupt counterpart of FinishHarvest, used on damage and before an attack: the speed returns
// at once, without waiting for the animator.
void PlayerCharacter::CancelHarvest() {
    PlayerCharacterAnimator* animator = characterAnimator.get();
    if (!animator || !animator->IsHarvesting()) return;
    animator->CancelHarvest();
    currentSpeed = defaultSpeed;
}

void PlayerCharacter::Attack(Game::Character& target) {
    CancelHarvest();
    // CancelHarvest restores the speed only if the animator was harvesting, so it is set here for
    // the remaining cases.
    currentSpeed = defaultSpeed;
    if (!CurrentWeapon() && equipmentSwitcher) equipmentSwitcher->EquipWeapon();
    Weapon* weapon = CurrentWeapon();
    if (!weapon) return;
    // While the weapon is not ready, only the attack animation is requested; neither the weapon's
    // attack nor the base class's runs in this call.
    if (!weapon->CanAttack()) {
        if (PlayerCharacterAnimator* animator = characterAnimator.get()) animator->SetAttack(true);
        return;
    }
    // The weapon needs an aim point on the target. Without one its own attack is left out, but the
    // base class is still told.
    if (target.WeaponAimTarget()) weapon->Attack(target);
    Character::Attack(target);
}

// The weapon is interrupted only if an attack is being animated, while the animator's attack
// request is withdrawn in either case.
void PlayerCharacter::CancelAttack() {
    PlayerCharacterAnimator* animator = characterAnimator.get();
    if (Weapon* weapon = CurrentWeapon(); weapon && animator && animator->IsAttacking())
        weapon->CancelAttack();
    if (animator) animator->SetAttack(false);
}

float PlayerCharacter::GetWeaponRange() const {
    // With a tool in hand the favourite weapon's range is used, so PlayerController::GetTarget can
    // still find opponents before a weapon is drawn. With neither weapon the range is 0.
    if (const Weapon* weapon = CurrentWeapon()) return weapon->Range();
    if (const ::EquipmentSwitcher* switcher = equipmentSwitcher.get())
        if (const Weapon* favorite = switcher->FavoriteWeapon()) return favorite->Range();
    return 0.f;
}

const HarvestingSpeed* PlayerCharacter::FindHarvestingSpeed(HarvestTool::HarvestToolType toolType) const {
    // The first record for a type wins, so a duplicate further down the list has no effect on
    // lookups.
    for (const HarvestingSpeed& record : harvestingSpeeds)
        if (record.toolType == toolType) return &record;
    return nullptr;
}

HarvestingSpeed PlayerCharacter::GetHarvestingSpeed(HarvestTool::HarvestToolType toolType) const {
    if (const HarvestingSpeed* record = FindHarvestingSpeed(toolType)) return *record;
    Engine::Console::LogWarning(std::string("There is no harvesting speed for the tool type : ") +
                                    boost::describe::enum_to_string(toolType, "None"),
                                this);
    return HarvestingSpeed({2.25f, 2.25f}, toolType);
}

Weapon* PlayerCharacter::CurrentWeapon() const {
    return equipmentManager ? equipmentManager->CurrentWeapon() : nullptr;
}

HarvestTool* PlayerCharacter::CurrentTool() const {
    return equipmentManager ? equipmentManager->GetEquipment<HarvestTool>() : nullptr;
}

// Statistics.

void PlayerCharacter::AddMoveSpeedBonus(float value) {
    // Values are percentages that add up before being applied: 10 and then 20 on a base of 5 give
    // 5 x 1.3 = 6.5. The current speed is replaced too, even in the middle of harvesting.
    moveSpeedBonus += value;
    defaultSpeed.currentMaxSpeed = defaultSpeed.defaultMaxSpeed * (1.f + moveSpeedBonus * 0.01f);
    currentSpeed = defaultSpeed;
}

void PlayerCharacter::AddAttackPowerBonus(float value) {
    // Bonuses add up as fractions of the base power: two building upgrades of 0.125 make it 1.25 times.
    attackPowerBonuses += value;
    // Recomputed from the base each time, so the order in which bonuses arrive makes no
    // difference.
    attackPower = baseAttackPower * (1.f + attackPowerBonuses);
    ++attackPowerUpgrades;
    CheckLevelUp();
}

void PlayerCharacter::AddDefenseBonus(float value) {
    // Kept between 0 and 1, as ProcessDamage takes it as the fraction of a hit to remove.
    damageReduction = std::clamp(damageReduction + value, 0.f, 1.f);
}

void PlayerCharacter::AddMaxHealthBonus(float value) {
    // Current health rises by the same amount, so the missing health stays equal: 60 of 100 with a
    // bonus of 20 becomes 80 of 120.
    maxHealth += value;
    currentHealth += value;
    ++healthUpgrades;
    CheckLevelUp();
}

void PlayerCharacter::AddAttackSpeedBonus(float value) {
    // Unlike the attack power, this compounds: two bonuses of 0.1 take 1 to 1.1 and then to 1.21.
    // The held weapon is told to refresh afterwards, so that it works from the new value.
    attackSpeed += attackSpeed * value;
    if (Weapon* weapon = CurrentWeapon()) weapon->RefreshStats();
}

void PlayerCharacter::AddHarvestSpeedBonus(float value) {
    harvestSpeedBonus += value;
    // Here the value is a fraction, not a percentage: a total of 0.2 turns 2.25 into 2.7. Starting
    // from defaultMaxSpeed keeps repeated bonuses from compounding.
    for (HarvestingSpeed& record : harvestingSpeeds)
        record.speed.currentMaxSpeed = record.speed.defaultMaxSpeed * (1.f + harvestSpeedBonus);
}

void PlayerCharacter::AddCriticalChanceBonus(float value) {
    criticalChance = std::min(criticalChance + value, 1.f);
}
void PlayerCharacter::AddCriticalBonus(float value) {
    criticalBonus += value;
}
// Projectile speed is a developer counter of its own, not a statistic of the hero.
void PlayerCharacter::AddProjectileSpeedBonus(float) {}
void PlayerCharacter::UnlockCriticalStrike() {
    canCritical = true;
}

float PlayerCharacter::DamageReduction() const {
    // Armour is added as fractions: 0.2 of his own with pieces of 0.1 and 0.05 gives 0.35.
    float total = damageReduction;
    if (const ::EquipmentManager* manager = equipmentManager.get())
        for (const ::Armor* piece : manager->GetAllEquipments<::Armor>()) total += piece->DefenseValue();
    return total;
}

int PlayerCharacter::GetPlayerLevel() const {
    // The last entry whose two counts are both reached wins, so the list must run from low to
    // high. With level 2 at 1 and 1 and level 3 at 3 and 3, three attack upgrades and two health
    // upgrades give level 2.
    int level = 1;
    for (const LevelThreshold& threshold : levelThresholds)
        if (attackPowerUpgrades >= threshold.attackUpagradeThreshold &&
            healthUpgrades >= threshold.healthUpgradeThreshold)
            level = threshold.level;
    return level;
}

void PlayerCharacter::CheckLevelUp() {
    if (!playerCity) playerCity = Engine::FindObjectOfType<PlayerCity>();
    const int level = GetPlayerLevel();
    // The event goes out only when the level differs, and once even if several levels are passed
    // together.
    if (level == currentLevel) return;
    currentLevel = level;
    OnLevelUp.Raise();
}

// Equipment as the city grants it.

IPlayerCharacter::EquipmentKind PlayerCharacter::KindOf(const Engine::GameObject& equipment) const {
    // The order decides for an object that carries more than one of these components: the first
    // match is its kind, so the general held kind is tested last.
    if (equipment.GetComponent<::Armor>()) return EquipmentKind::Armor;
    if (equipment.GetComponent<HarvestTool>()) return EquipmentKind::HarvestTool;
    if (equipment.GetComponent<HeldEquipment>()) return EquipmentKind::Held;
    return EquipmentKind::None;
}

void PlayerCharacter::AddEquipment(Engine::GameObject& equipment) {
    if (::EquipmentSwitcher* switcher = equipmentSwitcher.get())
        switcher->AddEquipment(equipment.GetComponent<HeldEquipment>());
}

void PlayerCharacter::Equip(Engine::GameObject& equipment) {
    if (::EquipmentManager* manager = equipmentManager.get())
        manager->Equip(equipment.GetComponent<::Equipment>());
}

// Hits, death and respawn.

void PlayerCharacter::ProcessDamage(const Damage& damage) {
    // A hit of 20 with a reduction of 0.25 costs 15. The clamp matters because the settings value
    // is stored unchecked, and a reduction above 1 would turn the damage negative.
    ApplyDamages(damage.Count() * (1.f - std::clamp(damageReduction, 0.f, 1.f)), damage.Critical());
    if (PlayerCharacterAnimator* animator = characterAnimator.get()) animator->TakeDamage();
    currentSpeed = defaultSpeed;
    PlayHaptics(takeDamageHaptics);
}

void PlayerCharacter::PlayHaptics(EHapticFeedback feedback) {
    if (Quorvel::Mobile::HapticsManager::IsValid())
        Quorvel::Mobile::HapticsManager::Instance()->Trigger(feedback);
}

void PlayerCharacter::TriggerAttackHaptics() {
    if (Quorvel::Mobile::HapticsManager::IsValid())
        Quorvel::Mobile::HapticsManager::Instance()->Trigger(attackHaptics);
    else
        Engine::Console::Log("No valid HapticsManager found.", this);
}

void PlayerCharacter::EnterCombat(Game::Character& character) {
    Character::EnterCombat(character);
    // The character passed in can be someone else; only the hero's own entry into combat drops a
    // harvesting speed.
    if (&character == this) currentSpeed = defaultSpeed;
}

void PlayerCharacter::Die(const Damage& killedBy) {
    // Stops a further killing blow from running the death steps and sending the analytics event
    // again.
    if (isDead) return;
    Character::Die(killedBy);
    if (Engine::CharacterController* body = characterController.get()) body->SetEnabled(false);
    if (Engine::ParticleSystem* steps = footstepParticles.get())
        steps->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
    // The type test must come first, as the static_cast below checks nothing itself. Deaths from
    // other sources are not reported.
    if (killedBy.SourceTypeIs<OpponentCharacter>())
        CharacterAnalytics::Send(Quorvel::Analytics::AnalyticsEvents::DesignEvent(
            "Player:Death:" + static_cast<const OpponentCharacter*>(killedBy.Source())->uniqueStringID, 0.f));
}

void PlayerCharacter::Respawn() {
    if (PlayerCharacterAnimator* animator = characterAnimator.get()) animator->ResetAnimator();
    currentSpeed = defaultSpeed;
    // Whatever he held at death is put away before the weapon is drawn, so he returns armed rather
    // than with a tool.
    if (::EquipmentManager* manager = equipmentManager.get()) manager->UnequipCurrentHeld();
    if (::EquipmentSwitcher* switcher = equipmentSwitcher.get()) switcher->EquipWeapon();
    SetLayerOf(&gameObject(), "Player");
    SetLayerOf(characterRig.get(), "PlayerBody");
    SetLayerOf(harvester ? &harvester->gameObject() : nullptr, "Default");
    SetLayerOf(objectPicker ? &objectPicker->gameObject() : nullptr, "Default");
    if (Engine::ParticleSystem* steps = footstepParticles.get()) steps->Play(true);
    if (Engine::GameObject* gauge = hpGauge.get()) gauge->SetActive(true);
    if (Engine::CharacterController* body = characterController.get()) body->SetEnabled(true);
    OpponentCharacter::PlayerReviveEvent();
    Character::Respawn();
}

bool PlayerCharacter::CanOpenBiomeDoor(const BiomeDoor& door) const {
    // The switch is tested first, so it works even when no level state exists. Without it, a
    // missing level state means the door stays shut.
    if (canUnlockAllDoors) return true;
    if (!PlayerLevelState::IsValid()) return false;
    const std::string& unlockName = door.UnlockName();
    return PlayerLevelState::Instance()->GetInventory().FindItem<ItemKey>(
               [&](const ItemKey& key) { return key.KeyId() == unlockName; }) != nullptr;
}

void PlayerCharacter::Teleport(const Engine::Vector3& destination) {
    Engine::CharacterController* body = characterController.get();
    // The body is off while the position is written, and physics is synchronised before it comes
    // back on, so it resumes from the destination.
    if (body) body->SetEnabled(false);
    transform().SetPosition(destination);
    Engine::Physics::SyncTransforms();
    if (body) body->SetEnabled(true);
    OnTeleport.Raise();
}

// Each frame.

void PlayerCharacter::CharacterUpdate() {
    Character::CharacterUpdate();
    const float dt = Engine::Time::deltaTime();
    ApplyGravityStep(dt);
    FaceTarget();
    Regenerate(dt);
}

void PlayerCharacter::ApplyGravityStep(float dt) {
    Engine::CharacterController* body = characterController.get();
    // Frame-rate dependent on purpose: the fall grows by g x dt squared each airborne frame.
    const Engine::Vector3 fall = Engine::Vector3::down() * (dt * dt * gravity);
    // gravityMove is a distance for one frame, not a velocity. On the ground it restarts at a
    // single step; in the air steps pile up. At 0.02 s and 9.81 a step is about 0.0039, so the
    // first two airborne frames move about 0.0078 and 0.0118.
    gravityMove = body && body->isGrounded() ? fall : gravityMove + fall;
    if (body && body->enabled() && applyGravity) body->Move(gravityMove);
}

void PlayerCharacter::FaceTarget() {
    const ::PlayerController* driver = controller.get();
    Game::Character* target = driver ? driver->CurrentTarget() : nullptr;
    // Facing the target is for an armed hero who stands still in combat; while he walks, Move
    // decides where he looks.
    if (!CurrentWeapon() || !isCombating || !target || lastMove.sqrMagnitude() >= kStill) return;
    if (!InLineOfSight(*target, kNoRange)) return;
    Engine::Vector3 toward = target->transform().position() - transform().position();
    // The height difference is dropped so that he turns about the vertical and does not tilt
    // towards a higher or lower target.
    toward.y = 0.f;
    OrientCharacter(toward);
}

void PlayerCharacter::Regenerate(float dt) {
    // Any frame in combat restarts both timers, so the full waiting time has to pass again after
    // the fight.
    if (isCombating) {
        healthRegenerationTriggerTimer.Reset();
        healthRegenerationTimer.Reset();
        return;
    }
    healthRegenerationTriggerTimer.Update(dt);
    if (!healthRegenerationTriggerTimer.IsOver()) return;
    // The setting is a percentage: 2 with a maximum health of 200 gives 4. Tick heals those 4
    // whenever its timer fires, while the continuous kind spreads them over a second, 0.08 in a
    // frame of 0.02 s.
    const float amount = healthRegenValue / 100.f * maxHealth;
    if (healthRegenType == HealthRegenType::Tick) {
        if (healthRegenerationTimer.Update(dt)) Heal(amount);
    } else {
        Heal(amount * dt);
    }
}
