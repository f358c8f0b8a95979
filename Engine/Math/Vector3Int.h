/*
 * Provides an integer 3D vector for exact component-wise arithmetic, with a hash for use as a key
 * in unordered containers. Compound operators modify the vector in place, and the free operators
 * build new ones. Moving to Vector3 takes an explicit cast, while coming back requires choosing
 * floor, ceiling or nearest rounding by name.
 */
#pragma once

#include <cstddef>
#include <functional>

#include "Engine/Math/Vector3.h"

namespace Engine {

// Grid cells and voxel coordinates; equality is exact.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    float magnitude() const;
    // The three squares are added in int. Components up to 26754 in size fit on all axes at once;
    // 26755 on all three overflows.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    constexpr void Set(int newX, int newY, int newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    int& operator[](int index);
    int operator[](int index) const;

    // Float represents every integer only up to 2^24 in size, so larger coordinates may be
    // rounded; the cast is explicit for the caller to see.
    explicit constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    static float Distance(Vector3Int a, Vector3Int b);
    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3Int FloorToInt(Vector3 v);
    static Vector3Int CeilToInt(Vector3 v);
    static Vector3Int RoundToInt(Vector3 v);

    constexpr Vector3Int& operator+=(Vector3Int o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3Int& operator-=(Vector3Int o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3Int& operator*=(int s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    // All three components must match, with no tolerance, which keeps equality consistent with the
    // hash.
    friend constexpr bool operator==(Vector3Int, Vector3Int) = default;
};

constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3Int operator-(Vector3Int v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3Int operator*(Vector3Int v, int s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3Int operator*(int s, Vector3Int v) {
    return {v.x * s, v.y * s, v.z * s};
}
// Each quotient truncates towards zero: (-3, 3, 5) / 2 gives (-1, 1, 2). A zero divisor is not
// allowed.
constexpr Vector3Int operator/(Vector3Int v, int s) {
    return {v.x / s, v.y / s, v.z / s};
}

}  // namespace Engine

template <>
struct std::hash<Engine::Vector3Int> {
    std::size_t operator()(Engine::Vector3Int v) const noexcept {
        // Mix each coordinate in turn so permuted cells land in different buckets.
        std::size_t h = std::hash<int>{}(v.x);
        // The shifted copies of h make the result depend on what was mixed before, so swapping y
        // and z changes the input of both steps. Unsigned arithmetic wraps on overflow by
        // definition.
        h ^= std::hash<int>{}(v.y) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= std::hash<int>{}(v.z) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        // Three ints do not fit in one size_t without loss, so different cells can share a hash;
        // the container's equality check tells them apart.
        return h;
    }
};
