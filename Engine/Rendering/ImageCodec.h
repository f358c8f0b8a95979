#pragma once
// PNG and JPG coding of 8-bit pixel rows (top row first), for textures.
#include <cstdint>
#include <vector>

namespace Engine::ImageCodec {

std::vector<uint8_t> EncodePng(int width, int height, int channels, const uint8_t* rows);
std::vector<uint8_t> EncodeJpg(int width, int height, int channels, const uint8_t* rows, int quality);

struct DecodedImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    bool isPng = false;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first
};
// False when the bytes are not an image the codec reads.
bool Decode(const std::vector<uint8_t>& data, DecodedImage& out);

}  // namespace Engine::ImageCodec
