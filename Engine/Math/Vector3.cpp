/*
 * Computes 3D lengths, angles, projections and gradual movement. Slerp and RotateTowards share one
 * scheme: split each vector into length and unit direction, turn the direction with TurnDirection,
 * then scale it by a separately blended length. Both fall back to straight-line motion when a
 * vector is too short to have a usable direction. Angle returns degrees while TurnDirection takes
 * radians, so both callers convert in between.
 */
#include "Engine/Math/Vector3.h"

#include <cassert>

namespace Engine {

namespace {

// Unit direction reached by turning unit vector from by angle radians towards unit vector to.
Vector3 TurnDirection(Vector3 from, Vector3 to, float angle) {
    // Removes the part of to that lies along from, leaving a perpendicular in their shared plane:
    // from (1, 0, 0) and to (0.6, 0.8, 0) leave (0, 0.8, 0).
    Vector3 side = to - from * Vector3::Dot(from, to);
    if (side.sqrMagnitude() < 1e-12f) {
        // Parallel: same direction has nowhere to turn; opposite picks any side.
        if (Vector3::Dot(from, to) > 0.0f) return from;
        // The helper axis must not be nearly parallel to from, or the cross product would vanish;
        // right is used unless from leans strongly along x.
        side = Vector3::Cross(from, Mathf::Abs(from.x) < 0.9f ? Vector3::right() : Vector3::up());
    }
    // The perpendicular is as long as the sine of the full angle, 0.8 in the example, so it is
    // rescaled before the weights below apply.
    side.Normalize();
    return (from * std::cos(angle) + side * std::sin(angle)).normalized();
}

}  // namespace

float Vector3::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector3 Vector3::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero();
}

float& Vector3::operator[](int index) {
    assert(index >= 0 && index < 3 && "Vector3 index out of range");
    return index == 2 ? z : (index == 1 ? y : x);
}

float Vector3::operator[](int index) const {
    return const_cast<Vector3&>(*this)[index];
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    if (from.magnitude() <= 1e-15f || to.magnitude() <= 1e-15f) return 0.0f;
    // atan2 keeps precision for nearly parallel vectors where acos of the dot would not.
    return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Only the direction of axis matters, not its length. Swapping from and to reverses the cross
    // product and so the sign.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // Returning target itself avoids a division by zero and gives an exact arrival. A negative
    // step skips the range test and moves away.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTarget = target;
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // The working target sits at most maxSpeed * smoothTime from current; the real one is kept for
    // the arrival test.
    target = current - change;
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Past the goal means we arrived: stop there, at rest.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < 1e-20f) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) gives 2 * 6 / 4, so (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // With a near-zero normal Project returns zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 normal) {
    return inDirection - normal * (2.0f * Dot(normal, inDirection));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrLength) * maxLength;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    if (lengthA <= 1e-5f || lengthB <= 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 from = a / lengthA;
    const Vector3 to = b / lengthB;
    const float angle = Angle(from, to) * Mathf::Deg2Rad;
    // Halfway from (2, 0, 0) to (0, 4, 0) the direction has turned 45 degrees and the length is 3,
    // giving about (2.12, 2.12, 0).
    return TurnDirection(from, to, angle * t) * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float lengthCurrent = current.magnitude();
    const float lengthTarget = target.magnitude();
    if (lengthCurrent <= 1e-5f || lengthTarget <= 1e-5f)
        return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 from = current / lengthCurrent;
    const Vector3 to = target / lengthTarget;
    const float angle = Angle(from, to) * Mathf::Deg2Rad;
    const float length = Mathf::MoveTowards(lengthCurrent, lengthTarget, maxMagnitudeDelta);
    // When the allowance covers the remaining angle, the target direction is used directly, which
    // prevents turning past it. The length may still be short of its goal.
    if (maxRadiansDelta >= angle) return to * length;
    return TurnDirection(from, to, maxRadiansDelta) * length;
}

}  // namespace Engine
