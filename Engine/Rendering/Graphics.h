#pragma once
// Device-side texture copies: texels move between textures and render targets without a CPU read-back
// (a Texture2D's CPU copy is updated too, so tests can read the result). Meshes drawn without a scene object
// are queued during the frame and drawn by its render; the record of the last render can be read.
#include <vector>

#include "Engine/Core/Ref.h"
#include "Engine/Math/Matrix4x4.h"

namespace Engine {

class Material;
class Mesh;
class Texture;

struct MeshDraw {
    Ref<Mesh> mesh;
    Matrix4x4 matrix;
    Ref<Material> material;
    int layer = 0;
};

class Graphics {
public:
    // Draws `mesh` placed by `matrix` with `material` on `layer` in this frame's render.
    static void DrawMesh(Mesh& mesh, const Matrix4x4& matrix, Material* material, int layer = 0);
    // What the last render drew, in call order.
    static const std::vector<MeshDraw>& drawnMeshes();
    // The render: the queued draws become the last render's record. Nothing is allocated once both
    // lists have grown to the frame's size.
    static void FlushDraws();
    static void ResetDraws();

    // The whole of mip level 0; the sizes must match.
    static void CopyTexture(const Texture& source, Texture& destination);
    // A block of `width` x `height` texels from (srcX, srcY) of a source level to (dstX, dstY) of a
    // destination level. Slices (elements) are always 0 for 2D textures.
    static void CopyTexture(const Texture& source, int srcElement, int srcMip, int srcX, int srcY, int width,
                            int height, Texture& destination, int dstElement, int dstMip, int dstX, int dstY);
};

}  // namespace Engine
