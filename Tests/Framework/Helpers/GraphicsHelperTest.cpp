/*
 * Exercises texture helpers on small textures: mip level sizes and extraction, read-back of render
 * target regions, recolouring of grid cells, and copies, sprites and wrapped textures. Patterns
 * that encode pixel coordinates as colours make a wrong offset show up as a wrong colour. Upload
 * counts separate changes that were applied from those that were only written, and rejected calls
 * are recognised by a null result or a console error.
 */
#include "Z_External/QuorvelFramework/Helper/GraphicsHelper.h"

#include <gtest/gtest.h>

#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Quorvel::Helper::GraphicsHelper;

class GraphicsHelperTest : public World {
protected:
    // A texture whose every pixel tells its coordinates.
    static void Paint(Texture2D& texture) {
        for (int x = 0; x < texture.width(); ++x)
            for (int y = 0; y < texture.height(); ++y) texture.SetPixel(x, y, Coded(x, y));
        texture.Apply();
    }
    // Dividing by 255 gives each coordinate up to 255 its own 8-bit step, so neighbouring pixels
    // stay distinct even after a conversion to 8-bit channels.
    static Color Coded(int x, int y) { return Color(x / 255.f, y / 255.f, 0.5f, 1.f); }
};

TEST_F(GraphicsHelperTest, MipSizesAndExtractedLevels) {
    Texture2D wide(256, 64);
    struct Case {
        int level, width, height;
    };
    // Each level halves both sides, with a floor of 1: level 7 of 256 x 64 is 2 x 1, since 64 /
    // 128 would be 0. Levels 32 and 33 are expected to repeat 0 and 1, as with a 32-bit shift that
    // uses only the low five bits of its count.
    for (Case c : {Case{0, 256, 64}, Case{3, 32, 8}, Case{7, 2, 1}, Case{9, 1, 1}, Case{32, 256, 64},
                   Case{33, 128, 32}})
        EXPECT_EQ(GraphicsHelper::GetMipMapSize(wide, c.level), std::make_pair(c.width, c.height)) << c.level;

    Texture2D base(8, 4);
    base.SetPixels(std::vector<Color>(32, Color::red()));
    base.Apply();
    auto level1 = GraphicsHelper::GetMipMapTexture(base, 1, false);
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(level1->width(), 4);
    EXPECT_EQ(level1->height(), 2);
    EXPECT_EQ(level1->format(), TextureFormat::ARGB32);
    EXPECT_EQ(level1->mipmapCount(), 1);
    EXPECT_EQ(level1->GetPixel(3, 1), Color::red());
    EXPECT_GE(level1->uploadCount(), 1);
    // The last argument asks for a mip chain in the result, and 8 x 4 has room for more than one
    // level.
    EXPECT_GT(GraphicsHelper::GetMipMapTexture(base, 0, true)->mipmapCount(), 1);

    // Valid levels run from 0 to mipmapCount - 1, so these are the nearest bad values on either
    // side.
    for (int bad : {base.mipmapCount(), -1}) {
        EXPECT_EQ(GraphicsHelper::GetMipMapTexture(base, bad), nullptr);
        EXPECT_TRUE(console().Contains(LogType::Error,
                                       "<GraphicsHelper>Unable to retrieve mip level " + std::to_string(bad) +
                                           " [Texture MipMap Count : " + std::to_string(base.mipmapCount())));
    }
}

TEST_F(GraphicsHelperTest, RenderTargetReadBacksCopyTheRegionAndKeepTheActiveTarget) {
    RenderTexture target(64, 64, 0);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) target.SetPixel(x, y, Coded(x, y));
    RenderTexture other(4, 4, 0);
    // A different target is made active first, so that a read-back that switches targets and does
    // not switch back is caught by the checks below.
    RenderTexture::SetActive(&other);

    auto region = GraphicsHelper::FetchRenderTarget(target, RectInt{16, 16, 32, 32});
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->width(), 32);
    EXPECT_EQ(region->height(), 32);
    EXPECT_EQ(region->format(), TextureFormat::RGBA32);
    // The expected colour goes through Color32 because the copy holds 8 bits per channel, and a
    // value such as 0.5 is rounded there.
    EXPECT_EQ(region->GetPixel(0, 0), static_cast<Color>(static_cast<Color32>(Coded(16, 16))));
    // Local pixel 31 lies at 16 + 31 = 47 in the render target.
    EXPECT_EQ(region->GetPixel(31, 31), static_cast<Color>(static_cast<Color32>(Coded(47, 47))));
    EXPECT_EQ(RenderTexture::active(), &other);
    EXPECT_EQ(GraphicsHelper::FetchRenderTarget(target)->width(), 64);

    auto fast = GraphicsHelper::FetchRenderTargetFast(target, RectInt{8, 4, 16, 8});
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->format(), TextureFormat::ARGB32);
    EXPECT_EQ(fast->mipmapCount(), 1);
    EXPECT_EQ(fast->GetPixel(0, 0), Coded(8, 4));
    EXPECT_EQ(fast->uploadCount(), 0) << "a device copy reads nothing back";
    EXPECT_EQ(GraphicsHelper::FetchRenderTargetFast(target)->height(), 64);

    // The first region reaches x = 68 in a target 64 wide, the second starts left of 0 and the
    // third has no width.
    for (RectInt bad : {RectInt{60, 0, 8, 8}, RectInt{-1, 0, 4, 4}, RectInt{0, 0, 0, 4}}) {
        EXPECT_EQ(GraphicsHelper::FetchRenderTarget(target, bad), nullptr);
        EXPECT_EQ(GraphicsHelper::FetchRenderTargetFast(target, bad), nullptr);
    }
    EXPECT_TRUE(console().Contains(LogType::Error, "outside the render target"));
    EXPECT_EQ(RenderTexture::active(), &other);
    // The active target points at a local object, so it is cleared before that object goes out of
    // scope.
    RenderTexture::SetActive(nullptr);
}

