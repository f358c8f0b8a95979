/*
 * Selects the settings source on waking: the assigned asset when there is one, otherwise a load by
 * path.
 */
#include "Game/World/GameManager.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GameManager, Engine::Behaviour, "GameManager")

void GameManager::SingletonAwake() {
    if (gameSettings)
        GameSettings::LoadInstance(gameSettings.get());
    else
        GameSettings::Load("Settings/GameSettings");
}
