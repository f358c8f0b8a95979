#pragma once
// Stores a texture as a file of the persistent data folder and reads it back, raw (four floats a pixel
// behind a 12-byte header) or compressed (a JPG image behind a 4-byte header). The first 32-bit integer
// of a file tells the layout; every number in the files is 4 bytes, little-endian. The file name is the
// caller's, unchanged.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "Engine/Rendering/Texture2D.h"
#include "Z_External/QuorvelFramework/Save/SaveFile.h"

namespace Quorvel::Save {

class TextureSave {
public:
    static constexpr int colorSize = 16;
    static constexpr int unknownId = 2147483647;
    static constexpr int textureCompressedId = 0x1234;
    static constexpr int textureRawId = 0x12345;
    // Largest width or height a raw file may claim; anything above is refused before allocating.
    static constexpr int kMaxRawTextureSide = 16384;

    static void SaveTextureRaw(const Engine::Texture2D& texture, std::string_view filename,
                               SaveFile::WriteProperty write);
    static void SaveTextureCompressed(const Engine::Texture2D& texture, std::string_view filename,
                                      int quality, SaveFile::WriteProperty write);
    // None when the file is missing or is neither layout.
    static std::unique_ptr<Engine::Texture2D> LoadTexture(std::string_view filename);

    static std::unique_ptr<Engine::Texture2D> Internal_LoadTextureRaw(std::span<const std::uint8_t> data);
    static std::unique_ptr<Engine::Texture2D> Internal_LoadTextureCompressed(
        std::span<const std::uint8_t> data);

    // Little-endian 32-bit values at a byte index; writes grow the array when needed, reads past its end
    // give 0.
    static void SetInt(std::vector<std::uint8_t>& array, std::size_t index, std::int32_t val);
    static void SetFloat(std::vector<std::uint8_t>& array, std::size_t index, float val);
    static std::int32_t GetInt(std::span<const std::uint8_t> array, std::size_t index);
    static float GetFloat(std::span<const std::uint8_t> array, std::size_t index);

private:
    // The common first step of both saves: false when the file exists and must be kept.
    static bool MayWrite(std::string_view filename, SaveFile::WriteProperty write);
    static void ReportUnsaved(const Engine::Texture2D& texture, std::string_view filename,
                              const char* reason);
};

}  // namespace Quorvel::Save
