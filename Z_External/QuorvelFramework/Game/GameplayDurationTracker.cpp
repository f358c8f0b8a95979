/*
 * Play time is computed, not accumulated: the total is the stored value cached at the last awake
 * or resume plus the wall-clock seconds since then. Awake and resume set both parts together
 * through `CacheStartTimestamp`, while pause, destruction and a repeating timer write the sum back
 * to the preference. Writing back leaves the cache alone, so repeated saves within one stretch of
 * play do not count the same seconds twice.
 */
#include "Z_External/QuorvelFramework/Game/GameplayDurationTracker.h"

#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Quorvel::Game::GameplayDurationTracker, Engine::Behaviour,
                     "Quorvel.Game.GameplayDurationTracker")

namespace Quorvel::Game {

void GameplayDurationTracker::SingletonAwake() {
    // Must exist before `CacheStartTimestamp`, which reads the stored total from it and would
    // otherwise cache 0.
    totalGameplayDuration = std::make_unique<Data::PrefsInt>(TotalGameplayDurationId, 0);
    CacheStartTimestamp();
}

void GameplayDurationTracker::SingletonDestroy() {
    // A refused copy never read the total: storing from it would overwrite the real one.
    if (WasRegistered()) ApplyTotalGameplayDuration();
}

void GameplayDurationTracker::Start() {
    // The cycle length is read once here, so changing the field later does not alter a running
    // timer.
    if (saveGameplayDurationDuringRuntime) prefDataSaveTimer.emplace(saveGameplayDurationTimeCycle, true);
}

void GameplayDurationTracker::Update() {
    // Unscaled: a game paused through the time scale still stores its play time.
    if (saveGameplayDurationDuringRuntime && prefDataSaveTimer &&
        prefDataSaveTimer->Update(Engine::Time::unscaledDeltaTime()))
        SaveTotalGameplayDuration();
}

void GameplayDurationTracker::OnApplicationPause(bool paused) {
    if (!WasRegistered()) return;
    if (paused)
        ApplyTotalGameplayDuration();
    else
        CacheStartTimestamp();
}

int64_t GameplayDurationTracker::GetTotalGameplaySeconds() const {
    return GetElapsedTimeSinceGameplayStart() + gameplayDurationCache;
}

// Counts from the last awake or resume, not across pauses.
int64_t GameplayDurationTracker::GetCurrentSessionGameplaySeconds() const {
    return GetElapsedTimeSinceGameplayStart();
}

int64_t GameplayDurationTracker::GetElapsedTimeSinceGameplayStart() const {
    // A clock set back by the player or the network must never shrink the total.
    const int64_t elapsed = Engine::WallClock::UtcNowSeconds() - gameplayStartTimestamp;
    // A start of 1000 and a clock now at 990 give -10, returned as 0.
    return elapsed > 0 ? elapsed : 0;
}

int32_t GameplayDurationTracker::CurrentTotal() const {
    // The preference is written as a 32-bit number, enough for 2,147,483,647 seconds, or about 68
    // years.
    return static_cast<int32_t>(GetTotalGameplaySeconds());
}

// The timestamp and the cache must change together. With 100 stored and a start at 1000, second
// 1030 gives 130 and second 1035 gives 135, even if 130 was saved in between. Refreshing only the
// cache would count those 30 seconds again.
void GameplayDurationTracker::CacheStartTimestamp() {
    gameplayStartTimestamp = Engine::WallClock::UtcNowSeconds();
    gameplayDurationCache = totalGameplayDuration ? totalGameplayDuration->value : 0;
}

void GameplayDurationTracker::ApplyTotalGameplayDuration() {
    if (!totalGameplayDuration) return;
    totalGameplayDuration->value = CurrentTotal();
    totalGameplayDuration->Apply();
}

void GameplayDurationTracker::SaveTotalGameplayDuration() {
    if (!totalGameplayDuration) return;
    const int32_t total = CurrentTotal();
    // Skips the flush when no whole second has passed since the last store, as with a cycle
    // shorter than a second.
    if (total == totalGameplayDuration->value) return;
    totalGameplayDuration->value = total;
    totalGameplayDuration->Save();
}

}  // namespace Quorvel::Game
