#pragma once
// A box collider: `center` and `size` in the object's local space.
#include "Engine/Physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    Vector3 center = Vector3::zero();  // authored
    Vector3 size = Vector3::one();     // authored

    void SetCenter(Vector3 value) { SetField(center, value); }
    void SetSize(Vector3 value) { SetField(size, value); }

    ColliderShapeKey shapeKey(Vector3 lossyScale) const override;
    detail::ColliderShape BuildShape(const ColliderShapeKey& key) const override;

protected:
    Vector3 ClosestPointInShape(const ColliderShapeKey& key, const btCollisionShape& shape,
                                Vector3 local) const override;

private:
    BOOST_DESCRIBE_CLASS(BoxCollider, (Collider), (center, size), (), ())
};

}  // namespace Engine
