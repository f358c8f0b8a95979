/*
 * Walks the chunks of a WAVE file and decodes the three kinds that describe format, cue points and
 * labels. Read checks the header and sets the outer bound, ReadChunks steps from chunk to chunk
 * within it, and DecodeChunk hands each buffered chunk to its decoder. A failure at any depth
 * returns false up to Read, which then leaves the result not valid. GetMarker later joins cue
 * points, labels and sample rate.
 */
#include "Z_External/QuorvelFramework/Audio/File/WaveFileMeta.h"

#include <array>
#include <fstream>

#include "Engine/IO/BinaryReader.h"
#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Audio::File {

namespace {

constexpr const char* kTag = "WaveFileMeta";
constexpr std::uint64_t kChunkHeaderSize = 8;

// Shifts give the same result on any host byte order: bytes 24 08 00 00 in hex make 0x0824, or
// 2084. The caller must supply four bytes.
std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::string FourCC(const std::uint8_t* bytes) {
    return std::string(reinterpret_cast<const char*>(bytes), 4);
}

// Identifiers are four characters, so the trailing spaces belong to the comparison. Every other
// chunk is stepped over unread.
bool IsDecoded(const std::string& id) {
    return id == "fmt " || id == "cue " || id == "LIST";
}

}  // namespace

std::optional<WaveFileMeta> WaveFileMeta::Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::LogMsg(Log::MsgType::Error, kTag, "Unable to open the wave file : " + path.string());
        return std::nullopt;
    }
    WaveFileMeta meta;
    file.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(file.tellg());
    file.seekg(0);
    std::array<std::uint8_t, 12> header{};
    if (fileSize < header.size() || !file.read(reinterpret_cast<char*>(header.data()), header.size()))
        return meta;
    // The first four bytes are not checked: only the form type tells a WAVE file.
    if (FourCC(header.data() + 8) != "WAVE") return meta;
    meta.size = static_cast<std::int32_t>(LittleEndian32(header.data() + 4));
    // The RIFF chunk is the parent of every chunk: its size bounds them as much as the file does.
    const std::uint64_t declaredEnd = kChunkHeaderSize + LittleEndian32(header.data() + 4);
    // The sum is 64-bit, so the largest declared size cannot wrap. A declared 36 puts the end at
    // byte 44; in a file of 40 bytes the walk stops at 40 instead.
    const bool truncated = declaredEnd > fileSize;
    const std::uint64_t end = truncated ? fileSize : declaredEnd;
    const std::string fileName = path.string();
    // Chunks are read before truncation is reported, so a shortened file still gives up the format
    // and cue points it contains.
    if (!meta.ReadChunks(file, end, fileName)) return meta;
    if (truncated) {
        Log::LogMsg(Log::MsgType::Warning, kTag,
                    "The wave file " + fileName + " is shorter than its header says");
        return meta;
    }
    meta.valid = true;
    return meta;
}

bool WaveFileMeta::ReadChunks(std::istream& file, std::uint64_t end, const std::string& fileName) {
    // Read has already consumed the 12 header bytes, so the stream stands at the first chunk.
    std::uint64_t position = 12;
    std::vector<std::uint8_t> content;
    auto damaged = [&](const std::string& what) {
        Log::LogMsg(Log::MsgType::Warning, kTag, "The wave file " + fileName + " is damaged: " + what);
        return false;
    };
    while (position < end) {
        std::array<std::uint8_t, kChunkHeaderSize> chunkHeader{};
        if (end - position < kChunkHeaderSize ||
            !file.read(reinterpret_cast<char*>(chunkHeader.data()), chunkHeader.size()))
            return damaged("a chunk header is cut at byte " + std::to_string(position));
        position += kChunkHeaderSize;
        const std::string id = FourCC(chunkHeader.data());
        const std::uint32_t chunkSize = LittleEndian32(chunkHeader.data() + 4);
        // Compared with the bytes left before the buffer is resized, so a false size cannot cause
        // an allocation larger than the file.
        if (chunkSize > end - position)
            return damaged("chunk \"" + id + "\" declares " + std::to_string(chunkSize) + " bytes, " +
                           std::to_string(end - position) + " are left");
        if (IsDecoded(id)) {
            content.resize(chunkSize);
            if (!file.read(reinterpret_cast<char*>(content.data()), chunkSize))
                return damaged("chunk \"" + id + "\" could not be read");
            if (!DecodeChunk(id, content)) return damaged("chunk \"" + id + "\" is shorter than its fields");
        }
        position += chunkSize;
        // Odd chunks carry a pad byte; one missing at the very end costs nothing.
        if (chunkSize % 2 == 1 && position < end) ++position;
        // The absolute seek serves both decoded and skipped chunks. A 5-byte chunk whose content
        // starts at 20 ends at 25, and its pad byte moves the next header to 26.
        file.seekg(static_cast<std::streamoff>(position));
    }
    return true;
}

