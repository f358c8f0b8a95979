/*
 * Picks the first transition whose condition holds, swaps the current state and then ticks the new
 * one in the same call. Transitions live in per-class lists, and SetState caches the list of the
 * state being entered, so a tick needs no map lookup. States are held by plain pointer and must
 * outlive their use here.
 */
#include "Z_External/QuorvelFramework/StateMachine.h"

#include "Engine/Reflection/TypeInfo.h"

namespace {
// Shared by every machine for classes without transitions; nothing is ever added to it.
std::shared_ptr<std::vector<StateMachine::Transition>> EmptyTransitions() {
    static auto empty = std::make_shared<std::vector<StateMachine::Transition>>();
    return empty;
}
}  // namespace

// Add a class's first transition before entering a state of that class; otherwise the machine
// keeps the empty list until it next enters one.
void StateMachine::AddTransition(IState& initial, IState& destination, std::function<bool()> predicate) {
    auto& list = transitions[std::type_index(typeid(initial))];
    if (!list) list = std::make_shared<TransitionList>();
    list->emplace_back(&destination, std::move(predicate));
}

void StateMachine::AddAnyTransition(IState& state, std::function<bool()> predicate) {
    anyTransitions.emplace_back(&state, std::move(predicate));
}

void StateMachine::SetState(IState& state) {
    if (&state == current) return;
    if (!defaultState) defaultState = &state;
    if (current) current->OnExit();
    current = &state;
    auto it = transitions.find(std::type_index(typeid(state)));
    currentTransitions = it != transitions.end() ? it->second : EmptyTransitions();
    current->OnEnter();
}

const StateMachine::Transition* StateMachine::FindTransition() const {
    for (const Transition& t : anyTransitions)
        if (t.Condition()()) return &t;
    for (const Transition& t : *currentTransitions)
        if (t.Condition()()) return &t;
    return nullptr;
}

void StateMachine::Tick() {
    if (const Transition* t = FindTransition()) SetState(*t->Destination());
    if (current) current->Tick();
}

void StateMachine::Reset() {
    if (!defaultState) return;
    if (current) current->OnExit();
    // Cleared so that SetState does not return early when the default state is already the current
    // one.
    current = nullptr;
    SetState(*defaultState);
}

// Needs a current state: typeid on a dereferenced null pointer throws std::bad_typeid.
std::type_index StateMachine::CurrentStateType() const {
    return std::type_index(typeid(*current));
}

std::string StateMachine::CurrentStateTypeName() const {
    std::string name = Engine::TypeRegistry::Demangle(typeid(*current).name());
    for (size_t pos = name.find("::"); pos != std::string::npos; pos = name.find("::", pos))
        name.replace(pos, 2, ".");
    return name;
}
