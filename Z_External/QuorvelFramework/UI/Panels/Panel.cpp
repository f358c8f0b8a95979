/*
 * Moves a panel between closed and opened by way of an opening and a closing phase. A request
 * enters through Internal_OpenEvent or Internal_CloseEvent, which start the transitions and leave
 * the ending to Update, or complete the change at once when there are none. The state is changed
 * before hooks and events run, so listeners see the new state and a repeated request is turned
 * away. cachedPropagate carries the request's choice about other panels across the frames of the
 * transitions.
 */
#include "Z_External/QuorvelFramework/UI/Panels/Panel.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Selectable.h"

ENGINE_REGISTER_TYPE(Quorvel::UI::Panel, Engine::Behaviour, "Quorvel.UI.Panel")

namespace Quorvel::UI {

using Type = PanelTransition::ETransitionType;

void Panel::Initialize() {
    // Both Awake and an open request on an object that has not woken come here; without this test
    // the close button would be bound twice and the transitions listed twice.
    if (isInitialized) return;
    if (closeButton) closeButton->onClick.Add(this, &Panel::Button_Close);
    // An object that is already active counts as opened although no open event was raised.
    currentState = gameObject().activeInHierarchy() ? EPanelState::eOpenned : EPanelState::eClosed;
    for (PanelTransition* transition : gameObject().GetComponents<PanelTransition>())
        panelTransitions.emplace_back(transition);
    isInitialized = true;
}

void Panel::Awake() {
    OnPanelAwake();
    // Must come before Initialize, which takes the state from the object's activity: switched off
    // here, the panel begins as closed.
    if (!enableOnStart) gameObject().SetActive(false);
    // Read before Initialize replaces eSpawning, because any other value shows that the panel was
    // already acted on.
    const EPanelState before = currentState;
    Initialize();
    // An open request that activated this object is already under way: opening again from here would
    // raise its events and start its transitions a second time.
    if (openInFlight) return;
    if (before != EPanelState::eSpawning || (enableOnStart && playTransitionOnStart)) {
        // Initialize may have counted the object as opened, and Internal_OpenEvent accepts only a
        // closed panel.
        currentState = EPanelState::eClosed;
        Internal_OpenEvent(true);
    }
}

void Panel::Start() {
    OnPanelStart();
}

void Panel::Update() {
    if ((currentState == EPanelState::eClosing || currentState == EPanelState::eOpenning) &&
        enablePanelTransition && !AnyTransitionExecuting()) {
        // The transitions' final values are in place before OnOpen or OnClose runs and before
        // Internal_Close can switch the object off.
        FinishTransition(currentState == EPanelState::eClosing ? Type::eClose : Type::eOpen);
        if (currentState == EPanelState::eClosing)
            Internal_Close(cachedPropagate);
        else if (currentState == EPanelState::eOpenning)
            Internal_Open(cachedPropagate);
        cachedPropagate = false;
    }
    OnPanelUpdate();
}

bool Panel::AnyTransitionExecuting() const {
    // Disabled transitions are passed over, so one switched off midway does not hold the panel in
    // its phase.
    for (const auto& transition : panelTransitions)
        if (transition && transition->enabled() && transition->Executing()) return true;
    return false;
}

// Transitions run side by side, so durations of 0.3 and 0.5 give 0.5, not their sum. Disabled ones
// are counted too.
float Panel::GetTransitionTime(Type type) const {
    float longest = 0.f;
    auto consider = [&](const PanelTransition* t) {
        if (t && t->GetDuration(type) > longest) longest = t->GetDuration(type);
    };
    // Before Initialize the stored list is still empty, so the components are read straight from
    // the object.
    if (isInitialized)
        for (const auto& transition : panelTransitions) consider(transition.get());
    else
        for (const PanelTransition* transition : gameObject().GetComponents<PanelTransition>())
            consider(transition);
    return longest;
}

void Panel::Internal_OpenEvent(bool openOther) {
    if (!isInitialized) Initialize();
    // An open request during closing is dropped, not held back as a close during opening can be.
    if (currentState != EPanelState::eClosed) return;
    currentState = EPanelState::eOpenning;
    if (enableWhenOpenned) {
        openInFlight = true;
        gameObject().SetActive(true);
        openInFlight = false;
    }
    OnPanelStartOpen.Raise();
    if (enablePanelTransition && !panelTransitions.empty()) {
        ExecutePanelTransitions(Type::eOpen);
        // Update hands this on to Internal_Open when the last transition has ended.
        cachedPropagate = openOther;
    } else {
        Internal_Open(openOther);
    }
    // The others are told once this panel's own transitions have started; without transitions this
    // panel is already opened by then.
    if (openOther && propagateOpenEventToPanelsTime == EPropagateTime::eBeforeTransitions)
        PropagateCallToOtherPanels(true);
}

void Panel::Internal_Open(bool openOther) {
    currentState = EPanelState::eOpenned;
    OnOpen();
    OnPanelOpen.Raise();
    if (openOther && propagateOpenEventToPanelsTime == EPropagateTime::eAfterTransitions)
        PropagateCallToOtherPanels(true);
    // A close held back during the opening goes on with propagation, whatever it asked for.
    if (enableRegisterCloseDuringOpening && closeRegistered) Internal_CloseEvent(true);
    closeRegistered = false;
}

// During opening there are three outcomes. With enableRegisterCloseDuringOpening off the request
// is dropped; with it on the request waits in closeRegistered for Internal_Open; with
// interruptOpenningWhenClosed on as well, the opening is abandoned and closing begins now. Outside
// opening, the panel has to be opened for a close to go ahead.
void Panel::Internal_CloseEvent(bool closeOther) {
    if (enableRegisterCloseDuringOpening && currentState == EPanelState::eOpenning) closeRegistered = true;
    if (closeRegistered && interruptOpenningWhenClosed)
        closeRegistered = false;
    else if (currentState != EPanelState::eOpenned)
        return;
    currentState = EPanelState::eClosing;
    OnPanelStartClose.Raise();
    if (enablePanelTransition && !panelTransitions.empty()) {
        ExecutePanelTransitions(Type::eClose);
        cachedPropagate = closeOther;
    } else {
        Internal_Close(closeOther);
    }
    if (closeOther && propagateCloseEventToPanelsTime == EPropagateTime::eBeforeTransitions)
        PropagateCallToOtherPanels(false);
}

void Panel::Internal_Close(bool closeOther) {
    currentState = EPanelState::eClosed;
    OnClose();
    OnPanelClose.Raise();
    // Comes after OnClose and the close event, so both run before the object is switched off.
    if (disableWhenClosed) gameObject().SetActive(false);
    if (closeOther && propagateCloseEventToPanelsTime == EPropagateTime::eAfterTransitions)
        PropagateCallToOtherPanels(false);
}

// executeTransition plays nothing: it only has each transition apply its finished state for
// closing. OnPanelStartClose is not raised, and propagation happens at once whatever
// propagateCloseEventToPanelsTime says.
void Panel::DisablePanel(bool executeTransition, bool triggerEvents, bool propagateToAllPanels) {
    if (currentState == EPanelState::eClosed) return;
    currentState = EPanelState::eClosed;
    if (triggerEvents) {
        OnClose();
        OnPanelClose.Raise();
    }
    if (executeTransition)
        for (const auto& transition : panelTransitions)
            if (transition) transition->OnFinish(Type::eClose);
    if (disableWhenClosed) gameObject().SetActive(false);
    if (propagateToAllPanels) PropagateCallToOtherPanels(false);
}

void Panel::ExecutePanelTransitions(Type type) {
    // A transition that sits out this direction clears its executing flag here; if none takes
    // part, the next Update ends the phase.
    for (const auto& transition : panelTransitions)
        if (transition && transition->enabled()) transition->Initialize(type);
    if (disableInteractionDuringTransition) SetControlsInteractable(false);
}

void Panel::FinishTransition(Type type) {
    // Unlike the start, the finish also reaches disabled transitions and those that sat out this
    // direction.
    for (const auto& transition : panelTransitions)
        if (transition) transition->OnFinish(type);
    if (disableInteractionDuringTransition) SetControlsInteractable(true);
}

// Every control of the hierarchy that is active now, switched alike: the end of a transition switches
// on also those that were off before it.
void Panel::SetControlsInteractable(bool interactable) {
    for (Engine::Selectable* control : gameObject().GetComponentsInChildren<Engine::Selectable>(false))
        control->interactable = interactable;
}

// Panels may list each other: the sender has already changed state when it passes a request on, so
// the same request coming back to it is turned away.
void Panel::PropagateCallToOtherPanels(bool open) {
    // A copy: a receiving panel's listeners may edit this panel's lists.
    const std::vector<Engine::Ref<Panel>> targets =
        open ? propagateOpenEventToPanels : propagateCloseEventToPanels;
    for (const auto& target : targets) {
        if (!target) continue;
        target->caller = this;
        if (open)
            target->Internal_OpenEvent(true);
        else
            target->Internal_CloseEvent(true);
        // Tested again because listeners run by the request may have removed the target.
        if (target) target->caller = nullptr;
    }
}

void Panel::Button_Close() {
    OnCloseButtonPressed.Raise();
    Internal_CloseEvent(true);
}

}  // namespace Quorvel::UI
