#pragma once
// Copies of a vector with one or all of its coordinates replaced.
#include "Engine/Math/Vector3.h"

class Vector3Extansion {
public:
    Vector3Extansion() = delete;

    static Engine::Vector3 SetX(Engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static Engine::Vector3 SetY(Engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static Engine::Vector3 SetZ(Engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    // `v` is not read.
    static Engine::Vector3 SetCoord(Engine::Vector3 /*v*/, float x, float y, float z) { return {x, y, z}; }
};
