/*
 * Builds wave files byte by byte, writes them to the test's data folder and checks what the reader
 * makes of their format, cue and label chunks. The builders nest: fields go into Chunk, labels
 * into List, and the chunks into Riff, which puts the true body size in the header. Damage comes
 * from a false size passed to Chunk, a false count passed to Cues, or bytes cut off or added
 * afterwards. Write stores the result and returns the path for WaveFileMeta::Read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Audio/File/WaveFileMeta.h"

namespace Engine::Testing {
namespace {

using Quorvel::Audio::File::AudioFormat;
using Quorvel::Audio::File::WaveFileMeta;
using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, as RIFF stores numbers: 44100 is 0xAC44 and becomes 44 AC 00 00.
void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Adds neither a length nor a closing zero. Chunk ids must therefore be four characters long,
// which is why "fmt " and "cue " carry a space.
void PutText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}
// A chunk with its pad byte; `declared` replaces the true size when a test needs a lying header.
Bytes Chunk(const std::string& id, const Bytes& content, long long declared = -1) {
    Bytes out;
    PutText(out, id);
    // A negative value selects the true size. The wide parameter type leaves room for the full
    // unsigned 32-bit range beside that marker.
    Put32(out,
          declared < 0 ? static_cast<std::uint32_t>(content.size()) : static_cast<std::uint32_t>(declared));
    out.insert(out.end(), content.begin(), content.end());
    // The pad byte is not part of the declared size: three content bytes declare 3 but take 4 + 4
    // + 3 + 1 = 12 bytes in the file.
    if (content.size() % 2 == 1) out.push_back(0);
    return out;
}
// Sixteen bytes of PCM format with two bytes per sample. The defaults give a byte rate of 44100 *
// 2 * 2 = 176400 and a frame size of 4.
Bytes Format(std::uint16_t channels = 2, std::uint32_t rate = 44100) {
    Bytes c;
    Put16(c, 1);
    Put16(c, channels);
    Put32(c, rate);
    Put32(c, rate * channels * 2);
    Put16(c, static_cast<std::uint16_t>(channels * 2));
    Put16(c, 16);
    return c;
}
// A count followed by 24 bytes per point. The position is written into both the second and the
// last field, so the tests do not depend on which one is read.
Bytes Cues(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& points, long long declaredCount = -1) {
    Bytes c;
    Put32(c, declaredCount < 0 ? static_cast<std::uint32_t>(points.size())
                               : static_cast<std::uint32_t>(declaredCount));
    for (auto [id, position] : points) {
        Put32(c, id);
        Put32(c, position);
        PutText(c, "data");
        Put32(c, 0);
        Put32(c, 0);
        Put32(c, position);
    }
    return c;
}
// The content is the cue id, the text and a zero. "Loop" gives 4 + 4 + 1 = 9 bytes and is padded
// by Chunk, while "Intro" gives 10 and is not.
Bytes Label(std::uint32_t cueId, const std::string& text) {
    Bytes c;
    Put32(c, cueId);
    PutText(c, text);
    c.push_back(0);
    return Chunk("labl", c);
}
// The type's letters count towards the size of the list, together with the headers and pad bytes
// of the sub-chunks.
Bytes List(const std::string& type, const std::vector<Bytes>& subChunks) {
    Bytes c;
    PutText(c, type);
    for (const Bytes& sub : subChunks) c.insert(c.end(), sub.begin(), sub.end());
    return Chunk("LIST", c);
}
Bytes Riff(const std::vector<Bytes>& chunks, const std::string& form = "WAVE",
           const std::string& id = "RIFF") {
    Bytes body;
    PutText(body, form);
    for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
    Bytes out;
    PutText(out, id);
    // Covers the form type and the chunks but not the id or this field, so it equals the file
    // length minus 8.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

class WaveFileMetaTest : public World {
protected:
    std::filesystem::path Write(const Bytes& bytes, const std::string& name = "sound.wav") {
        const auto path = dataFolder() / name;
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before the path is returned. A repeated name replaces the earlier file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(WaveFileMetaTest, FormatCuePointsAndLabelsBecomeMarkers) {
    const Bytes file = Riff({
        Chunk("junk", {1, 2, 3}),  // odd size: its pad byte must be skipped before the format
        Chunk("fmt ", Format(2, 44100)),
        Chunk("data", Bytes(16, 0)),
        Chunk("cue ", Cues({{1, 44100}, {2, 22050}, {3, 0}})),
        List("adtl", {Label(1, "Intro"),  // five letters and a zero: odd size, padded
                      Chunk("note", {7, 0, 0, 0, 'x', 0}), Label(2, "Loop"), Label(1, "Again")}),
    });
    auto meta = WaveFileMeta::Read(Write(file));
    ASSERT_TRUE(meta.has_value());
    EXPECT_TRUE(meta->IsValid());
    EXPECT_EQ(meta->Size(), static_cast<std::int32_t>(file.size() - 8));
    EXPECT_EQ(meta->Format(), AudioFormat::Stereo) << "the PCM tag 1, kept as it is";
    EXPECT_EQ(meta->ChannelsCount(), 2u);
    EXPECT_EQ(meta->SampleRate(), 44100u);
    EXPECT_EQ(meta->ByteRate(), 176400u);
    EXPECT_EQ(meta->BitsPerSample(), 16u);
    ASSERT_EQ(meta->MarkerCount(), 3);

    struct Expected {
        std::uint32_t id;
        std::string name;
        float seconds;
        std::string text;
    };
    // Seconds are position divided by sample rate: 44100 / 44100 = 1 and 22050 / 44100 = 0.5. Cue
    // 3 has no label and gets the fallback name.
    const Expected expected[] = {{1, "Intro", 1.f, "Intro : 1.000 s"},
                                 {2, "Loop", 0.5f, "Loop : 0.500 s"},
                                 {3, "Unknown", 0.f, "Unknown : 0.000 s"}};
    for (int i = 0; i < 3; ++i) {
        auto marker = meta->GetMarker(i);
        ASSERT_TRUE(marker.has_value()) << i;
        EXPECT_EQ(marker->id, expected[i].id);
        EXPECT_EQ(marker->name, expected[i].name) << "labels lose their zero; the first label of an id stays";
        EXPECT_EQ(marker->soundFrequency, 44100);
        EXPECT_FLOAT_EQ(marker->PositionInTime(), expected[i].seconds);
        EXPECT_EQ(marker->ToString(), expected[i].text);
    }
    EXPECT_FALSE(meta->GetMarker(3).has_value());
    EXPECT_FALSE(meta->GetMarker(-1).has_value());
}

TEST_F(WaveFileMetaTest, WithoutCuePointsItIsValidAndTheRiffIdIsNotChecked) {
    auto meta = WaveFileMeta::Read(Write(Riff({Chunk("fmt ", Format(1, 22050))}, "WAVE", "XXXX")));
    ASSERT_TRUE(meta.has_value());
    EXPECT_TRUE(meta->IsValid());
    EXPECT_EQ(meta->ChannelsCount(), 1u);
    EXPECT_EQ(meta->SampleRate(), 22050u);
    EXPECT_EQ(meta->MarkerCount(), 0);
}

TEST_F(WaveFileMetaTest, AnotherFormTypeIsNotValid) {
    // The cue chunk is well formed, so the zero marker count comes from the form type alone.
    auto meta = WaveFileMeta::Read(Write(Riff({Chunk("cue ", Cues({{1, 10}}))}, "AVI ")));
    ASSERT_TRUE(meta.has_value());
    EXPECT_FALSE(meta->IsValid());
    EXPECT_EQ(meta->MarkerCount(), 0);
    EXPECT_FALSE(meta->GetMarker(0).has_value());
}

TEST_F(WaveFileMetaTest, AMissingFileBuildsNoReaderAndSaysWhy) {
    EXPECT_FALSE(WaveFileMeta::Read(dataFolder() / "absent.wav").has_value());
    EXPECT_TRUE(console().Contains(LogType::Error, "<WaveFileMeta>Unable to open the wave file : "));
}

// Damaged files: the reader never reads past a bound, keeps what it decoded before, and is not valid.
TEST_F(WaveFileMetaTest, TruncatedAndLyingFilesStopAtTheFirstOverrun) {
    const Bytes good = Riff({Chunk("fmt ", Format()), Chunk("cue ", Cues({{1, 100}, {2, 200}}))});
    // The cue chunk still declares 4 + 2 * 24 = 52 bytes but 42 remain. Its first point is
    // complete, yet no marker is expected, unlike the case where only the count is too large.
    Bytes cutInCue(good.begin(), good.end() - 10);
    Bytes cutInHeader = Riff({Chunk("fmt ", Format())});
    // Three letters of an id without a size, too few for the eight bytes of a chunk header.
    cutInHeader.insert(cutInHeader.end(), {'c', 'u', 'e'});
    // The RIFF size is patched to the true length so only the inner lie remains.
    auto fixRiff = [](Bytes b) {
        // Works on a copy and rewrites bytes 4 to 7, the place where Riff puts the size.
        const auto body = static_cast<std::uint32_t>(b.size() - 8);
        for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(body >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        Bytes file;
        int markersKept;
        bool formatRead;
    };
    // The expectations show what survives. A count of 5 with two points keeps those two, and a bad
    // label keeps the marker decoded before it. The size 0xFFFFFFF0 would be -16 as a signed
    // 32-bit number, so it also exercises bounds checks that could wrap. The four-byte format
    // chunk ends before the sample rate, which then reads 0.
    const Case cases[] = {
        {"file cut inside the cue chunk", cutInCue, 0, true},
        {"file cut inside a chunk header", fixRiff(cutInHeader), 0, true},
        {"cue count larger than the points present",
         Riff({Chunk("fmt ", Format()), Chunk("cue ", Cues({{1, 5}, {2, 6}}, 5))}), 2, true},
        {"chunk size far beyond the file",
         Riff({Chunk("fmt ", Format()), Chunk("cue ", Cues({{1, 5}}), 0xFFFFFFF0ll)}), 0, true},
        {"format chunk shorter than its fields", Riff({Chunk("fmt ", {1, 0, 2, 0})}), 0, false},
        {"label larger than its list",
         Riff({Chunk("fmt ", Format()), Chunk("cue ", Cues({{1, 5}})),
               List("adtl", {Chunk("labl", {1, 0, 0, 0, 'a', 0}, 400)})}),
         1, true},
        {"label without its cue id", Riff({Chunk("fmt ", Format()), List("adtl", {Chunk("labl", {1, 0})})}),
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a warning from the previous case would satisfy the last check.
        console().Clear();
        auto meta = WaveFileMeta::Read(Write(c.file));
        ASSERT_TRUE(meta.has_value());
        EXPECT_FALSE(meta->IsValid());
        // The count still reports decoded markers when the file is invalid, whereas GetMarker
        // hands none out.
        EXPECT_EQ(meta->MarkerCount(), c.markersKept);
        EXPECT_EQ(meta->SampleRate(), c.formatRead ? 44100u : 0u);
        EXPECT_FALSE(meta->GetMarker(0).has_value()) << "an invalid reader gives no marker";
        EXPECT_TRUE(console().Contains(LogType::Warning, "<WaveFileMeta>The wave file "));
    }
}

}  // namespace
}  // namespace Engine::Testing
