#pragma once
// One sound event's definition: its candidate clips and how one is picked, its volume, pitch and 3D
// settings, and its instance limit. Copies share the pick history with the definition they came from.
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Z_External/QuorvelFramework/Audio/AudioParameterOverride.h"

namespace Engine {
struct MemberAttributes;
}

namespace Quorvel::Audio {

struct SpatializedSoundSettings {
    Engine::AudioRolloffMode rolloffMode = Engine::AudioRolloffMode::Logarithmic;
    float spatialBlend = 0.f;
    float minDistance = 1.f;
    float maxDistance = 500.f;

    void Apply(Engine::AudioSource& source) const;

    BOOST_DESCRIBE_CLASS(SpatializedSoundSettings, (), (rolloffMode, spatialBlend, minDistance, maxDistance),
                         (), ())
};

// What a sound event and a sound track both author about how they play.
struct SoundSettings {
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

    bool RandomPitch() const { return randomPitch; }
    bool Spatialized() const { return spatialized; }
    bool Loop() const { return loop; }
    float Delay() const { return delay; }

    // The inspector's ranges for the random volume and pitch.
    static std::vector<Engine::MemberAttributes> DescribeAttributes();

    BOOST_DESCRIBE_CLASS(SoundSettings, (),
                         (mixerGroup, randomVolume, volume, minMaxVolume, randomPitch, pitch, minMaxPitch,
                          spatialized, spatializedSettings, loop, delay),
                         (), ())
};

class AudioObject : public SoundSettings {
public:
    enum class InstanceLimitation { None = 0, RemoveLast = 1, RemoveFirst = 2, RemoveCurrent = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(InstanceLimitation, None, RemoveLast, RemoveFirst, RemoveCurrent)
    enum class NoRepeatMode { None = 0, NoRepeat = 1, Sequence = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(NoRepeatMode, None, NoRepeat, Sequence)

    // Authored.
    std::string id;
    NoRepeatMode noRepeat = NoRepeatMode::None;
    int noRepeatBufferCount = 1;
    std::vector<Engine::Ref<Engine::AudioClip>> clips;
    InstanceLimitation instanceLimitiation = InstanceLimitation::None;
    int instanceMaxCount = 10;

    const std::string& Id() const { return id; }
    InstanceLimitation InstanceLimitSetup() const { return instanceLimitiation; }
    int InstanceMaxCount() const { return instanceMaxCount; }

    // Its own scalars (the sequence position among them); the pick history stays shared.
    AudioObject Clone() const { return *this; }

    // Configures `source` from the definition and the overrides and starts it after the delay.
    void Play(Engine::AudioSource* source, const AudioParameterOverrides& parameters);
    // The next clip by the pick mode; null (and an error) without clips.
    Engine::AudioClip* GetClip();
    float GetVolume() const;
    float GetPitch() const;

private:
    Engine::AudioClip* PickAvoidingHistory();

    int currentSequenceIndex = 0;
    // Most recent picks, oldest first.
    std::shared_ptr<std::vector<Engine::Ref<Engine::AudioClip>>> noRepeatBuffer =
        std::make_shared<std::vector<Engine::Ref<Engine::AudioClip>>>();

public:
    BOOST_DESCRIBE_CLASS(AudioObject, (SoundSettings),
                         (id, noRepeat, noRepeatBufferCount, clips, instanceLimitiation, instanceMaxCount),
                         (), ())
};

}  // namespace Quorvel::Audio
