/*
 * Builds and edits 2D textures: wraps device textures, extracts mip levels, copies render targets
 * and paints pixels. Mip extraction, render target fetches and cell painting check their arguments
 * first, and a bad one is logged and ends in null or an unchanged texture. Render targets have two
 * routes out: a device-side copy, and a read-back that borrows the active render target. Pixel
 * edits reach the device only through Apply, which ClearTexture calls itself, ChangePixelColor
 * calls on request and CopyTexture leaves to its caller.
 */
#include "Z_External/QuorvelFramework/Helper/GraphicsHelper.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Text.h"
#include "Engine/Rendering/Graphics.h"
#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Helper {

using Engine::RectInt;
using Engine::RenderTexture;
using Engine::Texture2D;
using Engine::TextureFormat;

namespace {

std::string TextOf(const Engine::Texture& texture) {
    return texture.name() + " (Texture2D)";
}

bool RegionFits(const RenderTexture& target, const RectInt& rect) {
    // The far edges may equal the target's size: on a target 256 wide, x = 128 with width 128 ends
    // at 256 and passes, while x = 129 fails. Empty regions are refused too. The failure is logged
    // here, so callers simply return null.
    if (rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 && rect.xMax() <= target.width() &&
        rect.yMax() <= target.height())
        return true;
    Log::LogMsg(Log::MsgType::Error, "GraphicsHelper",
                "Region " + Engine::Text::Int2(rect.x, rect.y) + " " +
                    Engine::Text::Int2(rect.width, rect.height) + " is outside the render target " +
                    target.name() + " " + Engine::Text::Int2(target.width(), target.height()));
    return false;
}

}  // namespace

std::unique_ptr<Texture2D> GraphicsHelper::CreateExternalTexture(const Engine::Texture& texture,
                                                                 TextureFormat format, bool mipChain,
                                                                 bool linear) {
    // Only the size and the native pointer come from the source. The format, mip and linear
    // settings are the caller's word and are not compared with the source here.
    return Texture2D::CreateExternalTexture(texture.width(), texture.height(), format, mipChain, linear,
                                            texture.GetNativeTexturePtr());
}

std::pair<int, int> GraphicsHelper::GetMipMapSize(const Engine::Texture& texture, int mipLevel) {
    // Shifting an int by a negative amount or by 32 or more is undefined, so the level is masked
    // to 0..31: level 33 acts as 1.
    const int shift = mipLevel & 31;
    // Each level halves both sides, rounding down. A 256 x 64 texture is 32 x 8 at level 3; at
    // level 8 the height would shift to 0 and is raised to 1.
    return {std::max(1, texture.width() >> shift), std::max(1, texture.height() >> shift)};
}

std::unique_ptr<Texture2D> GraphicsHelper::GetMipMapTexture(const Texture2D& baseTexture, int mipLevel,
                                                            bool useMipMap) {
    // Checked before GetMipMapSize, which would wrap a bad level round to some size instead of
    // rejecting it.
    if (mipLevel < 0 || mipLevel >= baseTexture.mipmapCount()) {
        Log::LogMsg(Log::MsgType::Error, "GraphicsHelper",
                    "Unable to retrieve mip level " + std::to_string(mipLevel) +
                        " [Texture MipMap Count : " + std::to_string(baseTexture.mipmapCount()));
        return nullptr;
    }
    if (!baseTexture.isReadable()) {
        baseTexture.GetPixels(mipLevel);  // names the texture in the engine's error
        return nullptr;
    }
    // The new texture must have exactly the level's dimensions, since the pixel array written
    // below holds one colour for each pixel of that level.
    const auto [width, height] = GetMipMapSize(baseTexture, mipLevel);
    auto texture = std::make_unique<Texture2D>(width, height, TextureFormat::ARGB32, useMipMap);
    texture->SetPixels(baseTexture.GetPixels(mipLevel));
    texture->Apply();
    return texture;
}

std::unique_ptr<Texture2D> GraphicsHelper::FetchRenderTargetFast(const RenderTexture& renderTexture) {
    // The full rectangle goes through the same region check, so a render target with a zero side
    // gives null.
    return FetchRenderTargetFast(renderTexture, RectInt{0, 0, renderTexture.width(), renderTexture.height()});
}

std::unique_ptr<Texture2D> GraphicsHelper::FetchRenderTargetFast(const RenderTexture& renderTexture,
                                                                 const RectInt& rectToFetch) {
    if (!RegionFits(renderTexture, rectToFetch)) return nullptr;
    // The texture is exactly as large as the region, so the copy has to land at its origin. Code
    // that needs to read the pixels in main memory should use FetchRenderTarget instead.
    auto texture =
        std::make_unique<Texture2D>(rectToFetch.width, rectToFetch.height, TextureFormat::ARGB32, false);
    Engine::Graphics::CopyTexture(renderTexture, 0, 0, rectToFetch.x, rectToFetch.y, rectToFetch.width,
                                  rectToFetch.height, *texture, 0, 0, 0, 0);
    return texture;
}

