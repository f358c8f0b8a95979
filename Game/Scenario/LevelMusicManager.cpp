/*
 * Two players take turns: currentPlayer marks the audible one, and the other holds the music being
 * faded out or kept silent. A region entry goes through EnterRegion, a buffered PendingSwitch and
 * SwitchRegion to SwitchMusic, which swaps the players and starts CrossFade; the first region
 * skips all that and starts directly. When a fade ends, a timer is started that finally stops the
 * silent player. An override enters the same path at SwitchMusic and blocks region entries until
 * ClearCurrentMusicState returns to a region's music.
 */
#include "Game/Scenario/LevelMusicManager.h"

#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(LevelMusicManager, Engine::Behaviour, "LevelMusicManager")

void LevelMusicManager::SingletonAwake() {
    for (int index = 0; index < 2; ++index) {
        Engine::GameObject* holder = nullptr;
        {
            // The player takes its settings before it wakes, so it never starts on its own.
            Engine::Lifecycle::DeferWake wait;
            holder = &Engine::GameObject::Create("Generated_MusicAsset_Player_" + std::to_string(index),
                                                 &transform());
            auto& player = holder->AddComponent<MusicAssetPlayer>();
            player.playOnAwake = false;
            player.volume = volume;
            player.spatialBlend = spatialBlend;
            player.priority = priority;
            players[static_cast<size_t>(index)] = player;
        }
    }
    // An authored tracker wins over the search; if neither gives one, region changes are not
    // heard, but overrides still work.
    if (!regionTracker) regionTracker = Engine::FindObjectOfType<RegionTracker>();
    if (RegionTracker* tracker = regionTracker.get()) {
        tracker->OnRegionEnter.Add(this, &LevelMusicManager::OnRegionEntered);
        tracker->OnRegionExit.Add(this, &LevelMusicManager::OnRegionExited);
    }
}

void LevelMusicManager::SingletonDestroy() {
    if (!WasRegistered()) return;
    if (RegionTracker* tracker = regionTracker.get()) {
        tracker->OnRegionEnter.Remove(this, &LevelMusicManager::OnRegionEntered);
        tracker->OnRegionExit.Remove(this, &LevelMusicManager::OnRegionExited);
    }
}

LevelMusicManager::MusicAssetPlayer* LevelMusicManager::PlayerAt(int index) const {
    if (index < 0 || index > 1) return nullptr;
    return players[static_cast<size_t>(index)].get();
}

LevelMusicManager::MusicAssetPlayer* LevelMusicManager::CurrentPlayer() const {
    return PlayerAt(currentPlayer);
}

LevelMusicManager::MusicAssetPlayer* LevelMusicManager::OtherPlayer() const {
    // The index wraps between the two players: 0 gives (0 + 1) % 2 = 1, and 1 gives (1 + 1) % 2 =
    // 0.
    return PlayerAt((currentPlayer + 1) % 2);
}

bool LevelMusicManager::SwitchPending() const {
    return pendingSwitch && Engine::RoutineScheduler::IsRunning(pendingSwitch);
}

bool LevelMusicManager::ResetTimerRunning() const {
    return resetLastMusic && Engine::RoutineScheduler::IsRunning(resetLastMusic);
}

void LevelMusicManager::OnRegionEntered(const RegionData& region) {
    // Entries during an override are dropped, not queued; ClearCurrentMusicState asks the tracker
    // for the region instead.
    if (!overrideMusicFlag) EnterRegion(&region);
}

void LevelMusicManager::EnterRegion(const RegionData* region) {
    // A region without music leaves the present music and currentRegion as they are.
    if (!region || region == currentRegion || !region->RegionMusic()) return;
    if (!currentRegion) {
        StartRegionMusic(region);
        return;
    }
    // The silent player may hold the music of the region being entered, so it must not be stopped
    // while the buffer runs.
    StopResetLastMusic();
    WaitAndSwitchMusic(region);
}

void LevelMusicManager::StartRegionMusic(const RegionData* region) {
    lastRegion = currentRegion;
    currentRegion = region;
    MusicAssetPlayer* player = CurrentPlayer();
    if (!player || !region) return;
    // Nothing is playing for a region yet, so the current player goes straight to full volume
    // without a swap or a fade.
    player->SetVolume(volume);
    player->SetMusicAsset(region->RegionMusic(), true);
}

void LevelMusicManager::WaitAndSwitchMusic(const RegionData* region) {
    // A newer region restarts the wait. With a buffer of 1 second, entering B at 0 and C at 0.4
    // switches to C at 1.4, and B is not heard.
    if (pendingSwitch) StopRoutine(pendingSwitch);
    pendingSwitch = StartRoutine(PendingSwitch(region));
}

