/*
 * Keeps a texture's pixels in memory as float colours and moves them between callers, the active
 * render target and PNG or JPG bytes. Colours set by callers pass through Quantize, so they hold
 * only what the format can store. The pixel methods start from CheckReadable, except LoadImage,
 * which makes the texture readable again. Setting pixels changes one mip level; Apply then
 * rebuilds the smaller levels and counts the upload.
 */
#include "Engine/Rendering/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/ImageCodec.h"
#include "Engine/Rendering/RenderTexture.h"

ENGINE_REGISTER_TYPE(Engine::Texture2D, Engine::Object, "Engine.Texture2D")

namespace Engine {

namespace {
// Snaps a channel to one of 256 steps but keeps it a float: 0.5 * 255 = 127.5 rounds to 128,
// stored as 128 / 255, about 0.502.
float Byte(float channel) {
    return std::round(Mathf::Clamp01(channel) * 255.0f) / 255.0f;
}
// Uses the same clamp and rounding as Byte, so a value already snapped there encodes to that same
// step.
uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

// Alpha8 counts as having alpha, so its PNG is written with four channels, white with varying
// alpha.
bool HasAlpha(TextureFormat format) {
    return format != TextureFormat::RGB24 && format != TextureFormat::ETC2_RGB;
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, bool /*linear*/)
    : textureFormat(format) {
    if (width <= 0 || height <= 0) {
        Console::LogError("Texture2D: size " + std::to_string(width) + " x " + std::to_string(height) +
                          " is not valid; made a 1 x 1 texture");
        width = height = 1;
    }
    // Quantize reads textureFormat, already set by the initialiser list. The fill therefore starts
    // with alpha 1 in the RGB formats and with white colour channels in Alpha8.
    Allocate(width, height, mipChain ? FullChainLength(width, height) : 1, Quantize(Color::clear()));
}

std::unique_ptr<Texture2D> Texture2D::CreateExternalTexture(int width, int height, TextureFormat format,
                                                            bool mipChain, bool linear,
                                                            const void* nativeTex) {
    // The constructor still allocates levels, which is what makes the size and mipmapCount()
    // answer correctly; clearing readable then keeps callers from taking that fill for the
    // device's pixels.
    auto texture = std::make_unique<Texture2D>(width, height, format, mipChain, linear);
    texture->nativeTexture = nativeTex;
    texture->readable = false;
    return texture;
}

bool Texture2D::CheckReadable(const char* operation) const {
    if (readable) return true;
    Console::LogError(std::string("Texture2D '") + name() + "' is not readable: " + operation +
                      " needs its pixels in memory");
    return false;
}

// Maps a colour to what the format can hold: floats pass unclamped, Alpha8 keeps only alpha and
// turns the colour white, and the RGB formats force alpha to 1.
Color Texture2D::Quantize(Color c) const {
    switch (textureFormat) {
        case TextureFormat::RGBAFloat:
            return c;
        case TextureFormat::Alpha8:
            return {1.0f, 1.0f, 1.0f, Byte(c.a)};
        case TextureFormat::RGB24:
        case TextureFormat::ETC2_RGB:
            return {Byte(c.r), Byte(c.g), Byte(c.b), 1.0f};
        default:
            return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    }
}

int Texture2D::WrapCoordinate(int value, int size) const {
    // The C++ remainder keeps the sign of the dividend: for size 4, -1 % 4 is -1, and adding 4
    // before the second remainder gives 3.
    if (wrapMode == TextureWrapMode::Repeat) return ((value % size) + size) % size;
    return std::clamp(value, 0, size - 1);
}

Color Texture2D::GetPixel(int x, int y, int mip) const {
    // An unreadable texture logs an error, while a mip out of range gives clear silently; the mip
    // must be checked before MipWidth shifts by it.
    if (!CheckReadable("GetPixel") || !ValidMip(mip)) return Color::clear();
    const int w = MipWidth(mip), h = MipHeight(mip);
    return Level(mip)[size_t(WrapCoordinate(y, h)) * w + WrapCoordinate(x, w)];
}

void Texture2D::SetPixel(int x, int y, Color color, int mip) {
    if (!CheckReadable("SetPixel") || !ValidMip(mip)) return;
    const int w = MipWidth(mip), h = MipHeight(mip);
    // Unlike GetPixel, a write does not wrap, so a shape drawn over one edge does not reappear at
    // the opposite one.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    Level(mip)[size_t(y) * w + x] = Quantize(color);
}

std::vector<Color> Texture2D::GetPixels(int mip) const {
    if (!CheckReadable("GetPixels") || !ValidMip(mip)) return {};
    return Level(mip);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight, int mip) const {
    if (!CheckReadable("GetPixels") || !ValidMip(mip)) return {};
    const int w = MipWidth(mip), h = MipHeight(mip);
    // The block must fit entirely, and one that does not is refused rather than cropped. A block
    // of zero width or height passes and gives an empty result.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > w || y + blockHeight > h) {
        Console::LogError("Texture2D '" + name() + "': GetPixels block is outside the texture");
        return {};
    }
    std::vector<Color> out;
    out.reserve(size_t(blockWidth) * blockHeight);
    for (int row = y; row < y + blockHeight; ++row)
        for (int col = x; col < x + blockWidth; ++col) out.push_back(Level(mip)[size_t(row) * w + col]);
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors, int mip) {
    // Checked here as well as in the block overload, because MipWidth shifts by the mip before
    // that overload runs.
    if (!ValidMip(mip)) return;
    SetPixels(0, 0, MipWidth(mip), MipHeight(mip), colors, mip);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors,
                          int mip) {
    if (!CheckReadable("SetPixels") || !ValidMip(mip)) return;
    const int w = MipWidth(mip), h = MipHeight(mip);
    // Everything is checked before the first write, so a refused call changes no pixel. More
    // colours than the block needs are accepted and the rest ignored.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > w || y + blockHeight > h ||
        colors.size() < size_t(blockWidth) * blockHeight) {
        Console::LogError("Texture2D '" + name() + "': SetPixels needs " +
                          std::to_string(blockWidth * blockHeight) + " colours inside the texture");
        return;
    }
    size_t i = 0;
    for (int row = y; row < y + blockHeight; ++row)
        for (int col = x; col < x + blockWidth; ++col)
            Level(mip)[size_t(row) * w + col] = Quantize(colors[i++]);
}

