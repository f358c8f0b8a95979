/*
 * Implements a render target as a plain array of colours on the CPU, plus one global slot naming
 * the active target. Pixel access and clearing work on level 0, the single level the constructor
 * allocates.
 */
#include "Engine/Rendering/RenderTexture.h"

#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/RenderingSystem.h"

ENGINE_REGISTER_TYPE(Engine::RenderTexture, Engine::Object, "Engine.RenderTexture")

namespace Engine {

namespace {
Ref<RenderTexture>& ActiveTarget() {
    static Ref<RenderTexture> target;
    return target;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depthBits(depth), targetFormat(format) {
    if (width <= 0 || height <= 0) {
        Console::LogError("RenderTexture: size " + std::to_string(width) + " x " + std::to_string(height) +
                          " is not valid; made a 1 x 1 target");
        // Both sides become 1 even if just one was bad, so 512 x 0 gives 1 x 1.
        width = height = 1;
    }
    Allocate(width, height, 1, Color::clear());
}

bool RenderTexture::Create() {
    // Only the flag changes here and in Release; the texels keep their contents.
    created = true;
    return true;
}

void RenderTexture::Release() {
    created = false;
}

Color RenderTexture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return Color::clear();
    // Texels lie row by row: at width 256, pixel (3, 2) is index 2 * 256 + 3 = 515. Widening y
    // first keeps the product from overflowing int.
    return Level(0)[size_t(y) * width() + x];
}

void RenderTexture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    Level(0)[size_t(y) * width() + x] = color;
}

void RenderTexture::Clear(Color color) {
    Level(0).assign(Level(0).size(), color);
}

RenderTexture* RenderTexture::active() {
    return ActiveTarget().get();
}

void RenderTexture::SetActive(RenderTexture* target) {
    // Clearing the target needs no registration, so RenderingSystem::Reset can pass null without
    // going back through Ensure.
    if (target) RenderingSystem::Ensure();
    ActiveTarget() = target;
}

}  // namespace Engine
