#pragma once
// A capsule that walks: Move slides along walls, steps up ledges no higher than `stepOffset`, refuses
// slopes steeper than `slopeLimit` (and slides down them) and keeps `skinWidth` between itself and what
// it touches. It is a collider of its own, standing upright, and counts as a moving body for triggers.
#include <vector>

#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/PhysicsTypes.h"

namespace Engine {

class CharacterController : public Collider {
public:
    Vector3 center = Vector3::zero();  // authored
    float radius = 0.5f;               // authored
    float height = 2.f;                // authored, caps included
    float slopeLimit = 45.f;           // authored, degrees
    float stepOffset = 0.3f;           // authored
    float skinWidth = 0.08f;           // authored

    // Moves by `motion` against the world at once and returns which sides touched something.
    CollisionFlags Move(Vector3 motion);

    bool isGrounded() const { return HasFlag(flags, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags; }
    // Distance actually travelled by the last Move over the frame time.
    Vector3 velocity() const { return currentVelocity; }

    void SetCenter(Vector3 value) { SetField(center, value); }
    void SetRadius(float value) { SetField(radius, value); }
    void SetHeight(float value) { SetField(height, value); }

    ColliderShapeKey shapeKey(Vector3 lossyScale) const override;
    detail::ColliderShape BuildShape(const ColliderShapeKey& key) const override;

protected:
    Vector3 ClosestPointInShape(const ColliderShapeKey& key, const btCollisionShape& shape,
                                Vector3 local) const override;

private:
    void ReportHits();

    CollisionFlags flags = CollisionFlags::None;
    Vector3 currentVelocity;
    std::vector<ControllerColliderHit> hits;  // of the last Move, reused

    BOOST_DESCRIBE_CLASS(CharacterController, (Collider),
                         (center, radius, height, slopeLimit, stepOffset, skinWidth), (), ())
};

}  // namespace Engine
