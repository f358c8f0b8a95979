#pragma once
// A sphere collider: `center` in the object's local space, `radius` scaled by the largest axis scale.
#include "Engine/Physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    Vector3 center = Vector3::zero();  // authored
    float radius = 0.5f;               // authored

    void SetCenter(Vector3 value) { SetField(center, value); }
    void SetRadius(float value) { SetField(radius, value); }

    ColliderShapeKey shapeKey(Vector3 lossyScale) const override;
    detail::ColliderShape BuildShape(const ColliderShapeKey& key) const override;

protected:
    Vector3 ClosestPointInShape(const ColliderShapeKey& key, const btCollisionShape& shape,
                                Vector3 local) const override;

private:
    BOOST_DESCRIBE_CLASS(SphereCollider, (Collider), (center, radius), (), ())
};

}  // namespace Engine
