#pragma once
// The framework's older, event-driven state machine: states created by type, a start notification on the
// first update, per-state routines stepped once per update, and named events with filtered callbacks.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Core/Routine.h"

namespace Quorvel {

class StateMachine;

class State {
public:
    virtual ~State() = default;

    StateMachine* OwnerStateMachine() const { return stateMachine; }
    void Setup(StateMachine& machine, void* data);
    void Update();
    // Steps every routine once (routines added during the pass are stepped in it), then drops finished ones.
    void UpdateCoroutines();
    void StartCoroutine(Engine::Routine routine);
    void StopCoroutine(const Engine::Routine& routine);
    void StopAllCoroutines() { currentCoroutines.clear(); }
    void RaiseEvent(const std::string& eventName);
    void SuspendState();
    void ContinueState();

    virtual void OnCreate(void* /*data*/) {}
    virtual void OnStart() {}
    virtual void OnClosed() {}
    virtual void OnUpdate() {}
    virtual void OnSuspend() {}
    virtual void OnResume() {}

private:
    StateMachine* stateMachine = nullptr;
    std::vector<Engine::Routine> currentCoroutines;
};

class StateMachine {
public:
    Engine::Event<const std::string&> OnStateEvent;
    Engine::Event<> OnStateCreate;
    Engine::Event<> OnStateClose;
    Engine::Event<> OnStateStart;

    template <class T>
    T& SetCurrentState(void* data = nullptr) {
        CloseCurrentState();
        auto state = std::make_unique<T>();
        T& ref = *state;
        Install(std::move(state), data);
        return ref;
    }
    void CloseCurrentState();
    void Update();
    // Records the event for delivery; a notification without a raising state is an error but still recorded.
    void NotifyEvent(const State* caller, const std::string& eventName);
    void CallEvents();
    // Callbacks run after OnStateEvent for the events of that name.
    Engine::EventToken RegisterFilteredEvent(const std::string& eventName, std::function<void()> callback);
    void UnregisterFilteredEvent(const std::string& eventName, Engine::EventToken token);
    void SetCurrentStateSuspended(bool suspended);
    bool HaveStateBinded() const { return currentState != nullptr; }
    const std::type_info* GetCurrentStateType() const;
    State* CurrentState() const { return currentState.get(); }
    bool stateSuspended() const { return suspended; }

private:
    friend class State;
    void Install(std::unique_ptr<State> state, void* data);

    std::unique_ptr<State> currentState;
    bool suspended = false;
    bool newState = false;
    std::unordered_map<std::string, Engine::Event<>> filteredEvents;
    std::vector<std::string> eventRaised;
    bool raisingEvents = false;
};

}  // namespace Quorvel
