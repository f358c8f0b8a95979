/*
 * Runs a source's playback as a small state machine and computes how loud it is. Enabling puts the
 * source in the audio system's list, and the system then calls Advance at the end of each frame
 * unless the listener is paused. Advance uses up the delay first, then moves the position by the
 * pitch and wraps or stops at the clip's ends. Loudness is worked out on request from the current
 * state and changes nothing.
 */
#include "Engine/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::AudioSource, Engine::Behaviour, "Engine.AudioSource")

namespace Engine {

AudioSource::~AudioSource() {
    AudioSystem::Instance().Remove(*this);
}

void AudioSource::OnEnable() {
    AudioSystem::Instance().Add(*this);
    if (playOnAwake && clip) Play();
}

// Stopping drops the position, so a source enabled again does not resume where it was.
void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Instance().Remove(*this);
}

// Removal may run again from the destructor; the system ignores a source whose slot is already -1.
void AudioSource::OnDestroy() {
    AudioSystem::Instance().Remove(*this);
}

void AudioSource::Play() {
    BeginPlayback(0.f);
}

void AudioSource::PlayDelayed(float delay) {
    BeginPlayback(std::max(delay, 0.f));
}

void AudioSource::BeginPlayback(float delay) {
    if (!isActiveAndEnabled()) {
        Console::LogWarning("Can not play a disabled audio source on '" + gameObject().name() + "'", this);
        return;
    }
    const AudioClip* c = clip.get();
    if (!c) {
        Console::LogWarning("AudioSource on '" + gameObject().name() + "' has no clip to play", this);
        return;
    }
    // Set even when a delay is pending: Advance counts the delay down only in this state.
    state = State::Playing;
    // A negative pitch plays the clip backwards, from its end.
    position = pitch < 0.f ? c->length() : 0.f;
    delayRemaining = delay;
}

void AudioSource::Pause() {
    if (state == State::Playing) state = State::Paused;
}

void AudioSource::UnPause() {
    if (state == State::Paused) state = State::Playing;
}

void AudioSource::Stop() {
    state = State::Stopped;
    position = 0.f;
    delayRemaining = 0.f;
}

// Works in any state, but Play and PlayDelayed set the position again, so seek after starting.
void AudioSource::SetTime(float seconds) {
    const AudioClip* c = clip.get();
    position = c ? std::clamp(seconds, 0.f, c->length()) : 0.f;
}

float AudioSource::outputVolume() const {
    // These cases silence the output only; a muted source still advances.
    if (state != State::Playing || delayRemaining > 0.f || mute || AudioListener::pause()) return 0.f;
    float gain = std::clamp(volume, 0.f, 1.f) * AudioListener::volume();
    if (const AudioMixerGroup* group = outputAudioMixerGroup.get()) gain *= group->gain();
    const float blend = std::clamp(spatialBlend, 0.f, 1.f);
    const AudioListener* listener = AudioSystem::Instance().activeListener();
    if (blend > 0.f && listener) {
        const float distance = Vector3::Distance(transform().position(), listener->transform().position());
        // Blends the flat and the distance-based gain: a blend of 0.5 at an attenuation of 0.25
        // gives 0.5 + 0.125 = 0.625.
        gain *= 1.f - blend + blend * DistanceAttenuation(distance);
    }
    return gain;
}

float AudioSource::DistanceAttenuation(float distance) const {
    const float near = std::max(minDistance, 0.f);
    switch (rolloffMode) {
        case AudioRolloffMode::Linear:
            if (distance <= near) return 1.f;
            // Keeps the divisor below positive.
            if (maxDistance <= near) return 0.f;
            return std::clamp((maxDistance - distance) / (maxDistance - near), 0.f, 1.f);
        case AudioRolloffMode::Custom:
            if (customRolloffCurve.length() == 0 || maxDistance <= 0.f) return 1.f;
            return std::clamp(customRolloffCurve.Evaluate(std::clamp(distance / maxDistance, 0.f, 1.f)), 0.f,
                              1.f);
        case AudioRolloffMode::Logarithmic:
        default:
            if (distance <= near || near <= 0.f) return distance <= near ? 1.f : 0.f;
            // With minDistance 1 and maxDistance 500, distance 4 gives 0.25, and anything past 500
            // stays at 1 / 500.
            return near / std::min(distance, std::max(maxDistance, near));
    }
}

// The system walks its source list while calling this, so nothing here may add or remove a source;
// Stop only resets this source's own fields.
void AudioSource::Advance(float seconds) {
    if (state != State::Playing) return;
    if (delayRemaining > 0.f) {
        // The delay runs in frame time, untouched by pitch. With 0.01 s left and a 0.03 s frame,
        // 0.02 s goes to playback.
        delayRemaining -= seconds;
        if (delayRemaining > 0.f) return;
        seconds = -delayRemaining;  // the part of the frame after the delay ran out
        delayRemaining = 0.f;
    }
    const AudioClip* c = clip.get();
    const float length = c ? c->length() : 0.f;
    if (length <= 0.f) {
        Stop();  // the clip went away while playing
        return;
    }
    position += seconds * pitch;
    if (loop) {
        // fmod keeps the sign of the position, so backward playback needs the correction below: in
        // a 2 s clip, 2.5 wraps to 0.5 and -0.5 becomes 1.5.
        position = std::fmod(position, length);
        if (position < 0.f) position += length;
    } else if (position >= length || position < 0.f) {
        Stop();
    }
}

}  // namespace Engine
