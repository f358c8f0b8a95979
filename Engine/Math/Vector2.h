/*
 * Defines a two-float value type whose simple arithmetic is constexpr and inline, while work that
 * needs a square root, trigonometry or an assert is only declared. Lerp clamps its factor and
 * hands over to LerpUnclamped, and Normalize overwrites the vector with the result of normalized.
 * Binary operators return new values; the compound ones change the left side and return it for
 * chaining.
 */
#pragma once

#include "Engine/Math/Mathf.h"

namespace Engine {

// A forward declaration is enough because the conversion is only declared below. Its body is in
// Vector3.h, which code using the conversion must include.
struct Vector3;

// A 2D vector (screen points, UI sizes, the x-z plane when a caller maps it so).
// Equality is approximate: squared distance below 1e-10.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    float magnitude() const;
    // Skips the square root, so compare it with a squared limit: (3, 4) gives 25 for a length of
    // 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Zero when the length is at most 1e-5.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }
    constexpr void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }
    float& operator[](int index);
    float operator[](int index) const;

    // Drops nothing: z becomes 0.
    explicit constexpr operator Vector3() const;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    // Unsigned, in degrees; 0 when either vector is degenerate.
    static float Angle(Vector2 from, Vector2 to);
    // Positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    // A factor outside 0 to 1 extrapolates: from 2 to 6 with t = 1.5 gives 8.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    // The caller must keep currentVelocity between calls, as each step reads it and writes it
    // back.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    // The normal must have unit length. (1, -1) against (0, 1) has dot -1 and becomes (1, 1).
    static Vector2 Reflect(Vector2 inDirection, Vector2 normal);
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}
// The limit is a distance of 1e-5, so equality does not chain: x values 0, 0.8e-5 and 1.6e-5 match
// their neighbours, but the first and last differ.
constexpr bool operator==(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}

}  // namespace Engine
