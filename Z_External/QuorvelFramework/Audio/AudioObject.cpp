/*
 * Turns an authored sound definition into settings on an audio source. Play asks GetClip for a
 * clip first, then copies the mixer and spatial settings, draws pitch and volume, lays the call's
 * overrides over them and starts the source. GetClip moves the sequence position or the shared
 * pick history, so each call can change what the next one returns. Without a clip, Play logs an
 * error and leaves the source as it was.
 */
#include "Z_External/QuorvelFramework/Audio/AudioObject.h"

#include <algorithm>

#include "Engine/Core/Random.h"
#include "Z_External/QuorvelFramework/Editor/Attributes/AuthoringAttributes.h"
#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Audio {

std::vector<Engine::MemberAttributes> SoundSettings::DescribeAttributes() {
    using Editor::MinMaxRangeAttribute;
    return {
        {"minMaxVolume", {Engine::MakeAttribute<MinMaxRangeAttribute>(0.f, 1.f, true)}},
        {"minMaxPitch", {Engine::MakeAttribute<MinMaxRangeAttribute>(-3.f, 3.f, true)}},
    };
}

namespace {

constexpr const char* kTag = "AudioObject";

// Compares clip pointers, so two entries count as the same clip only when they refer to the same
// object.
bool Contains(const std::vector<Engine::Ref<Engine::AudioClip>>& list, const Engine::AudioClip* clip) {
    return std::any_of(list.begin(), list.end(), [clip](const auto& entry) { return entry.get() == clip; });
}

// The target's type decides which kind the override must hold: a bool passed for Volume logs an
// error and leaves the drawn or authored volume in place.
template <class T>
void ApplyOverride(const AudioParameterOverride& parameter, T& target) {
    if (const T* value = std::get_if<T>(&parameter.value))
        target = *value;
    else
        Log::LogMsg(Log::MsgType::Error, kTag,
                    "An audio parameter override of type " +
                        std::to_string(static_cast<int>(parameter.type)) +
                        " carries a value of the wrong kind; it is ignored");
}

}  // namespace

void SpatializedSoundSettings::Apply(Engine::AudioSource& source) const {
    source.rolloffMode = rolloffMode;
    source.spatialBlend = spatialBlend;
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
}

float AudioObject::GetVolume() const {
    return randomVolume ? Engine::Random::Range(minMaxVolume.x, minMaxVolume.y) : volume;
}

// Range draws a new value on every call, so Play keeps the result in a local instead of asking
// twice.
float AudioObject::GetPitch() const {
    return randomPitch ? Engine::Random::Range(minMaxPitch.x, minMaxPitch.y) : pitch;
}

void AudioObject::Play(Engine::AudioSource* source, const AudioParameterOverrides& parameters) {
    if (!source) return;
    // Fetched before the source is touched, because a missing clip must not leave it half
    // configured.
    Engine::AudioClip* clip = GetClip();
    if (!clip) {
        Log::LogMsg(Log::MsgType::Error, kTag, "Unable to retrieve an AudioClip from AudioObject:" + id);
        return;
    }
    source->clip = clip;
    source->spatialize = spatialized;
    source->outputAudioMixerGroup = mixerGroup;
    // A source that is not spatialized keeps the rolloff, blend and distances it already had,
    // which matters when the caller passes its own.
    if (spatialized) spatializedSettings.Apply(*source);

    float playDelay = delay;
    float playPitch = GetPitch();  // drawn before the volume, so a seed replays the same sound
    float playVolume = GetVolume();
    bool playLoop = loop;
    // Overrides replace values already drawn, so the number of random draws does not depend on
    // them. With a Volume of 0.5 followed by one of 0.2, the source gets 0.2.
    for (const AudioParameterOverride& parameter : parameters) {
        switch (parameter.type) {
            case AudioParameterOverride::Type::Volume:
                ApplyOverride(parameter, playVolume);
                break;
            case AudioParameterOverride::Type::Pitch:
                ApplyOverride(parameter, playPitch);
                break;
            case AudioParameterOverride::Type::Loop:
                ApplyOverride(parameter, playLoop);
                break;
            case AudioParameterOverride::Type::Delay:
                ApplyOverride(parameter, playDelay);
                break;
        }
    }
    source->loop = playLoop;
    source->pitch = playPitch;
    source->volume = playVolume;
    source->PlayDelayed(playDelay);
}

Engine::AudioClip* AudioObject::GetClip() {
    // A lone clip skips the pick modes: neither the sequence position nor the history moves.
    if (clips.size() == 1) return clips.front().get();
    if (clips.empty()) {
        Log::LogMsg(Log::MsgType::Error, kTag, "No clip for the object " + id);
        return nullptr;
    }
    const int count = static_cast<int>(clips.size());
    switch (noRepeat) {
        case NoRepeatMode::Sequence: {
            // The remainder keeps the index inside the list even if clips were removed since the
            // last call. With three clips and position 2, the third is returned and the position
            // wraps to 0.
            Engine::AudioClip* clip = clips[static_cast<size_t>(currentSequenceIndex % count)].get();
            currentSequenceIndex = (currentSequenceIndex + 1) % count;
            return clip;
        }
        case NoRepeatMode::NoRepeat:
            return PickAvoidingHistory();
        case NoRepeatMode::None:
            break;
    }
    return clips[static_cast<size_t>(Engine::Random::Range(0, count))].get();
}

// Draws from the distinct clips that are not in the history, then records the pick. With clips A,
// B, C, a count of 2 and history A, B, only C is left; the history becomes B, C and A is free
// again.
Engine::AudioClip* AudioObject::PickAvoidingHistory() {
    std::vector<Engine::AudioClip*> candidates;
    for (const auto& clip : clips)
        if (!Contains(*noRepeatBuffer, clip.get()) &&
            std::find(candidates.begin(), candidates.end(), clip.get()) == candidates.end())
            candidates.push_back(clip.get());
    if (candidates.empty()) {
        Log::LogMsg(Log::MsgType::Error, kTag,
                    "The noRepeatBufferCount is too high for the audio object : " + id +
                        " (Containing : " + std::to_string(clips.size()) + " clips)");
        // With three clips and a count of 3, the fourth pick finds every clip in the history. The
        // limit then drops to 1 for this copy, and this one pick is made from the full list, so it
        // may repeat the last clip.
        noRepeatBufferCount = 1;
        for (const auto& clip : clips) candidates.push_back(clip.get());
    }
    Engine::AudioClip* pick =
        candidates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    noRepeatBuffer->emplace_back(pick);
    // Signed arithmetic lets a history shorter than the limit give a negative excess instead of
    // wrapping. A negative count acts as 0 and empties the history.
    const auto excess =
        static_cast<std::ptrdiff_t>(noRepeatBuffer->size()) - std::max(noRepeatBufferCount, 0);
    if (excess > 0) noRepeatBuffer->erase(noRepeatBuffer->begin(), noRepeatBuffer->begin() + excess);
    return pick;
}

}  // namespace Quorvel::Audio
