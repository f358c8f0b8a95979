#pragma once
// A screen panel (menu, dialog, banner) run through opening and closing. The look of each direction is
// left to the PanelTransition components on the panel's own object; the panel counts as opened or closed
// on the first frame on which none of its enabled transitions still runs. Requests can be passed on to
// other panels before or after the transitions, and a close request that arrives while opening is held
// back until the opening completes.
// Superseded by Quorvel::Panel::PanelInterface and PanelAnimation for new interface; this kit stays
// complete and is what the level menus use.
#include <cstdint>
#include <vector>

#include <boost/describe/enum.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/Button.h"
#include "Z_External/QuorvelFramework/UI/Panels/PanelTransition.h"

namespace Quorvel::UI {

class Panel : public Engine::Behaviour {
public:
    enum class EPanelState : int32_t {
        eSpawning = 0,
        eClosed = 1,
        eClosing = 2,
        eOpenning = 3,
        eOpenned = 4
    };
    BOOST_DESCRIBE_NESTED_ENUM(EPanelState, eSpawning, eClosed, eClosing, eOpenning, eOpenned)
    enum class EPropagateTime : int32_t { eBeforeTransitions = 0, eAfterTransitions = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(EPropagateTime, eBeforeTransitions, eAfterTransitions)
    using PanelEvent = Engine::Event<>;

    PanelEvent OnPanelStartClose;
    PanelEvent OnPanelClose;
    PanelEvent OnPanelStartOpen;
    PanelEvent OnPanelOpen;
    PanelEvent OnCloseButtonPressed;  // before the close request it makes

    // Authored.
    Engine::Ref<Engine::Button> closeButton;
    bool enableOnStart = true;
    bool playTransitionOnStart = false;
    bool disableWhenClosed = true;
    bool enableWhenOpenned = true;
    bool enablePanelTransition = true;
    EPropagateTime propagateOpenEventToPanelsTime = EPropagateTime::eBeforeTransitions;
    std::vector<Engine::Ref<Panel>> propagateOpenEventToPanels;
    EPropagateTime propagateCloseEventToPanelsTime = EPropagateTime::eBeforeTransitions;
    std::vector<Engine::Ref<Panel>> propagateCloseEventToPanels;
    bool disableInteractionDuringTransition = false;
    bool enableRegisterCloseDuringOpening = true;
    bool interruptOpenningWhenClosed = false;

    EPanelState CurrentState() const { return currentState; }
    Engine::Button* CloseButton() const { return closeButton.get(); }
    // The panel whose request is being passed on to this one, only while it is delivered.
    Panel* EventCaller() const { return caller.get(); }

    void Open() { Internal_OpenEvent(true); }
    void OpenOnlyThis() { Internal_OpenEvent(false); }
    void ForceClosePanel() { Internal_CloseEvent(true); }
    void ForceCloseOnlyThis() { Internal_CloseEvent(false); }

    // The longest duration of the panel's transitions in that direction; 0 without transitions.
    float GetTransitionTime(PanelTransition::ETransitionType type) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    // The panel steps after its transitions (order 0), so it sees the frame's last transition end at once.
    int ExecutionOrder() const override { return 10; }

protected:
    virtual void OnClose() {}
    virtual void OnOpen() {}
    virtual void OnPanelStart() {}
    virtual void OnPanelAwake() {}
    virtual void OnPanelUpdate() {}

    // Closes at once, without transitions.
    void DisablePanel(bool executeTransition, bool triggerEvents, bool propagateToAllPanels);

private:
    void Initialize();
    void Internal_OpenEvent(bool openOther);
    void Internal_Open(bool openOther);
    void Internal_CloseEvent(bool closeOther);
    void Internal_Close(bool closeOther);
    void ExecutePanelTransitions(PanelTransition::ETransitionType type);
    void FinishTransition(PanelTransition::ETransitionType type);
    void PropagateCallToOtherPanels(bool open);
    void SetControlsInteractable(bool interactable);
    void Button_Close();
    bool AnyTransitionExecuting() const;

    bool closeRegistered = false;
    std::vector<Engine::Ref<PanelTransition>> panelTransitions;
    bool isInitialized = false;
    EPanelState currentState = EPanelState::eSpawning;
    Engine::Ref<Panel> caller;
    bool cachedPropagate = false;
    bool openInFlight = false;  // an open request is activating the object: its wake must not open again

    BOOST_DESCRIBE_CLASS(Panel, (Engine::Behaviour),
                         (closeButton, enableOnStart, playTransitionOnStart, disableWhenClosed,
                          enableWhenOpenned, enablePanelTransition, propagateOpenEventToPanelsTime,
                          propagateOpenEventToPanels, propagateCloseEventToPanelsTime,
                          propagateCloseEventToPanels, disableInteractionDuringTransition,
                          enableRegisterCloseDuringOpening, interruptOpenningWhenClosed),
                         (), ())
};

}  // namespace Quorvel::UI
