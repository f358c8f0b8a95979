/*
 * Ties a collider component to its record in the PhysicsWorld: enabling adds it, disabling or
 * destruction removes it, and field edits and queries go through the record while there is one.
 */
#include "Engine/Physics/Collider.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"

ENGINE_REGISTER_TYPE(Engine::Collider, Engine::Behaviour, "Engine.Collider")

namespace Engine {
namespace {

uint32_t nextOrder = 1;

}  // namespace

// Numbers colliders in order of creation, from 1 after a reset.
Collider::Collider() : order(nextOrder++) {}

Collider::~Collider() {
    if (record) PhysicsWorld::Instance().Remove(*this, false);
}

void Collider::ResetCreationOrder() {
    nextOrder = 1;
}

void Collider::OnEnable() {
    PhysicsWorld::Instance().Add(*this);
}
void Collider::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

void Collider::FieldsChanged() {
    if (record) PhysicsWorld::Instance().Sync(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return record && record->body ? record->body->rigidbody : nullptr;
}

Bounds Collider::bounds() const {
    if (!record || !record->shape.shape) return Bounds();
    btVector3 min, max;
    record->shape.shape->getAabb(PhysicsWorld::ShapeFrame(*record), min, max);
    Bounds b;
    b.SetMinMax(detail::ToEngine(min), detail::ToEngine(max));
    return b;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    // With no built shape the given point comes back unchanged.
    if (!record || !record->shape.shape) return position;
    const btTransform frame = PhysicsWorld::ShapeFrame(*record);
    // The subclass solves the query in the shape's frame, so the point is taken there and the
    // answer brought back to world space.
    const Vector3 local = detail::ToEngine(frame.invXform(detail::ToBullet(position)));
    const Vector3 nearest = ClosestPointInShape(record->key, *record->shape.shape, local);
    return detail::ToEngine(frame * detail::ToBullet(nearest));
}

}  // namespace Engine
