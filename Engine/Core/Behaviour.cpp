#include "Engine/Core/Behaviour.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"

namespace Engine {

void Behaviour::SetEnabled(bool value) {
    if (enabledState == value) return;
    enabledState = value;
    Lifecycle::EnabledChanged(*this);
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

void Behaviour::FixedUpdate() {
    Lifecycle::HookUnused(*this, HookPhase::FixedUpdate);
}
void Behaviour::Update() {
    Lifecycle::HookUnused(*this, HookPhase::Update);
}
void Behaviour::LateUpdate() {
    Lifecycle::HookUnused(*this, HookPhase::LateUpdate);
}
void Behaviour::OnGUI() {
    Lifecycle::HookUnused(*this, HookPhase::OnGUI);
}

}  // namespace Engine
