/*
 * Declares the layer between gameplay code and a character's animators, with one variant for
 * opponents and one for the player. Callers record a stance and an attack style, then switch or
 * trigger attacks. The public calls that matter to a variant are virtual, so code holding the base
 * type reaches the player's versions. The arm layers depend on shared protected flags, which
 * ArmLayerUpdate combines into one answer.
 */
#pragma once
// Drives a character's animator: the attack flag and per-style attack triggers, the attack playback speed
// from the weapon's interval, the walking speed, the hit flash on the material animator, and the arm
// override layers that show a held item in one hand. The attack clips' events become OnAttackStart and
// OnAttackFinished, which the equipped weapons listen to.
#include <initializer_list>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Game/Characters/Equipment.h"
#include "Game/Characters/Weapon.h"

namespace Engine {
class AnimationClip;
}

class CharacterAnimator : public Engine::Behaviour {
public:
    using CharacterAnimatorEvent = Engine::Event<>;
    using AttackStyle = Weapon::AttackStyle;
    using HoldingHand = HeldEquipment::HoldingHand;

    // Neither attack event carries an argument, so a listener that needs the style has to read
    // CurrentAttackType itself.
    CharacterAnimatorEvent OnAttackStart;
    CharacterAnimatorEvent OnAttackFinished;

    // Authored.
    Engine::Ref<Engine::Animator> materialAnimator;
    float blendArmLayerDuration = 0.2f;  // seconds for an arm layer weight to move by 1
    // From weight 0, reaching 0.85 at the default 0.2 seconds per unit takes about 0.17 seconds.
    float armsLayerBlendTarget = 0.85f;
    std::string attackStateName = "Attack_<type>";
    std::string attackAnimatorBool = "Attack";
    std::string attackSpeedFloat = "AttackSpeed";
    std::string triggerAttack = "Attack_<type>";
    std::string hitStateName = "Fx_Hit_Opponent";

    // Both accessors hand out the raw pointer held by a Ref, which may be empty: test it before
    // use and don't store it.
    Engine::Animator* Animator() const { return animator.get(); }
    Engine::Animator* MaterialAnimator() const { return materialAnimator.get(); }
    bool IsAttacking() const;

    virtual void SetAttack(bool enabled);
    // Goes through the virtual SetAttack, so cancelling on a player also runs the player's
    // override.
    void CancelAttack() { SetAttack(false); }
    virtual void TriggerAttack();
    virtual void ResetAnimator();
    void TakeDamage();
    void Move(float speed);
    // AttackStyle::None stands for the current attack type.
    void SetAttackInterval(float interval, AttackStyle type = AttackStyle::None);
    void ResetAttackIntervals();

    void SetCurrentState(HoldingHand holdingStance, AttackStyle attackType);
    // Stores the stance and sends nothing to the animator by itself; SetCurrentAttack does the
    // same for the style.
    void SetCurrentStance(HoldingHand stance) { currentStance = stance; }
    void SetCurrentAttack(AttackStyle attackType) { currentAttackType = attackType; }
    // Passes None for both values, which differs from the LeftHand and Throw a new animator starts
    // with. HeldEquipment calls this when it is taken off.
    void ResetCurrentState() { SetCurrentState(HoldingHand::None, AttackStyle::None); }
    HoldingHand CurrentStance() const { return currentStance; }
    AttackStyle CurrentAttackType() const { return currentAttackType; }

    std::string GetAttackTriggerName(AttackStyle type) const;
    std::string GetUseWeaponState(AttackStyle type) const;
    Engine::AnimationClip* FindAnimation(std::string_view name) const;
    // Static, so the result can depend on the clip and interval passed in but not on the state of
    // a particular character.
    static float GetIntervalToFactor(const Engine::AnimationClip* clip, float interval);
    void SetTriggers(std::initializer_list<std::string_view> names, bool enabled);
    bool CheckBools(std::initializer_list<std::string_view> names, bool value) const;
    float GetLayerWeight(std::string_view name) const;
    void SetLayerWeight(std::string_view name, float value);

    // Animation-event receivers; the text is ignored.
    void AttackStart(std::string);
    void AttackFinished(std::string);

