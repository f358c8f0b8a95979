/*
 * Runs one state at a time and delivers named events through a queue. SetCurrentState closes the
 * old state before Install sets up the new one, whose OnStart waits for the next Update that is
 * not suspended. RaiseEvent only records a name; CallEvents sends it after OnCreate, after a close
 * or at the end of an update. The suspended flag belongs to the machine, so it outlives a change
 * of state.
 */
#include "Z_External/QuorvelFramework/QuorvelStateMachine.h"

#include <algorithm>
#include <functional>

#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel {

void State::Setup(StateMachine& machine, void* data) {
    stateMachine = &machine;
    OnCreate(data);
}

// StateMachine::Update does not come through here but runs the same two steps itself, so a change
// to one must be repeated in the other.
void State::Update() {
    UpdateCoroutines();
    OnUpdate();
}

void State::UpdateCoroutines() {
    if (currentCoroutines.empty()) return;
    // Indexed because a step may start another routine and grow the vector, which would invalidate
    // iterators.
    for (size_t i = 0; i < currentCoroutines.size(); ++i) currentCoroutines[i].Step();
    std::erase_if(currentCoroutines, [](const Engine::Routine& r) { return r.done(); });
}

void State::StartCoroutine(Engine::Routine routine) {
    currentCoroutines.push_back(std::move(routine));
}

void State::StopCoroutine(const Engine::Routine& routine) {
    auto it = std::find_if(currentCoroutines.begin(), currentCoroutines.end(),
                           [&](const Engine::Routine& r) { return r.get() == routine.get(); });
    if (it != currentCoroutines.end()) currentCoroutines.erase(it);
}

void State::RaiseEvent(const std::string& eventName) {
    if (stateMachine) stateMachine->NotifyEvent(this, eventName);
}

void State::SuspendState() {
    if (!stateMachine) return;
    stateMachine->suspended = true;
    if (stateMachine->currentState) stateMachine->currentState->OnSuspend();
}

void State::ContinueState() {
    if (!stateMachine) return;
    stateMachine->suspended = false;
    if (stateMachine->currentState) stateMachine->currentState->OnResume();
}

// The state becomes current only after OnCreate and the delivery that follows, so a listener
// called in between finds currentState empty.
void StateMachine::Install(std::unique_ptr<State> state, void* data) {
    State& s = *state;
    s.Setup(*this, data);
    CallEvents();  // delivers what OnCreate raised
    currentState = std::move(state);
    newState = true;
    OnStateCreate.Raise();
}

void StateMachine::CloseCurrentState() {
    if (!currentState) return;
    // OnClosed still runs as the current state, while OnStateClose listeners and the events raised
    // in OnClosed come after it is destroyed.
    currentState->OnClosed();
    currentState.reset();
    OnStateClose.Raise();
    CallEvents();
}

void StateMachine::Update() {
    if (suspended || !currentState) return;
    if (newState) {
        currentState->OnStart();
        newState = false;
        OnStateStart.Raise();
    }
    // A listener of OnStateStart may have closed the state, leaving nothing to update.
    if (!currentState) return;
    currentState->UpdateCoroutines();
    currentState->OnUpdate();
    CallEvents();
}

void StateMachine::NotifyEvent(const State* caller, const std::string& eventName) {
    if (!caller)
        Log::LogMsg(Log::MsgType::Error, "StateMachine", "Notify event is called by another object than");
    eventRaised.push_back(eventName);
}

void StateMachine::CallEvents() {
    // A nested call returns at once; the outer loop rereads the size on each turn and reaches the
    // names added meanwhile.
    if (raisingEvents) return;
    raisingEvents = true;
    // Events recorded while delivering are delivered in the same pass.
    for (size_t i = 0; i < eventRaised.size(); ++i) {
        // Copied because a callback may raise another event and reallocate the vector, leaving a
        // reference dangling.
        const std::string name = eventRaised[i];
        OnStateEvent.Raise(name);
        auto it = filteredEvents.find(name);
        if (it != filteredEvents.end()) it->second.Raise();
    }
    eventRaised.clear();
    raisingEvents = false;
}

Engine::EventToken StateMachine::RegisterFilteredEvent(const std::string& eventName,
                                                       std::function<void()> callback) {
    return filteredEvents[eventName].Add(std::move(callback));
}

void StateMachine::UnregisterFilteredEvent(const std::string& eventName, Engine::EventToken token) {
    auto it = filteredEvents.find(eventName);
    if (it != filteredEvents.end()) it->second.Remove(token);
}

void StateMachine::SetCurrentStateSuspended(bool value) {
    suspended = value;
    if (!currentState) return;
    if (value)
        currentState->OnSuspend();
    else
        currentState->OnResume();
}

const std::type_info* StateMachine::GetCurrentStateType() const {
    return currentState ? &typeid(*currentState) : nullptr;
}

}  // namespace Quorvel
