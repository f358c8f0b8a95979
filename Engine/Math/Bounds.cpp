/*
 * Grows, tests and measures against an axis-aligned box. Everything but Expand works on the two
 * corners derived from centre and extents, and Encapsulate writes the corners back through
 * SetMinMax. The ray test without a distance and SqrDistance build on their fuller counterparts.
 */
#include "Engine/Math/Bounds.h"

#include <utility>

namespace Engine {

void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

// Two opposite corners are enough, since they carry the lowest and highest value on each axis.
void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

void Bounds::Expand(float amount) {
    // Halved because extents are half the size: an amount of 2 moves each face out by 1.
    extents += Vector3::one() * (amount * 0.5f);
}

void Bounds::Expand(Vector3 amount) {
    extents += amount * 0.5f;
}

bool Bounds::Contains(Vector3 point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min(), hi = max();
    const Vector3 otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slabs: narrow [enter, exit] along the ray axis by axis.
    const Vector3 lo = min(), hi = max();
    // Starting at 0 rejects boxes behind the origin and gives distance 0 from inside.
    float enter = 0.0f;
    float exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        // A ray parallel to this slab never crosses its planes, so only the origin's place between
        // them matters; dividing could give infinity or NaN.
        if (Mathf::Abs(direction) < 1e-12f) {
            if (origin < lo[axis] || origin > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float near = (lo[axis] - origin) / direction;
        float far = (hi[axis] - origin) / direction;
        // With a negative direction the ray meets the high face first. For a slab from 2 to 4,
        // origin 5 and direction -1, the quotients 3 and 1 become near 1, far 3.
        if (near > far) std::swap(near, far);
        enter = Mathf::Max(enter, near);
        exit = Mathf::Min(exit, far);
        if (enter > exit) {
            distance = 0.0f;
            return false;
        }
    }
    distance = enter;
    return true;
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance = 0.0f;
    return IntersectRay(ray, distance);
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    // Clamps per axis, so a point inside comes back unchanged and SqrDistance gives 0 for it.
    return Vector3::Max(min(), Vector3::Min(point, max()));
}

float Bounds::SqrDistance(Vector3 point) const {
    return (ClosestPoint(point) - point).sqrMagnitude();
}

}  // namespace Engine
