/*
 * Implements the scalar helpers that need more than a line: rounding, wrapping, angles, easing,
 * powers of two and noise. Many build on each other: the angle functions rest on DeltaAngle, which
 * rests on Repeat, so a change to Repeat's range reaches them all. Nothing is kept between calls
 * except the noise table, which is built once; SmoothDamp's velocity lives with the caller.
 */
#include "Engine/Math/Mathf.h"

#include <climits>
#include <cmath>
#include <utility>

namespace Engine::Mathf {

namespace {

// Converts an already integral float to int, saturating instead of overflowing.
int SaturateToInt(float integral) {
    if (std::isnan(integral)) return 0;
    // The bound is 2^31 because INT_MAX has no exact float; casting a float outside the int range
    // is undefined.
    if (integral >= 2147483648.0f) return INT_MAX;
    if (integral <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(integral);
}

}  // namespace

float Round(float f) {
    if (!std::isfinite(f)) return f;
    const float down = std::floor(f);
    const float fraction = f - down;  // exact for floats
    if (fraction < 0.5f) return down;
    if (fraction > 0.5f) return down + 1.0f;
    // Exactly halfway, so take the even neighbour: -2.5 has down = -3, which is odd, and gives -2.
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

int FloorToInt(float f) {
    return SaturateToInt(std::floor(f));
}
int CeilToInt(float f) {
    return SaturateToInt(std::ceil(f));
}
int RoundToInt(float f) {
    return SaturateToInt(Round(f));
}

float Repeat(float t, float length) {
    // Floor makes negatives wrap upwards: -30 with length 360 gives -30 + 360 = 330. The clamp
    // absorbs rounding error, which is why the result can equal length.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds a double-length cycle at its middle: 7 with length 5 gives 5 - 2 = 3.
    return length - Abs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // More than half a turn is shorter the other way: from 10 to 350 the wrapped 340 becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself avoids overshoot and rounding drift. A negative maxDelta never
    // passes this test and moves away from target.
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach the caller's own target is returned, even if it is a full turn away from
    // current; otherwise the step runs along the short way, so 350 towards 10 by 5 gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic is flat at both ends, so motion starts and stops gently: 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// The caller must keep currentVelocity between calls, as it carries the motion onward. From 0
// towards 10 at rest, with smoothTime 1, no speed limit and a step of 0.1, decay is about 0.82,
// the result about 0.17 and the new velocity about 3.3.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) with a polynomial; it stays between 0 and 1 for any x >= 0, so long
    // steps remain stable.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by pretending the goal is nearer; originalTarget keeps the real one for the
    // arrival test.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Landing on or past the goal stops there, at rest (also covers a zero step without dividing by it).
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // Moves target to the equivalent angle nearest current, so the spring takes the short way
    // round; the result may leave 0 to 360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool Approximately(float a, float b) {
    // The tolerance shrinks with the values, so near zero it is tiny: 0 and 1e-7 are not
    // approximately equal.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

bool IsPowerOfTwo(int value) {
    // Subtracting 1 flips the lowest set bit and those below it, so the AND is zero only for a
    // single bit: 8 & 7 = 0, but 12 & 11 = 8.
    return value > 0 && (value & (value - 1)) == 0;
}

int NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value > (1 << 30)) return 1 << 30;
    // Taking 1 off first lets exact powers map to themselves. The shifts then copy the top bit
    // into all lower ones: 17 becomes 16, then 31, and adding 1 gives 32.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int ClosestPowerOfTwo(int value) {
    const int next = NextPowerOfTwo(value);
    if (next == 0) return 0;
    // For 6 the candidates are 8 and 4, both 2 away, so 8 wins; for 5 it is 4. Above 2^30 the
    // first difference is negative, so 2^30 is returned.
    const int previous = next >> 1;
    if (previous == 0) return next;
    return (next - value) <= (value - previous) ? next : previous;
}

namespace {

// A fixed shuffle of 0..255 (doubled so lookups need no wrap), drawn once from a small linear generator.
struct NoiseLattice {
    unsigned char p[512];
    NoiseLattice() {
        unsigned char base[256];
        for (int i = 0; i < 256; ++i) base[i] = static_cast<unsigned char>(i);
        // The fixed seed makes the table the same on every run; changing it or the generator
        // changes all noise output.
        unsigned int state = 0x2545F491u;
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            // Drops the low bits, which repeat with short periods in a generator that wraps at a
            // power of two.
            std::swap(base[i], base[(state >> 8) % static_cast<unsigned int>(i + 1)]);
        }
        for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
    }
};

float Fade(float t) {
    // Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible seams.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Dot of the corner's gradient (one of eight unit-ish directions) with the offset from that corner.
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    // Built on the first call that gets here, then shared by later ones.
    static const NoiseLattice lattice;
    const float fx = std::floor(x), fy = std::floor(y);
    // The lattice repeats every 256 cells; fmod keeps huge coordinates from overflowing an int.
    auto cell = [](float whole) {
        const int c = static_cast<int>(std::fmod(whole, 256.0f));
        // fmod keeps the sign, so cell -1 becomes 255 and the pattern continues across zero.
        return c < 0 ? c + 256 : c;
    };
    const int xi = cell(fx), yi = cell(fy);
    const float dx = x - fx, dy = y - fy;
    const unsigned char* p = lattice.p;
    // Both sums reach at most 255 + 255 = 510, so the a + 1 and b + 1 lookups below stay inside
    // the 512 entries.
    const int a = p[xi] + yi, b = p[xi + 1] + yi;
    const float u = Fade(dx), v = Fade(dy);
    // Blends the four corners' gradients, first along x, then along y. On a whole-number point
    // both offsets and weights are 0, leaving one corner's zero, hence 0.5.
    const float bottom = LerpUnclamped(Grad(p[a], dx, dy), Grad(p[b], dx - 1.0f, dy), u);
    const float top = LerpUnclamped(Grad(p[a + 1], dx, dy - 1.0f), Grad(p[b + 1], dx - 1.0f, dy - 1.0f), u);
    // The raw value lies within [-1, 1]; move it to [0, 1] around 0.5.
    return Clamp01(0.5f + 0.5f * LerpUnclamped(bottom, top, v));
}

}  // namespace Engine::Mathf
