/*
 * Manages a renderer's material slots and decides whether a camera can see it. Reading a shared
 * material leaves the slots alone, while material() and materials() go through Instance(), which
 * swaps private copies into them. Visibility combines the enabled flag, the object's active state,
 * the layer and the virtual bounds().
 */
#include "Engine/Rendering/Renderer.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/RenderingSystem.h"

ENGINE_REGISTER_TYPE(Engine::Renderer, Engine::Component, "Engine.Renderer")

namespace Engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

Material* Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
}

void Renderer::SetSharedMaterial(Material* value) {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back(value);
    else
        sharedMaterials[0] = value;
}

// Returns this renderer's own material for a slot, growing the list when the slot does not exist
// yet. The copy replaces the shared material in the slot, so later calls find it among the owned
// instances and return it unchanged. Two slots holding the same asset still get separate copies.
// Copies stay owned until the renderer is destroyed, even if a slot is given another material.
Material* Renderer::Instance(size_t slot) {
    if (sharedMaterials.size() <= slot) sharedMaterials.resize(slot + 1);
    Material* shared = sharedMaterials[slot].get();
    for (auto& own : instances)
        if (own.get() == shared) return shared;
    auto copy = shared ? std::make_unique<Material>(*shared) : std::make_unique<Material>();
    copy->SetName((shared ? shared->name() : std::string("Default-Material")) + " (Instance)");
    Material* result = copy.get();
    instances.push_back(std::move(copy));
    sharedMaterials[slot] = result;
    return result;
}

Material* Renderer::material() {
    return Instance(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(Instance(i));
    return out;
}

Bounds Renderer::bounds() const {
    // A zero-size box at the object's position; types with real extents override this.
    return Bounds(transform().position(), Vector3::zero());
}

bool Renderer::isVisible() const {
    if (!enabledFlag || !gameObject().activeInHierarchy()) return false;
    const Bounds box = bounds();
    const int layer = gameObject().layer();
    for (const Camera* camera : RenderingSystem::Ensure().cameras())
        if (camera->IsLayerVisible(layer) && camera->FrustumContains(box)) return true;
    return false;
}

Bounds Renderer::TransformBounds(const Matrix4x4& toWorld, const Bounds& local) {
    const Vector3 lo = local.min(), hi = local.max();
    // Starting from a real corner, and not from an empty box at the origin, keeps the origin out
    // of the result.
    Bounds out(toWorld.MultiplyPoint3x4(lo), Vector3::zero());
    for (int corner = 1; corner < 8; ++corner) {
        // The three bits of the index choose low or high per axis: corner 5 (binary 101) takes
        // hi.x, lo.y, hi.z. All eight are needed because a rotation can make any of them the
        // outermost.
        const Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        out.Encapsulate(toWorld.MultiplyPoint3x4(p));
    }
    return out;
}

}  // namespace Engine
