/*
 * Provides an integer 2D vector with component-wise arithmetic, plus the hash that lets it serve
 * as a key in unordered containers. Conversion to Vector2 is explicit, and the way back goes
 * through a named rounding method, so the caller picks how fractions are dropped.
 */
#pragma once

#include <cstddef>
#include <functional>

#include "Engine/Math/Vector2.h"

namespace Engine {

// Grid coordinates; equality is exact.
struct Vector2Int {
    int x = 0;
    int y = 0;

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    float magnitude() const;
    // The sum is computed in int, so components must stay small enough: 32767 on both axes still
    // fits, while 46341 on one axis already overflows.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    constexpr void Set(int newX, int newY) {
        x = newX;
        y = newY;
    }
    int& operator[](int index);
    int operator[](int index) const;

    explicit constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static float Distance(Vector2Int a, Vector2Int b);
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static Vector2Int FloorToInt(Vector2 v);
    static Vector2Int CeilToInt(Vector2 v);
    static Vector2Int RoundToInt(Vector2 v);

    constexpr Vector2Int& operator+=(Vector2Int o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2Int& operator-=(Vector2Int o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2Int& operator*=(int s) {
        x *= s;
        y *= s;
        return *this;
    }

    // Keys that compare equal must hash alike; exact comparison of x and y fits the hash below,
    // which uses both.
    friend constexpr bool operator==(Vector2Int, Vector2Int) = default;
};

constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2Int operator-(Vector2Int v) {
    return {-v.x, -v.y};
}
constexpr Vector2Int operator*(Vector2Int v, int s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2Int operator*(int s, Vector2Int v) {
    return {v.x * s, v.y * s};
}
// Integer division truncates towards zero, so -3 / 2 gives -1, not the floor of -2. The divisor
// must not be zero.
constexpr Vector2Int operator/(Vector2Int v, int s) {
    return {v.x / s, v.y / s};
}

}  // namespace Engine

template <>
struct std::hash<Engine::Vector2Int> {
    std::size_t operator()(Engine::Vector2Int v) const noexcept {
        // Each pair gets its own 64-bit value, x in the upper half and y in the lower. Casting to
        // unsigned first stops a negative y from sign-extending over x: (0, -1) packs to
        // 0x00000000FFFFFFFF.
        const auto packed =
            (static_cast<unsigned long long>(static_cast<unsigned>(v.x)) << 32) | static_cast<unsigned>(v.y);
        return std::hash<unsigned long long>{}(packed);
    }
};
