/*
 * Each curve scales a unit shape of the progress v by c = end - start and adds start, so a
 * descending range works like a rising one. The in-out curves other than the sine one switch
 * formula at v = 0.5, where both sides give start + c / 2 and so join without a jump. The
 * Interpolate overloads fetch a curve through FunctionOf, which checks the type before it reads
 * the functions table, and then run that curve on each component. Nothing is kept between calls,
 * so the caller advances the progress and decides when it ends.
 */
#include "Z_External/QuorvelFramework/Utils/Interpolation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Z_External/QuorvelFramework/FrameworkLog.h"

namespace Quorvel::Utils {

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// Sets how far the back curves swing past an end: EaseInBack stays on the wrong side of start
// until v = kBack / (kBack + 1), about 0.63, and strays by about a tenth of the range.
constexpr float kBack = 1.70158f;
// This is kBack * 1.525. Each half of EaseInOutBack has half the height, so it needs the larger
// value to stray by the same tenth of the whole range.
constexpr float kBackInOut = 2.5949094f;
constexpr float kElasticPeriod = 0.3f;
// A quarter of kElasticPeriod, which makes ElasticWave(0) equal sin(-pi / 2) = -1. The elastic
// curves rely on that -1 to meet an end or the midpoint, so change the two constants together.
constexpr float kElasticPhase = 0.075f;

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
// A circle's height, flat beyond its rim instead of not-a-number.
float CircleRoot(float x) {
    return std::sqrt(std::max(0.f, 1.f - x * x));
}
float ElasticWave(float u) {
    return std::sin((u - kElasticPhase) * kTwoPi / kElasticPeriod);
}
}  // namespace

float Interpolation::EaseInQuad(float start, float end, float v) {
    // The square drops the sign of v, so a progress of -0.5 gives the same value as 0.5 instead of
    // going below start.
    return (end - start) * v * v + start;
}
float Interpolation::EaseOutQuad(float start, float end, float v) {
    return -(end - start) * v * (v - 2.f) + start;
}
float Interpolation::EaseInOutQuad(float start, float end, float v) {
    const float c = end - start;
    const float w = v * 2.f;
    if (w < 1.f) return c * 0.5f * w * w + start;
    const float u = w - 1.f;
    // u restarts at 0 for the second half. From 0 to 10 at v = 0.75, u is 0.5 and the result is -5
    // * (0.5 * -1.5 - 1) = 8.75.
    return -c * 0.5f * (u * (u - 2.f) - 1.f) + start;
}

float Interpolation::EaseInCubic(float start, float end, float v) {
    return (end - start) * v * v * v + start;
}
float Interpolation::EaseOutCubic(float start, float end, float v) {
    // u runs from -1 to 0, so its cube climbs from -1 to 0 and adding 1 turns that into 0 to 1.
    const float u = v - 1.f;
    return (end - start) * (u * u * u + 1.f) + start;
}
float Interpolation::EaseInOutCubic(float start, float end, float v) {
    const float c = end - start;
    const float w = v * 2.f;
    if (w < 1.f) return c * 0.5f * w * w * w + start;
    const float u = w - 2.f;
    return c * 0.5f * (u * u * u + 2.f) + start;
}

float Interpolation::EaseInQuart(float start, float end, float v) {
    return (end - start) * v * v * v * v + start;
}
float Interpolation::EaseOutQuart(float start, float end, float v) {
    const float u = v - 1.f;
    // An even power of u is positive, so this shape is 1 - u^4, where the cubic and quint versions
    // add 1 to an odd power.
    return -(end - start) * (u * u * u * u - 1.f) + start;
}
float Interpolation::EaseInOutQuart(float start, float end, float v) {
    const float c = end - start;
    const float w = v * 2.f;
    if (w < 1.f) return c * 0.5f * w * w * w * w + start;
    // Subtracting 2 makes u run from -1 to 0 in the second half; at v = 0.75 it is -0.5 and the
    // result is start + 0.96875 * c.
    const float u = w - 2.f;
    return -c * 0.5f * (u * u * u * u - 2.f) + start;
}

float Interpolation::EaseInQuint(float start, float end, float v) {
    return (end - start) * v * v * v * v * v + start;
}
float Interpolation::EaseOutQuint(float start, float end, float v) {
    const float u = v - 1.f;
    return (end - start) * (u * u * u * u * u + 1.f) + start;
}
float Interpolation::EaseInOutQuint(float start, float end, float v) {
    const float c = end - start;
    const float w = v * 2.f;
    if (w < 1.f) return c * 0.5f * w * w * w * w * w + start;
    const float u = w - 2.f;
    return c * 0.5f * (u * u * u * u * u + 2.f) + start;
}

