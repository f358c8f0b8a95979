#pragma once

#include <cstdint>

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// The game's one global random stream (xorshift128). Seeding or restoring its state replays the
// same draws, which is what replays and tests rely on. Main thread only.
class Random {
public:
    struct State {
        std::uint32_t s0, s1, s2, s3;
        friend constexpr bool operator==(const State&, const State&) = default;
    };

    Random() = delete;

    static void InitState(int seed);
    // Back to the fixed start-up seed.
    static void Reset();
    static State state();
    static void SetState(State state);

    // In [a, b); a == b gives a, and b < a gives a value in (b, a].
    static int Range(int a, int b);
    // In [a, b], both ends included.
    static float Range(float a, float b);
    // In [0, 1], both ends included.
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    // Uniformly distributed over all orientations.
    static Quaternion rotation();
    static Quaternion rotationUniform();

    static constexpr int DefaultSeed = 0;

private:
    static std::uint32_t NextBits();
};

}  // namespace Engine
