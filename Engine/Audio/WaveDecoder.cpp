/*
 * Turns the bytes of a RIFF WAVE file into interleaved float samples. The decoder walks the chunks
 * with a bounds-checked reader, keeps the format and a view of the sample data, and validates the
 * format only after the walk, so the two chunks may come in either order. Samples are converted
 * last, once the checks have ruled out a zero block size and unsupported widths. Each failure
 * fills the error text and returns false with the output left empty.
 */
#include "Engine/Audio/WaveDecoder.h"

#include <cstring>
#include <limits>
#include <optional>

namespace Engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// What a clip plays: up to eight channels (7.1) at rates up to 768 kHz.
constexpr std::uint16_t kMaxChannels = 8;
constexpr std::uint32_t kMaxFrequency = 768000;

// A window on the bytes that refuses to read past its end.
class ByteReader {
public:
    // Holds a view, not a copy, so the bytes must outlive the reader and the spans it hands out.
    explicit ByteReader(std::span<const std::uint8_t> data) : bytes(data) {}

    // Cannot wrap below zero as long as the position never passes the end, which each method that
    // advances it has to preserve.
    std::size_t remaining() const { return bytes.size() - position; }
    bool Skip(std::size_t count) {
        if (count > remaining()) return false;
        position += count;
        return true;
    }
    std::optional<std::uint32_t> U32() { return Little(4); }
    std::optional<std::uint16_t> U16() {
        auto v = Little(2);
        return v ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*v)) : std::nullopt;
    }
    // Copies four characters and adds a terminator so the result can go to strcmp; a failed read
    // leaves `tag` unwritten.
    bool Tag(char (&tag)[5]) {
        if (remaining() < 4) return false;
        std::memcpy(tag, bytes.data() + position, 4);
        tag[4] = '\0';
        position += 4;
        return true;
    }
    // Does no check of its own: the caller must make sure `count` is at most remaining().
    std::span<const std::uint8_t> Take(std::size_t count) {
        auto part = bytes.subspan(position, count);
        position += count;
        return part;
    }

private:
    // Assembles a little-endian value whatever the host's byte order: 0x44 0xAC reads as 0xAC44,
    // or 44100. `count` may be at most 4, the width of the result.
    std::optional<std::uint32_t> Little(int count) {
        if (remaining() < static_cast<std::size_t>(count)) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bytes[position + i]) << (8 * i);
        position += count;
        return value;
    }

    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t frequency = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

bool ReadFormat(std::span<const std::uint8_t> chunk, Format& format, std::string& error) {
    ByteReader r(chunk);
    auto tag = r.U16();
    auto channels = r.U16();
    auto frequency = r.U32();
    // Read only to step over the field and prove it is there; its value is not used.
    auto byteRate = r.U32();
    auto blockAlign = r.U16();
    auto bits = r.U16();
    if (!tag || !channels || !frequency || !byteRate || !blockAlign || !bits) {
        error = "the 'fmt ' chunk is shorter than 16 bytes";
        return false;
    }
    // Positional, so the order must match the fields of Format.
    format = {*tag, *channels, *frequency, *blockAlign, *bits};
    if (format.tag == kFormatExtensible) {
        // Extension size, valid bits, channel mask, then the sub-format whose first two bytes are the tag.
        auto extension = r.U16();
        std::optional<std::uint16_t> subFormat;
        // The 6 bytes skipped are the valid bits (2) and the channel mask (4).
        if (extension && *extension >= 22 && r.Skip(6)) subFormat = r.U16();
        if (!subFormat) {
            error = "the extensible 'fmt ' chunk is truncated";
            return false;
        }
        // From here on an extensible file is treated like a plain one with the same tag.
        format.tag = *subFormat;
    }
    return true;
}

// Later steps lean on these checks: DecodeWave divides by the block alignment, and DecodeSample
// picks its branch by bit width alone.
bool ValidateFormat(const Format& f, std::string& error) {
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
        error = "sample format " + std::to_string(f.tag) + " is not PCM (1) or float (3)";
        return false;
    }
    const bool pcmBits = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floatBits = f.tag == kFormatFloat && f.bits == 32;
    if (!pcmBits && !floatBits) {
        error = std::to_string(f.bits) + " bits per sample are not supported";
        return false;
    }
    if (f.channels == 0 || f.frequency == 0) {
        error = "the format declares no channels or no sample rate";
        return false;
    }
    if (f.channels > kMaxChannels) {
        error = std::to_string(f.channels) + " channels are more than the " + std::to_string(kMaxChannels) +
                " supported";
        return false;
    }
    if (f.frequency > kMaxFrequency) {
        error = "sample rate " + std::to_string(f.frequency) + " Hz is outside 1.." +
                std::to_string(kMaxFrequency) + " Hz";
        return false;
    }
    // Together with the checks above this makes the alignment at least 1. Stereo at 16 bits needs
    // 2 * 2 = 4 bytes per frame.
    if (f.blockAlign != f.channels * (f.bits / 8)) {
        error = "block alignment " + std::to_string(f.blockAlign) + " does not match " +
                std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
        return false;
    }
    return true;
}

