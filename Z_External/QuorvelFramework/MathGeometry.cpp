/*
 * Solves the line, plane, rectangle and ground-angle problems of Math::Geometry. The harder
 * functions build on the simpler ones: a ray against a rectangle becomes a line against a
 * rectangle, which first finds the hit on the rectangle's plane and then projects it on the two
 * sides. Out points are set to Math::NullVector3 before the search, so a failed one leaves that
 * marker behind. In the plane and rectangle tests a ray counts as a whole line, so a hit behind
 * its origin is accepted.
 */
#include <algorithm>
#include <cmath>

#include "Engine/Math/Quaternion.h"
#include "Z_External/QuorvelFramework/Math.h"

namespace Quorvel {

using Engine::RectInt;
using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Geometry = Math::Geometry;

namespace {
constexpr float kRad2DegF = 57.29578f;

// Projection of v on onto; zero when onto has no length to speak of.
Vector3 ProjectOn(Vector3 v, Vector3 onto) {
    const float dd = Vector3::Dot(onto, onto);
    if (dd < Engine::Mathf::Epsilon) return Vector3::zero();
    // Dividing by dd makes the length of onto cancel out: (3, 4, 0) on (2, 0, 0) is (2, 0, 0) * 6
    // / 4 = (3, 0, 0).
    return onto * (Vector3::Dot(v, onto) / dd);
}
}  // namespace

Vector3 Geometry::RotatePointAroundPivot(Vector3 point, Vector3 pivot, Vector3 angles) {
    return Engine::Quaternion::Euler(angles) * (point - pivot) + pivot;
}

float Geometry::AngleBetweenVectorAxisYAbs(Vector3 first, Vector3 second) {
    const Vector3 a = Vector3{first.x, 0.f, first.z}.normalized();
    const Vector3 b = Vector3{second.x, 0.f, second.z}.normalized();
    const float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0.f;
    return std::acos(std::clamp(Vector3::Dot(a, b) / d, -1.f, 1.f)) * kRad2DegF;
}

float Geometry::AngleBetweenVectorAxisY(Vector3 first, Vector3 second) {
    const float angle = AngleBetweenVectorAxisYAbs(first, second);
    // The sign is positive when turning from +z towards +x: first (0, 0, 1) and second (1, 0, 0)
    // give 1 and so +90, and swapping them gives -90.
    return first.z * second.x - first.x * second.z < 0.f ? -angle : angle;
}

Vector3 Geometry::SetVectorLength(Vector3 vector, float length) {
    return vector.normalized() * length;
}

RectInt Geometry::CropBoundsForAdjust(Vector2Int size, RectInt bounds) {
    bounds.SetXMin(std::max(bounds.xMin(), 0));
    bounds.SetXMax(std::min(bounds.xMax(), size.x));
    bounds.SetYMin(std::max(bounds.yMin(), 0));
    bounds.SetYMax(std::min(bounds.yMax(), size.y));
    return bounds;
}

RectInt Geometry::CropBoundsLocal(RectInt bounds, RectInt cropped) {
    // Makes the corner of cropped relative to bounds: a crop at (12, 5) in bounds at (10, 5)
    // starts at (2, 0).
    return {cropped.xMin() - bounds.xMin(), cropped.yMin() - bounds.yMin(), cropped.width, cropped.height};
}

bool Geometry::VectorSameDirection(Vector3 a, Vector3 b) {
    return (a.normalized() - b.normalized()).sqrMagnitude() < 9.9999994e-11f;
}

bool Geometry::VectorSameDirection(Vector3 a, Vector3 b, float eps) {
    // eps is a slack on the cosine, not an angle: 0.01 accepts up to about 8 degrees.
    return Vector3::Dot(a.normalized(), b.normalized()) >= 1.f - eps;
}

Vector2 Geometry::ClosestPointOnLine2D(Vector2 point, Vector2 a, Vector2 b) {
    const Vector2 u = (a - b).normalized();
    // u enters twice, so its sign does not matter. For a (0, 0), b (4, 0) and point (3, 5), u is
    // (-1, 0), the dot is -3 and the result is (3, 0).
    return a + u * Vector2::Dot(point - a, u);
}

bool Geometry::LineIntersectRay2D(Vector2 rayOrigin, Vector2 rayDirection, Vector2 a, Vector2 b) {
    const Vector2 c = ClosestPointOnLine2D(rayOrigin, a, b);
    return Vector2::Dot(c - rayOrigin, rayDirection.normalized()) > 0.f;
}

Vector3 Geometry::ClosestPointOnLine(Vector3 point, Vector3 a, Vector3 b) {
    const Vector3 u = (a - b).normalized();
    return a + u * Vector3::Dot(point - a, u);
}

Vector3 Geometry::ClosestPointOnSegment(Vector3 point, Vector3 a, Vector3 b) {
    const Vector3 d = b - a;
    const float dd = Vector3::Dot(d, d);
    if (dd == 0.f) return a;  // a point-like segment: its one point is the nearest
    // t is the fraction of the way from a to b. With a (0, 0, 0), b (4, 0, 0) and point (6, 1, 0)
    // it is 24 / 16 = 1.5, cut to 1, which gives b.
    float t = Vector3::Dot(point - a, d) / dd;
    t = t < 0.f ? 0.f : std::min(t, 1.f);
    return a + d * t;
}

bool Geometry::ClosestPointsOnTwoLines(Vector3 linePoint1, Vector3 lineVec1, Vector3 linePoint2,
                                       Vector3 lineVec2, Vector3& closestPointLine1,
                                       Vector3& closestPointLine2) {
    closestPointLine1 = Math::NullVector3;
    closestPointLine2 = Math::NullVector3;
    const float a = Vector3::Dot(lineVec1, lineVec1);
    const float b = Vector3::Dot(lineVec1, lineVec2);
    const float e = Vector3::Dot(lineVec2, lineVec2);
    // den is zero for parallel directions and also when either direction is zero; both out points
    // then keep the marker.
    const float den = a * e - b * b;
    if (den == 0.f) return false;
    const Vector3 r = linePoint1 - linePoint2;
    const float c = Vector3::Dot(lineVec1, r);
    const float f = Vector3::Dot(lineVec2, r);
    // s and t place the two points so that the line joining them is perpendicular to both lines.
    // For the x axis and a line through (3, 2, 5) along y, s = 3 and t = -2 give (3, 0, 0) and (3,
    // 0, 5).
    const float s = (b * f - c * e) / den;
    const float t = (a * f - c * b) / den;
    closestPointLine1 = linePoint1 + lineVec1 * s;
    closestPointLine2 = linePoint2 + lineVec2 * t;
    return true;
}

void Geometry::PlaneFrom3Points(Vector3 pointA, Vector3 pointB, Vector3 pointC, Vector3& planeNormal,
                                Vector3& planePoint) {
    planeNormal = Math::NullVector3;
    planePoint = Math::NullVector3;
    planeNormal = Vector3::Cross(pointB - pointA, pointC - pointA).normalized();
    // The centroid is where two medians cross.
    const Vector3 m1 = pointA + (pointB - pointA) * 0.5f;
    const Vector3 m2 = pointA + (pointC - pointA) * 0.5f;
    Vector3 unused;
    // For (0, 0, 0), (3, 0, 0) and (0, 3, 0) the medians meet at (1, 1, 0). The second line's
    // point is the same one up to rounding, so it is dropped.
    ClosestPointsOnTwoLines(m1, pointC - m1, m2, pointB - m2, planePoint, unused);
}

bool Geometry::LinePlaneIntersection(Vector3 linePoint, Vector3 lineDirection, Vector3 planeNormal,
                                     Vector3 planePoint, Vector3& intersection) {
    intersection = Math::NullVector3;
    // Measured along the unit direction, so a longer direction cannot move the hit.
    const Vector3 direction = lineDirection.normalized();
    const float den = Vector3::Dot(direction, planeNormal);
    if (den == 0.f) return false;
    const float t = Vector3::Dot(planeNormal, planePoint - linePoint) / den;
    intersection = linePoint + direction * t;
    return true;
}

bool Geometry::RayPlaneIntersection(const Engine::Ray& ray, Vector3 planeNormal, Vector3 planePoint,
                                    Vector3& intersection) {
    return LinePlaneIntersection(ray.origin, ray.direction, planeNormal, planePoint, intersection);
}

bool Geometry::LineRectIntersection(Vector3 linePoint, Vector3 lineDirection, Vector3 rectNormal,
                                    Vector3 rectOrigin, Vector3 rectRight, Vector3 rectUp, Vector2 rectSize,
                                    Vector3& intersection) {
    intersection = Math::NullVector3;
    Vector3 p;
    if (!LinePlaneIntersection(linePoint, lineDirection, rectNormal, rectOrigin, p)) return false;
    const Vector3 q = p - rectOrigin;
    const Vector3 right = rectRight.normalized() * rectSize.x;
    const Vector3 up = rectUp.normalized() * rectSize.y;
    const Vector3 qRight = ProjectOn(q, right);
    const Vector3 qUp = ProjectOn(q, up);
    // A projection that points against a side lies before the corner, and one longer than the side
    // lies past its end. On a side of length 4, offsets of -1 and 5 are both refused.
    if (!VectorSameDirection(qRight, rectRight) || qRight.magnitude() > right.magnitude()) return false;
    if (!VectorSameDirection(qUp, rectUp) || qUp.magnitude() > rectSize.y) return false;
    intersection = p;
    return true;
}

bool Geometry::RayRectIntersection(const Engine::Ray& ray, Vector3 rectNormal, Vector3 rectOrigin,
                                   Vector3 rectRight, Vector3 rectUp, Vector2 rectSize,
                                   Vector3& intersection) {
    return LineRectIntersection(ray.origin, ray.direction, rectNormal, rectOrigin, rectRight, rectUp,
                                rectSize, intersection);
}

Vector2 Geometry::GetRectLocalPosition(Vector3 pos, Vector3 /*rectNormal*/, Vector3 rectOrigin,
                                       Vector3 rectRight, Vector3 rectUp, Vector2 rectSize) {
    const Vector3 q = pos - rectOrigin;
    const Vector3 qRight = ProjectOn(q, rectRight.normalized() * rectSize.x);
    const Vector3 qUp = ProjectOn(q, rectUp.normalized() * rectSize.y);
    return {qRight.magnitude(), qUp.magnitude()};
}

Vector2 Geometry::GetRectNormalizedPosition(Vector3 pos, Vector3 rectNormal, Vector3 rectOrigin,
                                            Vector3 rectRight, Vector3 rectUp, Vector2 rectSize) {
    const Vector2 local = GetRectLocalPosition(pos, rectNormal, rectOrigin, rectRight, rectUp, rectSize);
    // rectSize must be non-zero on both axes, as it divides here: local (3, 2) in a 4 by 8
    // rectangle gives (0.75, 0.25).
    return {local.x / rectSize.x, local.y / rectSize.y};
}

}  // namespace Quorvel
