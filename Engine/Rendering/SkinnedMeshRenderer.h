#pragma once
// Draws a mesh deformed by a skeleton: the bones in the mesh's bind order, and the root bone.
#include <vector>

#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/Renderer.h"

namespace Engine {

class SkinnedMeshRenderer : public Renderer {
public:
    Ref<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    Bounds localBounds;
    bool updateWhenOffscreen = false;

    // `localBounds` carried through the root bone (the object's own transform without one).
    Bounds bounds() const override;

    BOOST_DESCRIBE_CLASS(SkinnedMeshRenderer, (Renderer),
                         (sharedMesh, bones, rootBone, localBounds, updateWhenOffscreen), (), ())
};

}  // namespace Engine