    // Views of string literals, valid for the whole run, so they can be passed to the string_view
    // parameters above without building a string.
    static constexpr std::string_view kAttackUse = "Attack_Use";
    static constexpr std::string_view kWalkSpeed = "WalkSpeed";
    static constexpr std::string_view kLeftArmLayer = "Left Arm Override";
    static constexpr std::string_view kRightArmLayer = "Right Arm Override";

protected:
    void Awake() override;
    void Update() override;
    // True while neither flag is set: an attack in progress or a request to remove the layers is
    // enough to make it false. Virtual because the player replaces the condition with its own.
    virtual bool ArmLayerUpdate() const { return !cachedStateAttack && !removeArmLayers; }
    virtual void UpdateCharacterAnimator();
    void ResetAttackTriggers();
    static std::string StyleName(AttackStyle type);

    Engine::Ref<Engine::Animator> animator;
    // Values in force until something is equipped or set; equipping a held item overwrites the
    // stance but leaves the attack style alone.
    HoldingHand currentStance = HoldingHand::LeftHand;
    AttackStyle currentAttackType = AttackStyle::Throw;
    bool cachedStateAttack = false;
    // Independent of the attack flag: while it is set, the base ArmLayerUpdate stays false even
    // after an attack has ended.
    bool removeArmLayers = false;

private:
    void StepArmLayer(std::string_view layer, float aim, float step);

    // Boost.Describe reports just what is listed here, under the member's own name. A new authored
    // field or event receiver must be added by hand, and renaming a listed one changes the name
    // that reflection sees. The protected and private lists are empty, so the run-time state stays
    // out of it.
    BOOST_DESCRIBE_CLASS(CharacterAnimator, (Engine::Behaviour),
                         (materialAnimator, blendArmLayerDuration, armsLayerBlendTarget, attackStateName,
                          attackAnimatorBool, attackSpeedFloat, triggerAttack, hitStateName, AttackStart,
                          AttackFinished),
                         (), ())
};

// Behaves exactly like the base; it adds a distinct type and its own reflection entry.
class OpponentCharacterAnimator : public CharacterAnimator {
    BOOST_DESCRIBE_CLASS(OpponentCharacterAnimator, (CharacterAnimator), (), (), ())
};

// Adds harvesting and contextual animations to the base. It overrides SetAttack, ArmLayerUpdate
// and UpdateCharacterAnimator, so its harvest state can take part wherever the base calls those
// hooks. That state is private, which keeps changes to it inside this class.
class PlayerCharacterAnimator : public CharacterAnimator {
public:
    enum class ContextualAnimation { Construction = 0 };
    BOOST_DESCRIBE_NESTED_ENUM(ContextualAnimation, Construction)

    CharacterAnimatorEvent OnHarvestHit;
    CharacterAnimatorEvent OnHarvestFinish;
    CharacterAnimatorEvent OnConstructionFinished;
    CharacterAnimatorEvent OnConstructionHit;

    // Authored.
    std::string harvestStateName = "Harvest";
    std::string harvestAnimatorBool = "Harvest";
    std::string harvestSpeedFloat = "HarvestSpeed";

    bool IsHarvesting() const;
    bool IsCurrentlyHarvesting() const;
    void SetAttack(bool enabled) override;
    void SetHarvest(bool enabled);
    void CancelHarvest();
    void SetHarvestIntervals(float interval);
    void ResetHarvestInterval();
    void PlayContextualAnimation(ContextualAnimation anim, bool overrideArmLayers);

    // Animation-event receivers.
    void HarvestHit();
    void ConstructionHit();
    void ConstructionFinished();

    static constexpr std::string_view kUpperBodyLayer = "Upper Body Override";
    static constexpr std::string_view kHarvestClip = "Stickman_Harvest";

protected:
    bool ArmLayerUpdate() const override;
    void UpdateCharacterAnimator() override;

private:
    Engine::Routine StopHarvestAtEndOfFrame();
    void EndConstructionOverride();

    bool cachedStateHarvest = false;
    bool shouldStopHarvest = false;
    Engine::RoutineHandle stopHarvestRoutine;

    BOOST_DESCRIBE_CLASS(PlayerCharacterAnimator, (CharacterAnimator),
                         (harvestStateName, harvestAnimatorBool, harvestSpeedFloat, HarvestHit,
                          ConstructionHit, ConstructionFinished),
                         (), ())
};
