/*
 * Checks textures as pixel stores: encoding and decoding, rounding and clamping by format,
 * wrapping, mip levels, and copies between textures and render targets. Pixels are written on the
 * CPU, passed through the operation under test and read back, with (0, 0) as the bottom left.
 * Calls that cannot be carried out report to the console and return an empty or false result, so
 * those tests look at both. Sprites are included because they take their size, pivot and limits
 * from a texture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/RenderTexture.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/Texture2D.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

class TextureTest : public World {
protected:
    // A small texture whose every pixel differs, so flips and swaps show.
    static void Paint(Texture2D& texture, bool opaque) {
        // In a 5 x 3 texture, pixel (4, 0) gets red 4/5, green 0, blue 0.2 because x + y is even,
        // and alpha 0.25 because 4 % 4 is 0. Red follows the column and green the row, so a
        // mirrored or transposed copy differs.
        for (int y = 0; y < texture.height(); ++y)
            for (int x = 0; x < texture.width(); ++x)
                texture.SetPixel(x, y,
                                 {x / float(texture.width()), y / float(texture.height()),
                                  (x + y) % 2 ? 1.0f : 0.2f, opaque ? 1.0f : 0.25f + 0.25f * float(x % 4)});
        texture.Apply();
    }
};

TEST_F(TextureTest, PngRoundTripKeepsEveryPixelAndTheBottomRowFirst) {
    Texture2D source(5, 3, TextureFormat::RGBA32, false);
    Paint(source, false);
    const std::vector<uint8_t> png = source.EncodeToPNG();
    // A PNG opens with an 8 byte signature whose second byte is 'P', so anything useful is longer
    // than that.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');

    // Deliberately another size than the image; loading has to replace both size and contents.
    Texture2D loaded(2, 2);
    ASSERT_TRUE(loaded.LoadImage(png));
    EXPECT_EQ(loaded.width(), 5);
    EXPECT_EQ(loaded.height(), 3);
    EXPECT_EQ(loaded.format(), TextureFormat::RGBA32);
    // PNG is lossless and both textures hold 8 bits per channel, so the bytes must match exactly,
    // including the partial alpha.
    EXPECT_EQ(loaded.GetPixels32(), source.GetPixels32());
    EXPECT_EQ(static_cast<Color32>(loaded.GetPixel(4, 0)), static_cast<Color32>(source.GetPixel(4, 0)));
}

TEST_F(TextureTest, JpgRoundTripIsCloseAndOpaque) {
    Texture2D source(16, 16, TextureFormat::RGBA32, false);
    // Both colours are half transparent. JPEG stores no alpha, so the loaded texture has to come
    // back opaque.
    const Color left{0.9f, 0.2f, 0.1f, 0.5f}, right{0.1f, 0.3f, 0.8f, 0.5f};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) source.SetPixel(x, y, x < 8 ? left : right);
    const std::vector<uint8_t> jpg = source.EncodeToJPG(95);
    ASSERT_GT(jpg.size(), 2u);
    // 0xFF 0xD8 is the marker that starts a JPEG stream.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);

    Texture2D loaded(1, 1);
    ASSERT_TRUE(loaded.LoadImage(jpg));
    EXPECT_EQ(loaded.format(), TextureFormat::RGB24);
    // The first entry names std::tuple to settle the element type, and the bare braces after it
    // convert to that.
    for (auto [x, y, expected] : {std::tuple{2, 3, left}, {13, 12, right}, {0, 15, left}, {15, 0, right}}) {
        const Color c = loaded.GetPixel(x, y);
        // JPEG is lossy, so about 10 of 255 steps of error are allowed.
        EXPECT_NEAR(c.r, expected.r, 0.04f) << x << "," << y;
        EXPECT_NEAR(c.g, expected.g, 0.04f) << x << "," << y;
        EXPECT_NEAR(c.b, expected.b, 0.04f) << x << "," << y;
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }
}

TEST_F(TextureTest, BadImageDataLeavesTheTextureAsItWas) {
    Texture2D texture(3, 2);
    texture.SetName("Icon");
    // A recognisable pixel, to show afterwards that the failed loads did not touch the contents.
    texture.SetPixel(1, 1, Color::red());
    EXPECT_FALSE(texture.LoadImage({1, 2, 3, 4, 5}));
    EXPECT_FALSE(texture.LoadImage({}));
    EXPECT_TRUE(console().Contains(LogType::Error, "'Icon': LoadImage could not read 5 bytes"));
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.GetPixel(1, 1), Color::red());
}

TEST_F(TextureTest, UnreadableTextureRefusesPixelAccessAndCoding) {
    Texture2D texture(4, 4);
    texture.SetName("Baked");
    // The second argument gives up the CPU copy of the pixels. From here on reads return clear and
    // encoding returns no bytes, with an error that names the texture.
    texture.Apply(false, true);
    EXPECT_FALSE(texture.isReadable());
    EXPECT_TRUE(texture.EncodeToPNG().empty());
    EXPECT_EQ(texture.GetPixel(0, 0), Color::clear());
    EXPECT_TRUE(console().Contains(LogType::Error, "Texture2D 'Baked' is not readable: EncodeToPNG"));
}

TEST_F(TextureTest, PixelsFollowFormatAndWrapMode) {
    Texture2D rgba(4, 2, TextureFormat::RGBA32, false);
    rgba.SetPixel(0, 0, {0.5f, 2.0f, -1.0f, 0.3f});
    // Channels are clamped to 0..1 and rounded to the nearest of 255 steps: 0.5 is 127.5, stored
    // as 128, and 0.3 is 76.5, stored as 77.
    EXPECT_EQ(rgba.GetPixel(0, 0), (Color{128 / 255.0f, 1.0f, 0.0f, 77 / 255.0f}));
    rgba.SetPixel(9, 9, Color::red());  // outside: ignored
    rgba.wrapMode = TextureWrapMode::Repeat;
    // The texture is 4 x 2, so (4, 2) is one full turn in both directions and lands on (0, 0)
    // again. Clamping instead pulls (-3, -3) to the nearest edge pixel, which is also (0, 0).
    EXPECT_EQ(rgba.GetPixel(4, 2), rgba.GetPixel(0, 0));
    rgba.wrapMode = TextureWrapMode::Clamp;
    EXPECT_EQ(rgba.GetPixel(-3, -3), rgba.GetPixel(0, 0));

    Texture2D rgb(2, 2, TextureFormat::RGB24, false);
    rgb.SetPixel(1, 1, {0.2f, 0.4f, 0.6f, 0.0f});
    // RGB24 has no room for alpha, so the 0 written above reads back as 1.
    EXPECT_FLOAT_EQ(rgb.GetPixel(1, 1).a, 1.0f);
    Texture2D floats(2, 2, TextureFormat::RGBAFloat, false);
    floats.SetPixel(0, 1, {0.123f, 1.5f, 0, 0});
    // Float textures are not quantised; 8 bits would have turned 0.123 into 31/255, about 0.1216.
    EXPECT_FLOAT_EQ(floats.GetPixel(0, 1).r, 0.123f);
}

TEST_F(TextureTest, ApplyRebuildsTheMipChainByAveraging) {
    Texture2D texture(4, 2, TextureFormat::RGBAFloat, true);
    // The sizes are 4 x 2, 2 x 1 and 1 x 1. A side that has reached 1 stays there while the other
    // keeps halving.
    EXPECT_EQ(texture.mipmapCount(), 3);
    EXPECT_EQ(texture.MipWidth(2), 1);
    EXPECT_EQ(texture.MipHeight(2), 1);
    std::vector<Color> pixels(8, Color::black());
    // Pixels are stored row by row, so with a width of 4 the indices 0 and 1 are in the bottom row
    // and 4 and 5 directly above them.
    pixels[0] = pixels[1] = pixels[4] = pixels[5] = Color::white();  // left 2 x 2 block white
    texture.SetPixels(pixels);
    texture.Apply();
    EXPECT_EQ(texture.GetPixel(0, 0, 1), Color::white());
    EXPECT_EQ(texture.GetPixel(1, 0, 1), Color::black());
    // One white and one black pixel average to 0.5, which the float format holds exactly. Alpha
    // stays 1 because black is opaque too.
    EXPECT_EQ(texture.GetPixel(0, 0, 2), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // SetPixels alone uploads nothing; the single Apply accounts for the count.
    EXPECT_EQ(texture.uploadCount(), 1);
}

TEST_F(TextureTest, BlocksAndCopiesMoveRegions) {
    Texture2D source(8, 8, TextureFormat::RGBA32, false);
    Paint(source, true);
    RenderTexture target(8, 8, 24);
    Graphics::CopyTexture(source, target);
    EXPECT_EQ(target.GetPixel(5, 6), source.GetPixel(5, 6));

    // ReadPixels takes its pixels from the active render texture, so the target must be made
    // active first. It stays active afterwards.
    RenderTexture::SetActive(&target);
    Texture2D region(4, 4, TextureFormat::RGBA32, false);
    // Reads the 4 x 4 block whose lower left corner is (2, 3) and puts it at the origin of the
    // region.
    region.ReadPixels({2, 3, 4, 4}, 0, 0);
    EXPECT_EQ(region.GetPixels(), source.GetPixels(2, 3, 4, 4));
    EXPECT_EQ(RenderTexture::active(), &target);

    Texture2D small(2, 2, TextureFormat::RGBA32, false);
    Graphics::CopyTexture(source, small);
    EXPECT_TRUE(console().Contains(LogType::Error, "differ in size"));
}

TEST_F(TextureTest, SpriteKeepsItsRectanglePivotAndScale) {
    Texture2D texture(64, 32);
    texture.SetName("Hand");
    auto sprite = Sprite::Create(texture, {0, 0, 64, 32}, {0.5f, 0.5f}, 100.0f);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), &texture);
    // The pivot is given as a fraction of the rectangle but reported in pixels: half of 64 x 32 is
    // {32, 16}. At 100 pixels per unit the size is 0.64 x 0.32, centred on the origin because the
    // pivot is central.
    EXPECT_EQ(sprite->pivot(), (Vector2{32, 16}));
    EXPECT_EQ(sprite->bounds().size(), (Vector3{0.64f, 0.32f, 0}));
    EXPECT_EQ(sprite->bounds().center, Vector3::zero());
    // Starting at x 32 with a width of 64 would end at 96, beyond the texture's 64, so no sprite
    // is made.
    EXPECT_EQ(Sprite::Create(texture, {32, 0, 64, 32}, {0.5f, 0.5f}), nullptr);
    EXPECT_TRUE(console().Contains(LogType::Error, "does not fit texture 'Hand' (64 x 32)"));
}

}  // namespace
}  // namespace Engine::Testing
