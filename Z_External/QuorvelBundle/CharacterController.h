#pragma once
#include <boost/describe.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/CharacterController.h"
#include "Z_External/QuorvelBundle/CharacterInput.h"
#include "Z_External/QuorvelFramework/Character/RiggedCharacter.h"

namespace QuorvelBundle {

// Moves a character by the input source on its object, through the physics character controller, with
// its own gravity, and turns it into a ragdoll when it dies.
class CharacterController : public Engine::Behaviour {
public:
    float maxSpeed = 0.f;   // authored, units per second at full input
    float gravity = 9.81f;  // authored

    void Awake() override;
    void Update() override;

    // The world-axis move for an input: (x, 0, y) scaled by the top speed.
    Engine::Vector3 GetMoveVector(Engine::Vector2 input) const;
    void Die();

    // The downward displacement applied this frame; it grows while the character is airborne.
    Engine::Vector3 GravityMove() const { return gravityMove; }

private:
    Engine::Ref<CharacterInput> characterInput;
    Engine::Ref<Engine::CharacterController> characterController;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Quorvel::Character::RiggedCharacter> riggedCharacter;
    Engine::Vector3 gravityMove = Engine::Vector3::zero();

    BOOST_DESCRIBE_CLASS(CharacterController, (Engine::Behaviour), (maxSpeed, gravity), (), ())
};

// A trigger volume that kills the characters that walk into it.
class RagdollTrigger : public Engine::Behaviour {
public:
    void OnTriggerEnter(Engine::Collider& other) override;

    BOOST_DESCRIBE_CLASS(RagdollTrigger, (Engine::Behaviour), (), (), ())
};

}  // namespace QuorvelBundle
