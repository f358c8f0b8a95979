/*
 * Keeps one number per particle, its remaining lifetime, and a play state that decides whether new
 * ones are emitted over time. Play resets the cycle and spawns the first burst; after that each
 * Simulate ages what is alive, then emits for the elapsed time. New particles are added through
 * Spawn, which enforces the limit.
 */
#include "Engine/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::ParticleSystem, Engine::Component, "Engine.ParticleSystem")

namespace Engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() {
    AnimationSystem::Instance().particleSystems.Add(*this);
}

void ParticleSystem::OnDisable() {
    AnimationSystem::Instance().particleSystems.Remove(*this);
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        // A system already playing is left alone, so a repeated Play neither restarts its cycle
        // nor fires a second burst.
        if (s.playState == State::Playing) return;
        s.playState = State::Playing;
        s.cycleTime = 0.f;
        s.emissionDebt = 0.0;
        s.Spawn(s.burstCount);
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    ForSelfAndChildren(withChildren, [stopBehavior](ParticleSystem& s) {
        s.playState = State::Stopped;
        s.cycleTime = 0.f;
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playState == State::Playing || !particles.empty()) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (system->playState == State::Playing || !system->particles.empty()) return true;
    return false;
}

void ParticleSystem::Spawn(int count) {
    // The room is zero when maxParticles was lowered below the live count. With a limit of 1000
    // and 995 alive, Spawn(10) adds 5 and drops the rest.
    const int room = std::max(0, maxParticles - particleCount());
    count = std::min(count, room);
    if (count <= 0 || startLifetime <= 0.f) return;
    particles.insert(particles.end(), static_cast<size_t>(count), startLifetime);
}

void ParticleSystem::Age(float deltaTime) {
    for (float& remaining : particles) remaining -= deltaTime;
    std::erase_if(particles, [](float remaining) { return remaining <= 0.f; });
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0.f) return;
    // Ageing comes first, so particles left by a stopped system still run out and those born in
    // this step keep their full lifetime.
    Age(deltaTime);
    if (playState != State::Playing) return;
    if (duration <= 0.f) {
        if (!loop) playState = particles.empty() ? State::Stopped : playState;
        return;
    }
    // Emit over the part of this step that lies inside the cycle; a looping system starts cycles anew.
    float left = deltaTime;
    while (left > 0.f) {
        const float inCycle =
            loop ? std::min(left, duration - cycleTime) : std::max(0.f, std::min(left, duration - cycleTime));
        emissionDebt += static_cast<double>(inCycle) * emissionRate;
        // The fraction stays owed: at 10 per second, a step of 0.25 s owes 2.5 and spawns 2, the
        // next owes 3.0 and spawns 3.
        const int whole = static_cast<int>(std::floor(emissionDebt));
        emissionDebt -= whole;
        Spawn(whole);
        cycleTime += inCycle;
        left -= inCycle;
        if (!loop) {
            cycleTime = std::min(cycleTime, duration);
            break;
        }
        // A step may cross a cycle end: with duration 5, cycleTime 4 and a step of 3, one second
        // finishes the cycle, the burst fires and two seconds go into the next.
        if (cycleTime >= duration) {
            cycleTime = 0.f;
            Spawn(burstCount);
        }
        if (inCycle <= 0.f) break;
    }
    if (!loop && cycleTime >= duration && particles.empty()) playState = State::Stopped;
}

}  // namespace Engine
