#pragma once
// A sign at the edge of the next tier: tells the interface when the hero comes near or goes away.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"

namespace Engine {
class Collider;
}

class NextTierSignPost : public Engine::Behaviour {
public:
    using SignPostEvent = Engine::Event<NextTierSignPost&>;

    static inline SignPostEvent OnCharacterApproach;
    static inline SignPostEvent OnCharacterLeave;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    BOOST_DESCRIBE_CLASS(NextTierSignPost, (Engine::Behaviour), (), (), ())
};
