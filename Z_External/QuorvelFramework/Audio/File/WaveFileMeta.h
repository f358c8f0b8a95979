#pragma once
// Reads the metadata of a WAVE file: its sample format, its cue points and their labels, turned into
// sound markers. Sample data is skipped, never loaded.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "Z_External/QuorvelFramework/Audio/SoundMarker.h"

namespace Quorvel::Audio::File {

// Holds the format tag of the "fmt " chunk as it is (1 for integer PCM).
enum class AudioFormat { Mono = 0, Stereo = 1, eNone = 2 };

class WaveFileMeta {
public:
    struct CuePoint {
        std::uint32_t id = 0;
        std::uint32_t position = 0;
        std::string dataChunkId;
        std::uint32_t chunkStart = 0;
        std::uint32_t blockStart = 0;
        std::uint32_t sampleStart = 0;
    };

    // Reads the file at `path`; nothing (and an error) when it cannot be opened. A file that is not a
    // WAVE file, or whose chunks run past their bounds, gives a reader that is not valid.
    static std::optional<WaveFileMeta> Read(const std::filesystem::path& path);

    // The whole file was read without a bound being crossed.
    bool IsValid() const { return valid; }
    std::int32_t Size() const { return size; }
    AudioFormat Format() const { return format; }
    std::uint32_t ChannelsCount() const { return channelsCount; }
    std::uint32_t SampleRate() const { return sampleRate; }
    std::uint32_t ByteRate() const { return byteRate; }
    std::uint32_t BitsPerSample() const { return bitsPerSample; }
    int MarkerCount() const { return static_cast<int>(cuePoints.size()); }

    // The marker of cue point `index` in file order; nothing when the reader is not valid or out of range.
    std::optional<SoundMarker> GetMarker(int index) const;

private:
    WaveFileMeta() = default;

    // False when a chunk runs past the file or its parent; what was decoded before stays.
    bool ReadChunks(std::istream& file, std::uint64_t end, const std::string& fileName);
    bool DecodeChunk(const std::string& id, std::span<const std::uint8_t> content);
    bool DecodeFormat(std::span<const std::uint8_t> content);
    bool DecodeCuePoints(std::span<const std::uint8_t> content);
    bool DecodeList(std::span<const std::uint8_t> content);

    bool valid = false;
    std::int32_t size = 0;
    AudioFormat format = AudioFormat::Mono;
    std::uint32_t channelsCount = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint32_t bitsPerSample = 0;
    std::vector<CuePoint> cuePoints;
    std::unordered_map<std::uint32_t, std::string> cuePointLabels;
};

}  // namespace Quorvel::Audio::File
