#pragma once
// Spreads animator triggers (cheers, fear, flight) over a crowd of minions across a duration, in the order
// of the list, so that the crowd reacts as a wave.
#include <functional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"

class PropagateMinionEvent : public Engine::Behaviour {
public:
    // Authored.
    std::vector<Engine::Ref<Engine::Animator>> minionAnimators;
    float cheersPropagationDuration = 0.f;
    float fearPropagationDuration = 1.5f;
    float fleePropagationDuration = 0.2f;
    float minionSpeedMin = 3.f;
    float minionSpeedMax = 5.f;
    std::vector<std::string> cheersAnimationName;
    std::vector<std::string> fearAnimationName;
    std::string runAnimationName;

    // Each minion gets one trigger drawn from `events`; none when the list is empty.
    void TriggerEvent(const std::vector<std::string>& events, float propagationTime);
    void TriggerCheers() { TriggerEvent(cheersAnimationName, cheersPropagationDuration); }
    void TriggerFear() { TriggerEvent(fearAnimationName, fearPropagationDuration); }
    void TriggerFlee();
    void RandomizeFleePosition();

private:
    using Action = std::function<void(Engine::Animator&)>;
    Engine::Routine Propagate(Action action, float propagationTime);
    void Apply(const Action& action, int from, int to);

    BOOST_DESCRIBE_CLASS(PropagateMinionEvent, (Engine::Behaviour),
                         (minionAnimators, cheersPropagationDuration, fearPropagationDuration,
                          fleePropagationDuration, minionSpeedMin, minionSpeedMax, cheersAnimationName,
                          fearAnimationName, runAnimationName, TriggerCheers, TriggerFear, TriggerFlee,
                          RandomizeFleePosition),
                         (), ())
};
