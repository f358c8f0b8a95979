/*
 * Evaluates the animation's vector by looking up a curve for each axis separately.
 */
#include "Z_External/QuorvelFramework/Anim/CurveAnim.h"

#include "Engine/Core/TypeRegistry.h"

namespace Anim {

float CurveAnim::EvaluateNormalized(float value, VectorTarget target) const {
    const auto wanted = static_cast<int32_t>(target);
    // A curve with target 3 answers for X and Y but not Z; on overlap the earlier entry wins.
    for (const AnimCurve& entry : curves)
        if ((static_cast<int32_t>(entry.target) & wanted) == wanted) return entry.curve.Evaluate(value);
    return 0.f;
}

Engine::Vector3 CurveAnim::EvaluateNormalized(float current) const {
    return {EvaluateNormalized(current, VectorTarget::X), EvaluateNormalized(current, VectorTarget::Y),
            EvaluateNormalized(current, VectorTarget::Z)};
}

void CurveAnim::Apply(float current, Engine::Vector3& vector) const {
    // Replaces the whole vector, so an axis without a curve becomes 0. Time 0.5 of duration 2
    // reads at 0.25.
    vector = EvaluateNormalized(current / duration);
}

}  // namespace Anim

ENGINE_REGISTER_TYPE(Anim::CurveAnim, Engine::Object, "Anim.CurveAnim")
