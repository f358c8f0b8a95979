/*
 * Turns an obstacle component into the world-space shape that gets carved, and keeps the component
 * listed with NavigationSystem while it is enabled.
 */
#include "Engine/Navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Navigation/NavigationSystem.h"

namespace Engine {

ENGINE_REGISTER_TYPE(Engine::NavMeshObstacle, Engine::Behaviour, "Engine.NavMeshObstacle")

NavObstacleShape NavMeshObstacle::WorldShape(float agentRadius) const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const Vector3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    NavObstacleShape s;
    s.center = t.TransformPoint(center);
    if (shape == NavMeshObstacleShape::Capsule) {
        s.kind = NavObstacleShape::Kind::Cylinder;
        // The larger horizontal scale keeps the circle around a stretched capsule: radius 0.5 at
        // scale (2, 1, 3) for agent radius 0.5 gives 0.5 * 3 + 0.5 = 2.
        s.radius = std::max(0.f, radius) * std::max(absScale.x, absScale.z) + agentRadius;
        s.height = std::max(0.f, height) * absScale.y;
    } else {
        s.kind = NavObstacleShape::Kind::Box;
        const Vector3 half = Vector3::Scale(size, absScale) * 0.5f;
        s.halfExtents = {std::fabs(half.x) + agentRadius, std::fabs(half.y), std::fabs(half.z) + agentRadius};
        // Only the yaw is kept, so a tilted box is carved as if it stood upright.
        s.yawRadians = t.eulerAngles().y * Mathf::Deg2Rad;
    }
    return s;
}

void NavMeshObstacle::OnEnable() {
    NavigationSystem::Get().AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
    NavigationSystem::Get().RemoveObstacle(*this);
}

}  // namespace Engine