std::vector<Color32> Texture2D::GetPixels32(int mip) const {
    std::vector<Color32> out;
    // GetPixels makes the checks; when it refuses, the loop has nothing to convert and the result
    // is empty.
    for (const Color& c : GetPixels(mip)) out.push_back(static_cast<Color32>(c));
    return out;
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors, int mip) {
    std::vector<Color> converted;
    converted.reserve(colors.size());
    for (const Color32& c : colors) converted.push_back(static_cast<Color>(c));
    SetPixels(converted, mip);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    if (!CheckReadable("Apply")) return;
    // Overwrites levels 1 and up from level 0, so pass updateMipmaps as false to keep smaller
    // levels that were set by hand.
    if (updateMipmaps) RebuildMips();
    ++uploads;
    // This comes last, and from then on a further Apply is refused with an error.
    if (makeNoLongerReadable) readable = false;
}

// Rejects a bad size before changing anything. It does not ask for readability and leaves the
// readable flag as it was.
bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool hasMipMap) {
    if (width <= 0 || height <= 0) {
        Console::LogError("Texture2D '" + name() + "': cannot take the size " + std::to_string(width) +
                          " x " + std::to_string(height));
        return false;
    }
    // The format must be set before Allocate's arguments are built, since Quantize uses it for the
    // fill.
    textureFormat = format;
    Allocate(width, height, hasMipMap ? FullChainLength(width, height) : 1, Quantize(Color::clear()));
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps) {
    if (!CheckReadable("ReadPixels")) return;
    RenderTexture* active = RenderTexture::active();
    if (!active) {
        Console::LogError("Texture2D '" + name() + "': ReadPixels needs an active render target");
        return;
    }
    // The rectangle is in pixels of the render target and is rounded to whole ones; a width or
    // height that rounds to zero or less copies nothing.
    const int x0 = Mathf::RoundToInt(source.x), y0 = Mathf::RoundToInt(source.y);
    const int w = Mathf::RoundToInt(source.width), h = Mathf::RoundToInt(source.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = x0 + x, sy = y0 + y;
            // Source pixels outside the target are skipped, so their destination keeps its old
            // colour. SetPixel in turn drops destinations outside this texture.
            if (sx < 0 || sy < 0 || sx >= active->width() || sy >= active->height()) continue;
            SetPixel(destX + x, destY + y, active->GetPixel(sx, sy));
        }
    // Only level 0 was written above. No upload is counted here; that takes a call to Apply.
    if (recalculateMipMaps) RebuildMips();
}

