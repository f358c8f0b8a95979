#pragma once
// PNG and JPG coding of 8-bit pixel rows (top row first), for textures.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::ImageCodec {

// The largest image a decode accepts, checked from the header before any pixel is allocated.
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;
// What a decoder may take for itself besides the pixels (PNG metadata chunks, JPG coefficient buffers).
constexpr std::size_t kMaxPngChunkBytes = 8u << 20;
constexpr std::size_t kMaxJpgWorkingBytes = 128u << 20;
// Progressive JPGs are a handful of scans; thousands only burn time.
constexpr int kMaxJpgScans = 100;

std::vector<uint8_t> EncodePng(int width, int height, int channels, const uint8_t* rows);
std::vector<uint8_t> EncodeJpg(int width, int height, int channels, const uint8_t* rows, int quality);

struct DecodedImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    bool isPng = false;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first
};
// False, with the reason in `error` and `out` left empty, when the bytes are not an image the codec reads.
bool Decode(const std::vector<uint8_t>& data, DecodedImage& out, std::string& error);

}  // namespace Engine::ImageCodec
