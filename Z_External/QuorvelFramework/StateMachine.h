#pragma once
// Transition-table state machine that drives the opponents: per-state-class transitions and any-state
// transitions guarded by conditions, ticked by its owner once per frame.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

class IState {
public:
    virtual ~IState() = default;
    virtual void Tick() = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
};

class StateMachine {
public:
    class Transition {
    public:
        Transition(IState* destination, std::function<bool()> condition)
            : destination(destination), condition(std::move(condition)) {}
        const std::function<bool()>& Condition() const { return condition; }
        IState* Destination() const { return destination; }

    private:
        IState* destination;
        std::function<bool()> condition;
    };

    // Transitions are kept per class of `initial`: every state object of that class shares them.
    void AddTransition(IState& initial, IState& destination, std::function<bool()> predicate);
    void AddAnyTransition(IState& state, std::function<bool()> predicate);
    void SetState(IState& state);
    // Any-state transitions first, then the current state's, in the order added; the first true one wins.
    void Tick();
    // Exits the current state and enters the first state ever set, even when it is current.
    void Reset();

    IState* currentState() const { return current; }
    std::type_index CurrentStateType() const;
    // The class name with its namespace, as the debug view of opponent states shows it.
    std::string CurrentStateTypeName() const;

private:
    const Transition* FindTransition() const;

    using TransitionList = std::vector<Transition>;
    std::unordered_map<std::type_index, std::shared_ptr<TransitionList>> transitions;
    std::shared_ptr<TransitionList> currentTransitions = std::make_shared<TransitionList>();
    TransitionList anyTransitions;
    IState* current = nullptr;
    IState* defaultState = nullptr;
};
