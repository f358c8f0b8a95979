#pragma once
// Operations on 2D textures and render targets for scene and tool code: wrapping a device texture,
// extracting a mip level, reading a render target back, sprites over whole textures, recolouring pixel
// cells with bounds checks, clearing and copying.
#include <memory>
#include <utility>

#include "Engine/Math/Color.h"
#include "Engine/Math/RectInt.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Rendering/RenderTexture.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/Texture2D.h"

namespace Quorvel::Helper {

class GraphicsHelper {
public:
    GraphicsHelper() = delete;

    // A texture of `texture`'s size over its device texture; no pixels are copied.
    static std::unique_ptr<Engine::Texture2D> CreateExternalTexture(
        const Engine::Texture& texture, Engine::TextureFormat format = Engine::TextureFormat::RGB24,
        bool mipChain = false, bool linear = false);

    static Engine::TextureFormat GetCompressedFormatARGB() { return Engine::TextureFormat::ETC2_RGBA8; }
    static Engine::TextureFormat GetCompressedFormatRGB() { return Engine::TextureFormat::ETC2_RGB; }

    // The size of a mip level, never below 1; the level is taken modulo 32.
    static std::pair<int, int> GetMipMapSize(const Engine::Texture& texture, int mipLevel);
    // The level as an ARGB32 texture of its own; null, with an error, for a level the texture lacks.
    static std::unique_ptr<Engine::Texture2D> GetMipMapTexture(const Engine::Texture2D& baseTexture,
                                                               int mipLevel, bool useMipMap = false);

    // Device copies of the whole render target or a region of it into a new ARGB32 texture without a mip
    // chain; the pixels are not read back to main memory. Null, with an error, for a region outside it.
    static std::unique_ptr<Engine::Texture2D> FetchRenderTargetFast(
        const Engine::RenderTexture& renderTexture);
    static std::unique_ptr<Engine::Texture2D> FetchRenderTargetFast(
        const Engine::RenderTexture& renderTexture, const Engine::RectInt& rectToFetch);
    // Read-backs into a new default texture; the active render target is left as it was. Null, with an
    // error, for a region outside the render target.
    static std::unique_ptr<Engine::Texture2D> FetchRenderTarget(Engine::RenderTexture& renderTexture);
    static std::unique_ptr<Engine::Texture2D> FetchRenderTarget(Engine::RenderTexture& renderTexture,
                                                                const Engine::RectInt& rectToFetch);

    static std::unique_ptr<Engine::Sprite> CreateSpriteOnTexture(Engine::Texture2D& texture);

    // Paints the cell `pixelPos` of `pixelSampleX` x `pixelSampleY` pixels; sample sizes must divide the
    // texture's size and the cell must start inside it, else an error and nothing changes.
    static void ChangePixelColor(Engine::Texture2D& texture, Engine::Vector2Int pixelPos, Engine::Color color,
                                 int pixelSampleX = 1, int pixelSampleY = 1, bool applyChanges = false);
    static bool IsInBounds(const Engine::Texture& texture, Engine::Vector2Int position);
    // Every pixel becomes `color`; the texture is uploaded.
    static void ClearTexture(Engine::Texture2D& texture, Engine::Color color);
    // The overlapping block at (0, 0), in main memory; `target` is not uploaded.
    static void CopyTexture(Engine::Texture2D& target, const Engine::Texture2D& from);
};

}  // namespace Quorvel::Helper
