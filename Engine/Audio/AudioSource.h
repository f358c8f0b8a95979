#pragma once
// A sound player on a scene object. Playback is a model: `time` advances on the frame clock (unscaled, times
// pitch), so sources started in the same frame stay in step. An object may carry several sources.
#include <boost/describe/enum.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"

namespace Engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };
BOOST_DESCRIBE_ENUM(AudioRolloffMode, Logarithmic, Linear, Custom)

class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    // Authored.
    Ref<AudioClip> clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool mute = false;
    int priority = 128;
    float spatialBlend = 0.f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.f;
    float maxDistance = 500.f;
    bool spatialize = false;
    AnimationCurve customRolloffCurve;  // gain over distance / maxDistance, for the custom rolloff
    Ref<AudioMixerGroup> outputAudioMixerGroup;
    bool playOnAwake = true;

    // Restarts the clip from its beginning.
    void Play();
    // Starts after `delay` seconds; the source counts as playing while it waits.
    void PlayDelayed(float delay);
    // Keeps the position (and any remaining delay) for UnPause.
    void Pause();
    void UnPause();
    // Back to the beginning, not playing.
    void Stop();

    bool isPlaying() const { return state == State::Playing; }
    // Seconds into the clip.
    float time() const { return position; }
    void SetTime(float seconds);

    // What reaches the speakers: volume after mute, the mixer group chain, the listener and, by the spatial
    // blend, the distance to the listener; 0 while waiting out a delay, paused or stopped.
    float outputVolume() const;
    // The fully spatial gain at `distance` from the listener by the rolloff: full up to minDistance, then
    // logarithmic (minDistance / distance, held beyond maxDistance), linear (silent at maxDistance) or the
    // custom curve over distance / maxDistance.
    float DistanceAttenuation(float distance) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };

    void BeginPlayback(float delay);
    // Moves playback on by `seconds` of frame time (the audio system calls this once per frame).
    void Advance(float seconds);

    State state = State::Stopped;
    float position = 0.f;
    float delayRemaining = 0.f;
    int systemIndex = -1;  // slot in the audio system's list while enabled

    BOOST_DESCRIBE_CLASS(AudioSource, (Behaviour),
                         (clip, volume, pitch, loop, mute, priority, spatialBlend, rolloffMode, minDistance,
                          maxDistance, spatialize, customRolloffCurve, outputAudioMixerGroup, playOnAwake),
                         (), ())
};

}  // namespace Engine
