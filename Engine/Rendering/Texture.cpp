/*
 * Sizes, allocates and filters a mip chain stored as one vector of colours per level. Allocate
 * must set the size first because every level's size is derived from it.
 */
#include "Engine/Rendering/Texture.h"

#include <algorithm>

namespace Engine {

int Texture::MipWidth(int mip) const {
    return std::max(1, texWidth >> mip);
}
int Texture::MipHeight(int mip) const {
    return std::max(1, texHeight >> mip);
}

int Texture::FullChainLength(int width, int height) {
    int count = 1;
    // Counts halvings of the longer side: 256 x 64 takes 8 steps from 256 to 1, so 9 levels.
    for (int size = std::max(width, height); size > 1; size >>= 1) ++count;
    return count;
}

void Texture::Allocate(int width, int height, int mipCount, Color fill) {
    texWidth = width;
    texHeight = height;
    levels.assign(std::max(1, mipCount), {});
    for (int mip = 0; mip < mipmapCount(); ++mip)
        levels[mip].assign(size_t(MipWidth(mip)) * size_t(MipHeight(mip)), fill);
}

void Texture::RebuildMips() {
    // Goes from large to small, since each level reads the one just rebuilt.
    for (int mip = 1; mip < mipmapCount(); ++mip) {
        const std::vector<Color>& above = levels[mip - 1];
        const int aboveWidth = MipWidth(mip - 1);
        const int aboveHeight = MipHeight(mip - 1);
        const int w = MipWidth(mip);
        const int h = MipHeight(mip);
        std::vector<Color>& level = levels[mip];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Average the 2 x 2 block above, clamped at odd edges.
                const int x0 = std::min(2 * x, aboveWidth - 1), x1 = std::min(2 * x + 1, aboveWidth - 1);
                // With only one row above, 2 * y + 1 = 1 is clamped to 0; that row counts twice
                // and the weights still sum to 1.
                const int y0 = std::min(2 * y, aboveHeight - 1), y1 = std::min(2 * y + 1, aboveHeight - 1);
                level[size_t(y) * w + x] =
                    (above[size_t(y0) * aboveWidth + x0] + above[size_t(y0) * aboveWidth + x1] +
                     above[size_t(y1) * aboveWidth + x0] + above[size_t(y1) * aboveWidth + x1]) *
                    0.25f;
            }
    }
}

}  // namespace Engine
