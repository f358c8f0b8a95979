#include "Game/Scenario/MusicManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(MusicManager, Engine::Behaviour, "MusicManager")

void MusicManager::Start() {
    multiTrackController = gameObject().GetComponent<Quorvel::Audio::MultiTrackController>();
}

void MusicManager::SetFightMode() {
    if (auto* controller = multiTrackController.get()) controller->SwitchTrack(kFightTrack);
}

void MusicManager::SetPeaceMode() {
    if (auto* controller = multiTrackController.get()) controller->SwitchTrack(kPeaceTrack);
}
