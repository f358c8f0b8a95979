/*
 * Moves an object along a line fixed by an angle and a distance, then hides it and plays its
 * particles. The angle and distance must be set first, by hand or by GenerateRandomPosition,
 * because PlayAnimation starts a routine that reads them at once.
 */
#include "Game/Scenario/CinematicAnimationFlee.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(CinematicAnimationFlee, Engine::Behaviour, "CinematicAnimationFlee")

void CinematicAnimationFlee::Awake() {
    animator = gameObject().GetComponentInChildren<Engine::Animator>(true);
    renderer = gameObject().GetComponentInChildren<Engine::SkinnedMeshRenderer>(true);
    particleSystem = gameObject().GetComponentInChildren<Engine::ParticleSystem>(true);
}

Engine::Vector3 CinematicAnimationFlee::FleePosition() const {
    // The angle is measured from the z axis towards x on the ground plane: with distance 6, angle
    // 0 leads to (0, 0, 6) and a quarter turn to (6, 0, 0).
    return transform().position() +
           Engine::Vector3{std::sin(fleeAngle) * fleeDistance, 0.f, std::cos(fleeAngle) * fleeDistance};
}

void CinematicAnimationFlee::GenerateRandomPosition(float distance) {
    fleeAngle = Engine::Random::Range(0.f, 2.f * std::numbers::pi_v<float>);
    fleeDistance = distance < 0.f ? Engine::Random::Range(kMinDistance, kMaxDistance) : distance;
}

void CinematicAnimationFlee::PlayAnimation(float newSpeed) {
    if (newSpeed > 0.f) fleeSpeed = newSpeed;
    StartRoutine(FleeRoutine());
}

Engine::Routine CinematicAnimationFlee::FleeRoutine() {
    isPlaying = true;
    // Taken once, because FleePosition starts from the current position and would move ahead with
    // the runner.
    const Engine::Vector3 destination = FleePosition();
    const Engine::Vector3 start = transform().position();
    // Distance over speed gives the seconds of the run: 6 units at the default speed of 3 take 2.
    Timer timer(fleeDistance / fleeSpeed, false);
    // A run of length zero has no direction to face, so the old facing is kept.
    if (const Engine::Vector3 heading = (destination - start).normalized();
        heading != Engine::Vector3::zero())
        transform().SetForward(heading);
    while (!timer.IsOver()) {
        const float t = std::clamp(timer.NormalizedElapsed(), 0.f, 1.f);
        transform().SetPosition(start + (destination - start) * t);
        timer.Update(Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
    // Only the mesh and the animator are switched off; the object stays active for the particles
    // and this routine.
    if (Engine::SkinnedMeshRenderer* body = renderer.get()) body->SetEnabled(false);
    if (Engine::Animator* legs = animator.get()) legs->SetEnabled(false);
    if (Engine::ParticleSystem* puff = particleSystem.get()) {
        // The reference is tested again each frame because the particle system may be destroyed
        // during the wait.
        puff->Play(true);
        while (particleSystem && particleSystem->IsAlive(true)) co_await Engine::NextFrame{};
    }
    isPlaying = false;
}
