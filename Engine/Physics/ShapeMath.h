#pragma once
// Nearest points on the primitive shapes, in the shape's own frame. Engine-internal.
#include <btBulletDynamicsCommon.h>
#include <algorithm>
#include <memory>

#include "Engine/Math/Vector3.h"

namespace Engine::detail {

inline Vector3 ClosestOnBox(Vector3 local, Vector3 halfExtents) {
    return {std::clamp(local.x, -halfExtents.x, halfExtents.x),
            std::clamp(local.y, -halfExtents.y, halfExtents.y),
            std::clamp(local.z, -halfExtents.z, halfExtents.z)};
}

inline Vector3 ClosestOnSphere(Vector3 local, float radius) {
    const float length = local.magnitude();
    return length <= radius ? local : local * (radius / length);
}

// A capsule of total `height` along axis 0 (x), 1 (y) or 2 (z).
inline Vector3 ClosestOnCapsule(Vector3 local, float radius, float height, int axis) {
    const float half = std::max(0.f, height * 0.5f - radius);
    Vector3 segment;
    segment[axis] = std::clamp(local[axis], -half, half);
    const Vector3 away = local - segment;
    return segment + ClosestOnSphere(away, radius);
}

// Bullet's capsule along the given axis; its height excludes the two caps.
inline std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis) {
    const float cylinder = std::max(0.f, height - 2.f * radius);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

}  // namespace Engine::detail
