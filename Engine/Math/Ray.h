#pragma once

#include "Engine/Math/Vector3.h"

namespace Engine {

// A half-line; the direction is made unit length when the ray is built.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
