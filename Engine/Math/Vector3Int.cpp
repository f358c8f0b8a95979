/*
 * Implements length, indexing and per-component rounding for the integer 3D vector; Distance
 * subtracts first and then takes the magnitude.
 */
#include "Engine/Math/Vector3Int.h"

#include <cassert>
#include <cmath>

namespace Engine {

float Vector3Int::magnitude() const {
    // sqrMagnitude has already summed in int, so double protects the precision of the root but
    // cannot widen that sum's range.
    return static_cast<float>(std::sqrt(static_cast<double>(sqrMagnitude())));
}

int& Vector3Int::operator[](int index) {
    assert(index >= 0 && index < 3 && "Vector3Int index out of range");
    // Index 0 selects x; the returned reference lets callers write the component.
    return index == 2 ? z : (index == 1 ? y : x);
}

int Vector3Int::operator[](int index) const {
    return const_cast<Vector3Int&>(*this)[index];
}

float Vector3Int::Distance(Vector3Int a, Vector3Int b) {
    return (a - b).magnitude();
}

Vector3Int Vector3Int::FloorToInt(Vector3 v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
}
Vector3Int Vector3Int::CeilToInt(Vector3 v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
}
Vector3Int Vector3Int::RoundToInt(Vector3 v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
}

}  // namespace Engine
