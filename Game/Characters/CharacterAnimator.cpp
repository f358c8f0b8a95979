/*
 * Turns gameplay requests into animator parameters and layer weights, and passes animation
 * callbacks on as events. An attack is a bool plus a trigger named after the weapon style, while
 * speed factors fit clip lengths to attack and harvest intervals. Each update also blends the arm
 * layers toward the hand that holds the weapon. The hero's variant adds harvesting, which cannot
 * start during an attack nor an attack during it, and reports the finish once the harvest state
 * has been left. Awake must have fetched the animator before requests have an effect; the cached
 * attack and harvest flags then decide whether the arm layers may show.
 */
#include "Game/Characters/CharacterAnimator.h"

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/World/GlobalAnimationSettings.h"
#include "Z_External/QuorvelFramework/Math.h"

ENGINE_REGISTER_TYPE(CharacterAnimator, Engine::Behaviour, "CharacterAnimator")
ENGINE_REGISTER_TYPE(OpponentCharacterAnimator, CharacterAnimator, "OpponentCharacterAnimator")
ENGINE_REGISTER_TYPE(PlayerCharacterAnimator, CharacterAnimator, "PlayerCharacterAnimator")

namespace {

constexpr std::string_view kTypePattern = "<type>";

// Replaces the first marker: "Attack_<type>" with "Bow" gives "Attack_Bow". A pattern without the
// marker comes back unchanged.
std::string Fill(const std::string& pattern, const std::string& value) {
    std::string text = pattern;
    if (auto at = text.find(kTypePattern); at != std::string::npos)
        text.replace(at, kTypePattern.size(), value);
    return text;
}

// None is left out because it has no trigger to reset.
constexpr CharacterAnimator::AttackStyle kStyles[] = {CharacterAnimator::AttackStyle::Throw,
                                                      CharacterAnimator::AttackStyle::Bow,
                                                      CharacterAnimator::AttackStyle::Sword};

}  // namespace

void CharacterAnimator::Awake() {
    animator = GetComponent<Engine::Animator>();
}

void CharacterAnimator::Update() {
    // This test also covers StepArmLayer, which uses the animator without checking it again.
    if (animator && animator->enabled()) UpdateCharacterAnimator();
}

// These words are filled into trigger and state names, so they must match the names in the
// animator controller.
std::string CharacterAnimator::StyleName(AttackStyle type) {
    switch (type) {
        case AttackStyle::Throw:
            return "Throw";
        case AttackStyle::Bow:
            return "Bow";
        case AttackStyle::Sword:
            return "Sword";
        default:
            return "None";
    }
}

// Asks the animator itself, not cachedStateAttack, which the hero's arm blending reads.
bool CharacterAnimator::IsAttacking() const {
    return animator && animator->GetBool(attackAnimatorBool);
}

void CharacterAnimator::ResetAttackTriggers() {
    if (!animator) return;
    for (AttackStyle style : kStyles) animator->ResetTrigger(GetAttackTriggerName(style));
}

void CharacterAnimator::SetAttack(bool enabled) {
    if (!animator) return;
    // A trigger still waiting from an earlier style would otherwise fire later, for example Sword
    // after a switch to Bow.
    ResetAttackTriggers();
    animator->SetBool(attackAnimatorBool, enabled);
    cachedStateAttack = enabled;
    if (!enabled) return;
    if (currentAttackType == AttackStyle::None) {
        Engine::Console::LogError("No attack type", this);
        return;
    }
    animator->SetTrigger(GetAttackTriggerName(currentAttackType));
}

void CharacterAnimator::TriggerAttack() {
    if (!animator) return;
    // An attack already running is not started again, so its style trigger is not set a second
    // time; a repeated use sets just kAttackUse.
    if (!animator->GetBool(attackAnimatorBool)) SetAttack(true);
    animator->SetTrigger(kAttackUse);
}

void CharacterAnimator::ResetAnimator() {
    if (!animator) return;
    animator->SetBool(attackAnimatorBool, false);
    // Cleared together with the animator's bool, otherwise the hero's arm layers would stay faded
    // out after the reset.
    cachedStateAttack = false;
    ResetAttackTriggers();
    animator->Rebind();
}

void CharacterAnimator::TakeDamage() {
    // Playing from time 0 restarts the flash, so a second hit during it shows from the beginning.
    if (Engine::Animator* flash = materialAnimator.get()) flash->Play(hitStateName, 0, 0.f);
}

void CharacterAnimator::Move(float speed) {
    if (!animator) return;
    animator->SetFloat(kWalkSpeed, speed);
    // Walking breaks off the attack: a speed of 0.05 ends it, 0.04 leaves it running.
    if (speed >= 0.05f && IsAttacking()) SetAttack(false);
}

