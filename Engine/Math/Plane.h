#pragma once

#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// The points p with Dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    // Normal is Cross(b - a, c - a) normalised: the side the clockwise triangle a, b, c faces.
    Plane(Vector3 a, Vector3 b, Vector3 c);

    // Distance along the ray to the plane. A parallel ray gives false and 0; a plane behind the ray
    // gives false and a negative distance.
    bool Raycast(const Ray& ray, float& enter) const;
    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(Vector3 a, Vector3 b) const;
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }
    void Flip();
    Plane flipped() const;
    // Moves the plane by translation.
    void Translate(Vector3 translation);
    static Plane Translate(Plane plane, Vector3 translation);
};

}  // namespace Engine
