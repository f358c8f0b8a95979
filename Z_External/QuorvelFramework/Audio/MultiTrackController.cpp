/*
 * Builds one looping AudioSource per clip under this object, grouped by track id, and switches
 * music by changing only volume and mute. Start creates the sources, raises the constant track and
 * then the default one. SwitchTrack starts the CrossFade routine, which runs StartTransition, a
 * volume loop over the frames and FinishTransition; PlayTrack changes over at once. While
 * playingTransition is set, a new request waits in pendingSwitch until FinishTransition takes it
 * up, or OnDisable when the object is deactivated.
 */
#include "Z_External/QuorvelFramework/Audio/MultiTrackController.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Log.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(Quorvel::Audio::MultiTrackController, Engine::Behaviour,
                     "Quorvel.Audio.MultiTrackController")

namespace Quorvel::Audio {

namespace {
constexpr const char* kTag = "MultiTrackController";
}

std::vector<std::string> MultiTrackController::AllTracks() const {
    std::vector<std::string> ids;
    for (const Track& track : tracks)
        if (track.IsValid()) ids.push_back(track.trackId);
    return ids;
}

void MultiTrackController::Start() {
    if (tracks.empty()) {
        Log::LogMsg(Log::MsgType::Error, kTag,
                    "The component " + gameObject().name() + ":MultiTrackController have no tracks", this);
        return;
    }
    CreateTrackInstances();
    // Makes the constant track current for a moment. PlayTrack(defaultTrack) below then asks to
    // stop it, which StopTrack refuses for this id, so both sound together.
    PlayTrack(constantTrack);
    const std::vector<std::string> ids = AllTracks();
    if (std::find(ids.begin(), ids.end(), defaultTrack) == ids.end()) {
        Log::LogMsg(Log::MsgType::Warning, kTag, "Default track " + defaultTrack + " invalid");
        // Without any track that has clips there is nothing to fall back on: only the constant track plays.
        if (ids.empty()) return;
        defaultTrack = ids.front();
    }
    PlayTrack(defaultTrack);
}

void MultiTrackController::CreateTrackInstances() {
    for (size_t i = 0; i < tracks.size(); ++i) {
        const Track& track = tracks[i];
        Engine::GameObject& holder =
            Engine::GameObject::Create("Track_" + std::to_string(i) + "_" + track.trackId, &transform());
        std::vector<Engine::Ref<Engine::AudioSource>>& sources = trackInstances[track.trackId];
        for (const auto& clip : track.clips) {
            auto& source = holder.AddComponent<Engine::AudioSource>();
            source.clip = clip;
            InitializeAudioSource(source);
            sources.emplace_back(source);
        }
    }
}

void MultiTrackController::InitializeAudioSource(Engine::AudioSource& source) {
    source.outputAudioMixerGroup = output;
    source.priority = priority;
    if (playOnAwake)
        source.Play();
    else
        source.Stop();
    // Every layer runs from the same moment, silent, so switching is only a matter of volume.
    source.volume = 0.f;
    source.mute = true;
    source.loop = true;
}

const std::vector<Engine::Ref<Engine::AudioSource>>& MultiTrackController::RetreiveTrackAudioSources(
    std::string_view trackId) const {
    // An unknown id yields this shared empty list, so callers loop over the result without a check
    // and treat unknown and clipless tracks alike.
    static const std::vector<Engine::Ref<Engine::AudioSource>> none;
    auto found = trackInstances.find(trackId);
    return found == trackInstances.end() ? none : found->second;
}

void MultiTrackController::PlayTrack(const std::string& name) {
    if (!currentTrackPlayed.empty()) StopTrack(currentTrackPlayed);
    for (const auto& ref : RetreiveTrackAudioSources(name)) {
        if (Engine::AudioSource* source = ref.get()) {
            source->volume = 1.f;
            source->mute = false;
        }
    }
    currentTrackPlayed = name;
}

void MultiTrackController::StopTrack(const std::string& name) {
    if (name != constantTrack) SetVolume(name, 0.f, true);
}

// During a fade muteIfNecessary is false: the mute flags stay as StartTransition left them and
// only the volume moves. With true, mute follows the volume: 0 mutes, 0.5 unmutes.
void MultiTrackController::SetVolume(const std::string& trackName, float trackVolume, bool muteIfNecessary) {
    if (trackName == constantTrack) return;
    for (const auto& ref : RetreiveTrackAudioSources(trackName)) {
        Engine::AudioSource* source = ref.get();
        if (!source) continue;
        source->volume = trackVolume;
        if (muteIfNecessary) source->mute = trackVolume <= 0.f;
    }
}

void MultiTrackController::SwitchTrack(const std::string& trackName) {
    // Tested before the same-track check on purpose: while A fades to B, A is still
    // currentTrackPlayed, yet a request for A must be kept so that the music returns to it
    // afterwards.
    if (playingTransition) {
        pendingSwitch = trackName;
        return;
    }
    if (trackName == currentTrackPlayed) return;
    if (RetreiveTrackAudioSources(trackName).empty())
        Log::LogMsg(Log::MsgType::Warning, kTag,
                    "Unable to find the target track named : " + trackName +
                        " for the transition (Will blend to a empty)");
    currentTransition = StartRoutine(CrossFade(currentTrackPlayed, trackName));
}

// The names are taken by value because the routine outlives the SwitchTrack call that started it.
Engine::Routine MultiTrackController::CrossFade(std::string current, std::string target) {
    StartTransition(current, target);
    Timer timer(transitionDuration, false);
    while (!timer.IsOver()) {
        timer.Update(Engine::Time::deltaTime());
        // Both volumes come from the same curve, read from opposite ends. Halfway through, with
        // volume 0.8 and the default curve, each side gets 0.5 * 0.8 = 0.4.
        const float elapsed = crossFade.Evaluate(timer.NormalizedElapsed());
        const float remaining = crossFade.Evaluate(timer.NormalizedRemaining());
        SetVolume(current, remaining * volume, false);
        SetVolume(target, elapsed * volume, false);
        co_await Engine::NextFrame{};
    }
    // Reads the member again instead of the copy: a PlayTrack made during the fade may have
    // changed which track has to be silenced.
    FinishTransition(currentTrackPlayed, target);
}

void MultiTrackController::StartTransition(const std::string& current, const std::string& target) {
    playingTransition = true;
    transitionTarget = target;
    OnSwitchStarted.Raise(current, target);
    for (const auto& ref : RetreiveTrackAudioSources(target)) {
        if (Engine::AudioSource* source = ref.get()) {
            source->volume = 0.f;
            source->mute = false;
        }
    }
}

void MultiTrackController::FinishTransition(const std::string& current, const std::string& target) {
    // `current` can be a reference to currentTrackPlayed itself, so the event and StopTrack must
    // come before the assignment, which would turn it into the target. A listener that calls
    // SwitchTrack here is still queued, and served below.
    OnSwitchEnded.Raise(current, target);
    StopTrack(current);
    currentTrackPlayed = target;
    playingTransition = false;
    currentTransition = {};
    if (!pendingSwitch) return;
    // Moved out and cleared first, because SwitchTrack may start a fade that collects a pending
    // request of its own. playingTransition must already be false, or the request would only be
    // queued again.
    const std::string next = std::move(*pendingSwitch);
    pendingSwitch.reset();
    SwitchTrack(next);
}

void MultiTrackController::OnDisable() {
    // Deactivation stops the fade's routine; the fade ends at once on the latest requested track, so the
    // controller never stays waiting for a fade that will not finish.
    if (!playingTransition || gameObject().activeInHierarchy()) return;
    StopRoutine(currentTransition);
    const std::string current = currentTrackPlayed;
    const std::string target = pendingSwitch.value_or(transitionTarget);
    pendingSwitch.reset();
    OnSwitchEnded.Raise(current, transitionTarget);
    // If A was fading to B and A was requested again, both are silenced first and A is then
    // raised. A queued third track was not unmuted by StartTransition, hence the `true` passed to
    // SetVolume.
    StopTrack(current);
    if (transitionTarget != target) StopTrack(transitionTarget);
    SetVolume(target, volume, true);
    currentTrackPlayed = target;
    playingTransition = false;
    currentTransition = {};
}

}  // namespace Quorvel::Audio
