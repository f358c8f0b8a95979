/*
 * Start subscribes to the hero's combat events, whose handlers ask the track controller on the
 * same object to change track. OnDestroy takes the subscriptions back.
 */
#include "Game/Scenario/MusicManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(MusicManager, Engine::Behaviour, "MusicManager")

void MusicManager::Start() {
    multiTrackController = gameObject().GetComponent<Quorvel::Audio::MultiTrackController>();
    player = Engine::FindObjectOfType<PlayerCharacter>();
    // Without a hero nothing is subscribed, though both mode methods can still be called directly.
    if (PlayerCharacter* hero = player.get()) {
        hero->OnCombatStart.Add(this, &MusicManager::SetFightMode);
        hero->OnCombatEnd.Add(this, &MusicManager::SetPeaceMode);
    }
}

void MusicManager::OnDestroy() {
    // The hero may be gone before this object, in which case there is nothing left to unsubscribe
    // from.
    if (PlayerCharacter* hero = player.get()) {
        hero->OnCombatStart.Remove(this, &MusicManager::SetFightMode);
        hero->OnCombatEnd.Remove(this, &MusicManager::SetPeaceMode);
    }
}

void MusicManager::SetFightMode() {
    if (auto* controller = multiTrackController.get()) controller->SwitchTrack(kFightTrack);
}

void MusicManager::SetPeaceMode() {
    if (auto* controller = multiTrackController.get()) controller->SwitchTrack(kPeaceTrack);
}
