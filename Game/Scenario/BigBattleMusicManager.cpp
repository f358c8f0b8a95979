/*
 * Ties the music override to two events of the battle manager. A battle start overrides the level
 * music at once, while a battle end only starts a routine that clears the override after the
 * delay. The handle of that routine is the shared state: a new start cancels it, and a new end
 * restarts it.
 */
#include "Game/Scenario/BigBattleMusicManager.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/BattleManager.h"
#include "Game/Scenario/LevelMusicManager.h"

ENGINE_REGISTER_TYPE(BigBattleMusicManager, Engine::Behaviour, "BigBattleMusicManager")

void BigBattleMusicManager::Start() {
    battleManager = Engine::FindObjectOfType<BattleManager>();
    BattleManager* battles = battleManager.get();
    if (!battles) {
        Engine::Console::LogError("No BattleManager found in scene", this);
        return;
    }
    battles->OnBattleStart.Add(this, &BigBattleMusicManager::StartBattleMusic);
    battles->OnBattleEnd.Add(this, &BigBattleMusicManager::StopBattleMusic);
}

void BigBattleMusicManager::OnDestroy() {
    // The reference is empty when Start found no manager, and then there is nothing to
    // unsubscribe.
    if (BattleManager* battles = battleManager.get()) {
        battles->OnBattleStart.Remove(this, &BigBattleMusicManager::StartBattleMusic);
        battles->OnBattleEnd.Remove(this, &BigBattleMusicManager::StopBattleMusic);
    }
}

void BigBattleMusicManager::StartBattleMusic(Battle&) {
    // A stop still waiting from the previous battle would hand the music back in the middle of this one.
    if (stopRoutine) {
        StopRoutine(stopRoutine);
        stopRoutine = {};
    }
    if (LevelMusicManager* music = LevelMusicManager::IsValid() ? LevelMusicManager::Instance() : nullptr)
        music->OverrideCurrentMusic(battleMusic.get());
}

void BigBattleMusicManager::StopBattleMusic(Battle&) {
    // A further end restarts the full delay: with 2 seconds, ends at 10 and 11 hand the music back
    // at 13.
    if (stopRoutine) StopRoutine(stopRoutine);
    stopRoutine = StartRoutine(DelayedStop());
}

bool BigBattleMusicManager::StopPending() const {
    return stopRoutine && Engine::RoutineScheduler::IsRunning(stopRoutine);
}

Engine::Routine BigBattleMusicManager::DelayedStop() {
    co_await Engine::Seconds{stoppingDelay};
    // Cleared first, so that a later start or end does not try to stop a routine that has already
    // run out.
    stopRoutine = {};
    if (LevelMusicManager* music = LevelMusicManager::IsValid() ? LevelMusicManager::Instance() : nullptr)
        music->ClearCurrentMusicState();
}
