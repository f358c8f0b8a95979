/*
 * Looks up mixer parameters by name and turns decibel levels into linear gain. A group reads its
 * level through its mixer, converts it and multiplies it with those of its parents, so a change
 * made with SetFloat is heard the next time a source asks for its gain.
 */
#include "Engine/Audio/AudioMixer.h"

#include <cmath>

#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::AudioMixer, Engine::Object, "Engine.AudioMixer")
ENGINE_REGISTER_TYPE(Engine::AudioMixerGroup, Engine::Object, "Engine.AudioMixerGroup")

namespace Engine {

// A mixer exposes a handful of parameters, so a scan beats keeping an index in step with authored data.
AudioMixerParameter* AudioMixer::Find(std::string_view parameter) {
    // With duplicate names the first entry wins, for reading and writing alike.
    for (auto& p : exposedParameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

const AudioMixerParameter* AudioMixer::Find(std::string_view parameter) const {
    return const_cast<AudioMixer*>(this)->Find(parameter);
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    if (AudioMixerParameter* p = Find(parameter)) {
        p->value = value;
        return true;
    }
    Console::LogError("AudioMixer '" + name() + "' has no exposed parameter '" + std::string(parameter) + "'",
                      this);
    return false;
}

// On failure `value` is left as the caller set it.
bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    if (const AudioMixerParameter* p = Find(parameter)) {
        value = p->value;
        return true;
    }
    Console::LogError("AudioMixer '" + name() + "' has no exposed parameter '" + std::string(parameter) + "'",
                      this);
    return false;
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (decibels <= kSilenceDecibels) return 0.f;
    // 20 dB is a factor of ten: -20 dB gives 0.1, 0 dB gives 1, and levels above 0 amplify.
    return std::pow(10.f, decibels / 20.f);
}

float AudioMixerGroup::gain() const {
    float result = 1.f;
    // Bounded walk: a group chain that loops back on itself stops instead of spinning.
    const AudioMixerGroup* group = this;
    for (int depth = 0; group && depth < 32; ++depth) {
        // A group without a mixer, a parameter name or a matching parameter leaves the result
        // unchanged. A group at -20 dB under a parent at -20 dB ends at 0.1 * 0.1 = 0.01.
        float decibels = 0.f;
        if (!group->volumeParameter.empty() && group->audioMixer)
            if (group->audioMixer->GetFloat(group->volumeParameter, decibels))
                result *= AudioMixer::DecibelsToGain(decibels);
        group = group->parent.get();
    }
    return result;
}

}  // namespace Engine
