/*
 * Builds planes, intersects them with rays, and flips or moves them, keeping the normal and
 * distance in step.
 */
#include "Engine/Math/Plane.h"

namespace Engine {

// The distance uses the member normal, already unit length because it is declared first.
Plane::Plane(Vector3 inNormal, Vector3 inPoint)
    : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = -GetDistanceToPoint(ray.origin) / along;
    // A ray starting on the plane gives 0 and false.
    return enter > 0.0f;
}

bool Plane::SameSide(Vector3 a, Vector3 b) const {
    const float da = GetDistanceToPoint(a);
    const float db = GetDistanceToPoint(b);
    // Points on the plane count as behind it, as in GetSide.
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

void Plane::Flip() {
    normal = -normal;
    distance = -distance;
}

Plane Plane::flipped() const {
    Plane p = *this;
    p.Flip();
    return p;
}

void Plane::Translate(Vector3 translation) {
    // Moving y = 0 up by 3 gives distance -3, so y - 3 = 0.
    distance -= Vector3::Dot(normal, translation);
}

Plane Plane::Translate(Plane plane, Vector3 translation) {
    plane.Translate(translation);
    return plane;
}

}  // namespace Engine
