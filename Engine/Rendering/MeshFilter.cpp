/*
 * Switches an object from a shared mesh to a private copy on demand.
 */
#include "Engine/Rendering/MeshFilter.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::MeshFilter, Engine::Component, "Engine.MeshFilter")

namespace Engine {

MeshFilter::MeshFilter() = default;
MeshFilter::~MeshFilter() = default;

Mesh* MeshFilter::mesh() {
    Mesh* shared = sharedMesh.get();
    // Repeated calls return the same copy. If sharedMesh was pointed elsewhere meanwhile, a new
    // copy is made from that mesh and replaces the old one.
    if (instance && shared == instance.get()) return shared;
    auto copy = std::make_unique<Mesh>((shared ? shared->name() : std::string("Mesh")) + " Instance");
    if (shared) copy->CopyFrom(*shared);
    instance = std::move(copy);
    sharedMesh = instance.get();
    return instance.get();
}

void MeshFilter::SetMesh(Mesh* value) {
    sharedMesh = value;
    if (instance && value != instance.get()) instance.reset();
}

}  // namespace Engine
