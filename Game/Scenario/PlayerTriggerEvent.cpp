/*
 * Awake turns the object's collider into a trigger, and OnTriggerEnter filters what enters before
 * raising the event.
 */
#include "Game/Scenario/PlayerTriggerEvent.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Game/Characters/PlayerCharacter.h"

ENGINE_REGISTER_TYPE(PlayerTriggerEvent, Engine::Behaviour, "PlayerTriggerEvent")

void PlayerTriggerEvent::Awake() {
    internalCollider = GetComponent<Engine::Collider>();
    if (Engine::Collider* volume = internalCollider.get()) volume->SetIsTrigger(true);
}

void PlayerTriggerEvent::OnTriggerEnter(Engine::Collider& other) {
    if (!isActive) return;
    // The search goes up through the parents, so a collider on a child of the hero counts as him.
    PlayerCharacter* hero = other.gameObject().GetComponentInParent<PlayerCharacter>();
    if (!hero) return;
    // Listeners run before the volume is switched off, so IsActive is still true for them.
    OnPlayerTrigger.Raise(*hero);
    if (!uniqueTrigger) return;
    isActive = false;
    if (Engine::Collider* volume = internalCollider.get()) volume->SetEnabled(false);
}
