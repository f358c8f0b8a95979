#pragma once
// Device-side texture copies: texels move between textures and render targets without a CPU read-back
// (a Texture2D's CPU copy is updated too, so tests can read the result).
namespace Engine {

class Texture;

class Graphics {
public:
    // The whole of mip level 0; the sizes must match.
    static void CopyTexture(const Texture& source, Texture& destination);
    // A block of `width` x `height` texels from (srcX, srcY) of a source level to (dstX, dstY) of a
    // destination level. Slices (elements) are always 0 for 2D textures.
    static void CopyTexture(const Texture& source, int srcElement, int srcMip, int srcX, int srcY, int width,
                            int height, Texture& destination, int dstElement, int dstMip, int dstX, int dstY);
};

}  // namespace Engine
