#pragma once
// List operations that compare by equality, the colour-channel mask and a curve's range.
#include <algorithm>
#include <cstdint>

#include <boost/describe/enum.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Z_External/QuorvelFramework/Helper/ListOperations.h"

class LibUtils : public Quorvel::Helper::detail::ListOperations {
public:
    LibUtils() = delete;

    // Authored masks are stored as these numbers. GBA has always meant red, green and alpha (11).
    enum class ColorMask : int32_t {
        None = 0,
        R = 1,
        G = 2,
        B = 4,
        A = 8,
        RGB = 7,
        GBA = 11,
        RG = 3,
        GB = 6,
        All = 2147483647,
    };
    BOOST_DESCRIBE_NESTED_ENUM(ColorMask, None, R, G, B, A, RGB, GBA, RG, GB, All)

    template <class Range, class T>
    static bool ArrayContains(const Range& array, const T& obj) {
        for (const auto& element : array)
            if (obj == element) return true;
        return false;
    }
    // The array must not be empty.
    template <class Range, class T>
    static bool IsLast(const Range& array, const T& obj) {
        if (std::ranges::empty(array)) {
            Quorvel::detail::CallerError("LibUtils", "IsLast on an empty array");
            return false;
        }
        return *std::next(std::ranges::begin(array), std::ranges::size(array) - 1) == obj;
    }

    // Channels whose bit is in mask take other's value.
    static void Set(Engine::Color& color, Engine::Color other, ColorMask mask) {
        color = Colorize(color, other, mask);
    }
    static Engine::Color Colorize(Engine::Color current, Engine::Color other, ColorMask mask) {
        const auto bits = static_cast<int32_t>(mask);
        return {bits & 1 ? other.r : current.r, bits & 2 ? other.g : current.g,
                bits & 4 ? other.b : current.b, bits & 8 ? other.a : current.a};
    }

    // The curve at min and at max, smaller value first.
    template <class Curve>
    static Engine::Vector2 GetMinMax(const Curve& curve, float min, float max) {
        const float a = curve.Evaluate(min);
        const float b = curve.Evaluate(max);
        return {std::min(a, b), std::max(a, b)};
    }
};

constexpr LibUtils::ColorMask operator|(LibUtils::ColorMask a, LibUtils::ColorMask b) {
    return static_cast<LibUtils::ColorMask>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
