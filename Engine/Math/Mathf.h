#pragma once

#include <cmath>
#include <limits>

// Scalar helpers the gameplay code leans on. Angles are in degrees unless a name says radians.
namespace Engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal); Approximately scales it as its lower bound.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

constexpr float Abs(float f) {
    return f < 0.0f ? -f : f;
}
constexpr int Abs(int v) {
    return v < 0 ? -v : v;
}
constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
constexpr int Min(int a, int b) {
    return a < b ? a : b;
}
constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
constexpr int Max(int a, int b) {
    return a > b ? a : b;
}
// Zero counts as positive.
constexpr float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

inline float Sqrt(float f) {
    return std::sqrt(f);
}
inline float Pow(float f, float p) {
    return std::pow(f, p);
}
inline float Sin(float radians) {
    return std::sin(radians);
}
inline float Cos(float radians) {
    return std::cos(radians);
}
inline float Tan(float radians) {
    return std::tan(radians);
}
inline float Asin(float f) {
    return std::asin(f);
}
inline float Acos(float f) {
    return std::acos(f);
}
inline float Atan(float f) {
    return std::atan(f);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
inline float Exp(float f) {
    return std::exp(f);
}
inline float Log(float f) {
    return std::log(f);
}
inline float Floor(float f) {
    return std::floor(f);
}
inline float Ceil(float f) {
    return std::ceil(f);
}

// Halves round to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
float Round(float f);
// The int conversions saturate at the int range; NaN gives 0.
int FloorToInt(float f);
int CeilToInt(float f);
int RoundToInt(float f);

constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// Where value lies between a and b, clamped to [0, 1]; a degenerate range gives 0.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Wraps t into [0, length], also for negative t.
float Repeat(float t, float length);
// Bounces t between 0 and length; negative t mirrors.
float PingPong(float t, float length);
// Shortest signed difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);

// Critically damped spring towards target that never overshoots it. smoothTime is the rough time to
// arrive (at least 0.0001); deltaTime is the step, usually Time::deltaTime(). Pass Infinity for an
// unlimited speed.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);

// Smooth 2D gradient noise over a fixed lattice: 0.5 on every whole-number point, varying smoothly between
// and staying within [0, 1]; the same point always gives the same value. Not finite: 0.5.
float PerlinNoise(float x, float y);

// Equal up to float noise relative to the larger magnitude.
bool Approximately(float a, float b);

// Zero and negatives are not powers of two.
bool IsPowerOfTwo(int value);
// Smallest power of two >= value; 0 for value <= 0, saturating at 2^30.
int NextPowerOfTwo(int value);
// Nearest power of two; ties go to the larger one.
int ClosestPowerOfTwo(int value);

}  // namespace Engine::Mathf
