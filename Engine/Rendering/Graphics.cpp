/*
 * Keeps two process-wide lists of mesh draws, one being filled and one recording the last flush,
 * and copies texel blocks between mip levels. DrawMesh appends to the queue, FlushDraws turns that
 * queue into the record, and drawnMeshes reads the record. The texture copies share no state with
 * the draw lists.
 */
#include "Engine/Rendering/Graphics.h"

#include <string>
#include <utility>

#include "Engine/Core/Console.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/RenderingSystem.h"
#include "Engine/Rendering/Texture.h"

namespace Engine {
namespace {
struct DrawLists {
    std::vector<MeshDraw> queued, drawn;
};
DrawLists& Draws() {
    static DrawLists lists;
    return lists;
}
}  // namespace

void Graphics::DrawMesh(Mesh& mesh, const Matrix4x4& matrix, Material* material, int layer) {
    RenderingSystem::Ensure();
    Draws().queued.push_back({Ref<Mesh>(mesh), matrix, Ref<Material>(material), layer});
}

const std::vector<MeshDraw>& Graphics::drawnMeshes() {
    return Draws().drawn;
}

void Graphics::FlushDraws() {
    DrawLists& lists = Draws();
    // Swapping turns the queue into the record without copying elements; clearing the old record
    // afterwards keeps its capacity. With 3 queued and 5 recorded draws, the result is 3 recorded
    // and none queued.
    std::swap(lists.queued, lists.drawn);
    lists.queued.clear();
}

void Graphics::ResetDraws() {
    Draws().queued.clear();
    Draws().drawn.clear();
}

void Graphics::CopyTexture(const Texture& source, Texture& destination) {
    if (source.width() != destination.width() || source.height() != destination.height()) {
        Console::LogError("Graphics.CopyTexture: '" + source.name() + "' and '" + destination.name() +
                          "' differ in size");
        return;
    }
    CopyTexture(source, 0, 0, 0, 0, source.width(), source.height(), destination, 0, 0, 0, 0);
}

void Graphics::CopyTexture(const Texture& source, int srcElement, int srcMip, int srcX, int srcY, int width,
                           int height, Texture& destination, int dstElement, int dstMip, int dstX, int dstY) {
    // Short-circuiting tests ValidMip before MipWidth and MipHeight are asked about that level. A
    // zero width or height passes and copies nothing.
    const bool inside =
        srcElement == 0 && dstElement == 0 && source.ValidMip(srcMip) && destination.ValidMip(dstMip) &&
        width >= 0 && height >= 0 && srcX >= 0 && srcY >= 0 && dstX >= 0 && dstY >= 0 &&
        srcX + width <= source.MipWidth(srcMip) && srcY + height <= source.MipHeight(srcMip) &&
        dstX + width <= destination.MipWidth(dstMip) && dstY + height <= destination.MipHeight(dstMip);
    if (!inside) {
        Console::LogError("Graphics.CopyTexture: the region does not fit '" + source.name() + "' and '" +
                          destination.name() + "'");
        return;
    }
    const std::vector<Color>& from = source.Level(srcMip);
    std::vector<Color>& to = destination.Level(dstMip);
    // Rows are packed at the width of their own mip level, so each side needs its own stride: dstX
    // 2, dstY 1 in a level 8 wide starts at index 10.
    const int fromWidth = source.MipWidth(srcMip), toWidth = destination.MipWidth(dstMip);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            to[size_t(dstY + y) * toWidth + dstX + x] = from[size_t(srcY + y) * fromWidth + srcX + x];
}

}  // namespace Engine
