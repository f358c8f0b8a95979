#pragma once
// Base of every texture: a size, sampling settings and, headless, the texels themselves (mip level 0
// first), so that both CPU textures and render targets can be read back by tests and copies.
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "Engine/Core/Object.h"
#include "Engine/Math/Color.h"

namespace Engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
BOOST_DESCRIBE_ENUM(FilterMode, Point, Bilinear, Trilinear)
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
BOOST_DESCRIBE_ENUM(TextureWrapMode, Repeat, Clamp, Mirror, MirrorOnce)

class Texture : public Object {
public:
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    int anisoLevel = 1;

    int width() const { return texWidth; }
    int height() const { return texHeight; }
    int mipmapCount() const { return static_cast<int>(levels.size()); }
    // Size of one mip level: halved per level, never below 1.
    int MipWidth(int mip) const;
    int MipHeight(int mip) const;
    // The number of levels of a full chain for this size.
    static int FullChainLength(int width, int height);

    // The handle of the texture on the graphics device: the texture itself, or the device texture it wraps.
    const void* GetNativeTexturePtr() const { return nativeTexture ? nativeTexture : this; }

protected:
    Texture() = default;
    explicit Texture(std::string name) : Object(std::move(name)) {}
    // Reallocates every level; texels start as `fill`.
    void Allocate(int width, int height, int mipCount, Color fill);
    // Box-filters level 0 down the chain.
    void RebuildMips();
    bool ValidMip(int mip) const { return mip >= 0 && mip < mipmapCount(); }
    std::vector<Color>& Level(int mip) { return levels[mip]; }
    const std::vector<Color>& Level(int mip) const { return levels[mip]; }

    // Set on textures made around another texture's device texture.
    const void* nativeTexture = nullptr;

private:
    friend class Graphics;
    int texWidth = 0;
    int texHeight = 0;
    std::vector<std::vector<Color>> levels;

    BOOST_DESCRIBE_CLASS(Texture, (Object), (filterMode, wrapMode, anisoLevel), (), ())
};

}  // namespace Engine
