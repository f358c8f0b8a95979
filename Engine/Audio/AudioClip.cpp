/*
 * Builds clips of interleaved float samples, either silent or filled by the WAVE decoder, and
 * copies blocks of samples in and out of them. Both factories report a failure to the console and
 * return null, so a caller never gets a half-built clip. Offsets are in frames while block sizes
 * are in single samples; one shared range check converts between the two before either copy runs.
 */
#include "Engine/Audio/AudioClip.h"

#include <algorithm>

#include "Engine/Audio/WaveDecoder.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::AudioClip, Engine::Object, "Engine.AudioClip")

namespace Engine {

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) {
        Console::LogError("AudioClip.Create '" + name + "': length (" + std::to_string(lengthSamples) +
                          "), channels (" + std::to_string(channels) + ") and frequency (" +
                          std::to_string(frequency) + ") must all be positive");
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->frameCount = lengthSamples;
    clip->channelCount = channels;
    clip->frequencyHz = frequency;
    // Widened before multiplying, so a long clip with many channels is not computed in int.
    clip->data.assign(static_cast<std::size_t>(lengthSamples) * channels, 0.f);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadWave(std::string name, std::span<const std::uint8_t> bytes) {
    WaveData wave;
    std::string error;
    if (!DecodeWave(bytes, wave, error)) {
        Console::LogError("AudioClip '" + name + "' could not be read from its WAVE data: " + error);
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->channelCount = wave.channels;
    clip->frequencyHz = wave.frequency;
    // The division relies on DecodeWave refusing zero channels, and it has to come before the
    // samples are moved out. An empty data chunk still gives a clip, with 0 frames.
    clip->frameCount = static_cast<int>(wave.samples.size() / wave.channels);
    clip->data = std::move(wave.samples);
    return clip;
}

bool AudioClip::CheckRange(std::size_t count, int offsetSamples, const char* operation) const {
    const std::size_t total = data.size();
    // A negative offset becomes total + 1, which always fails the test below. Subtracting from
    // total avoids a sum that could wrap. With 100 stereo frames (200 samples), frame 90 starts at
    // sample 180, so 20 samples fit and 21 do not.
    const std::size_t start =
        offsetSamples < 0 ? total + 1 : static_cast<std::size_t>(offsetSamples) * channelCount;
    if (start <= total && count <= total - start) return true;
    Console::LogError(std::string("AudioClip.") + operation + " on '" + name() +
                      "': " + std::to_string(count) + " samples at frame " + std::to_string(offsetSamples) +
                      " do not fit in " + std::to_string(total) + " samples");
    return false;
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    if (!CheckRange(out.size(), offsetSamples, "GetData")) return false;
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offsetSamples) * channelCount, out.size(),
                out.begin());
    return true;
}

bool AudioClip::SetData(std::span<const float> in, int offsetSamples) {
    if (!CheckRange(in.size(), offsetSamples, "SetData")) return false;
    std::copy(in.begin(), in.end(), data.begin() + static_cast<std::ptrdiff_t>(offsetSamples) * channelCount);
    return true;
}

}  // namespace Engine
