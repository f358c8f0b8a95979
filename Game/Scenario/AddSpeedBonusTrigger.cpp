/*
 * Looks for the hero on the entering collider's own object and adds the bonus to him directly;
 * other colliders have no effect.
 */
#include "Game/Scenario/AddSpeedBonusTrigger.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Game/Characters/PlayerCharacter.h"

ENGINE_REGISTER_TYPE(AddSpeedBonusTrigger, Engine::Behaviour, "AddSpeedBonusTrigger")

void AddSpeedBonusTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (PlayerCharacter* hero = other.gameObject().GetComponent<PlayerCharacter>())
        hero->AddMoveSpeedBonus(moveSpeedBonus);
}