float Interpolation::EaseInSine(float start, float end, float v) {
    const float c = end - start;
    return -c * std::cos(v * kHalfPi) + c + start;
}
float Interpolation::EaseOutSine(float start, float end, float v) {
    return (end - start) * std::sin(v * kHalfPi) + start;
}
float Interpolation::EaseInOutSine(float start, float end, float v) {
    // One cosine covers both halves: it falls from 1 to -1 as v goes from 0 to 1, so no branch is
    // needed.
    return -(end - start) * 0.5f * (std::cos(kPi * v) - 1.f) + start;
}

float Interpolation::EaseInExpo(float start, float end, float v) {
    // Exact at v = 1, but at v = 0 the power is 2^-10, so a range of 0 to 1024 begins at 1.
    return (end - start) * std::pow(2.f, 10.f * (v - 1.f)) + start;
}
float Interpolation::EaseOutExpo(float start, float end, float v) {
    return (end - start) * (-std::pow(2.f, -10.f * v) + 1.f) + start;
}
float Interpolation::EaseInOutExpo(float start, float end, float v) {
    const float c = end - start;
    const float w = v * 2.f;
    const float u = w - 1.f;
    // Half height halves the miss as well: v = 0 gives start + c / 2048, and v = 1 falls short of
    // the end by the same amount.
    if (w < 1.f) return c * 0.5f * std::pow(2.f, 10.f * u) + start;
    return c * 0.5f * (-std::pow(2.f, -10.f * u) + 2.f) + start;
}

float Interpolation::EaseInCirc(float start, float end, float v) {
    // With v = 0.6 the root is 0.8 and the result is start + 0.2 * c. Past v = 1 the root stays 0,
    // which holds the result at the end value.
    return -(end - start) * (CircleRoot(v) - 1.f) + start;
}
float Interpolation::EaseOutCirc(float start, float end, float v) {
    return (end - start) * CircleRoot(v - 1.f) + start;
}
float Interpolation::EaseInOutCirc(float start, float end, float v) {
    const float c = end - start;
    const float w = v * 2.f;
    if (w < 1.f) return -c * 0.5f * (CircleRoot(w) - 1.f) + start;
    return c * 0.5f * (CircleRoot(w - 2.f) + 1.f) + start;
}

float Interpolation::Linear(float start, float end, float v) {
    return start + (end - start) * Clamp01(v);
}
float Interpolation::Spring(float start, float end, float v) {
    // The clamp is needed by the power below: a progress above 1 would make 1 - p negative, and a
    // negative base with exponent 2.2 gives not-a-number.
    const float p = Clamp01(v);
    // The sine swing fades out as p nears 1, where the factor is exactly 1. On the way it can pass
    // the end: p = 0.5 gives about 1.05.
    const float f = (std::sin(p * kPi * (0.2f + 2.5f * p * p * p)) * std::pow(1.f - p, 2.2f) + p) *
                    (1.f + 1.2f * (1.f - p));
    return start + (end - start) * f;
}

float Interpolation::EaseOutBounce(float start, float end, float v) {
    const float c = end - start;
    // Four parabolas with the same steepness, meeting at 4/11, 8/11 and 10/11, where each reaches
    // the full height c.
    if (v < 0.36363637f) return c * (7.5625f * v * v) + start;
    if (v < 0.72727275f) {
        // Recentres v on the middle of this bounce, where the value dips to 0.75 * c; the later
        // bounces dip only to 0.9375 and 0.984375.
        v -= 0.54545456f;
        return c * (7.5625f * v * v + 0.75f) + start;
    }
    if (v < 0.90909094f) {
        v -= 0.8181818f;
        return c * (7.5625f * v * v + 0.9375f) + start;
    }
    v -= 0.95454544f;
    return c * (7.5625f * v * v + 0.984375f) + start;
}
float Interpolation::EaseInBounce(float start, float end, float v) {
    const float c = end - start;
    // The out curve played backwards and flipped. It is run from 0 to c so that start is added
    // just once.
    return c - EaseOutBounce(0.f, c, 1.f - v) + start;
}
float Interpolation::EaseInOutBounce(float start, float end, float v) {
    const float c = end - start;
    if (v < 0.5f) return EaseInBounce(0.f, c, v * 2.f) * 0.5f + start;
    // v = 0.75 becomes 0.5 for the out curve, which gives 0.765625 * c; halved and raised by c /
    // 2, that is 0.8828125 * c.
    return EaseOutBounce(0.f, c, v * 2.f - 1.f) * 0.5f + c * 0.5f + start;
}

