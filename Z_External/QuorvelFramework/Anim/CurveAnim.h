#pragma once
// A small authored animation of a vector (typically a scale): a duration and curves over the normalised time
// 0..1, each driving one or more axes. It only evaluates; whoever plays it keeps the time.
#include <cstdint>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Object.h"
#include "Engine/Math/Vector3.h"

namespace Anim {

class CurveAnim : public Engine::Object {
public:
    // Axis flags; a curve's target may combine them (7 drives all three).
    enum class VectorTarget : int32_t { X = 1, Y = 2, Z = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(VectorTarget, X, Y, Z)

    struct AnimCurve {
        VectorTarget target = VectorTarget::X;
        Engine::AnimationCurve curve;

        VectorTarget Target() const { return target; }
        const Engine::AnimationCurve& Curve() const { return curve; }

        BOOST_DESCRIBE_STRUCT(AnimCurve, (), (target, curve))
    };

    float duration = 1.f;  // seconds
    std::vector<AnimCurve> curves;

    float Duration() const { return duration; }
    // The first curve whose target holds every bit of `target`, at `value`; 0 when none does.
    float EvaluateNormalized(float value, VectorTarget target) const;
    Engine::Vector3 EvaluateNormalized(float current) const;
    // The three axes at current / duration.
    void Apply(float current, Engine::Vector3& vector) const;

    BOOST_DESCRIBE_CLASS(CurveAnim, (Engine::Object), (duration, curves), (), ())
};

}  // namespace Anim
