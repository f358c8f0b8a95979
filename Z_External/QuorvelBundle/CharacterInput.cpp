/*
 * Supplies movement input on demand, either straight from a joystick or computed as a heading
 * towards a target. Both sources answer zero when their authored reference is missing, so a mover
 * can read them without checks.
 */
#include "Z_External/QuorvelBundle/CharacterInput.h"

#include <cmath>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector3.h"

ENGINE_REGISTER_TYPE(QuorvelBundle::CharacterInput, Engine::Behaviour, "QuorvelBundle.CharacterInput")
ENGINE_REGISTER_TYPE(QuorvelBundle::PlayerInput, QuorvelBundle::CharacterInput, "QuorvelBundle.PlayerInput")
ENGINE_REGISTER_TYPE(QuorvelBundle::PursuitInput, QuorvelBundle::CharacterInput, "QuorvelBundle.PursuitInput")

namespace QuorvelBundle {

Engine::Vector2 PlayerInput::GetInput() {
    return joystick ? joystick->GetAnalogValue() : Engine::Vector2::zero();
}

Engine::Vector2 PursuitInput::GetInput() {
    if (!target) return Engine::Vector2::zero();
    const Engine::Vector3 from = transform().position();
    const Engine::Vector3 to = target->position();
    // Height is dropped and world z becomes the input's y, matching how the mover maps input back
    // to the world.
    Engine::Vector2 direction{to.x - from.x, to.z - from.z};
    const float length = direction.magnitude();
    direction = length > 1e-5f ? direction / length : Engine::Vector2::zero();
    // Without a usable distance scale the curve is read at its start rather than at a NaN or infinity.
    const float remaining = Engine::Vector3::Distance(from, to) - stoppingDistance;
    // With a stop at 2, a scale of 4 and a target 5 away, the curve is read at 3 / 4 = 0.75.
    // Inside the stopping distance the position is negative.
    const float at = maxSpeedDistance > 0.f ? remaining / maxSpeedDistance : 0.f;
    const float factor = slowDownCurve.Evaluate(at);
    return direction * factor;
}

}  // namespace QuorvelBundle
