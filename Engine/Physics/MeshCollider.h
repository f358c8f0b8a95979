#pragma once
// A collider from an engine mesh: a static triangle mesh, or its convex hull (`convex`) for bodies.
// The mesh belongs to whoever made it; colliders of the same mesh share one triangle tree.
#include "Engine/Core/Ref.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Rendering/Mesh.h"

namespace Engine {

class MeshCollider : public Collider {
public:
    Ref<Mesh> sharedMesh;  // authored
    bool convex = false;   // authored

    void SetSharedMesh(Mesh* value) { SetField(sharedMesh, value); }
    void SetConvex(bool value) { SetField(convex, value); }

    ColliderShapeKey shapeKey(Vector3 lossyScale) const override;
    detail::ColliderShape BuildShape(const ColliderShapeKey& key) const override;

protected:
    Vector3 ClosestPointInShape(const ColliderShapeKey& key, const btCollisionShape& shape,
                                Vector3 local) const override;

private:
    BOOST_DESCRIBE_CLASS(MeshCollider, (Collider), (sharedMesh, convex), (), ())
};

}  // namespace Engine
