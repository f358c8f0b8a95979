/*
 * Update adds to a rotation kept in this component and writes it over the marker's world rotation,
 * while a separate routine started in OnEnable drives its scale. The two touch different parts of
 * the same transform and so don't disturb each other.
 */
#include "Game/Interface/EnemyTargetDisplay.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(EnemyTargetDisplay, Engine::Behaviour, "EnemyTargetDisplay")

void EnemyTargetDisplay::Update() {
    currentWorldRotation = currentWorldRotation *
                           Engine::Quaternion::AngleAxis(rotationSpeedWhenActive * Engine::Time::deltaTime(),
                                                         Engine::Vector3::up());
    if (Engine::Transform* marker = target.get()) marker->SetRotation(currentWorldRotation);
}

void EnemyTargetDisplay::OnEnable() {
    // A pulse still held is stopped first, so that two routines never write the scale in turn.
    if (pulse) StopRoutine(pulse);
    pulse = gameObject().activeInHierarchy() ? StartRoutine(Pulse()) : Engine::RoutineHandle{};
}

// Switching the component off alone would leave its pulse running: it is stopped with the scale reset.
void EnemyTargetDisplay::OnDisable() {
    if (pulse) StopRoutine(pulse);
    pulse = {};
    SetTargetScale(1.f);
}

void EnemyTargetDisplay::SetTargetScale(float scale) {
    if (Engine::Transform* marker = target.get()) marker->SetLocalScale({scale, scale, scale});
}

Engine::Routine EnemyTargetDisplay::Pulse() {
    // A duration of 0 skips the loop, which also avoids dividing by it.
    for (float elapsed = 0.f; elapsed < activatePulseDuration;) {
        elapsed += Engine::Time::deltaTime();
        SetTargetScale(activatePulseScale.Evaluate(elapsed / activatePulseDuration));
        co_await Engine::NextFrame{};
    }
    SetTargetScale(1.f);
}
