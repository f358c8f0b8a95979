/*
 * Computes the longer 2D vector operations, mainly those that need a square root, trigonometry or
 * an index check. Lengths flow from sqrMagnitude through magnitude into normalized, Distance and
 * Angle, and SignedAngle adds a sign to Angle. The static methods work on copies, except that
 * SmoothDamp updates the caller's velocity through a reference.
 */
#include "Engine/Math/Vector2.h"

#include <cassert>

namespace Engine {

float Vector2::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero();
}

float& Vector2::operator[](int index) {
    assert(index >= 0 && index < 2 && "Vector2 index out of range");
    return index == 1 ? y : x;
}

float Vector2::operator[](int index) const {
    return const_cast<Vector2&>(*this)[index];
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    if (from.magnitude() <= 1e-15f || to.magnitude() <= 1e-15f) return 0.0f;
    const float cross = from.x * to.y - from.y * to.x;
    // The absolute cross product keeps the result within 0 to 180 degrees: (1, 0) to (0, 1) gives
    // atan2(1, 0), which is 90.
    return std::atan2(Mathf::Abs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // A zero gap returns before the division below. The step's sign is tested because squaring
    // would hide it: a negative step moves away from the target.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector2 originalTarget = target;
    // Limiting the gap to maxSpeed * smoothTime bounds the pull; the working target then shifts to
    // match.
    const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vector2 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector2 output = target + (change + temp) * decay;
    // A positive dot product means the step passed the real target, so it ends there at rest.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrLength) * maxLength;
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 normal) {
    return inDirection - normal * (2.0f * Dot(normal, inDirection));
}

}  // namespace Engine
