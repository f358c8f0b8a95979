/*
 * Measures vectors by the length of their difference, rotations by the angle between them and
 * angle triples axis by axis. Each helper returns a testing::AssertionResult for EXPECT_TRUE or
 * ASSERT_TRUE to unwrap, and takes the actual value first so that the message reads the right way
 * round.
 */
#pragma once

#include <gtest/gtest.h>

#include "Engine/Math/MathIo.h"

// Tolerant comparisons that print both sides on failure.
namespace MathExpect {

inline testing::AssertionResult Near(Engine::Vector3 actual, Engine::Vector3 expected,
                                     float tolerance = 1e-4f) {
    // The limit applies to the whole difference, not to each component: errors of 8e-5 on two axes
    // combine to about 1.13e-4 and fail the default 1e-4.
    if ((actual - expected).magnitude() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline testing::AssertionResult Near(Engine::Vector2 actual, Engine::Vector2 expected,
                                     float tolerance = 1e-4f) {
    if ((actual - expected).magnitude() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Same rotation, whichever of q and -q represents it.
inline testing::AssertionResult SameRotation(Engine::Quaternion actual, Engine::Quaternion expected,
                                             float toleranceDegrees = 0.01f) {
    const float angle = Engine::Quaternion::Angle(actual, expected);
    if (angle <= toleranceDegrees) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << actual << " differs from " << expected << " by " << angle << " degrees";
}

// Angles equal modulo 360.
inline testing::AssertionResult SameAngles(Engine::Vector3 actual, Engine::Vector3 expected,
                                           float toleranceDegrees = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        // Wrapping the difference first lets 359.9995 match 0, where plain subtraction would see
        // almost 360.
        if (Engine::Mathf::Abs(Engine::Mathf::DeltaAngle(actual[i], expected[i])) > toleranceDegrees)
            return testing::AssertionFailure() << "angles " << actual << " are not " << expected;
    }
    return testing::AssertionSuccess();
}

}  // namespace MathExpect
