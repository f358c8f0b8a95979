/*
 * Implements the length, indexing and float-to-grid rounding of the integer 2D vector, applying
 * each Mathf rounding rule per component.
 */
#include "Engine/Math/Vector2Int.h"

#include <cassert>
#include <cmath>

namespace Engine {

float Vector2Int::magnitude() const {
    // The root is taken in double because a float cannot hold every int above 2^24 exactly; only
    // the final result is narrowed.
    return static_cast<float>(std::sqrt(static_cast<double>(sqrMagnitude())));
}

int& Vector2Int::operator[](int index) {
    assert(index >= 0 && index < 2 && "Vector2Int index out of range");
    return index == 1 ? y : x;
}

int Vector2Int::operator[](int index) const {
    return const_cast<Vector2Int&>(*this)[index];
}

float Vector2Int::Distance(Vector2Int a, Vector2Int b) {
    return (a - b).magnitude();
}

Vector2Int Vector2Int::FloorToInt(Vector2 v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
}
Vector2Int Vector2Int::CeilToInt(Vector2 v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)};
}
Vector2Int Vector2Int::RoundToInt(Vector2 v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
}

}  // namespace Engine
