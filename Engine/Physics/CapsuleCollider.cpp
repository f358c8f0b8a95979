/*
 * Reduces a capsule to a key holding scaled radius, full height and axis, from which the shape and
 * the closest point are worked out.
 */
#include "Engine/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/ShapeMath.h"

ENGINE_REGISTER_TYPE(Engine::CapsuleCollider, Engine::Collider, "Engine.CapsuleCollider")

namespace Engine {

ColliderShapeKey CapsuleCollider::shapeKey(Vector3 scale) const {
    ColliderShapeKey key;
    key.scale = scale;
    key.center = Vector3::Scale(center, scale);
    const int axis = std::clamp(direction, 0, 2);
    const Vector3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    // The cross-section stays round, so the larger of the two scales across the axis sets the
    // radius.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::abs(radius) * across;
    // Height cannot fall below two radii: radius 0.5 and height 2 along y, under scale (1, 1, 3),
    // give radius 1.5 and height 3, a sphere.
    key.size = {r, std::max(std::abs(height) * s[axis], 2.f * r), static_cast<float>(axis)};
    return key;
}

detail::ColliderShape CapsuleCollider::BuildShape(const ColliderShapeKey& key) const {
    return {detail::MakeCapsule(key.size.x, key.size.y, static_cast<int>(key.size.z)), nullptr};
}

Vector3 CapsuleCollider::ClosestPointInShape(const ColliderShapeKey& key, const btCollisionShape&,
                                             Vector3 local) const {
    return detail::ClosestOnCapsule(local, key.size.x, key.size.y, static_cast<int>(key.size.z));
}

}  // namespace Engine
