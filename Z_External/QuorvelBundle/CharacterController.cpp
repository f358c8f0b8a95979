/*
 * Turns the input source's vector into a horizontal move each frame, feeds the speed ratio to the
 * animator, then moves the physics controller twice, once for walking and once for gravity. The
 * gravity displacement is kept between frames, so a fall builds up over successive updates. Awake
 * must have found the components first; missing ones are skipped, except that Die needs the rigged
 * character. The trigger volume ends all this by calling Die.
 */
#include "Z_External/QuorvelBundle/CharacterController.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"

ENGINE_REGISTER_TYPE(QuorvelBundle::CharacterController, Engine::Behaviour,
                     "QuorvelBundle.CharacterController")
ENGINE_REGISTER_TYPE(QuorvelBundle::RagdollTrigger, Engine::Behaviour, "QuorvelBundle.RagdollTrigger")

namespace QuorvelBundle {

namespace {
constexpr const char* kMoveSpeed = "MoveSpeed";
}

void CharacterController::Awake() {
    characterInput = GetComponent<CharacterInput>();
    characterController = GetComponent<Engine::CharacterController>();
    animator = GetComponent<Engine::Animator>();
    riggedCharacter = GetComponentInChildren<Quorvel::Character::RiggedCharacter>();
    if (animator) animator->SetFloat(kMoveSpeed, 0.f);
}

Engine::Vector3 CharacterController::GetMoveVector(Engine::Vector2 input) const {
    return {input.x * maxSpeed, 0.f, input.y * maxSpeed};
}

void CharacterController::Update() {
    const float dt = Engine::Time::deltaTime();
    const Engine::Vector3 move =
        GetMoveVector(characterInput ? characterInput->GetInput() : Engine::Vector2::zero());
    // A character without a top speed stands still: its speed ratio is 0, never a division by zero.
    if (animator) animator->SetFloat(kMoveSpeed, maxSpeed > 0.f ? move.magnitude() / maxSpeed : 0.f);
    if (!characterController) return;

    const bool grounded = characterController->isGrounded();
    // 1e-10 is a squared length: a move shorter than 1e-5 keeps the last facing instead of
    // normalizing a near-zero vector. Facing is also kept in the air.
    if (move.sqrMagnitude() >= 1e-10f && grounded) transform().SetForward(move.normalized());
    if (grounded) {
        // Assigned, not added, so landing drops what a fall built up. With gravity 10 and dt 0.02
        // this is 0.2 down, and a first airborne frame after it makes 0.4.
        gravityMove = Engine::Vector3::down() * gravity * dt;
    } else {
        Engine::Console::Log("not grounded", this);
        gravityMove += Engine::Vector3::down() * gravity * dt;
    }
    characterController->Move(move * dt);
    characterController->Move(gravityMove);
}

void CharacterController::Die() {
    // Checked before anything is switched off, so a character that cannot become a ragdoll keeps
    // moving.
    if (!riggedCharacter) {
        Engine::Console::LogError("No riggedCharacter setup on character", this);
        return;
    }
    riggedCharacter->SetRagdoll(true);
    if (animator) animator->SetEnabled(false);
    if (characterInput) characterInput->SetEnabled(false);
    if (characterController) characterController->SetEnabled(false);
    SetEnabled(false);
}

void RagdollTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (auto* character = other.GetComponentInParent<CharacterController>()) character->Die();
}

}  // namespace QuorvelBundle
