#include "Engine/Core/Random.h"

#include <cmath>

#include "Engine/Math/Mathf.h"

namespace Engine {

namespace {

constexpr Random::State StateFromSeed(int seed) {
    // Spread the seed across the four words; the chain of odd multipliers never leaves them all zero.
    constexpr std::uint32_t multiplier = 1812433253u;
    Random::State s{};
    s.s0 = static_cast<std::uint32_t>(seed);
    s.s1 = s.s0 * multiplier + 1u;
    s.s2 = s.s1 * multiplier + 1u;
    s.s3 = s.s2 * multiplier + 1u;
    return s;
}

Random::State generator = StateFromSeed(Random::DefaultSeed);

}  // namespace

void Random::InitState(int seed) {
    generator = StateFromSeed(seed);
}

void Random::Reset() {
    InitState(DefaultSeed);
}

Random::State Random::state() {
    return generator;
}

void Random::SetState(State state) {
    generator = state;
}

std::uint32_t Random::NextBits() {
    std::uint32_t t = generator.s0 ^ (generator.s0 << 11);
    generator.s0 = generator.s1;
    generator.s1 = generator.s2;
    generator.s2 = generator.s3;
    generator.s3 = generator.s3 ^ (generator.s3 >> 19) ^ t ^ (t >> 8);
    return generator.s3;
}

int Random::Range(int a, int b) {
    if (a == b) return a;
    const std::int64_t low = a < b ? a : b;
    const std::uint64_t span = static_cast<std::uint64_t>(a < b ? std::int64_t{b} - a : std::int64_t{a} - b);
    const auto offset = static_cast<std::int64_t>(NextBits() % span);
    // Counting down from a when b < a keeps a included and b excluded either way.
    return static_cast<int>(a < b ? low + offset : std::int64_t{a} - offset);
}

float Random::value() {
    // 23 bits over 2^23 - 1 so that both 0 and 1 are reachable.
    return static_cast<float>(NextBits() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float a, float b) {
    const float t = value();
    // Weighted blend hits a and b exactly at the ends; the clamp removes rounding overshoot.
    const float v = a * (1.0f - t) + b * t;
    return a < b ? Mathf::Clamp(v, a, b) : Mathf::Clamp(v, b, a);
}

Vector2 Random::insideUnitCircle() {
    // Rejection keeps the distribution uniform; each try succeeds with probability pi / 4.
    while (true) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    while (true) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    // Uniform height and angle give a uniform point on the sphere (Archimedes).
    const float z = Range(-1.0f, 1.0f);
    const float angle = value() * 2.0f * Mathf::PI;
    const float radius = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {radius * std::cos(angle), radius * std::sin(angle), z};
}

Quaternion Random::rotation() {
    return rotationUniform();
}

Quaternion Random::rotationUniform() {
    const float u1 = value();
    const float u2 = value() * 2.0f * Mathf::PI;
    const float u3 = value() * 2.0f * Mathf::PI;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

}  // namespace Engine
