/*
 * Implements 4D length, indexing, stepping and projection, treating w as an ordinary fourth
 * component throughout. Distance, normalized and MoveTowards all build on the four-component
 * squared length.
 */
#include "Engine/Math/Vector4.h"

#include <cassert>

namespace Engine {

float Vector4::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector4 Vector4::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero();
}

float& Vector4::operator[](int index) {
    assert(index >= 0 && index < 4 && "Vector4 index out of range");
    switch (index) {
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        // Serves index 0; the assert above rejects out-of-range values when asserts are enabled.
        default:
            return x;
    }
}

float Vector4::operator[](int index) const {
    return const_cast<Vector4&>(*this)[index];
}

float Vector4::Distance(Vector4 a, Vector4 b) {
    return (a - b).magnitude();
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    const Vector4 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // Handles arrival and a zero gap before dividing by the distance. A negative step goes on to
    // move away from target.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Project(Vector4 v, Vector4 onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    // Too short a normal has no usable direction, and dividing by its squared length would blow
    // up.
    if (sqrLength < 1e-20f) return zero();
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

}  // namespace Engine