Engine::Routine LevelMusicManager::PendingSwitch(const RegionData* region) {
    co_await Engine::Seconds{changeMusicTimeBuffer};
    // The handle is cleared before the switch, so that a finished wait is not reported as pending
    // or stopped later.
    pendingSwitch = {};
    SwitchRegion(region);
}

void LevelMusicManager::SwitchRegion(const RegionData* region) {
    lastRegion = currentRegion;
    currentRegion = region;
    SwitchMusic(region ? region->RegionMusic() : nullptr);
}

void LevelMusicManager::SwitchMusic(MusicAsset* music) {
    // Swapping first makes the audible player the other one, which CrossFade then silences. Going
    // from A to B and back to A returns to the player that still holds A, so A can resume.
    currentPlayer = (currentPlayer + 1) % 2;
    if (MusicAssetPlayer* player = CurrentPlayer()) {
        // The same asset keeps its place; another one starts from its beginning.
        player->SetMusicAsset(music, false);
        player->SetVolume(0.f);
    }
    StartRoutine(CrossFade());
}

Engine::Routine LevelMusicManager::CrossFade() {
    Timer fadeOutTimer(fadeOutDuration, false);
    Timer fadeInTimer(fadeInDuration, false);
    Timer delayTimer(timeBeforeFadeIn, false);
    while (true) {
        MusicAssetPlayer* current = CurrentPlayer();
        MusicAssetPlayer* other = OtherPlayer();
        // The fade ends when the three timers are over, and the exact final volumes are set,
        // whatever the last curve samples gave.
        if (fadeOutTimer.IsOver() && fadeInTimer.IsOver() && delayTimer.IsOver()) {
            if (current) current->SetVolume(volume);
            if (other) other->SetVolume(0.f);
            StartResetLastMusicTimer();
            co_return;
        }
        const float dt = Engine::Time::deltaTime();
        fadeOutTimer.Update(dt);
        delayTimer.Update(dt);
        // The new music stays silent through the delay. With the default values it waits 0.5
        // seconds and rises for 0.5, finishing about when the 1 second fade-out does.
        if (delayTimer.IsOver()) {
            fadeInTimer.Update(dt);
            if (current) {
                // A player still running from an earlier visit is not started again; it only gets
                // louder.
                if (!current->IsPlaying()) current->Play();
                current->SetVolume(fadeIn.Evaluate(fadeInTimer.NormalizedElapsed()) * volume);
            }
        }
        // The remaining time falls from 1 to 0, so a rising curve gives a falling volume: at 0.5
        // seconds of a 1 second fade-out, the default curve gives half the volume.
        if (other) other->SetVolume(fadeOut.Evaluate(fadeOutTimer.NormalizedRemaining()) * volume);
        co_await Engine::NextFrame{};
    }
}

void LevelMusicManager::StartResetLastMusicTimer() {
    // A running countdown is replaced, so the silent player gets the full time from the latest
    // start.
    StopResetLastMusic();
    resetLastMusic = StartRoutine(ResetLastMusic());
}

Engine::Routine LevelMusicManager::ResetLastMusic() {
    co_await Engine::Seconds{resetLastPlayedRegionTimer};
    resetLastMusic = {};
    if (MusicAssetPlayer* other = OtherPlayer()) {
        Engine::Console::Log("Reset the last played music " + other->ToString());
        other->Stop();
    }
}

void LevelMusicManager::StopResetLastMusic() {
    if (!resetLastMusic) return;
    StopRoutine(resetLastMusic);
    resetLastMusic = {};
}

void LevelMusicManager::OverrideCurrentMusic(MusicAsset* newMusic) {
    MusicAssetPlayer* current = CurrentPlayer();
    if (overrideMusicFlag && current && current->Asset() == newMusic) return;
    overrideMusicFlag = true;
    // The region is remembered for the hand-back, and clearing currentRegion records that no
    // region's music is current.
    cachedRegion = lastRegion = currentRegion;
    currentRegion = nullptr;
    StartResetLastMusicTimer();
    SwitchMusic(newMusic);
}

void LevelMusicManager::ClearCurrentMusicState() {
    if (RegionTracker* tracker = regionTracker.get()) {
        const RegionData* region = tracker->CurrentRegion();
        // The hero may have moved during the override, so the tracker's region comes first; the
        // remembered one serves when that is null or has no music.
        if (!region || !region->RegionMusic()) region = cachedRegion;
        if (region) SwitchRegion(region);
    }
    overrideMusicFlag = false;
}

void LevelMusicManager::PauseCurrent() {
    if (!overrideMusicFlag) return;
    if (MusicAssetPlayer* player = CurrentPlayer()) player->Pause();
}

void LevelMusicManager::PlayCurrent() {
    if (!overrideMusicFlag) return;
    if (MusicAssetPlayer* player = CurrentPlayer()) player->Play();
}
