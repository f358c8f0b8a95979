#pragma once
#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector2.h"
#include "Z_External/QuorvelFramework/Mobile/TouchJoystick.h"

namespace QuorvelBundle {

// A source of movement input: x sideways, y forward, each in [-1, 1].
class ICharacterInput {
public:
    virtual ~ICharacterInput() = default;
    virtual Engine::Vector2 GetInput() = 0;
};

// The input source a character mover reads from its own object.
class CharacterInput : public Engine::Behaviour, public ICharacterInput {
public:
    Engine::Vector2 GetInput() override = 0;

    BOOST_DESCRIBE_CLASS(CharacterInput, (Engine::Behaviour), (), (), ())
};

// The player's on-screen joystick.
class PlayerInput : public CharacterInput {
public:
    Engine::Ref<Quorvel::Mobile::TouchJoystick> joystick;  // authored

    Engine::Vector2 GetInput() override;

    BOOST_DESCRIBE_CLASS(PlayerInput, (CharacterInput), (joystick), (), ())
};

// Heads for a target on the ground plane, slowing down along a curve of the remaining distance.
class PursuitInput : public CharacterInput {
public:
    Engine::Ref<Engine::Transform> target;  // authored
    float maxSpeedDistance = 0.f;  // authored: the distance past the stop at which the curve reaches 1
    float stoppingDistance = 0.f;  // authored
    Engine::AnimationCurve slowDownCurve;  // authored

    Engine::Vector2 GetInput() override;

    BOOST_DESCRIBE_CLASS(PursuitInput, (CharacterInput),
                         (target, maxSpeedDistance, stoppingDistance, slowDownCurve), (), ())
};

}  // namespace QuorvelBundle
