#pragma once
// Sound data: interleaved float samples at a frequency. Made in code or decoded from a WAVE file's bytes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Engine/Core/Object.h"

namespace Engine {

class AudioClip : public Object {
public:
    AudioClip() = default;

    // A silent clip of `lengthSamples` frames; null (and an error) when a size is not positive.
    static std::unique_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);
    // Decodes a PCM WAVE file; null (and an error naming the clip and the reason) when it cannot be read.
    static std::unique_ptr<AudioClip> LoadWave(std::string name, std::span<const std::uint8_t> bytes);

    // Seconds.
    float length() const { return frequencyHz > 0 ? static_cast<float>(frameCount) / frequencyHz : 0.f; }
    // Frames (one sample per channel each).
    int samples() const { return frameCount; }
    int frequency() const { return frequencyHz; }
    int channels() const { return channelCount; }

    // Copies interleaved samples starting at frame `offsetSamples`; false when they do not fit.
    bool GetData(std::span<float> data, int offsetSamples) const;
    bool SetData(std::span<const float> data, int offsetSamples);

private:
    bool CheckRange(std::size_t count, int offsetSamples, const char* operation) const;

    std::vector<float> data;
    int frameCount = 0;
    int channelCount = 0;
    int frequencyHz = 0;

    BOOST_DESCRIBE_CLASS(AudioClip, (Object), (), (), ())
};

}  // namespace Engine
