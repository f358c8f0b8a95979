#pragma once
// Draws the mesh of the object's MeshFilter.
#include "Engine/Rendering/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer {
public:
    // The filter's mesh bounds in world space; the object's position when it has no mesh.
    Bounds bounds() const override;

    BOOST_DESCRIBE_CLASS(MeshRenderer, (Renderer), (), (), ())
};

}  // namespace Engine
