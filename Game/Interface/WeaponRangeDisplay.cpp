/*
 * Moves, sizes, spins and fades a range disc. LateUpdate watches the hero's weapon and passes a
 * new range to SetDisplayRange, which sets the radius at once or starts ChangeRange; that routine
 * also starts the spin change. Fading runs apart from this through DisplayRange. Each effect has
 * its own handle, so a new run stops the previous one before both can write the same value.
 */
#include "Game/Interface/WeaponRangeDisplay.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(WeaponRangeDisplay, Engine::Behaviour, "WeaponRangeDisplay")

void WeaponRangeDisplay::Awake() {
    disc = gameObject().GetComponent<Engine::Disc>();
    if (Engine::Disc* shape = disc.get()) {
        // Saved before the alpha is lowered, because the original alpha is the target of a
        // highlight.
        discColor = shape->color;
        shape->SetAlpha(minOpacity);
    }
}

void WeaponRangeDisplay::Start() {
    if (PlayerCharacter* hero = player.get())
        hero->OnRespawn.Add(this, &WeaponRangeDisplay::RefreshCurrentWeapon);
    // Detached from its parent, so the hero's turning does not carry the disc along; LateUpdate
    // positions it instead.
    transform().SetParent(nullptr, true);
    currentRotationSpeed = rotationSpeed;
}

void WeaponRangeDisplay::OnDestroy() {
    if (PlayerCharacter* hero = player.get())
        hero->OnRespawn.Remove(this, &WeaponRangeDisplay::RefreshCurrentWeapon);
}

void WeaponRangeDisplay::LateUpdate() {
    const PlayerCharacter* hero = player.get();
    if (!hero) return;
    if (Weapon* held = hero->CurrentWeapon(); held != weapon.get()) {
        weapon = held;
        // Going from range 3 to 5 animates, while swapping to another weapon of range 5 changes
        // nothing. The first range shown is applied at once.
        if (held && held->Range() != lastRange) {
            SetDisplayRange(*held, !rangeDisplayedOnce);
            rangeDisplayedOnce = true;
        }
        if (held) lastRange = held->Range();
    }
    const Engine::Vector3 at = hero->transform().position();
    // The height is the fixed yOffset, not the hero's own height.
    transform().SetPosition({at.x, yOffset, at.z});
    transform().Rotate(Engine::Vector3::forward(), currentRotationSpeed * Engine::Time::deltaTime());
}

void WeaponRangeDisplay::DisplayRange(bool highlight) {
    if (displayHideCoroutine) StopRoutine(displayHideCoroutine);
    displayHideCoroutine = StartRoutine(FadeDisc(highlight ? discColor.a : minOpacity));
}

Engine::Routine WeaponRangeDisplay::FadeDisc(float target) {
    Engine::Disc* shape = disc.get();
    if (!shape) co_return;
    const float start = shape->alpha();
    // Progress runs from 0 to 1, starting at the current alpha so that an interrupted fade does
    // not jump. With a speed of 5 it takes about 0.2 seconds.
    for (float e = 0.f; e < 1.f; e += Engine::Time::deltaTime() * appearingSpeed) {
        // The disc may be destroyed between frames, so the reference is tested before the raw
        // pointer is used again.
        if (!disc) co_return;
        shape->SetAlpha(start + (target - start) * std::clamp(e, 0.f, 1.f));
        co_await Engine::NextFrame{};
    }
    // The loop ends before drawing full progress, so the exact target is set here.
    if (disc) shape->SetAlpha(target);
}

void WeaponRangeDisplay::RefreshCurrentWeapon() {
    const PlayerCharacter* hero = player.get();
    // Storing the weapon here keeps LateUpdate from seeing it as new and animating after a
    // respawn.
    weapon = hero ? hero->CurrentWeapon() : nullptr;
    if (const Weapon* held = weapon.get()) SetDisplayRange(*held, true);
}

void WeaponRangeDisplay::SetDisplayRange(const Weapon& shown, bool immediate) {
    lastRange = shown.Range();
    if (changeRangeCoroutine) StopRoutine(changeRangeCoroutine);
    changeRangeCoroutine = {};
    if (immediate) {
        if (Engine::Disc* shape = disc.get()) shape->radius = lastRange;
        return;
    }
    changeRangeCoroutine = StartRoutine(ChangeRange(lastRange));
}

Engine::Routine WeaponRangeDisplay::ChangeRange(float target) {
    StopSpeedAcceleration();
    speedAccelerationCoroutine = StartRoutine(SpeedAcceleration());
    Engine::Disc* shape = disc.get();
    if (!shape) co_return;
    const float start = shape->radius;
    for (float elapsed = 0.f; elapsed < rangeChangingDuration; elapsed += Engine::Time::deltaTime()) {
        if (!disc) co_return;
        // From radius 3 to 5 over 0.5 seconds, the disc has radius 4 after 0.25 seconds.
        shape->radius = start + (target - start) * std::clamp(elapsed / rangeChangingDuration, 0.f, 1.f);
        co_await Engine::NextFrame{};
    }
    if (disc) shape->radius = target;
}

Engine::Routine WeaponRangeDisplay::SpeedAcceleration() {
    for (float elapsed = 0.f; elapsed < speedAccelerationDuration; elapsed += Engine::Time::deltaTime()) {
        currentRotationSpeed =
            rotationSpeed * rangeChangingSpeedFactor.Evaluate(elapsed / speedAccelerationDuration);
        co_await Engine::NextFrame{};
    }
    currentRotationSpeed = rotationSpeed;
}

void WeaponRangeDisplay::StopSpeedAcceleration() {
    if (speedAccelerationCoroutine) StopRoutine(speedAccelerationCoroutine);
    speedAccelerationCoroutine = {};
    // A stopped routine never reaches its own last line, so the base speed is restored here.
    currentRotationSpeed = rotationSpeed;
}
