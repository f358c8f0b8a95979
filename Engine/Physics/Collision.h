#pragma once
// What a collision callback receives: the other collider, its body, the contact points and how fast
// the two met; and what a character controller reports for each surface it ran into.
#include <span>
#include <vector>

#include "Engine/Math/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;
class CharacterController;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;          // from the other collider towards this one
    float separation = 0.f;  // negative while the colliders overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Seen from one side of a touching pair. Valid only during the callback it is passed to.
class Collision {
public:
    Collision() = default;
    Collision(Collider* self, Collider* other, std::span<const ContactPoint> contacts, bool flipped,
              Vector3 relativeVelocity);

    Collider* collider() const { return otherCollider; }
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
    // Velocity of the other collider relative to this one just before they met.
    Vector3 relativeVelocity() const { return relative; }

    int contactCount() const { return static_cast<int>(points.size()); }
    ContactPoint GetContact(int index) const;
    int GetContacts(std::vector<ContactPoint>& out) const;

private:
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    std::span<const ContactPoint> points;  // stored as seen from the pair's first collider
    bool flip = false;
    Vector3 relative;
};

// One surface the character controller hit during Move.
class ControllerColliderHit {
public:
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveLength = 0.f;

    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace Engine
