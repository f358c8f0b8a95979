#pragma once
// The player's total play time over every run, in whole wall-clock seconds, kept in the preference store.
// Time between an application pause and its resume is not play time.
#include <cstdint>
#include <memory>
#include <optional>

#include "Z_External/QuorvelFramework/Data/PrefsData.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"
#include "Z_External/QuorvelFramework/Timer.h"

namespace Quorvel::Game {

class GameplayDurationTracker : public SingletonBehaviour<GameplayDurationTracker> {
public:
    static constexpr const char* TotalGameplayDurationId = "QVX_TotalGameplayDuration";

    bool saveGameplayDurationDuringRuntime = true;  // authored
    float saveGameplayDurationTimeCycle = 5.f;      // authored, unscaled seconds

    int64_t GetTotalGameplaySeconds() const;
    int64_t GetCurrentSessionGameplaySeconds() const;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

protected:
    void SingletonAwake() override;
    void SingletonDestroy() override;

private:
    int64_t GetElapsedTimeSinceGameplayStart() const;
    int32_t CurrentTotal() const;
    void CacheStartTimestamp();
    // Written to the store; the file follows at the next flush.
    void ApplyTotalGameplayDuration();
    // Written and flushed, only when the total moved since the last store.
    void SaveTotalGameplayDuration();

    std::unique_ptr<Data::PrefsInt> totalGameplayDuration;
    int64_t gameplayStartTimestamp = 0;
    int64_t gameplayDurationCache = 0;
    std::optional<Timer> prefDataSaveTimer;

    BOOST_DESCRIBE_CLASS(GameplayDurationTracker, (SingletonBehaviour<GameplayDurationTracker>),
                         (saveGameplayDurationDuringRuntime, saveGameplayDurationTimeCycle), (), ())
};

}  // namespace Quorvel::Game
