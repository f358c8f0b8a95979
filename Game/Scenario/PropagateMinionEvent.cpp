/*
 * The trigger methods wrap what one minion should do in an action and hand it to Propagate, which
 * applies it along the list as time passes. Each run keeps its own timer and position, so several
 * waves can overlap.
 */
#include "Game/Scenario/PropagateMinionEvent.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Scenario/CinematicAnimationFlee.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(PropagateMinionEvent, Engine::Behaviour, "PropagateMinionEvent")

void PropagateMinionEvent::TriggerEvent(const std::vector<std::string>& events, float propagationTime) {
    // The routine outlives this call, so the action holds its own copy of the event list.
    StartRoutine(Propagate(
        [events](Engine::Animator& animator) {
            if (events.empty()) return;
            animator.SetTrigger(events[Engine::Random::Range(0, static_cast<int>(events.size()))]);
        },
        propagationTime));
}

void PropagateMinionEvent::TriggerFlee() {
    StartRoutine(Propagate(
        [this](Engine::Animator& animator) {
            auto* flee = animator.gameObject().GetComponent<CinematicAnimationFlee>();
            if (!animator.isActiveAndEnabled() || !flee) return;
            animator.SetTrigger(runAnimationName);
            // The speed is drawn for each minion, so the crowd does not flee in step.
            flee->PlayAnimation(Engine::Random::Range(minionSpeedMin, minionSpeedMax));
        },
        fleePropagationDuration));
}

void PropagateMinionEvent::RandomizeFleePosition() {
    for (const Engine::Ref<Engine::Animator>& animator : minionAnimators)
        if (animator)
            if (auto* flee = animator->gameObject().GetComponent<CinematicAnimationFlee>())
                flee->GenerateRandomPosition(-1.f);
}

void PropagateMinionEvent::Apply(const Action& action, int from, int to) {
    // A missing animator is skipped but keeps its place in the list, and so its share of the time.
    for (int index = from; index < to; ++index)
        if (Engine::Animator* animator = minionAnimators[static_cast<size_t>(index)].get()) action(*animator);
}

Engine::Routine PropagateMinionEvent::Propagate(Action action, float propagationTime) {
    Timer timer(propagationTime, false);
    int next = 0;
    while (!timer.IsOver()) {
        const int count = static_cast<int>(minionAnimators.size());
        // The elapsed share of the time gives the share of the list reached: with 10 minions and
        // 1.5 seconds, 0.75 seconds give 0.5 * 10 = 5, so indices 0 to 4 have been triggered.
        const int end =
            std::min(count, static_cast<int>(timer.NormalizedElapsed() * static_cast<float>(count)));
        Apply(action, next, end);
        // The position never moves back, so a list that shrinks and grows again does not trigger
        // the same indices twice.
        next = std::max(next, end);
        timer.Update(Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
    // The truncated count can leave the last minions out, so the rest are triggered here; if the
    // timer is over from the start, that is the whole crowd at once.
    Apply(action, next, static_cast<int>(minionAnimators.size()));
    co_await Engine::NextFrame{};
}