std::unique_ptr<Texture2D> GraphicsHelper::FetchRenderTarget(RenderTexture& renderTexture) {
    return FetchRenderTarget(renderTexture, RectInt{0, 0, renderTexture.width(), renderTexture.height()});
}

std::unique_ptr<Texture2D> GraphicsHelper::FetchRenderTarget(RenderTexture& renderTexture,
                                                             const RectInt& rectToFetch) {
    if (!RegionFits(renderTexture, rectToFetch)) return nullptr;
    auto texture = std::make_unique<Texture2D>(rectToFetch.width, rectToFetch.height);
    // ReadPixels takes its data from the active render target, so the source is made active for
    // the read and the earlier one is put back afterwards. Without the restore, later drawing
    // would go to the wrong target.
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(&renderTexture);
    texture->ReadPixels(Engine::Rect{float(rectToFetch.x), float(rectToFetch.y), float(rectToFetch.width),
                                     float(rectToFetch.height)},
                        0, 0);
    texture->Apply();
    RenderTexture::SetActive(previous);
    return texture;
}

std::unique_ptr<Engine::Sprite> GraphicsHelper::CreateSpriteOnTexture(Texture2D& texture) {
    // The rectangle spans the whole texture and the pivot of one half on each axis puts the
    // sprite's origin at its centre.
    return Engine::Sprite::Create(texture,
                                  Engine::Rect{0, 0, float(texture.width()), float(texture.height())},
                                  Engine::Vector2{0.5f, 0.5f});
}

void GraphicsHelper::ChangePixelColor(Texture2D& texture, Engine::Vector2Int pixelPos, Engine::Color color,
                                      int pixelSampleX, int pixelSampleY, bool applyChanges) {
    const int width = texture.width();
    const int height = texture.height();
    // The positive tests come before the remainders because a zero sample size would divide by
    // zero. A 64 x 64 texture accepts samples of 16, giving 4 x 4 cells, but not 10, as 64 % 10
    // leaves 4.
    if (pixelSampleX <= 0 || pixelSampleY <= 0 || width % pixelSampleX != 0 || height % pixelSampleY != 0) {
        Log::LogMsg(Log::MsgType::Error, "GraphicsUtils",
                    "Error on sampling size for the texture " + TextOf(texture) + "Samples : [" +
                        std::to_string(pixelSampleX) + ", " + std::to_string(pixelSampleY) + "] : Size :(" +
                        std::to_string(width) + "," + std::to_string(height) + ")");
        return;
    }
    // In 64 bits: a hostile cell index must not overflow into the texture.
    const long long firstX = static_cast<long long>(pixelPos.x) * pixelSampleX;
    const long long firstY = static_cast<long long>(pixelPos.y) * pixelSampleY;
    // Checking the first pixel is enough: the samples divide the size, so a cell that starts
    // inside also ends inside. With width 64 and sample 16, cell 3 covers 48 to 63 and cell 4
    // starts at 64 and is refused.
    if (firstX < 0 || firstY < 0 || firstX >= width || firstY >= height) {
        // The start is clamped to the int range for the message, so a huge position shows as the
        // limit and not as a wrapped number.
        Log::LogMsg(Log::MsgType::Error, "GraphicsUtils",
                    "Out of bounds position : " +
                        Engine::Text::Int2(int(std::clamp<long long>(firstX, INT32_MIN, INT32_MAX)),
                                           int(std::clamp<long long>(firstY, INT32_MIN, INT32_MAX))) +
                        " for the texture: " + TextOf(texture));
        return;
    }
    for (int x = int(firstX); x < firstX + pixelSampleX; ++x)
        for (int y = int(firstY); y < firstY + pixelSampleY; ++y) texture.SetPixel(x, y, color);
    // When painting many cells, leave applyChanges false and call Apply once at the end, which
    // saves an upload per cell.
    if (applyChanges) texture.Apply();
}

bool GraphicsHelper::IsInBounds(const Engine::Texture& texture, Engine::Vector2Int position) {
    // Takes a pixel position, not a cell index; the upper limits are exclusive, so x = width is
    // already outside.
    return position.x >= 0 && position.x < texture.width() && position.y >= 0 &&
           position.y < texture.height();
}

void GraphicsHelper::ClearTexture(Texture2D& texture, Engine::Color color) {
    // Both sides are widened before multiplying, so the pixel count is not computed in int.
    texture.SetPixels(std::vector<Engine::Color>(size_t(texture.width()) * size_t(texture.height()), color));
    texture.Apply();
}

void GraphicsHelper::CopyTexture(Texture2D& target, const Texture2D& from) {
    // The smaller side wins on each axis, keeping both the read and the write in bounds: a 128 x
    // 64 target and a 64 x 128 source share a 64 x 64 block. Target pixels beyond it keep their
    // colours.
    const int width = std::min(target.width(), from.width());
    const int height = std::min(target.height(), from.height());
    target.SetPixels(0, 0, width, height, from.GetPixels(0, 0, width, height));
}

}  // namespace Quorvel::Helper
