#pragma once
// A sound track described in the audio data with its markers. Data only: nothing plays it.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Reflection/MemberAttributes.h"
#include "Z_External/QuorvelFramework/Audio/AudioObject.h"
#include "Z_External/QuorvelFramework/Audio/SoundMarker.h"

namespace Quorvel::Audio {

struct SoundTrackObject {
    Engine::Ref<Engine::AudioClip> clip;
    Engine::Ref<Engine::AudioMixerGroup> mixerGroup;
    bool randomVolume = false;
    float volume = 1.f;
    Engine::Vector2 minMaxVolume{0.1f, 0.8f};
    bool randomPitch = false;
    float pitch = 1.f;
    Engine::Vector2 minMaxPitch{-1.f, 2.f};
    bool spatialized = true;
    SpatializedSoundSettings spatializedSettings;
    bool loop = false;
    float delay = 0.f;
    std::vector<SoundMarker> markers;

    bool RandomPitch() const { return randomPitch; }
    bool Spatialized() const { return spatialized; }
    bool Loop() const { return loop; }
    float Delay() const { return delay; }

    // The same inspector ranges as a sound event's.
    static std::vector<Engine::MemberAttributes> DescribeAttributes() {
        return AudioObject::DescribeAttributes();
    }
};
BOOST_DESCRIBE_STRUCT(SoundTrackObject, (),
                      (clip, mixerGroup, randomVolume, volume, minMaxVolume, randomPitch, pitch, minMaxPitch,
                       spatialized, spatializedSettings, loop, delay, markers))

}  // namespace Quorvel::Audio