void CharacterAnimator::SetAttackInterval(float interval, AttackStyle type) {
    if (type == AttackStyle::None) type = currentAttackType;
    const std::string state = GetUseWeaponState(type);
    // Reached when neither the argument nor the current state names a style; the speed factor
    // stays as it was.
    if (state == "None") return;
    std::string clipName = "Stickman_" + state;
    // The sword clip carries a suffix the state name lacks: state "Attack_Sword" looks up
    // "Stickman_Attack_Sword_1H".
    if (clipName == "Stickman_Attack_Sword") clipName += "_1H";
    const float maximum = GlobalAnimationSettings::Instance().GetMaxAttackDuration(static_cast<int>(type));
    const Engine::AnimationClip* clip = FindAnimation(clipName);
    if (!clip) {
        Engine::Console::LogError("Unable to find clip " + clipName, this);
        return;
    }
    // The factor makes the clip last as long as the interval, but no longer than the style's
    // maximum. A 1.2 second clip with interval 0.6 plays at 2; with interval 3 and maximum 1.5 it
    // plays at 0.8. The interval is a divisor and must be above zero.
    if (animator) animator->SetFloat(attackSpeedFloat, clip->length / std::min(interval, maximum));
}

void CharacterAnimator::ResetAttackIntervals() {
    if (animator) animator->SetFloat(attackSpeedFloat, 1.f);
}

// Just stores the choice: the stance takes effect at the next arm blend, the style at the next
// SetAttack. An attack under way keeps its trigger.
void CharacterAnimator::SetCurrentState(HoldingHand holdingStance, AttackStyle attackType) {
    currentStance = holdingStance;
    currentAttackType = attackType;
}

std::string CharacterAnimator::GetAttackTriggerName(AttackStyle type) const {
    return Fill(triggerAttack, StyleName(type));
}

std::string CharacterAnimator::GetUseWeaponState(AttackStyle type) const {
    // A style without a name leaves nothing to look up.
    if (type != AttackStyle::Throw && type != AttackStyle::Bow && type != AttackStyle::Sword) return "None";
    return Fill(attackStateName, StyleName(type));
}

// Searches the controller's clips for an exact name. The result is null without an animator, a
// controller or a match, so callers must test it.
Engine::AnimationClip* CharacterAnimator::FindAnimation(std::string_view name) const {
    const Engine::AnimatorController* controller = animator ? animator->runtimeAnimatorController() : nullptr;
    if (!controller) return nullptr;
    for (Engine::AnimationClip* clip : controller->animationClips())
        if (clip && clip->name() == name) return clip;
    return nullptr;
}

// The same ratio as in SetAttackInterval but without a maximum: a 2 second clip over 0.5 seconds
// gives 4. A missing clip gives normal speed.
float CharacterAnimator::GetIntervalToFactor(const Engine::AnimationClip* clip, float interval) {
    return clip ? clip->length / interval : 1.f;
}

void CharacterAnimator::SetTriggers(std::initializer_list<std::string_view> names, bool enabled) {
    if (!animator) return;
    for (std::string_view name : names) enabled ? animator->SetTrigger(name) : animator->ResetTrigger(name);
}

// True when all the named bools hold the value. Without an animator any name fails, even when
// false is asked for, while an empty list passes.
bool CharacterAnimator::CheckBools(std::initializer_list<std::string_view> names, bool value) const {
    for (std::string_view name : names)
        if (!animator || animator->GetBool(name) != value) return false;
    return true;
}

float CharacterAnimator::GetLayerWeight(std::string_view name) const {
    const int layer = animator ? animator->GetLayerIndex(name) : -1;
    // An unknown layer reads as weight 0, the same as one faded out.
    return layer < 0 ? 0.f : animator->GetLayerWeight(layer);
}

void CharacterAnimator::SetLayerWeight(std::string_view name, float value) {
    const int layer = animator ? animator->GetLayerIndex(name) : -1;
    if (layer >= 0) animator->SetLayerWeight(layer, value);
}

void CharacterAnimator::StepArmLayer(std::string_view layer, float aim, float step) {
    const int index = animator->GetLayerIndex(layer);
    if (index < 0) return;
    animator->SetLayerWeight(index, Quorvel::Math::Step(animator->GetLayerWeight(index), aim, step));
}

void CharacterAnimator::UpdateCharacterAnimator() {
    const float target = ArmLayerUpdate() ? armsLayerBlendTarget : 0.f;
    // The share of a full weight this frame covers: 0.02 seconds of a 0.2 second blend gives 0.1.
    // The duration must not be zero.
    const float step = Engine::Time::deltaTime() / blendArmLayerDuration;
    // Both arms are stepped each time, so changing hands lowers one layer while the other rises. A
    // stance that is neither hand sends both to 0.
    StepArmLayer(kLeftArmLayer, currentStance == HoldingHand::LeftHand ? target : 0.f, step);
    StepArmLayer(kRightArmLayer, currentStance == HoldingHand::RightHand ? target : 0.f, step);
}

void CharacterAnimator::AttackStart(std::string) {
    OnAttackStart.Raise();
}
void CharacterAnimator::AttackFinished(std::string) {
    OnAttackFinished.Raise();
}

// The hero's animator.

bool PlayerCharacterAnimator::IsHarvesting() const {
    return animator && animator->GetBool(harvestAnimatorBool);
}

