#pragma once
// A CPU-side 2D texture: pixels set and read by code, uploaded with Apply, and coded to and from PNG and JPG.
// Pixel (0, 0) is the bottom-left corner; pixels are stored row by row from the bottom.
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Rect.h"
#include "Engine/Rendering/Texture.h"

namespace Engine {

enum class TextureFormat {
    Alpha8 = 1,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGBAFloat = 20,
    ETC2_RGB = 45,
    ETC2_RGBA8 = 47,
};
BOOST_DESCRIBE_ENUM(TextureFormat, Alpha8, RGB24, RGBA32, ARGB32, RGBAFloat, ETC2_RGB, ETC2_RGBA8)

class Texture2D : public Texture {
public:
    // The default texture of the engine: 32-bit RGBA with a mip chain.
    Texture2D() : Texture2D(2, 2) {}
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true,
              bool linear = false);

    // A texture object over an existing device texture (`nativeTex`, as GetNativeTexturePtr gives it): no
    // pixels are copied, and its pixels are not in main memory, so it is not readable.
    static std::unique_ptr<Texture2D> CreateExternalTexture(int width, int height, TextureFormat format,
                                                            bool mipChain, bool linear,
                                                            const void* nativeTex);

    TextureFormat format() const { return textureFormat; }
    bool isReadable() const { return readable; }
    // How many times the pixels were sent to the graphics device (Apply).
    int uploadCount() const { return uploads; }

    // Coordinates outside the texture wrap or clamp by `wrapMode`.
    Color GetPixel(int x, int y, int mip = 0) const;
    // Writes outside the texture are ignored.
    void SetPixel(int x, int y, Color color, int mip = 0);
    std::vector<Color> GetPixels(int mip = 0) const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight, int mip = 0) const;
    void SetPixels(const std::vector<Color>& colors, int mip = 0);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors,
                   int mip = 0);
    std::vector<Color32> GetPixels32(int mip = 0) const;
    void SetPixels32(const std::vector<Color32>& colors, int mip = 0);

    // Uploads the pixels; optionally rebuilds the mip chain from level 0 and drops the CPU copy.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // New size and format; the pixels are lost.
    bool Reinitialize(int width, int height, TextureFormat format, bool hasMipMap);
    bool Reinitialize(int width, int height) {
        return Reinitialize(width, height, textureFormat, mipmapCount() > 1);
    }

    // Copies a region of the active render target into this texture at (destX, destY).
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    // Empty on failure (unreadable texture), with an error naming the texture.
    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
    // Replaces size and pixels with a decoded PNG (RGBA32) or JPG (RGB24); false and unchanged on bad data.
    bool LoadImage(const std::vector<uint8_t>& data, bool markNonReadable = false);

private:
    bool CheckReadable(const char* operation) const;
    Color Quantize(Color color) const;
    int WrapCoordinate(int value, int size) const;
    std::vector<uint8_t> TopDownRgba(int& channelsOut, bool withAlpha) const;

    TextureFormat textureFormat = TextureFormat::RGBA32;
    bool readable = true;
    int uploads = 0;
};

}  // namespace Engine
