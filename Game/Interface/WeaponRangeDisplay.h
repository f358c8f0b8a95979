/*
 * Declares the disc's authored settings and the state its routines share between frames. The
 * public fields are the tuning values and the hero to follow, and they are the ones listed for
 * reflection. The private fields remember the last weapon and range, which decide whether a change
 * needs showing, and hold one handle per running effect.
 */
#pragma once
// A disc around the hero showing his current weapon's range, brighter while he is in danger. A new range
// grows or shrinks the disc while its spin speeds up and settles.
#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Shapes.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/Weapon.h"

class WeaponRangeDisplay : public Engine::Behaviour {
public:
    // A rate, not a duration: higher values fade faster.
    float appearingSpeed = 5.f;
    float rangeChangingDuration = 0.5f;
    // Sampled from 0 to 1 over speedAccelerationDuration; the result multiplies rotationSpeed, so
    // a value of 2 spins at 20 degrees per second by default.
    Engine::AnimationCurve rangeChangingSpeedFactor;
    // By default the spin settles about a second after the radius has reached its target.
    float speedAccelerationDuration = 1.5f;
    float minOpacity = 0.5f;
    float yOffset = 0.02f;
    float rotationSpeed = 10.f;  // degrees per second
    Engine::Ref<PlayerCharacter> player;

    float CurrentRotationSpeed() const { return currentRotationSpeed; }
    float LastRange() const { return lastRange; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void DisplayRange(bool highlight);
    void RefreshCurrentWeapon();
    void SetDisplayRange(const Weapon& shown, bool immediate);
    void StopSpeedAcceleration();

private:
    Engine::Routine FadeDisc(float target);
    Engine::Routine ChangeRange(float target);
    Engine::Routine SpeedAcceleration();

    Engine::Ref<Weapon> weapon;
    bool rangeDisplayedOnce = false;
    // The range being aimed at, which differs from the drawn radius while a change is running.
    float lastRange = 0.f;
    Engine::Ref<Engine::Disc> disc;
    float currentRotationSpeed = 0.f;
    Engine::RoutineHandle displayHideCoroutine;
    Engine::RoutineHandle changeRangeCoroutine;
    Engine::RoutineHandle speedAccelerationCoroutine;
    Engine::Color discColor = Engine::Color::white();

    BOOST_DESCRIBE_CLASS(WeaponRangeDisplay, (Engine::Behaviour),
                         (appearingSpeed, rangeChangingDuration, rangeChangingSpeedFactor,
                          speedAccelerationDuration, minOpacity, yOffset, rotationSpeed, player),
                         (), ())
};
