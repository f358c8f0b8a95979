/*
 * Shows a touching pair from one side. Both sides read the same span of points, and `flip` turns
 * each normal round on the way out for the second side. The getters for body, object and transform
 * follow the other collider and give null without one.
 */
#include "Engine/Physics/Collision.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Collider.h"

namespace Engine {

Collision::Collision(Collider* self, Collider* other, std::span<const ContactPoint> contacts, bool flipped,
                     Vector3 relativeVelocity)
    : thisCollider(self), otherCollider(other), points(contacts), flip(flipped), relative(relativeVelocity) {}

Rigidbody* Collision::rigidbody() const {
    return otherCollider ? otherCollider->attachedRigidbody() : nullptr;
}
GameObject* Collision::gameObject() const {
    return otherCollider ? &otherCollider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return otherCollider ? &otherCollider->transform() : nullptr;
}

// Works on a copy, so the shared points stay as stored for the opposite side. With `flip`, a
// stored normal of (0, 1, 0) comes out as (0, -1, 0). An index out of range gives a default
// contact with null colliders.
ContactPoint Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount()) return {};
    ContactPoint c = points[static_cast<size_t>(index)];
    if (flip) c.normal = -c.normal;
    c.thisCollider = thisCollider;
    c.otherCollider = otherCollider;
    return c;
}

int Collision::GetContacts(std::vector<ContactPoint>& out) const {
    out.clear();
    for (int i = 0; i < contactCount(); ++i) out.push_back(GetContact(i));
    return contactCount();
}

Rigidbody* ControllerColliderHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
GameObject* ControllerColliderHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
Transform* ControllerColliderHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

}  // namespace Engine
