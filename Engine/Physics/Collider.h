#pragma once
// Base of every collider. A collider without a rigid body above it is static: moving its transform moves
// it at the next physics step (or at Physics::SyncTransforms). Colliders take part while enabled on an
// active object; disabling one that overlaps something sends the exits at once.
#include <cstdint>
#include <utility>

#include "Engine/Core/Behaviour.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

class btCollisionShape;

namespace Engine {

class Mesh;
class Rigidbody;

namespace detail {
struct ColliderRecord;
struct ColliderShape;
}  // namespace detail

// Everything a collider's shape depends on; the world rebuilds the shape when it changes.
struct ColliderShapeKey {
    Vector3 center;
    Vector3 size;  // full box size, or (radius, height, direction) for round shapes, all scaled
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    bool convex = false;
    Vector3 scale = Vector3::one();
    bool operator==(const ColliderShapeKey&) const = default;
};

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;  // authored

    void SetIsTrigger(bool value) { SetField(isTrigger, value); }
    // The registered rigid body that moves this collider (on its object or above), or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider; empty while the collider is not in the world.
    Bounds bounds() const;
    // The point of the collider nearest to `position`; `position` itself when it lies inside.
    Vector3 ClosestPoint(Vector3 position) const;
    // Stable order of creation; events and overlap results follow it.
    uint32_t creationOrder() const { return order; }

    // Engine-internal: the shape as the world builds it, from the transform's lossy scale.
    virtual ColliderShapeKey shapeKey(Vector3 lossyScale) const = 0;
    virtual detail::ColliderShape BuildShape(const ColliderShapeKey& key) const = 0;
    // Engine-internal: a fresh world numbers its colliders from the start again.
    static void ResetCreationOrder();

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Nearest point in the shape's own frame (centred, rotated with the object, already scaled).
    virtual Vector3 ClosestPointInShape(const ColliderShapeKey& key, const btCollisionShape& shape,
                                        Vector3 local) const = 0;
    // The setters' one body: writes an authored field, then applies the fields at once.
    template <class T, class V>
    void SetField(T& field, V&& value) {
        field = std::forward<V>(value);
        FieldsChanged();
    }
    // Re-reads the authored fields after a setter changed one.
    void FieldsChanged();

private:
    friend class PhysicsWorld;
    uint32_t order;
    detail::ColliderRecord* record = nullptr;

    BOOST_DESCRIBE_CLASS(Collider, (Behaviour), (isTrigger), (), ())
};

}  // namespace Engine
