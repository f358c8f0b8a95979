#include "Game/Scenario/BigBattleMusicManager.h"

#include "Engine/Core/TypeRegistry.h"
#include "Game/Scenario/LevelMusicManager.h"

ENGINE_REGISTER_TYPE(BigBattleMusicManager, Engine::Behaviour, "BigBattleMusicManager")

void BigBattleMusicManager::StartBattleMusic() {
    // A stop still waiting from the previous battle would hand the music back in the middle of this one.
    if (stopRoutine) {
        StopRoutine(stopRoutine);
        stopRoutine = {};
    }
    if (LevelMusicManager* music = LevelMusicManager::IsValid() ? LevelMusicManager::Instance() : nullptr)
        music->OverrideCurrentMusic(battleMusic.get());
}

void BigBattleMusicManager::StopBattleMusic() {
    if (stopRoutine) StopRoutine(stopRoutine);
    stopRoutine = StartRoutine(DelayedStop());
}

bool BigBattleMusicManager::StopPending() const {
    return stopRoutine && Engine::RoutineScheduler::IsRunning(stopRoutine);
}

Engine::Routine BigBattleMusicManager::DelayedStop() {
    co_await Engine::Seconds{stoppingDelay};
    stopRoutine = {};
    if (LevelMusicManager* music = LevelMusicManager::IsValid() ? LevelMusicManager::Instance() : nullptr)
        music->ClearCurrentMusicState();
}
