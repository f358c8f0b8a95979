// PNG and JPG images, through the decoder and into a texture, and the texture save files that hold them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/IO/PersistentFiles.h"
#include "Engine/Rendering/ImageCodec.h"
#include "Engine/Rendering/Texture2D.h"
#include "Fuzz/FuzzSupport.h"
#include "Z_External/QuorvelFramework/Save/TextureSave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Start();
    const std::vector<std::uint8_t> bytes(data, data + size);
    Engine::ImageCodec::DecodedImage image;
    std::string error;
    if (Engine::ImageCodec::Decode(bytes, image, error)) {
        const auto pixels =
            static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
        if (image.width < 1 || image.height < 1 || pixels > Engine::ImageCodec::kMaxPixels ||
            image.rgba.size() != pixels * 4)
            Fuzz::Fail("a decoded image breaks the size limits or its pixel count");
        // Small images go on into a texture (large ones only cost time: the decode is what is tried here).
        if (pixels <= 256 * 256) {
            Engine::Texture2D texture(1, 1);
            if (!texture.LoadImage(bytes) || texture.width() != image.width ||
                texture.height() != image.height)
                Fuzz::Fail("a decoded image did not load into a texture of its size");
        }
    } else if (error.empty() || !image.rgba.empty()) {
        Fuzz::Fail("a refused image gave no reason or kept pixels");
    }
    // The same bytes as a texture save file (raw pixels or a compressed image behind a header).
    Engine::PersistentFiles::WriteAllBytes("fuzz.texture", bytes);
    if (auto texture = Quorvel::Save::TextureSave::LoadTexture("fuzz.texture"))
        if (texture->width() < 1 || texture->height() < 1)
            Fuzz::Fail("a texture save file gave an empty texture");
    return 0;
}
