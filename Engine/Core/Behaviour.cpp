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

void Behaviour::OnTriggerEnter(Collider&) {
    unusedContactHooks |= ContactHookBit(true, 0);
}
void Behaviour::OnTriggerStay(Collider&) {
    unusedContactHooks |= ContactHookBit(true, 1);
}
void Behaviour::OnTriggerExit(Collider&) {
    unusedContactHooks |= ContactHookBit(true, 2);
}
void Behaviour::OnCollisionEnter(const Collision&) {
    unusedContactHooks |= ContactHookBit(false, 0);
}
void Behaviour::OnCollisionStay(const Collision&) {
    unusedContactHooks |= ContactHookBit(false, 1);
}
void Behaviour::OnCollisionExit(const Collision&) {
    unusedContactHooks |= ContactHookBit(false, 2);
}

}  // namespace Engine