// Reads the state being played, where IsHarvesting reads the requested bool; the two can differ
// while the animator is in transition.
bool PlayerCharacterAnimator::IsCurrentlyHarvesting() const {
    const int layer = animator ? animator->GetLayerIndex(kUpperBodyLayer) : -1;
    return layer >= 0 && animator->GetCurrentAnimatorStateInfo(layer).IsName(harvestStateName);
}

void PlayerCharacterAnimator::SetAttack(bool enabled) {
    // Switching off is let through even during a harvest; only a start is refused.
    if (enabled && IsHarvesting()) {
        Engine::Console::LogWarning("Unable to set attack to " + Engine::Text::Bool(enabled) + " [" +
                                        harvestAnimatorBool + ":" + Engine::Text::Bool(IsHarvesting()) + "]",
                                    this);
        return;
    }
    CharacterAnimator::SetAttack(enabled);
}

void PlayerCharacterAnimator::SetHarvest(bool enabled) {
    if (!animator) return;
    if (enabled && IsAttacking()) {
        Engine::Console::LogWarning("Unable to set harvest to " + Engine::Text::Bool(enabled) + " [" +
                                        attackAnimatorBool + ":" + Engine::Text::Bool(IsAttacking()) + "]",
                                    this);
        return;
    }
    animator->SetBool(harvestAnimatorBool, enabled);
    cachedStateHarvest = enabled;
    // The routine needs an active object. A pending one is stopped first, so repeated requests
    // leave a single wait.
    if (enabled && gameObject().activeInHierarchy()) {
        StopRoutine(stopHarvestRoutine);
        stopHarvestRoutine = StartRoutine(StopHarvestAtEndOfFrame());
    }
}

Engine::Routine PlayerCharacterAnimator::StopHarvestAtEndOfFrame() {
    // The finish test starts after this frame. Testing at once could find the harvest state not
    // yet entered and report a finish before the swing began.
    co_await Engine::EndOfFrame{};
    shouldStopHarvest = true;
}

void PlayerCharacterAnimator::CancelHarvest() {
    if (animator) animator->SetTrigger("Cancel_Harvest");
    // The pending finish check is not withdrawn, so OnHarvestFinish still comes after a cancel,
    // once the state is left.
    SetHarvest(false);
}

void PlayerCharacterAnimator::SetHarvestIntervals(float interval) {
    const Engine::AnimationClip* clip = FindAnimation(kHarvestClip);
    if (!clip) {
        Engine::Console::LogError("Unable to find clip " + std::string(kHarvestClip), this);
        return;
    }
    const float maximum = GlobalAnimationSettings::Instance().MaximumHarvestDuration();
    // Works like the attack factor: a 1.5 second clip at interval 0.75 plays at 2, and longer
    // intervals are capped at the global maximum.
    if (animator) animator->SetFloat(harvestSpeedFloat, clip->length / std::min(interval, maximum));
}

void PlayerCharacterAnimator::ResetHarvestInterval() {
    if (animator) animator->SetFloat(harvestSpeedFloat, 1.f);
}

void PlayerCharacterAnimator::PlayContextualAnimation(ContextualAnimation anim, bool overrideArmLayers) {
    if (anim == ContextualAnimation::Construction && animator) animator->SetTrigger("Construction_Use");
    if (!overrideArmLayers) return;
    if (anim == ContextualAnimation::Construction) {
        removeArmLayers = true;
        // Removing before adding keeps a single handler when construction is played again before
        // the last one finished.
        OnConstructionFinished.Remove(this, &PlayerCharacterAnimator::EndConstructionOverride);
        OnConstructionFinished.Add(this, &PlayerCharacterAnimator::EndConstructionOverride);
        return;
    }
    // No finish event would bring the arm layers back for other animations, so they are left
    // showing.
    removeArmLayers = false;
    Engine::Console::LogError("Unable to find end animation event for contextual animation :" +
                                  std::to_string(static_cast<int>(anim)) +
                                  " It will not override the arm layers",
                              this);
}

void PlayerCharacterAnimator::EndConstructionOverride() {
    removeArmLayers = false;
    OnConstructionFinished.Remove(this, &PlayerCharacterAnimator::EndConstructionOverride);
}

bool PlayerCharacterAnimator::ArmLayerUpdate() const {
    // Attacks and harvests fade both arm layers to 0, whichever hand holds the weapon.
    if (cachedStateAttack || cachedStateHarvest) return false;
    return !removeArmLayers;
}

void PlayerCharacterAnimator::UpdateCharacterAnimator() {
    CharacterAnimator::UpdateCharacterAnimator();
    if (shouldStopHarvest && !IsCurrentlyHarvesting()) {
        // Cleared before raising, so one wait gives one event even if a listener starts the next
        // harvest.
        shouldStopHarvest = false;
        OnHarvestFinish.Raise();
    }
}

void PlayerCharacterAnimator::HarvestHit() {
    OnHarvestHit.Raise();
}
void PlayerCharacterAnimator::ConstructionHit() {
    OnConstructionHit.Raise();
}
// Besides outside listeners, this reaches EndConstructionOverride while it is subscribed, which
// lets the arm layers return.
void PlayerCharacterAnimator::ConstructionFinished() {
    OnConstructionFinished.Raise();
}
