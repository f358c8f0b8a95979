/*
 * Offers stateless easing functions that share one signature, and a numbered table through which
 * data can choose among them. An InterpolationType value is the index into functions, so the enum,
 * its reflection list, kTypeCount and the table have to change together. Interpolate suits a type
 * read from data, since it goes through the range check in FunctionOf; code that knows its curve
 * can call it directly and skip the lookup.
 */
#pragma once
// The 32 easing curves, each of (start, end, progress), and Interpolate, which picks one by type for
// floats, vectors and colours. Progress 0 gives start and 1 gives end, apart from the expo curves, which
// miss both ends by 2^-10. Only Linear and Spring clamp the progress; the others extrapolate.
#include <array>
#include <cstdint>

#include <boost/describe/enum.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Quorvel::Utils {

class Interpolation {
public:
    // Everything here is static, so there is no instance to make.
    Interpolation() = delete;

    // Stored as numbers in authored data: never renumber.
    enum class InterpolationType : int32_t {
        InQuad = 0,
        OutQuad = 1,
        InOutQuad = 2,
        InCubic = 3,
        OutCubic = 4,
        InOutCubic = 5,
        InQuart = 6,
        OutQuart = 7,
        InOutQuart = 8,
        InQuint = 9,
        OutQuint = 10,
        InOutQuint = 11,
        // Spelled without the final e, unlike EaseInSine, which it selects. The reflected name
        // follows this spelling, so a rename changes it as well.
        InSin = 12,
        OutSine = 13,
        InOutSine = 14,
        InExpo = 15,
        OutExpo = 16,
        InOutExpo = 17,
        InCirc = 18,
        OutCirc = 19,
        InOutCirc = 20,
        // The enum is scoped, so this name and Spring can also be used for the static functions of
        // the class.
        Linear = 21,
        Spring = 22,
        InBounce = 23,
        OutBounce = 24,
        InOutBounce = 25,
        InBack = 26,
        OutBack = 27,
        InOutBack = 28,
        InElastic = 29,
        OutElastic = 30,
        InOutElastic = 31,
    };
    // Boost.Describe reflects just the names listed here; an enumerator left out still compiles
    // but is not found by code that walks the descriptors.
    BOOST_DESCRIBE_NESTED_ENUM(InterpolationType, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
                               InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InSin, OutSine,
                               InOutSine, InExpo, OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc, Linear,
                               Spring, InBounce, OutBounce, InOutBounce, InBack, OutBack, InOutBack,
                               InElastic, OutElastic, InOutElastic)

    using InterpolateFunction = float (*)(float start, float end, float value);
    // Sizes the table and bounds the check in FunctionOf. It must be the highest enumerator plus
    // one, and the values must run without gaps.
    static constexpr int kTypeCount = 32;

    static float EaseInQuad(float start, float end, float value);
    static float EaseOutQuad(float start, float end, float value);
    static float EaseInOutQuad(float start, float end, float value);
    static float EaseInCubic(float start, float end, float value);
    static float EaseOutCubic(float start, float end, float value);
    static float EaseInOutCubic(float start, float end, float value);
    static float EaseInQuart(float start, float end, float value);
    static float EaseOutQuart(float start, float end, float value);
    static float EaseInOutQuart(float start, float end, float value);
    static float EaseInQuint(float start, float end, float value);
    static float EaseOutQuint(float start, float end, float value);
    static float EaseInOutQuint(float start, float end, float value);
    static float EaseInSine(float start, float end, float value);
    static float EaseOutSine(float start, float end, float value);
    static float EaseInOutSine(float start, float end, float value);
    // Starts at start + (end - start) / 1024 and ends exactly; EaseOutExpo is the reverse, and
    // EaseInOutExpo misses each end by half as much.
    static float EaseInExpo(float start, float end, float value);
    static float EaseOutExpo(float start, float end, float value);
    static float EaseInOutExpo(float start, float end, float value);
    // The circular curves treat a progress outside their domain as the edge of the circle.
    static float EaseInCirc(float start, float end, float value);
    static float EaseOutCirc(float start, float end, float value);
    static float EaseInOutCirc(float start, float end, float value);
    static float Linear(float start, float end, float value);
    // Can pass the end before it settles there, even though the progress is clamped.
    static float Spring(float start, float end, float value);
    // Stays between start and end for a progress from 0 to 1, touching start several times before
    // the final rise.
    static float EaseInBounce(float start, float end, float value);
    static float EaseOutBounce(float start, float end, float value);
    static float EaseInOutBounce(float start, float end, float value);
    // Goes beyond start first; EaseOutBack goes beyond end, and EaseInOutBack does both, so the
    // target must tolerate values outside the range.
    static float EaseInBack(float start, float end, float value);
    static float EaseOutBack(float start, float end, float value);
    static float EaseInOutBack(float start, float end, float value);
    // The elastic curves return the ends for a progress of exactly 0 or 1 and swing outside the
    // range in between.
    static float EaseInElastic(float start, float end, float value);
    static float EaseOutElastic(float start, float end, float value);
    static float EaseInOutElastic(float start, float end, float value);

    // A type outside the table is logged and eased linearly.
    static float Interpolate(float start, float end, float value, InterpolationType type);
    // Applies the same progress and curve to each axis, so the point moves along the straight line
    // through start and end.
    static Engine::Vector2 Interpolate(Engine::Vector2 start, Engine::Vector2 end, float value,
                                       InterpolationType type);
    static Engine::Vector3 Interpolate(Engine::Vector3 start, Engine::Vector3 end, float value,
                                       InterpolationType type);
    static Engine::Color Interpolate(Engine::Color start, Engine::Color end, float value,
                                     InterpolationType type);

    // In the order of InterpolationType.
    static const std::array<InterpolateFunction, kTypeCount> functions;

private:
    // Does not return null while the table is full. Indexing functions directly skips its range
    // check.
    static InterpolateFunction FunctionOf(InterpolationType type);
};

}  // namespace Quorvel::Utils
