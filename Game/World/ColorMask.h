#pragma once
// Colour channels a paint writes: 1 red, 2 green, 4 blue, 8 alpha. A masked paint takes the masked
// channels from the paint colour and keeps the others.
#include "Engine/Math/Color.h"

enum class ColorMask : int { None = 0, R = 1, G = 2, B = 4, A = 8, RGB = 7, All = 2147483647 };

inline Engine::Color ApplyColorMask(const Engine::Color& current, const Engine::Color& paint,
                                    ColorMask mask) {
    const int bits = static_cast<int>(mask);
    return {bits & 1 ? paint.r : current.r, bits & 2 ? paint.g : current.g, bits & 4 ? paint.b : current.b,
            bits & 8 ? paint.a : current.a};
}
