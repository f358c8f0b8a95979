#pragma once
// A particle system as a model: it counts particles, not draws them. While playing it emits a burst at the
// start of each cycle and a steady rate over the cycle's duration; each particle lives its start lifetime.
// A system that does not loop stops emitting after one duration and stops once its last particle dies.
// Child systems are the particle systems on the objects below this one.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"

namespace Engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Component {
public:
    // Authored.
    float duration = 5.f;  // seconds per cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.f;  // seconds
    float emissionRate = 10.f;  // particles per second while emitting
    int burstCount = 0;         // particles at the start of each cycle
    int maxParticles = 1000;
    Color startColor = Color::white();  // colour particles are born with

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits at once, playing or not (up to maxParticles).
    void Emit(int count);

    // Playing from Play until it stops: by Stop, or once a finished non-looping run has no particle left.
    bool isPlaying() const { return playState == State::Playing; }
    // Stopped and without particles.
    bool isStopped() const { return playState == State::Stopped && particles.empty(); }
    bool isEmitting() const { return playState == State::Playing && (loop || cycleTime < duration); }
    // Playing, or with particles alive (with children: any of them).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles.size()); }
    float time() const { return cycleTime; }

    // One simulation step; the frame calls it after animators and directors.
    void Simulate(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing };
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void Spawn(int count);
    void Age(float deltaTime);

    State playState = State::Stopped;
    float cycleTime = 0.f;
    double emissionDebt = 0.0;     // fractional particles owed by the rate
    std::vector<float> particles;  // remaining lifetime of each particle
    int systemSlot = -1;

    friend class AnimationSystem;

    BOOST_DESCRIBE_CLASS(ParticleSystem, (Component),
                         (duration, loop, playOnAwake, startLifetime, emissionRate, burstCount, maxParticles,
                          startColor),
                         (), ())
};

}  // namespace Engine
