/*
 * Keeps timings in public fields and hands them out through getters that return the stored value
 * as it is. GetMaxAttackDuration is the exception, choosing one of the three attack limits by
 * style number. Nothing is cached or checked, so a changed field shows in the next read.
 */
#pragma once
// Animation timings shared by the character animators and the resource flights.
#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Z_External/QuorvelFramework/GlobalSettings.h"

// Passes itself to its base as the template argument, which lets the base work with this concrete
// type.
class GlobalAnimationSettings : public Quorvel::GlobalSettings<GlobalAnimationSettings> {
public:
    float maximumBowAttackDuration = 1.5f;
    float maximumThrowAttackDuration = 1.5f;
    float maximumSwordAttackDuration = 1.5f;
    float maximumHarvestDuration = 1.5f;
    // The pick-up numbers default to zero, unlike the 1.5 limits above, so they read 0 until
    // values are authored.
    float autoPickUpPhase1Duration = 0.f;
    float autoPickUpWaitingBetweenPhasesDuration = 0.f;
    float autoPickUpWaitingRotation = 0.f;
    float autoPickUpPhase2Duration = 0.f;
    float autoPickUpSpawnDistance = 0.f;
    Engine::AnimationCurve autoPickUpPhase1YMovement;

    float MaximumBowAttackDuration() const { return maximumBowAttackDuration; }
    float MaximumThrowAttackDuration() const { return maximumThrowAttackDuration; }
    float MaximumSwordAttackDuration() const { return maximumSwordAttackDuration; }
    float MaximumHarvestDuration() const { return maximumHarvestDuration; }
    float AutoPickUpPhase1Duration() const { return autoPickUpPhase1Duration; }
    float AutoPickUpWaitingBetweenPhasesDuration() const { return autoPickUpWaitingBetweenPhasesDuration; }
    float AutoPickUpWaitingRotation() const { return autoPickUpWaitingRotation; }
    float AutoPickUpPhase2Duration() const { return autoPickUpPhase2Duration; }
    float AutoPickUpSpawnDistance() const { return autoPickUpSpawnDistance; }
    // Returns a reference into this object; copy the curve if it has to outlive the settings.
    const Engine::AnimationCurve& AutoPickUpPhase1YMovement() const { return autoPickUpPhase1YMovement; }

    // By weapon attack style (Throw 0, Bow 1, Sword 2); 1.5 for any other value.
    float GetMaxAttackDuration(int attackStyle) const;

private:
    // Lists fields by their exact names, so a new field stays out of the description until it is
    // added here.
    BOOST_DESCRIBE_CLASS(GlobalAnimationSettings, (Quorvel::GlobalSettings<GlobalAnimationSettings>),
                         (maximumBowAttackDuration, maximumThrowAttackDuration, maximumSwordAttackDuration,
                          maximumHarvestDuration, autoPickUpPhase1Duration,
                          autoPickUpWaitingBetweenPhasesDuration, autoPickUpWaitingRotation,
                          autoPickUpPhase2Duration, autoPickUpSpawnDistance, autoPickUpPhase1YMovement),
                         (), ())
};