float Interpolation::EaseInBack(float start, float end, float v) {
    return (end - start) * v * v * ((kBack + 1.f) * v - kBack) + start;
}
float Interpolation::EaseOutBack(float start, float end, float v) {
    const float u = v - 1.f;
    return (end - start) * (u * u * ((kBack + 1.f) * u + kBack) + 1.f) + start;
}
float Interpolation::EaseInOutBack(float start, float end, float v) {
    const float c = end - start;
    const float w = v * 2.f;
    if (w < 1.f) return c * 0.5f * (w * w * ((kBackInOut + 1.f) * w - kBackInOut)) + start;
    const float u = w - 2.f;
    return c * 0.5f * (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f) + start;
}

float Interpolation::EaseInElastic(float start, float end, float v) {
    const float c = end - start;
    // Without this return the formula would give start - c / 2048, because the wave has not died
    // out at v = 0.
    if (v == 0.f) return start;
    if (v == 1.f) return start + c;
    const float u = v - 1.f;
    return -(c * std::pow(2.f, 10.f * u) * ElasticWave(u)) + start;
}
float Interpolation::EaseOutElastic(float start, float end, float v) {
    const float c = end - start;
    if (v == 0.f) return start;
    // The decayed wave would still add c / 2048 here, so the exact end is returned instead.
    if (v == 1.f) return start + c;
    return c * std::pow(2.f, -10.f * v) * ElasticWave(v) + c + start;
}
float Interpolation::EaseInOutElastic(float start, float end, float v) {
    const float c = end - start;
    if (v == 0.f) return start;
    const float w = v * 2.f;
    // Doubling a float is exact, so this holds just when v is 1. The formula would overshoot by c
    // / 4096.
    if (w == 2.f) return start + c;
    const float u = w - 1.f;
    if (w < 1.f) return -0.5f * (c * std::pow(2.f, 10.f * u) * ElasticWave(u)) + start;
    return c * std::pow(2.f, -10.f * u) * ElasticWave(u) * 0.5f + c + start;
}

// Indexed by the numeric value of InterpolationType, so an entry out of place silently selects
// another curve. Too few entries would still compile and leave null pointers at the end.
const std::array<Interpolation::InterpolateFunction, Interpolation::kTypeCount> Interpolation::functions = {
    EaseInQuad,     EaseOutQuad,      EaseInOutQuad,  EaseInCubic, EaseOutCubic,  EaseInOutCubic,
    EaseInQuart,    EaseOutQuart,     EaseInOutQuart, EaseInQuint, EaseOutQuint,  EaseInOutQuint,
    EaseInSine,     EaseOutSine,      EaseInOutSine,  EaseInExpo,  EaseOutExpo,   EaseInOutExpo,
    EaseInCirc,     EaseOutCirc,      EaseInOutCirc,  Linear,      Spring,        EaseInBounce,
    EaseOutBounce,  EaseInOutBounce,  EaseInBack,     EaseOutBack, EaseInOutBack, EaseInElastic,
    EaseOutElastic, EaseInOutElastic,
};

Interpolation::InterpolateFunction Interpolation::FunctionOf(InterpolationType type) {
    const auto index = static_cast<int32_t>(type);
    // The index is signed, so negative values from data are caught here too, before the cast to
    // size_t would make them huge.
    if (index < 0 || index >= kTypeCount) {
        ::Quorvel::detail::LogError("Interpolation", "Interpolation type " + std::to_string(index) +
                                                         " is out of range (0..31); easing linearly");
        return Linear;
    }
    return functions[static_cast<size_t>(index)];
}

float Interpolation::Interpolate(float start, float end, float value, InterpolationType type) {
    return FunctionOf(type)(start, end, value);
}

Engine::Vector2 Interpolation::Interpolate(Engine::Vector2 start, Engine::Vector2 end, float value,
                                           InterpolationType type) {
    // Looked up once for all components, so a bad type is logged once per call.
    const InterpolateFunction f = FunctionOf(type);
    return {f(start.x, end.x, value), f(start.y, end.y, value)};
}

Engine::Vector3 Interpolation::Interpolate(Engine::Vector3 start, Engine::Vector3 end, float value,
                                           InterpolationType type) {
    const InterpolateFunction f = FunctionOf(type);
    return {f(start.x, end.x, value), f(start.y, end.y, value), f(start.z, end.z, value)};
}

Engine::Color Interpolation::Interpolate(Engine::Color start, Engine::Color end, float value,
                                         InterpolationType type) {
    // Channels, alpha included, are eased separately and not clamped here, so back, elastic and
    // spring curves can leave the range between the two colours.
    const InterpolateFunction f = FunctionOf(type);
    return {f(start.r, end.r, value), f(start.g, end.g, value), f(start.b, end.b, value),
            f(start.a, end.a, value)};
}

}  // namespace Quorvel::Utils
