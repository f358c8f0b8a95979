/*
 * Turns the authored centre and size into a scaled key, then builds the Bullet shape and answers
 * closest-point queries from that key's size, both around the shape's own origin.
 */
#include "Engine/Physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/ShapeMath.h"

ENGINE_REGISTER_TYPE(Engine::BoxCollider, Engine::Collider, "Engine.BoxCollider")

namespace Engine {

ColliderShapeKey BoxCollider::shapeKey(Vector3 scale) const {
    ColliderShapeKey key;
    key.scale = scale;
    key.center = Vector3::Scale(center, scale);
    // A mirrored scale flips the centre but not the size: centre 1 and size 1 under scale -2 give
    // centre -2 and size 2.
    key.size = {std::abs(size.x * scale.x), std::abs(size.y * scale.y), std::abs(size.z * scale.z)};
    return key;
}

detail::ColliderShape BoxCollider::BuildShape(const ColliderShapeKey& key) const {
    const Vector3 half = key.size * 0.5f;
    auto box = std::make_unique<btBoxShape>(detail::ToBullet(half));
    // Bullet keeps its margin inside the box; thin boxes need a thinner one.
    const float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.05 gives a margin of 0.01; from 0.2 upwards it stays at 0.04.
    box->setMargin(std::clamp(smallest * 0.2f, 0.f, 0.04f));
    return {std::move(box), nullptr};
}

Vector3 BoxCollider::ClosestPointInShape(const ColliderShapeKey& key, const btCollisionShape&,
                                         Vector3 local) const {
    return detail::ClosestOnBox(local, key.size * 0.5f);
}

}  // namespace Engine
