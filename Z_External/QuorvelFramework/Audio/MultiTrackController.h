#pragma once
// Layered music: every track's clips start together on looping sources and stay in step; only volumes
// change. A constant track always plays; the current track cross-fades into another along a curve.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"

namespace Quorvel::Audio {

class MultiTrackController : public Engine::Behaviour {
public:
    struct Track {
        std::string trackId;
        std::vector<Engine::Ref<Engine::AudioClip>> clips;

        Track() = default;
        Track(std::string name, std::vector<Engine::Ref<Engine::AudioClip>> trackClips)
            : trackId(std::move(name)), clips(std::move(trackClips)) {}
        const std::string& TrackId() const { return trackId; }
        const std::vector<Engine::Ref<Engine::AudioClip>>& Clips() const { return clips; }
        bool IsValid() const { return !clips.empty(); }

        BOOST_DESCRIBE_CLASS(Track, (), (trackId, clips), (), ())
    };

    // (current track, target track)
    Engine::Event<const std::string&, const std::string&> OnSwitchStarted;
    Engine::Event<const std::string&, const std::string&> OnSwitchEnded;

    // Authored.
    std::string constantTrack = "None";
    std::string defaultTrack = "None";
    std::vector<Track> tracks;  // ids must be unique
    float transitionDuration = 1.f;
    Engine::AnimationCurve crossFade = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    bool playOnAwake = true;
    float volume = 1.f;
    int priority = 128;
    Engine::Ref<Engine::AudioMixerGroup> output;

    const std::string& CurrentTrackPlayed() const { return currentTrackPlayed; }
    // Ids of the tracks that have clips, in authored order.
    std::vector<std::string> AllTracks() const;

    // At once, without a fade, at volume 1.
    void PlayTrack(const std::string& name);
    // Cross-fades to `trackName`; nothing when it already plays. A request made during a cross-fade is
    // kept (the latest wins) and made when that cross-fade ends.
    void SwitchTrack(const std::string& trackName);

protected:
    void Start() override;
    void OnDisable() override;

private:
    const std::vector<Engine::Ref<Engine::AudioSource>>& RetreiveTrackAudioSources(
        std::string_view trackId) const;
    void CreateTrackInstances();
    void InitializeAudioSource(Engine::AudioSource& source);
    void StopTrack(const std::string& name);
    void SetVolume(const std::string& trackName, float trackVolume, bool muteIfNecessary);
    Engine::Routine CrossFade(std::string current, std::string target);
    void StartTransition(const std::string& current, const std::string& target);
    void FinishTransition(const std::string& current, const std::string& target);

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::string currentTrackPlayed;
    std::unordered_map<std::string, std::vector<Engine::Ref<Engine::AudioSource>>, StringHash,
                       std::equal_to<>>
        trackInstances;
    Engine::RoutineHandle currentTransition;
    bool playingTransition = false;
    std::string transitionTarget;
    std::optional<std::string> pendingSwitch;

    BOOST_DESCRIBE_CLASS(MultiTrackController, (Engine::Behaviour),
                         (constantTrack, defaultTrack, tracks, transitionDuration, crossFade, playOnAwake,
                          volume, priority, output),
                         (), ())
};

}  // namespace Quorvel::Audio