TEST_F(GraphicsHelperTest, RecolouringCellsChecksSamplingAndBounds) {
    Texture2D texture(64, 64);
    texture.SetName("Board");
    GraphicsHelper::ClearTexture(texture, Color::white());
    // Taken after the clearing, so that the later checks count only uploads caused by recolouring.
    const int uploads = texture.uploadCount();

    // 64 is not a multiple of 3, so cells of that size would not tile the texture. A size of 0 is
    // reported in the same way.
    GraphicsHelper::ChangePixelColor(texture, {0, 0}, Color::red(), 3, 3);
    EXPECT_TRUE(console().Contains(LogType::Error,
                                   "<GraphicsUtils>Error on sampling size for the texture Board "
                                   "(Texture2D)Samples : [3, 3] : Size :(64,64)"));
    GraphicsHelper::ChangePixelColor(texture, {0, 0}, Color::red(), 0, 4);
    EXPECT_TRUE(console().Contains(LogType::Error, "Samples : [0, 4]"));

    // With cells of 4 x 4 pixels, cell (15, 15) starts at pixel 15 * 4 = 60, so 60 to 63 turn red.
    // The loop begins at 56 to see that the neighbouring cells stay white.
    GraphicsHelper::ChangePixelColor(texture, {15, 15}, Color::red(), 4, 4, true);
    for (int x = 56; x < 64; ++x)
        for (int y = 56; y < 64; ++y)
            EXPECT_EQ(texture.GetPixel(x, y), x >= 60 && y >= 60 ? Color::red() : Color::white())
                << x << "," << y;
    EXPECT_EQ(texture.uploadCount(), uploads + 1);

    struct Bad {
        Vector2Int cell;
        std::string first;
    };
    // The message gives the first pixel of the cell: 16 * 4 = 64 is one past the edge, and -1 * 4
    // is -4. For 1 << 30 the product is 2 to the power 32, which would wrap to 0 in 32 bits and
    // look in bounds; the report shows it held at the largest int instead.
    for (const Bad& b :
         {Bad{{16, 0}, "(64, 0)"}, Bad{{0, -1}, "(0, -4)"}, Bad{{1 << 30, 0}, "(2147483647, 0)"}}) {
        GraphicsHelper::ChangePixelColor(texture, b.cell, Color::blue(), 4, 4);
        EXPECT_TRUE(console().Contains(LogType::Error, "<GraphicsUtils>Out of bounds position : " + b.first +
                                                           " for the texture: Board (Texture2D)"))
            << b.first;
    }
    // Without a cell size the position is taken as the pixel itself.
    GraphicsHelper::ChangePixelColor(texture, {2, 3}, Color::blue());
    EXPECT_EQ(texture.GetPixel(2, 3), Color::blue());
    EXPECT_EQ(texture.uploadCount(), uploads + 1) << "not applied unless asked";

    struct InBounds {
        Vector2Int position;
        bool inside;
    };
    for (InBounds c : {InBounds{{0, 0}, true}, InBounds{{63, 63}, true}, InBounds{{64, 0}, false},
                       InBounds{{0, 64}, false}, InBounds{{-1, 5}, false}})
        EXPECT_EQ(GraphicsHelper::IsInBounds(texture, c.position), c.inside);
}

TEST_F(GraphicsHelperTest, CopiesSpritesAndWrappedTextures) {
    Texture2D from(128, 32);
    Paint(from);
    Texture2D target(64, 64);
    GraphicsHelper::ClearTexture(target, Color::black());
    const int uploads = target.uploadCount();
    GraphicsHelper::CopyTexture(target, from);
    EXPECT_EQ(target.GetPixel(63, 31), from.GetPixel(63, 31));
    EXPECT_EQ(target.GetPixel(0, 0), from.GetPixel(0, 0));
    EXPECT_EQ(target.GetPixel(10, 32), Color::black()) << "only the 64 x 32 overlap is copied";
    EXPECT_EQ(target.uploadCount(), uploads);

    auto sprite = GraphicsHelper::CreateSpriteOnTexture(from);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), &from);
    EXPECT_EQ(sprite->rect().width, 128.f);
    EXPECT_EQ(sprite->rect().height, 32.f);
    // The pivot is measured in pixels and sits at the centre: half of 128 and half of 32.
    EXPECT_EQ(sprite->pivot(), Vector2(64, 16));

    auto wrapped = GraphicsHelper::CreateExternalTexture(from);
    EXPECT_EQ(wrapped->width(), 128);
    EXPECT_EQ(wrapped->height(), 32);
    EXPECT_EQ(wrapped->format(), TextureFormat::RGB24);
    EXPECT_EQ(wrapped->mipmapCount(), 1);
    // Both objects hold the same native pointer, so the wrapper refers to the existing device
    // texture and not to a second one.
    EXPECT_EQ(wrapped->GetNativeTexturePtr(), from.GetNativeTexturePtr());
    EXPECT_FALSE(wrapped->isReadable()) << "its pixels stay on the device";
    // Gives the check above its weight: equal pointers would prove nothing if unrelated textures
    // also reported the same one.
    EXPECT_NE(from.GetNativeTexturePtr(), target.GetNativeTexturePtr());
    EXPECT_EQ(GraphicsHelper::GetCompressedFormatARGB(), TextureFormat::ETC2_RGBA8);
    EXPECT_EQ(GraphicsHelper::GetCompressedFormatRGB(), TextureFormat::ETC2_RGB);
}

}  // namespace
}  // namespace Engine::Testing
