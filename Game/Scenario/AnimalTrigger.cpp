/*
 * Starts a single endless movement routine when a collider tagged Player enters and flee is set.
 */
#include "Game/Scenario/AnimalTrigger.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"

ENGINE_REGISTER_TYPE(AnimalTrigger, Engine::Behaviour, "AnimalTrigger")

void AnimalTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!flee || fleeing || !other.gameObject().CompareTag("Player")) return;
    // Set before the routine starts, so a later entry cannot add a second one and double the
    // speed.
    fleeing = true;
    if (Engine::Animator* animator = myAnimator.get()) animator->SetTrigger("Flee");
    StartRoutine(Flee());
}

Engine::Routine AnimalTrigger::Flee() {
    // Normalized so that fleeSpeed alone sets the pace.
    const Engine::Vector3 direction = fleeDirection.normalized();
    while (true) {
        transform().SetPosition(transform().position() + direction * (fleeSpeed * Engine::Time::deltaTime()));
        co_await Engine::NextFrame{};
    }
}
