#pragma once

#include "Engine/Math/Vector2Int.h"

namespace Engine {

// An integer rectangle from its corner (x, y) with width and height: pixel and grid areas.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static constexpr RectInt MinMaxRect(int xMin, int yMin, int xMax, int yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    constexpr int xMin() const { return x; }
    constexpr int yMin() const { return y; }
    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    // Moving one edge keeps the opposite edge in place.
    constexpr void SetXMin(int value) {
        width = xMax() - value;
        x = value;
    }
    constexpr void SetYMin(int value) {
        height = yMax() - value;
        y = value;
    }
    constexpr void SetXMax(int value) { width = value - x; }
    constexpr void SetYMax(int value) { height = value - y; }
    constexpr Vector2Int position() const { return {x, y}; }
    constexpr Vector2Int size() const { return {width, height}; }

    friend constexpr bool operator==(const RectInt&, const RectInt&) = default;
};

}  // namespace Engine