// Needs bits / 8 readable bytes at `p`. Integer widths are divided by half their range, so the
// lowest value maps to exactly -1 and the highest lands just below 1 before rounding to float.
float DecodeSample(const std::uint8_t* p, const Format& f) {
    switch (f.bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.f;  // 8-bit WAVE samples are unsigned
        case 16:
            // The cast to a signed 16-bit value restores the sign: 0x8000 becomes -32768, hence
            // -1.
            return static_cast<std::int16_t>(p[0] | (p[1] << 8)) / 32768.f;
        case 24: {
            std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
            // Extends the sign from bit 23 by hand: 0xFFFFFF becomes -1.
            if (v & 0x800000) v -= 0x1000000;
            return v / 8388608.f;
        }
        default: {
            const std::uint32_t bits =
                p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
            // Both 32-bit formats share this branch, so the tag decides. Float samples pass
            // through as stored, without clamping to -1..1.
            if (f.tag == kFormatFloat) {
                float value;
                std::memcpy(&value, &bits, sizeof value);
                return value;
            }
            // Divides in double, because a float cannot hold each 32-bit integer exactly.
            return static_cast<float>(static_cast<std::int32_t>(bits) / 2147483648.0);
        }
    }
}

}  // namespace

bool DecodeWave(std::span<const std::uint8_t> bytes, WaveData& out, std::string& error) {
    // Clears leftovers from an earlier decode, so a failure below cannot leave old samples behind.
    out = {};
    ByteReader r(bytes);
    char riff[5], form[5];
    // The 4 bytes skipped are the RIFF size, which is not compared with the real length. The tags
    // are compared only after both were read.
    if (!r.Tag(riff) || !r.Skip(4) || !r.Tag(form) || std::strcmp(riff, "RIFF") != 0 ||
        std::strcmp(form, "WAVE") != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    // Eight bytes are one chunk header, id and size, so the two reads below cannot fail. A shorter
    // tail is ignored.
    while (r.remaining() >= 8) {
        char id[5];
        r.Tag(id);
        const std::uint32_t size = *r.U32();
        // Must come before Take, which relies on the size being in range.
        if (size > r.remaining()) {
            error = std::string("chunk '") + id + "' declares " + std::to_string(size) + " bytes but only " +
                    std::to_string(r.remaining()) + " remain";
            return false;
        }
        auto content = r.Take(size);
        if (size % 2 == 1) r.Skip(1);  // chunks are padded to even sizes; a missing last pad is tolerated
        // A later 'fmt ' chunk replaces an earlier one, whereas the first 'data' chunk is kept.
        // Other chunks are passed over.
        if (std::strcmp(id, "fmt ") == 0) {
            Format f;
            if (!ReadFormat(content, f, error)) return false;
            format = f;
        } else if (std::strcmp(id, "data") == 0 && !haveData) {
            data = content;
            haveData = true;
        }
    }
    if (!format) {
        error = "no 'fmt ' chunk";
        return false;
    }
    if (!haveData) {
        error = "no 'data' chunk";
        return false;
    }
    if (!ValidateFormat(*format, error)) return false;

    // A trailing partial frame is dropped rather than read short.
    const std::size_t frames = data.size() / format->blockAlign;
    // Clips count frames in an int, so LoadWave's narrowing cast depends on this limit.
    if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = std::to_string(frames) + " frames are more than a clip holds";
        return false;
    }
    const int bytesPerSample = format->bits / 8;
    out.channels = format->channels;
    out.frequency = static_cast<int>(format->frequency);
    out.samples.resize(frames * format->channels);
    // File order is already interleaved, so samples are converted one by one. Whole frames only
    // were counted, so the last read stays inside the data: 10 bytes at 4 per frame give 2 frames
    // and leave 2 bytes unread.
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = DecodeSample(data.data() + i * bytesPerSample, *format);
    return true;
}

}  // namespace Engine
