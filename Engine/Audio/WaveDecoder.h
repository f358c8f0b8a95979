#pragma once
// Reads the sample data of a PCM WAVE file (RIFF container, form "WAVE"): integer PCM of 8, 16, 24 or 32 bits
// and 32-bit float, plain or in the extensible header, 1 to 8 channels at 1 to 768,000 Hz. Every read is
// bounds-checked against the buffer.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct WaveData {
    int channels = 0;
    int frequency = 0;
    // Interleaved frames, each sample in -1..1.
    std::vector<float> samples;
};

// Fills `out` and returns true, or returns false with a reason in `error` and leaves `out` empty.
bool DecodeWave(std::span<const std::uint8_t> bytes, WaveData& out, std::string& error);

}  // namespace Engine