// Packs level 0 into bytes for the encoders and reports the channel count through `channels`. It
// makes no readability check, so callers do that first. In a 3 x 2 RGBA texture, y = 0 is written
// at byte (2 - 1 - 0) * 3 * 4 = 12, the second row of the file.
std::vector<uint8_t> Texture2D::TopDownRgba(int& channels, bool withAlpha) const {
    channels = withAlpha ? 4 : 3;
    const int w = width(), h = height();
    std::vector<uint8_t> rows(size_t(w) * h * channels);
    const std::vector<Color>& pixels = Level(0);
    for (int y = 0; y < h; ++y) {
        // Image files store the top row first; our row 0 is the bottom.
        uint8_t* out = rows.data() + size_t(h - 1 - y) * w * channels;
        for (int x = 0; x < w; ++x) {
            const Color& c = pixels[size_t(y) * w + x];
            *out++ = ToByte(c.r);
            *out++ = ToByte(c.g);
            *out++ = ToByte(c.b);
            if (withAlpha) *out++ = ToByte(c.a);
        }
    }
    return rows;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    if (!CheckReadable("EncodeToPNG")) return {};
    int channels = 0;
    // TopDownRgba sets channels, so it has to run before the encoder call that reads it.
    const std::vector<uint8_t> rows = TopDownRgba(channels, HasAlpha(textureFormat));
    std::vector<uint8_t> png = ImageCodec::EncodePng(width(), height(), channels, rows.data());
    if (png.empty()) Console::LogError("Texture2D '" + name() + "': PNG encoding failed");
    return png;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    if (!CheckReadable("EncodeToJPG")) return {};
    int channels = 0;
    const std::vector<uint8_t> rows = TopDownRgba(channels, false);  // JPG has no alpha
    std::vector<uint8_t> jpg = ImageCodec::EncodeJpg(width(), height(), channels, rows.data(), quality);
    if (jpg.empty()) Console::LogError("Texture2D '" + name() + "': JPG encoding failed");
    return jpg;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& data, bool markNonReadable) {
    ImageCodec::DecodedImage image;
    std::string error;
    // Decoding goes into a separate image first, so bad data leaves the size, format and pixels
    // untouched.
    if (!ImageCodec::Decode(data, image, error)) {
        Console::LogError("Texture2D '" + name() + "': LoadImage could not read " +
                          std::to_string(data.size()) + " bytes as PNG or JPG: " + error);
        return false;
    }
    // Must precede Apply, which refuses an unreadable texture; this lets an image be loaded into a
    // texture made unreadable earlier.
    readable = true;
    // mipmapCount() is read before the levels are replaced, so the texture keeps its choice of
    // having a mip chain or not.
    Reinitialize(image.width, image.height, image.isPng ? TextureFormat::RGBA32 : TextureFormat::RGB24,
                 mipmapCount() > 1);
    std::vector<Color>& pixels = Level(0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The decoded image has four bytes per pixel for JPG too, with the top row first. In a
            // 2 x 2 image, pixel (1, 0) comes from index (2 - 1 - 0) * 2 + 1 = 3, byte 12.
            const uint8_t* p = image.rgba.data() + (size_t(image.height - 1 - y) * image.width + x) * 4;
            pixels[size_t(y) * image.width + x] =
                Quantize(static_cast<Color>(Color32{p[0], p[1], p[2], p[3]}));
        }
    // The loop filled only level 0, so the mips are rebuilt here whatever the caller asked for;
    // markNonReadable takes effect after that.
    Apply(true, markNonReadable);
    return true;
}

}  // namespace Engine
