/*
 * Builds wave files in memory, loads them as clips and compares the decoded floats, frame counts
 * and rates with values worked out by hand. WaveBytes assembles the chunks, LoadWave parses them,
 * and GetData copies the samples back out. Damaged input must give a null clip and a logged
 * reason. Clips made directly with Create check that reads and writes stay within their frames.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Tests/Engine/Audio/WaveBytes.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Samples are interleaved by channel, so the two frames are two floats in mono and four in stereo.
struct DecodeCase {
    const char* label;
    std::uint16_t tag;
    std::uint16_t channels;
    std::uint16_t bits;
    Bytes data;                  // two frames
    std::vector<float> samples;  // what they decode to
};

class AudioClipTest : public World {};

TEST_F(AudioClipTest, WaveSampleFormatsDecodeToFloats) {
    const float half = 0.5f;
    Bytes floatBytes(8);
    std::memcpy(floatBytes.data(), &half, 4);
    const float minusOne = -1.f;
    std::memcpy(floatBytes.data() + 4, &minusOne, 4);
    // Integer samples are little-endian and divided by 2^(bits - 1): bytes 00 40 are 16384, and
    // 16384 / 32768 is 0.5. Eight-bit data is unsigned around 128, so 0x00 becomes (0 - 128) / 128
    // = -1.
    const DecodeCase cases[] = {
        {"8-bit mono, unsigned", 1, 1, 8, {0x80, 0x00}, {0.f, -1.f}},
        {"16-bit stereo",
         1,
         2,
         16,
         {0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00},
         {0.5f, -1.f, 32767 / 32768.f, 0.f}},
        {"24-bit mono", 1, 1, 24, {0x00, 0x00, 0xC0, 0x00, 0x00, 0x40}, {-0.5f, 0.5f}},
        {"32-bit integer mono", 1, 1, 32, {0, 0, 0, 0x40, 0, 0, 0, 0x80}, {0.5f, -1.f}},
        {"32-bit float mono", 3, 1, 32, floatBytes, {0.5f, -1.f}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Bytes file = WaveBytes().Format(c.tag, c.channels, 22050, c.bits).Chunk("data", c.data).Bytes();
        auto clip = AudioClip::LoadWave("clip", file);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), 22050);
        // samples() counts frames, not single values: the stereo case has 4 floats / 2 channels =
        // 2.
        EXPECT_EQ(clip->samples(), static_cast<int>(c.samples.size()) / c.channels);
        std::vector<float> read(c.samples.size());
        ASSERT_TRUE(clip->GetData(read, 0));
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_FLOAT_EQ(read[i], c.samples[i]) << "sample " << i;
    }
}

TEST_F(AudioClipTest, LengthIsFramesOverFrequency) {
    // One second of 16-bit stereo at 8000 Hz, behind an odd-sized chunk whose pad byte must be skipped.
    const Bytes file =
        WaveBytes().Chunk("junk", {1, 2, 3}).Format(1, 2, 8000, 16).Chunk("data", Bytes(8000 * 4, 0)).Bytes();
    // At 4 bytes a frame, the 32000 data bytes are 8000 frames, and 8000 / 8000 Hz is one second.
    auto clip = AudioClip::LoadWave("Ambience_Meadow", file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Ambience_Meadow");
    EXPECT_EQ(clip->samples(), 8000);
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
}

TEST_F(AudioClipTest, ExtensibleHeaderReadsItsSubFormat) {
    Bytes fmt = WaveBytes::FormatContent(0xFFFE, 1, 44100, 16);
    // The size counts the bytes after this field: 2 of valid bits, 4 of channel mask and 16 of
    // sub-format, whose first two bytes hold the real format tag.
    WaveBytes::Put16(fmt, 22);     // extension size
    WaveBytes::Put16(fmt, 16);     // valid bits
    WaveBytes::Put32(fmt, 4);      // channel mask
    WaveBytes::Put16(fmt, 1);      // sub-format: PCM
    fmt.insert(fmt.end(), 14, 0);  // rest of the sub-format id
    auto clip = AudioClip::LoadWave("ext", WaveBytes().Chunk("fmt ", fmt).Chunk("data", {0, 0x40}).Bytes());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 1);
}

TEST_F(AudioClipTest, DamagedFilesAreRefusedWithTheReason) {
    struct Case {
        const char* label;
        Bytes file;
        const char* reason;
    };
    Bytes pastEnd = WaveBytes().Format(1, 1, 8000, 16).Bytes();
    // The chunk is written by hand because its header must disagree with its contents: it declares
    // 100 bytes and only two follow.
    pastEnd.insert(pastEnd.end(), {'d', 'a', 't', 'a', 100, 0, 0, 0, 1, 2});
    // Rates from 2^31 up don't fit a signed 32-bit int, so they must be checked before any
    // narrowing: 2^32-1 would turn into -1. The nine-channel file holds nine 8-bit samples, one
    // whole frame, which leaves the channel count as its only fault.
    const Case cases[] = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"other form", WaveBytes().Format(1, 1, 8000, 16).Bytes("AVI "), "not a RIFF WAVE file"},
        {"no format", WaveBytes().Chunk("data", {0, 0}).Bytes(), "no 'fmt ' chunk"},
        {"no data", WaveBytes().Format(1, 1, 8000, 16).Bytes(), "no 'data' chunk"},
        {"chunk past the end", pastEnd, "declares 100 bytes but only 2 remain"},
        {"short format", WaveBytes().Chunk("fmt ", {1, 0, 1, 0}).Chunk("data", {0, 0}).Bytes(),
         "shorter than 16"},
        {"compressed", WaveBytes().Format(2, 1, 8000, 16).Chunk("data", {0, 0}).Bytes(), "not PCM"},
        {"12 bits", WaveBytes().Format(1, 1, 8000, 12).Chunk("data", {0, 0}).Bytes(), "12 bits"},
        {"no channels", WaveBytes().Format(1, 0, 8000, 16).Chunk("data", {0, 0}).Bytes(), "no channels"},
        {"nine channels", WaveBytes().Format(1, 9, 8000, 8).Chunk("data", Bytes(9, 0x80)).Bytes(),
         "9 channels are more than the 8 supported"},
        {"rate of 2^31 Hz", WaveBytes().Format(1, 1, 0x80000000u, 16).Chunk("data", {0, 0}).Bytes(),
         "sample rate 2147483648 Hz is outside 1..768000 Hz"},
        {"rate of 2^32-1 Hz", WaveBytes().Format(1, 1, 0xFFFFFFFFu, 16).Chunk("data", {0, 0}).Bytes(),
         "sample rate 4294967295 Hz"},
        {"rate just above 768 kHz", WaveBytes().Format(1, 1, 768001, 16).Chunk("data", {0, 0}).Bytes(),
         "sample rate 768001 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case uses the same clip name, so without this an error from an earlier case could
        // satisfy the checks.
        console().Clear();
        EXPECT_EQ(AudioClip::LoadWave("Broken", c.file), nullptr);
        EXPECT_TRUE(console().Contains(LogType::Error, "AudioClip 'Broken'"));
        EXPECT_TRUE(console().Contains(LogType::Error, c.reason))
            << console().Messages(LogType::Error).back();
    }
}

TEST_F(AudioClipTest, HighestRateAndMostChannelsAreRead) {
    // Both values sit exactly on the accepted limits. Sixteen bytes at 8 channels of one byte each
    // make 2 frames.
    const Bytes file = WaveBytes().Format(1, 8, 768000, 8).Chunk("data", Bytes(16, 0x80)).Bytes();
    auto clip = AudioClip::LoadWave("Surround", file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 768000);
    EXPECT_EQ(clip->channels(), 8);
    EXPECT_EQ(clip->samples(), 2);
}

TEST_F(AudioClipTest, DataAccessStaysInsideTheClip) {
    auto clip = AudioClip::Create("Tone", 4, 2, 100);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.04f);
    const std::vector<float> frames{0.1f, 0.2f, 0.3f, 0.4f};
    // The offset is in frames: 2 frames of 2 channels skip four floats, so the data lands at
    // indexes 4 to 7.
    EXPECT_TRUE(clip->SetData(frames, 2));  // the last two frames
    std::vector<float> read(8);
    EXPECT_TRUE(clip->GetData(read, 0));
    EXPECT_EQ(read, (std::vector<float>{0, 0, 0, 0, 0.1f, 0.2f, 0.3f, 0.4f}));

    // Two frames starting at frame 3 would end at 5 in a clip of 4, so the whole write is refused.
    EXPECT_FALSE(clip->SetData(frames, 3));
    EXPECT_FALSE(clip->GetData(read, -1));
    EXPECT_EQ(console().Count(LogType::Error), 2);
    EXPECT_EQ(AudioClip::Create("Empty", 0, 1, 100), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
