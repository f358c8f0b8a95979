#pragma once
// A decorative animal that runs off in a fixed direction, for good, once the player comes close.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class Animator;
class Collider;
}  // namespace Engine

class AnimalTrigger : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Animator> myAnimator;
    bool flee = false;
    Engine::Vector3 fleeDirection = Engine::Vector3::zero();
    float fleeSpeed = 5.f;

    bool IsFleeing() const { return fleeing; }

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Routine Flee();

    // One run, however often the player comes back.
    bool fleeing = false;

    BOOST_DESCRIBE_CLASS(AnimalTrigger, (Engine::Behaviour), (myAnimator, flee, fleeDirection, fleeSpeed), (),
                         ())
};
