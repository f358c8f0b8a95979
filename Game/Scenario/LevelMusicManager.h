#pragma once
// The level's music. Each region may name a music; entering another region waits a short buffer, then
// cross-fades between two players, the previous music running on silently for a while so that a quick
// return resumes it where it was. Other systems (the tutorial, battles) override the region music with
// their own and later hand it back.
#include <array>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Game/World/RegionData.h"
#include "Game/World/RegionTracker.h"
#include "Z_External/QuorvelFramework/Audio/MusicAsset.h"
#include "Z_External/QuorvelFramework/Audio/MusicAssetPlayer.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class LevelMusicManager : public Quorvel::SingletonBehaviour<LevelMusicManager> {
public:
    using MusicAsset = Quorvel::Audio::MusicAsset;
    using MusicAssetPlayer = Quorvel::Audio::MusicAssetPlayer;

    // Authored.
    Engine::Ref<RegionTracker> regionTracker;  // found by type when not authored
    int priority = 128;
    float spatialBlend = 0.f;
    float changeMusicTimeBuffer = 1.f;
    float volume = 1.f;
    float resetLastPlayedRegionTimer = 30.f;
    float fadeOutDuration = 1.f;
    float fadeInDuration = 0.5f;
    // Evaluated on the normalised remaining fade-out time.
    Engine::AnimationCurve fadeOut = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    // Evaluated on the normalised elapsed fade-in time.
    Engine::AnimationCurve fadeIn = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    float timeBeforeFadeIn = 0.5f;

    bool OverrideMusicFlag() const { return overrideMusicFlag; }
    int CurrentPlayerIndex() const { return currentPlayer; }
    // Null before the manager woke.
    MusicAssetPlayer* CurrentPlayer() const;
    MusicAssetPlayer* OtherPlayer() const;
    MusicAssetPlayer* PlayerAt(int index) const;
    const RegionData* CurrentRegion() const { return currentRegion; }
    const RegionData* LastRegion() const { return lastRegion; }
    const RegionData* CachedRegion() const { return cachedRegion; }
    bool SwitchPending() const;
    bool ResetTimerRunning() const;

    void EnterRegion(const RegionData* region);
    void OverrideCurrentMusic(MusicAsset* newMusic);
    void ClearCurrentMusicState();
    // Only while an override runs.
    void PauseCurrent();
    void PlayCurrent();
    void StopResetLastMusic();
    void SwitchRegion(const RegionData* region);
    void SwitchMusic(MusicAsset* music);
    void StartRegionMusic(const RegionData* region);
    void WaitAndSwitchMusic(const RegionData* region);
    void StartResetLastMusicTimer();

protected:
    void SingletonAwake() override;
    void SingletonDestroy() override;

private:
    void OnRegionEntered(const RegionData& region);
    void OnRegionExited(const RegionData&) {}
    Engine::Routine PendingSwitch(const RegionData* region);
    Engine::Routine CrossFade();
    Engine::Routine ResetLastMusic();

    std::array<Engine::Ref<MusicAssetPlayer>, 2> players;
    int currentPlayer = 0;
    const RegionData* currentRegion = nullptr;
    const RegionData* lastRegion = nullptr;
    const RegionData* cachedRegion = nullptr;
    Engine::RoutineHandle pendingSwitch;
    Engine::RoutineHandle resetLastMusic;
    bool overrideMusicFlag = false;

    BOOST_DESCRIBE_CLASS(LevelMusicManager, (Quorvel::SingletonBehaviour<LevelMusicManager>),
                         (regionTracker, priority, spatialBlend, changeMusicTimeBuffer, volume,
                          resetLastPlayedRegionTimer, fadeOutDuration, fadeInDuration, fadeOut, fadeIn,
                          timeBeforeFadeIn),
                         (), ())
};
