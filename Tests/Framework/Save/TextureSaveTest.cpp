/*
 * Saves textures through TextureSave, reads the files back and checks both the bytes and the
 * pixels. A raw file is a 12-byte header of id, width and height followed by four floats a pixel;
 * a compressed one is a 4-byte id followed by a JPG image. LoadTexture tells the two apart by the
 * id and gives null for data it cannot use. Expected sizes are worked out from this layout, so a
 * change to the format must be carried into the tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/IO/PersistentFiles.h"
#include "Engine/Rendering/Texture2D.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Save/TextureSave.h"

namespace Engine::Testing {
namespace {

using Quorvel::Save::SaveFile;
using Quorvel::Save::TextureSave;
using Bytes = std::vector<std::uint8_t>;

class TextureSaveTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Application::Start();
    }
    // The colour steps are whole 255ths, such as 204 and 170 for x = 4, y = 2, so 8-bit channels
    // hold them and a round trip can be compared exactly. Neighbouring pixels differ, which would
    // reveal a wrong order. Width may go up to 6 and height up to 4 before a channel passes 1.
    static std::unique_ptr<Texture2D> Painted(int width, int height) {
        auto made = std::make_unique<Texture2D>(width, height, TextureFormat::RGBA32, false);
        Texture2D& texture = *made;
        texture.SetName("Portrait");
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                texture.SetPixel(x, y, Color{x * 51 / 255.f, y * 85 / 255.f, 1.f, (x + y) % 2 ? 1.f : 0.f});
        return made;
    }
    // A missing file reads as empty, so size checks fail instead of the access.
    Bytes File(const std::string& name) { return PersistentFiles::ReadAllBytes(name).value_or(Bytes{}); }
    // Builds the 12 header bytes and no pixels; SetInt lengthens the vector as it writes.
    static Bytes RawHeader(std::int32_t width, std::int32_t height) {
        Bytes bytes;
        TextureSave::SetInt(bytes, 0, TextureSave::textureRawId);
        TextureSave::SetInt(bytes, 4, width);
        TextureSave::SetInt(bytes, 8, height);
        return bytes;
    }
};

TEST_F(TextureSaveTest, RawLayoutHoldsTheHeaderAndFourFloatsAPixel) {
    Texture2D texture(2, 1, TextureFormat::RGBAFloat, false);
    // The values -1 and 2 lie outside the usual colour range, so clamping on the way would show.
    texture.SetPixels({Color{0.25f, 0.5f, 0.75f, 1.f}, Color{-1.f, 2.f, 0.f, 0.125f}});
    TextureSave::SaveTextureRaw(texture, "portrait.raw", SaveFile::WriteProperty::Replace);
    const Bytes bytes = File("portrait.raw");
    // 12 header bytes and 2 pixels of 16 bytes each.
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), (Bytes{0x45, 0x23, 0x01, 0, 2, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(TextureSave::GetFloat(bytes, 12), 0.25f);
    // Offset 28 is the red of the second pixel: 12 for the header and 16 for the first pixel. As a
    // float, -1 is 0xBF800000, stored with its lowest byte first.
    EXPECT_EQ(Bytes(bytes.begin() + 28, bytes.begin() + 32), (Bytes{0x00, 0x00, 0x80, 0xBF}))
        << "-1 little-endian";

    auto loaded = TextureSave::LoadTexture("portrait.raw");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 2);
    EXPECT_EQ(loaded->height(), 1);
    EXPECT_EQ(loaded->GetPixels(), texture.GetPixels()) << "float pixels come back exactly";
}

TEST_F(TextureSaveTest, RawRoundTripKeepsSizeAndPixelOrder) {
    const auto painted = Painted(5, 3);
    const Texture2D& texture = *painted;
    TextureSave::SaveTextureRaw(texture, "tile", SaveFile::WriteProperty::Replace);
    EXPECT_EQ(File("tile").size(), 12u + 16u * 15u);
    auto loaded = TextureSave::LoadTexture("tile");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->width(), 5);
    ASSERT_EQ(loaded->height(), 3);
    EXPECT_EQ(loaded->GetPixel(4, 2), texture.GetPixel(4, 2));
    EXPECT_EQ(loaded->GetPixels(), texture.GetPixels());
    // All pixels are set before one single upload.
    EXPECT_EQ(loaded->uploadCount(), 1);
}

TEST_F(TextureSaveTest, CompressedRoundTripKeepsSizeAndApproximateColours) {
    Texture2D texture(16, 16, TextureFormat::RGBA32, false);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texture.SetPixel(x, y, x < 8 ? Color{0.8f, 0.2f, 0.2f, 1.f} : Color{0.1f, 0.3f, 0.9f, 1.f});
    TextureSave::SaveTextureCompressed(texture, "photo", 90, SaveFile::WriteProperty::Replace);
    const Bytes bytes = File("photo");
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x34, 0x12, 0x00, 0x00}));
    EXPECT_EQ(bytes[4], 0xFF) << "a JPG image follows the header";
    EXPECT_EQ(bytes[5], 0xD8);

    auto loaded = TextureSave::LoadTexture("photo");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 16);
    EXPECT_EQ(loaded->height(), 16);
    // JPG loses detail, most of all near an edge. The samples lie well away from the colour change
    // at x = 8 and are compared with a tolerance.
    const Color left = loaded->GetPixel(2, 8);
    const Color right = loaded->GetPixel(13, 8);
    EXPECT_NEAR(left.r, 0.8f, 0.06f);
    EXPECT_NEAR(right.b, 0.9f, 0.06f);
}

TEST_F(TextureSaveTest, NormalKeepsAnExistingFileAndReplaceOverwritesIt) {
    ASSERT_TRUE(PersistentFiles::WriteAllText("tile", "keep me"));
    const auto painted = Painted(2, 2);
    const Texture2D& texture = *painted;
    // Both savers must leave the existing file alone, whatever it contains.
    TextureSave::SaveTextureRaw(texture, "tile", SaveFile::WriteProperty::Normal);
    TextureSave::SaveTextureCompressed(texture, "tile", 75, SaveFile::WriteProperty::Normal);
    EXPECT_EQ(PersistentFiles::ReadAllText("tile"), "keep me");
    TextureSave::SaveTextureRaw(texture, "tile", SaveFile::WriteProperty::Replace);
    EXPECT_EQ(File("tile").size(), 12u + 16u * 4u);
    TextureSave::SaveTextureRaw(texture, "fresh", SaveFile::WriteProperty::Normal);
    EXPECT_TRUE(PersistentFiles::Exists("fresh"));
}

TEST_F(TextureSaveTest, UnreadableTextureIsNotSaved) {
    const auto painted = Painted(2, 2);
    Texture2D& texture = *painted;
    // The second argument gives up the readable copy of the pixels, which both savers need.
    texture.Apply(false, true);
    TextureSave::SaveTextureRaw(texture, "raw", SaveFile::WriteProperty::Replace);
    TextureSave::SaveTextureCompressed(texture, "jpg", 75, SaveFile::WriteProperty::Replace);
    EXPECT_FALSE(PersistentFiles::Exists("raw"));
    EXPECT_FALSE(PersistentFiles::Exists("jpg"));
    EXPECT_EQ(console().Count(LogType::Error), 2);
    EXPECT_TRUE(console().Contains(
        LogType::Error, "<TextureSave>Unable to save texture Portrait to jpg The texture is not readable"));
}

TEST_F(TextureSaveTest, HostileOrDamagedFilesGiveNoTexture) {
    Bytes full = RawHeader(2, 2);
    // 76 bytes, just what a 2 by 2 texture takes. The damaged versions are cut from it, and it
    // loads at the end, so the refusals are due to the damage.
    full.resize(12 + 16 * 4);
    Bytes unknown;
    TextureSave::SetInt(unknown, 0, TextureSave::unknownId);
    Bytes badJpg;
    TextureSave::SetInt(badJpg, 0, TextureSave::textureCompressedId);
    badJpg.insert(badJpg.end(), {1, 2, 3, 4});
    struct Case {
        const char* what;
        Bytes bytes;
        bool refusedLoudly;  // a header no texture could have is reported
    };
    // Sizes must be checked without 32-bit products: 65536 * 65536 would wrap to 0 and seem to fit
    // a file with no pixels. A size of 4096 by 4096 is allowed, so its file is merely too short
    // and brings no warning.
    const Case cases[] = {
        {"one byte short", Bytes(full.begin(), full.end() - 1), false},
        {"header only", RawHeader(2, 2), false},
        {"cut inside the header", Bytes(full.begin(), full.begin() + 6), false},
        {"negative width", RawHeader(-2, 2), true},
        {"zero height", RawHeader(2, 0), true},
        {"product past 32 bits", RawHeader(65536, 65536), true},
        {"huge and negative product", RawHeader(0x7FFFFFFF, 0x7FFFFFFF), true},
        {"side over the cap, tiny file", RawHeader(TextureSave::kMaxRawTextureSide + 1, 1), true},
        {"claims more than it holds", RawHeader(4096, 4096), false},
        {"unknown layout", unknown, false},
        {"compressed without an image", badJpg, false},
        {"empty file", Bytes{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a warning from an earlier case would count for the present one.
        console().Clear();
        ASSERT_TRUE(PersistentFiles::WriteAllBytes("hostile", c.bytes));
        EXPECT_EQ(TextureSave::LoadTexture("hostile"), nullptr);
        EXPECT_EQ(console().Contains(LogType::Warning, "<TextureSave>Refused raw texture data claiming"),
                  c.refusedLoudly);
    }
    EXPECT_EQ(TextureSave::LoadTexture("missing"), nullptr);
    ASSERT_TRUE(PersistentFiles::WriteAllBytes("fine", full));
    EXPECT_TRUE(TextureSave::LoadTexture("fine"));
}

TEST_F(TextureSaveTest, NumbersAreLittleEndianAndReadsPastTheEndGiveZero) {
    Bytes bytes;
    // Writing at offset 2 of an empty vector makes it 6 bytes long and fills the gap with zeros.
    TextureSave::SetInt(bytes, 2, -2);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(TextureSave::GetInt(bytes, 2), -2);
    // Reading at 3 would need bytes 3 to 6, but the last one is 5, so the answer is 0 and not a
    // partial number.
    EXPECT_EQ(TextureSave::GetInt(bytes, 3), 0);
    // Overwrites the first four bytes in place; 1 is 0x3F800000 as a float.
    TextureSave::SetFloat(bytes, 0, 1.f);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0, 0, 0x80, 0x3F}));
    EXPECT_EQ(TextureSave::GetFloat(bytes, 0), 1.f);
}

}  // namespace
}  // namespace Engine::Testing
