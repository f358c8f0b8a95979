/*
 * Reduces the authored sphere and its object's scale to a key, from which both the Bullet shape
 * and nearest-point queries take the final radius.
 */
#include "Engine/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/ShapeMath.h"

ENGINE_REGISTER_TYPE(Engine::SphereCollider, Engine::Collider, "Engine.SphereCollider")

namespace Engine {

ColliderShapeKey SphereCollider::shapeKey(Vector3 scale) const {
    ColliderShapeKey key;
    key.scale = scale;
    key.center = Vector3::Scale(center, scale);
    // A sphere cannot stretch per axis, so the largest absolute scale wins: radius 0.5 at scale
    // (1, -3, 2) gives 1.5.
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    key.size = {std::abs(radius) * largest, 0.f, 0.f};
    return key;
}

detail::ColliderShape SphereCollider::BuildShape(const ColliderShapeKey& key) const {
    // A sphere points into no shared mesh data, hence the null.
    return {std::make_unique<btSphereShape>(key.size.x), nullptr};
}

Vector3 SphereCollider::ClosestPointInShape(const ColliderShapeKey& key, const btCollisionShape&,
                                            Vector3 local) const {
    // Points inside come back unchanged.
    return detail::ClosestOnSphere(local, key.size.x);
}

}  // namespace Engine
