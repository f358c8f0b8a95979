#pragma once
// Built-in unit shapes: a cube of side 1, a sphere of diameter 1 and a capsule of diameter 1 and height 2
// along y, each centred on its origin. Their meshes are shared and live as long as the program.
#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Mesh.h"

namespace Engine {

enum class PrimitiveType { Cube = 0, Sphere = 1, Capsule = 2 };

// The shared mesh of a primitive.
Mesh& PrimitiveMesh(PrimitiveType type);
// A new object named "Cube", "Sphere" or "Capsule" with the mesh in a filter, a mesh renderer on the
// default material and the matching collider.
GameObject& CreatePrimitive(PrimitiveType type);

}  // namespace Engine
