/*
 * Steps the registered animation components once per frame in a fixed order, handing each kind
 * scaled or unscaled time.
 */
#include "Engine/Animation/AnimationSystem.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"

namespace Engine {

AnimationSystem& AnimationSystem::Instance() {
    // The lambda runs on the first call alone, so the system is registered once.
    static AnimationSystem* system = [] {
        static AnimationSystem instance;
        Application::RegisterSystem(instance);
        return &instance;
    }();
    return *system;
}

void AnimationSystem::Animate() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    animators.ForEach([&](Animator& animator) { animator.Evaluate(scaled); });
    directors.ForEach([&](PlayableDirector& director) {
        // A director on unscaled time keeps moving when the time scale is zero.
        director.Advance(director.timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? unscaled : scaled);
    });
    particleSystems.ForEach([&](ParticleSystem& particles) { particles.Simulate(scaled); });
}

void AnimationSystem::CameraPhase() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // The cameras take up their poses before the brains run, so a blend uses this frame's poses
    // and not the last ones.
    cameras.ForEach([](VirtualCamera& camera) { camera.UpdatePose(); });
    brains.ForEach([&](CameraBrain& brain) { brain.UpdateBrain(brain.ignoreTimeScale ? unscaled : scaled); });
}

void AnimationSystem::Reset() {
    animators.Clear();
    directors.Clear();
    particleSystems.Clear();
    cameras.Clear();
    brains.Clear();
}

}  // namespace Engine
