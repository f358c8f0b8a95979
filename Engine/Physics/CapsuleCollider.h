#pragma once
// A capsule collider: `height` is the full length including both caps, along `direction`
// (0 = x, 1 = y, 2 = z) of the object's local space.
#include "Engine/Physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center = Vector3::zero();  // authored
    float radius = 0.5f;               // authored
    float height = 2.f;                // authored
    int direction = 1;                 // authored

    void SetCenter(Vector3 value) { SetField(center, value); }
    void SetRadius(float value) { SetField(radius, value); }
    void SetHeight(float value) { SetField(height, value); }
    void SetDirection(int value) { SetField(direction, value); }

    ColliderShapeKey shapeKey(Vector3 lossyScale) const override;
    detail::ColliderShape BuildShape(const ColliderShapeKey& key) const override;

protected:
    Vector3 ClosestPointInShape(const ColliderShapeKey& key, const btCollisionShape& shape,
                                Vector3 local) const override;

private:
    BOOST_DESCRIBE_CLASS(CapsuleCollider, (Collider), (center, radius, height, direction), (), ())
};

}  // namespace Engine