bool WaveFileMeta::DecodeChunk(const std::string& id, std::span<const std::uint8_t> content) {
    if (id == "fmt ") return DecodeFormat(content);
    if (id == "cue ") return DecodeCuePoints(content);
    // Whatever is neither of the two above is taken as a list, which holds because ReadChunks
    // filters with IsDecoded first.
    return DecodeList(content);
}

bool WaveFileMeta::DecodeFormat(std::span<const std::uint8_t> content) {
    Engine::BinaryReader reader(content);
    const std::uint16_t tag = reader.ReadU16();
    const std::uint16_t channels = reader.ReadU16();
    const std::uint32_t rate = reader.ReadU32();
    const std::uint32_t bytes = reader.ReadU32();
    reader.ReadU16();  // block alignment, not kept
    const std::uint16_t bits = reader.ReadU16();
    // Fields go through locals, so a chunk shorter than these 16 bytes changes nothing. Longer
    // format chunks are accepted and their extra bytes ignored.
    if (reader.overrun()) return false;
    format = static_cast<AudioFormat>(tag);
    channelsCount = channels;
    sampleRate = rate;
    byteRate = bytes;
    bitsPerSample = bits;
    return true;
}

bool WaveFileMeta::DecodeCuePoints(std::span<const std::uint8_t> content) {
    constexpr std::size_t kPointSize = 24;
    Engine::BinaryReader reader(content);
    const std::uint32_t count = reader.ReadU32();
    if (reader.overrun()) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Tested for each point, so a false count ends the loop when the content does. A count of
        // 3 over 48 bytes stores two points, then fails.
        if (reader.remaining() < kPointSize) return false;
        CuePoint point;
        point.id = reader.ReadU32();
        point.position = reader.ReadU32();
        point.dataChunkId = reader.ReadFourCC();
        point.chunkStart = reader.ReadU32();
        point.blockStart = reader.ReadU32();
        point.sampleStart = reader.ReadU32();
        cuePoints.push_back(std::move(point));
    }
    return true;
}

bool WaveFileMeta::DecodeList(std::span<const std::uint8_t> content) {
    Engine::BinaryReader reader(content);
    const std::string listType = reader.ReadFourCC();
    if (reader.overrun()) return false;
    // Lists of another type are no error; their content is simply left alone.
    if (listType != "adtl") return true;
    while (reader.remaining() > 0) {
        const std::string id = reader.ReadFourCC();
        const std::uint32_t subSize = reader.ReadU32();
        // The overrun test comes first, because the size means nothing if its own bytes were
        // missing.
        if (reader.overrun() || subSize > reader.remaining()) return false;
        std::span<const std::uint8_t> sub = reader.ReadBytes(subSize);
        if (subSize % 2 == 1 && reader.remaining() > 0) reader.Skip(1);
        if (id != "labl") continue;
        if (sub.size() < 4) return false;
        const std::uint32_t cueId = LittleEndian32(sub.data());
        std::string label(reinterpret_cast<const char*>(sub.data() + 4), sub.size() - 4);
        // The text ends at its first zero byte, or at the end of the sub-chunk if there is none.
        label.resize(label.find('\0') == std::string::npos ? label.size() : label.find('\0'));
        // A second label for the same cue point is ignored: the first one written stays.
        cuePointLabels.try_emplace(cueId, std::move(label));
    }
    return true;
}

std::optional<SoundMarker> WaveFileMeta::GetMarker(int index) const {
    // MarkerCount can be above zero on a reader that is not valid, yet no marker is given out
    // then.
    if (!valid || index < 0 || index >= MarkerCount()) return std::nullopt;
    const CuePoint& point = cuePoints[static_cast<std::size_t>(index)];
    SoundMarker marker;
    marker.id = point.id;
    // A cue point without a label still yields a marker, with its name left at the default.
    if (auto label = cuePointLabels.find(point.id); label != cuePointLabels.end())
        marker.name = label->second;
    marker.position = point.position;
    // Joined here rather than while decoding, so the format, cue and list chunks may come in any
    // order.
    marker.soundFrequency = sampleRate;
    return marker;
}

}  // namespace Quorvel::Audio::File
