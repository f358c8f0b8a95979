/*
 * Turns textures into byte arrays and back. Both saves first ask MayWrite, then check that the
 * texture is readable, build the whole file in memory and write it atomically, so a refused save
 * leaves an existing file as it was. LoadTexture reads the leading id and passes all the bytes, id
 * included, to the loader for that layout. The loaders return null for data they cannot use. All
 * numbers go through SetInt and GetInt, which fix the byte order.
 */
#include "Z_External/QuorvelFramework/Save/TextureSave.h"

#include <bit>
#include <string>

#include "Engine/IO/PersistentFiles.h"
#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Save {

using Engine::PersistentFiles;

namespace {
// Id at byte 0, width at 4, height at 8; the pixels start at 12. Saving and loading both rely on
// these offsets.
constexpr std::size_t kRawHeaderSize = 12;
constexpr std::size_t kCompressedHeaderSize = 4;
}  // namespace

void TextureSave::SetInt(std::vector<std::uint8_t>& array, std::size_t index, std::int32_t val) {
    // Growth is exactly as far as needed: writing at index 12 of a 12-byte array makes it 16 bytes
    // long.
    if (array.size() < index + 4) array.resize(index + 4);
    const auto bits = static_cast<std::uint32_t>(val);
    // Lowest byte first, whatever the machine's own order: 0x12345 is stored as 45 23 01 00.
    for (int i = 0; i < 4; ++i) array[index + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

void TextureSave::SetFloat(std::vector<std::uint8_t>& array, std::size_t index, float val) {
    // The bit pattern is stored, not a rounded number: 1.0f travels as 0x3F800000.
    SetInt(array, index, std::bit_cast<std::int32_t>(val));
}

std::int32_t TextureSave::GetInt(std::span<const std::uint8_t> array, std::size_t index) {
    // A 0 from here can also be a stored 0, so the loaders check the data's size before they rely
    // on a value.
    if (index + 4 > array.size()) return 0;
    std::uint32_t bits = 0;
    // Each byte is widened to unsigned before the shift; a plain byte would become a signed int,
    // and a high byte of 0x80 or more would run into its sign bit.
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(array[index + i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

float TextureSave::GetFloat(std::span<const std::uint8_t> array, std::size_t index) {
    return std::bit_cast<float>(GetInt(array, index));
}

bool TextureSave::MayWrite(std::string_view filename, SaveFile::WriteProperty write) {
    // With Replace the file's existence is not even looked up.
    return write == SaveFile::WriteProperty::Replace || !SaveFile::SavedFileExist(filename);
}

// The reason is joined directly to the file name, so it must begin with a space.
void TextureSave::ReportUnsaved(const Engine::Texture2D& texture, std::string_view filename,
                                const char* reason) {
    Log::LogMsg(Log::MsgType::Error, "TextureSave",
                "Unable to save texture " + texture.name() + " to " + std::string(filename) + reason);
}

void TextureSave::SaveTextureRaw(const Engine::Texture2D& texture, std::string_view filename,
                                 SaveFile::WriteProperty write) {
    if (!MayWrite(filename, write)) return;
    if (!texture.isReadable()) return ReportUnsaved(texture, filename, " The texture is not readable");
    const std::vector<Engine::Color> pixels = texture.GetPixels();
    std::vector<std::uint8_t> bytes;
    // A 2 x 2 texture takes 12 + 4 * 16 = 76 bytes. This only reserves room; the array's size
    // still grows with each SetInt.
    bytes.reserve(kRawHeaderSize + pixels.size() * colorSize);
    SetInt(bytes, 0, textureRawId);
    SetInt(bytes, 4, texture.width());
    SetInt(bytes, 8, texture.height());
    std::size_t at = kRawHeaderSize;
    for (const Engine::Color& c : pixels) {
        // The order r, g, b, a must match the order in which Internal_LoadTextureRaw reads them.
        for (float channel : {c.r, c.g, c.b, c.a}) {
            SetFloat(bytes, at, channel);
            at += 4;
        }
    }
    PersistentFiles::WriteAtomic(filename, std::span<const std::uint8_t>(bytes));
}

void TextureSave::SaveTextureCompressed(const Engine::Texture2D& texture, std::string_view filename,
                                        int quality, SaveFile::WriteProperty write) {
    if (!MayWrite(filename, write)) return;
    if (!texture.isReadable()) return ReportUnsaved(texture, filename, " The texture is not readable");
    const std::vector<std::uint8_t> jpg = texture.EncodeToJPG(quality);
    // Stops before a file with an id and no image is written, which the loader would refuse.
    if (jpg.empty())
        return ReportUnsaved(texture, filename,
                             " The texture is not compressible, use SaveTextureRaw instead");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kCompressedHeaderSize + jpg.size());
    SetInt(bytes, 0, textureCompressedId);
    // Appends at the array's end, so the array must hold just the 4-byte id at this point.
    bytes.insert(bytes.end(), jpg.begin(), jpg.end());
    PersistentFiles::WriteAtomic(filename, std::span<const std::uint8_t>(bytes));
}

std::unique_ptr<Engine::Texture2D> TextureSave::LoadTexture(std::string_view filename) {
    if (!SaveFile::SavedFileExist(filename)) return nullptr;
    const auto bytes = PersistentFiles::ReadAllBytes(filename);
    if (!bytes || bytes->size() < 4) return nullptr;
    switch (GetInt(*bytes, 0)) {
        case textureRawId:
            return Internal_LoadTextureRaw(*bytes);
        case textureCompressedId:
            return Internal_LoadTextureCompressed(*bytes);
        default:
            return nullptr;
    }
}

std::unique_ptr<Engine::Texture2D> TextureSave::Internal_LoadTextureRaw(std::span<const std::uint8_t> data) {
    if (data.size() < kRawHeaderSize) return nullptr;
    const std::int32_t width = GetInt(data, 4);
    const std::int32_t height = GetInt(data, 8);
    // The header is untrusted: sizes are checked, in 64 bits, before anything is allocated.
    if (width <= 0 || height <= 0 || width > kMaxRawTextureSide || height > kMaxRawTextureSide) {
        Log::LogMsg(Log::MsgType::Warning, "TextureSave",
                    "Refused raw texture data claiming " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels (each side must be 1 to " +
                        std::to_string(kMaxRawTextureSide) + ")");
        return nullptr;
    }
    // At the largest allowed sides this is 16384 * 16384 = 268435456 pixels, or 4294967296 bytes,
    // one more than 32 unsigned bits can hold.
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Short data is refused here, so the reads below never fall back to GetInt's 0. Extra bytes
    // after the last pixel are ignored.
    if (data.size() < kRawHeaderSize + pixelCount * colorSize) return nullptr;
    std::vector<Engine::Color> pixels(pixelCount);
    std::size_t at = kRawHeaderSize;
    for (Engine::Color& c : pixels) {
        c = {GetFloat(data, at), GetFloat(data, at + 4), GetFloat(data, at + 8), GetFloat(data, at + 12)};
        at += colorSize;
    }
    // Float pixels, so what was saved comes back unchanged.
    auto texture =
        std::make_unique<Engine::Texture2D>(width, height, Engine::TextureFormat::RGBAFloat, false);
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

std::unique_ptr<Engine::Texture2D> TextureSave::Internal_LoadTextureCompressed(
    std::span<const std::uint8_t> data) {
    // Exactly 4 bytes is refused too: that is an id with no image behind it.
    if (data.size() <= kCompressedHeaderSize) return nullptr;
    auto texture = std::make_unique<Engine::Texture2D>(1, 1);
    // The id is cut off so that the decoder gets the image from its first byte.
    if (!texture->LoadImage(std::vector<std::uint8_t>(data.begin() + kCompressedHeaderSize, data.end()))) {
        Log::LogMsg(Log::MsgType::Warning, "TextureSave",
                    "The compressed texture data holds no readable image");
        return nullptr;
    }
    return texture;
}

}  // namespace Quorvel::Save
