#pragma once
// Mixer assets: exposed parameters (volumes in decibels, -80 dB is silence) and the groups sources play into.
// A group's attenuation is the exposed parameter it names, multiplied down from its parent group.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"

namespace Engine {

struct AudioMixerParameter {
    std::string name;
    float value = 0.f;
};
BOOST_DESCRIBE_STRUCT(AudioMixerParameter, (), (name, value))

class AudioMixer : public Object {
public:
    static constexpr float kSilenceDecibels = -80.f;

    // Authored: the exposed parameters with their starting values.
    std::vector<AudioMixerParameter> exposedParameters;

    // False (and an error) when no exposed parameter has this name.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

    // Linear gain of a level in decibels; at or below -80 dB it is exactly 0.
    static float DecibelsToGain(float decibels);

private:
    AudioMixerParameter* Find(std::string_view parameter);
    const AudioMixerParameter* Find(std::string_view parameter) const;

    BOOST_DESCRIBE_CLASS(AudioMixer, (Object), (exposedParameters), (), ())
};

class AudioMixerGroup : public Object {
public:
    // Authored.
    Ref<AudioMixer> audioMixer;
    Ref<AudioMixerGroup> parent;
    // Exposed parameter holding this group's volume in decibels; empty for a group at 0 dB.
    std::string volumeParameter;

    // Linear gain of this group and its parents (1 with no mixer or no volume parameter).
    float gain() const;

    BOOST_DESCRIBE_CLASS(AudioMixerGroup, (Object), (audioMixer, parent, volumeParameter), (), ())
};

}  // namespace Engine
