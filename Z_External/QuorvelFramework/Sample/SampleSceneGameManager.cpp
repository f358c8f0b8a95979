/*
 * Keeps the level number in a preference entry and hands it to the active level after each load.
 * The entry exists from SingletonAwake to SingletonDestroy; outside that span the number reads as
 * 1 and NextLevel does nothing.
 */
#include "Z_External/QuorvelFramework/Sample/SampleSceneGameManager.h"

#include <string>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Prefs/PreferenceStore.h"

ENGINE_REGISTER_TYPE(Quorvel::Sample::SampleSceneGameManager, Quorvel::Game::IGameManager,
                     "Quorvel.Sample.SampleSceneGameManager")

namespace Quorvel::Sample {

void SampleSceneGameManager::SingletonAwake() {
    // Only the sample's own entries are cleared: the game's switches, mixer levels and play time stay.
    if (clearPrefsOnStart) Engine::PreferenceStore::DeleteKey(kCurrentLevelKey);
    // Created after the key may have been deleted and before the base class wakes, so
    // GetLevelNumber can already use the entry during the base call. SingletonDestroy goes in the
    // reverse order.
    currentLevelNumber = std::make_unique<Data::PrefsInt>(std::string(kCurrentLevelKey), 1);
    IGameManager::SingletonAwake();
}

void SampleSceneGameManager::SingletonDestroy() {
    IGameManager::SingletonDestroy();
    currentLevelNumber.reset();
}

int SampleSceneGameManager::GetLevelNumber() {
    return currentLevelNumber ? currentLevelNumber->value : 1;
}

void SampleSceneGameManager::NextLevel() {
    if (!currentLevelNumber) return;
    currentLevelNumber->value += 1;
    currentLevelNumber->Save();
}

void SampleSceneGameManager::OnLevelLoaded() {
    // Cleared first, so a scene without an active level leaves null here and not the level of the
    // previous scene.
    currentLevel = nullptr;
    for (SampleLevel* level : Engine::FindObjectsOfType<SampleLevel>())
        if (level->isActiveAndEnabled()) {
            currentLevel = level;
            break;
        }
    if (currentLevel) currentLevel->SetupLevel(GetLevelNumber());
}

}  // namespace Quorvel::Sample
