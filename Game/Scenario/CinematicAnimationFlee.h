#pragma once
// Makes one minion of a cinematic run off in a straight line, vanish and leave a puff of particles.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class Animator;
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace Engine

class CinematicAnimationFlee : public Engine::Behaviour {
public:
    static constexpr float kMinDistance = 6.f;
    static constexpr float kMaxDistance = 8.f;

    float fleeAngle = -1.f;     // radians
    float fleeDistance = -1.f;  // world units
    float fleeSpeed = 3.f;      // units per second

    // Where the run ends.
    Engine::Vector3 FleePosition() const;
    bool IsPlaying() const { return isPlaying; }

    // A random direction; `distance`, or a random one between 6 and 8 when it is negative.
    void GenerateRandomPosition(float distance);
    // A speed above 0 replaces the flee speed.
    void PlayAnimation(float newSpeed);
    // Animation-event targets.
    void CheerEnded() {}
    void TriggerAudioEvent() {}

protected:
    void Awake() override;

private:
    Engine::Routine FleeRoutine();

    bool isPlaying = false;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SkinnedMeshRenderer> renderer;
    Engine::Ref<Engine::ParticleSystem> particleSystem;

    BOOST_DESCRIBE_CLASS(CinematicAnimationFlee, (Engine::Behaviour),
                         (fleeAngle, fleeDistance, fleeSpeed, CheerEnded, TriggerAudioEvent), (), ())
};
