#include "Engine/Rendering/ImageCodec.h"

#include <algorithm>
#include <cstring>

// The coders live in this translation unit only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Engine::ImageCodec {

namespace {
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, int channels, const uint8_t* rows) {
    std::vector<uint8_t> out;
    if (!stbi_write_png_to_func(Append, &out, width, height, channels, rows, width * channels)) out.clear();
    return out;
}

std::vector<uint8_t> EncodeJpg(int width, int height, int channels, const uint8_t* rows, int quality) {
    std::vector<uint8_t> out;
    const int q = std::clamp(quality, 1, 100);
    if (!stbi_write_jpg_to_func(Append, &out, width, height, channels, rows, q)) out.clear();
    return out;
}

bool Decode(const std::vector<uint8_t>& data, DecodedImage& out) {
    if (data.empty()) return false;
    int w = 0, h = 0, channels = 0;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(data.data());
    const int length = static_cast<int>(data.size());
    if (!stbi_info_from_memory(bytes, length, &w, &h, &channels)) return false;
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
    if (!pixels) return false;
    out.width = w;
    out.height = h;
    out.hasAlpha = channels == 2 || channels == 4;
    out.isPng = length >= 8 && std::memcmp(bytes, "\x89PNG", 4) == 0;
    out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace Engine::ImageCodec
