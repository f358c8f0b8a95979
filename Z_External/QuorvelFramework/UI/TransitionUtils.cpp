/*
 * Forwards each Lerp overload to Interpolation, converting only the curve's type, so the curves
 * have a single implementation and a change there reaches the panels too.
 */
#include "Z_External/QuorvelFramework/UI/TransitionUtils.h"

namespace Quorvel::UI {

// A reference bound to the existing array, not a copy, so index n gives the same function through
// either class.
const std::array<TransitionUtils::LerpFunction, Utils::Interpolation::kTypeCount>&
    TransitionUtils::functions = Utils::Interpolation::functions;

float TransitionUtils::Lerp(float start, float end, float value, ELerpType type) {
    return U::Interpolate(start, end, value, Same(type));
}

Engine::Vector2 TransitionUtils::Lerp(Engine::Vector2 start, Engine::Vector2 end, float value,
                                      ELerpType type) {
    return U::Interpolate(start, end, value, Same(type));
}

Engine::Vector3 TransitionUtils::Lerp(Engine::Vector3 start, Engine::Vector3 end, float value,
                                      ELerpType type) {
    return U::Interpolate(start, end, value, Same(type));
}

Engine::Color TransitionUtils::Lerp(Engine::Color start, Engine::Color end, float value, ELerpType type) {
    return U::Interpolate(start, end, value, Same(type));
}

}  // namespace Quorvel::UI
