/*
 * Passes changes of a behaviour's enabled switch and its destruction on to the lifecycle events,
 * and its routine calls to RoutineScheduler with itself as host.
 */
#include "Engine/Core/Behaviour.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/detail/LifecycleEvents.h"

namespace Engine {

Behaviour::Behaviour() {
    behaviourKind = true;
}

Behaviour::~Behaviour() {
    detail::LifecycleEvents::BehaviourGone(*this);
}

void Behaviour::SetEnabled(bool value) {
    // Setting the same value again raises no event; on a real change the flag is already updated
    // when EnabledChanged runs.
    if (enabledState == value) return;
    enabledState = value;
    detail::LifecycleEvents::EnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabledState && gameObject().activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return RoutineScheduler::Start(*this, std::move(routine));
}
void Behaviour::StopRoutine(RoutineHandle handle) {
    RoutineScheduler::Stop(handle);
}
void Behaviour::StopAllRoutines() {
    RoutineScheduler::StopAllHostedBy(*this);
}

}  // namespace Engine
