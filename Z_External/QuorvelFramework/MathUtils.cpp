/*
 * Measures distances, directions and intersections, several of them on the ground plane alone.
 * Both point-to-line distances start from ClosestPointOnLine, which works in full 3D, and the two
 * ray-plane functions share one calculation. A ray that finds no plane is marked with
 * Quorvel::Math::NullVector3, not with this class's NullVector.
 */
#include "Z_External/QuorvelFramework/MathUtils.h"

#include <algorithm>
#include <cmath>

#include "Z_External/QuorvelFramework/Math.h"

using Engine::Vector3;

bool MathUtils::IsVector3Same(Vector3 first, Vector3 second, float eps) {
    return std::fabs(first.x - second.x) < eps && std::fabs(first.y - second.y) < eps &&
           std::fabs(first.z - second.z) < eps;
}

bool MathUtils::IsSameDirection(Vector3 first, Vector3 second, float eps) {
    constexpr float kRad2Deg = 57.29578f;
    const float d = std::sqrt(first.sqrMagnitude() * second.sqrMagnitude());
    float measured = 0.f;
    if (d >= 1e-15f)
        measured = std::acos(std::clamp(Vector3::Dot(first, second) / d, -1.f, 1.f)) * kRad2Deg * kRad2Deg;
    return measured <= eps;
}

bool MathUtils::IsSameOrientation(Vector3 first, Vector3 second, float eps) {
    return std::fabs(Vector3::Dot(first.normalized(), second.normalized())) >= 1.f - eps;
}

float MathUtils::DistanceXZ(Vector3 first, Vector3 second) {
    const float dx = first.x - second.x;
    const float dz = first.z - second.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool MathUtils::GetRayPlaneIntersection(const Engine::Ray& ray, Vector3 planeNormal, Vector3 planePoint,
                                        Vector3& intersection) {
    intersection = Quorvel::Math::NullVector3;
    const float den = Vector3::Dot(planeNormal, ray.direction);
    if (den == 0.f) return false;
    const float t = Vector3::Dot(planeNormal, ray.origin - planePoint) / den;
    // t counts backwards along the ray, so it is subtracted: from y = 5 straight down to y = 0,
    // den = -1 and t = -5.
    intersection = ray.origin - ray.direction * t;
    return true;
}

Vector3 MathUtils::GetRayPlaneIntersection(const Engine::Ray& ray, Vector3 planeNormal, Vector3 planePoint) {
    Vector3 intersection;
    GetRayPlaneIntersection(ray, planeNormal, planePoint, intersection);
    return intersection;
}

Vector3 MathUtils::ClosestPointOnLine(Vector3 point, Vector3 a, Vector3 b, bool limitOnLine) {
    const float length = (a - b).magnitude();
    const Vector3 u = (a - b).normalized();  // from b towards a: t = 0 is a, t = -length is b
    float t = Vector3::Dot(point - a, u);
    // The segment spans -length to 0 along u; with b 4 away from a, t = -6 becomes -4, which is b.
    if (limitOnLine) t = t < -length ? -length : std::min(t, 0.f);
    return a + u * t;
}

float MathUtils::PointLineDistance(Vector3 point, Vector3 a, Vector3 b, bool limitOnLine) {
    return Vector3::Distance(point, ClosestPointOnLine(point, a, b, limitOnLine));
}

float MathUtils::PointLineDistanceXZ(Vector3 point, Vector3 a, Vector3 b, bool limitOnLine) {
    return DistanceXZ(point, ClosestPointOnLine(point, a, b, limitOnLine));
}

Vector3 MathUtils::RandomInsideCircleXZ(float radius) {
    const Vector3 s = Engine::Random::insideUnitSphere();
    // Dropping y can only shorten the vector, so the point stays within radius of the centre.
    return {s.x * radius, 0.f, s.z * radius};
}
