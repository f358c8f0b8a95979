/*
 * Lets other code drive the fight tutorial through interface events, with handlers registered in
 * OnPanelAwake and removed in OnDestroy. The dodge event rewrites the counter and the state event
 * chooses the popup. Both check the type of the data they carry before reading it; on a mismatch
 * they log an error and change nothing.
 */
#include "Game/Interface/TutorialFightPanel.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(TutorialFightPanel, Engine::Behaviour, "TutorialFightPanel")

namespace {
std::string ReplaceAll(std::string text, char placeholder, const std::string& value) {
    // The search goes on after the inserted value, so a value that holds the placeholder itself is
    // not replaced again and the loop still ends.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, 1, value);
    return text;
}
}  // namespace

void TutorialFightPanel::OnPanelAwake() {
    PlayerInterface::RegisterInterfaceEvent(UpdateDodgeText, this,
                                            &TutorialFightPanel::Interface_UpdateDodge);
    PlayerInterface::RegisterInterfaceEvent(SetTutorialState, this, &TutorialFightPanel::Interface_SetState);
    PlayerInterface::RegisterInterfaceEvent(OpenTutorialPanel, this, &TutorialFightPanel::Interface_Open);
    PlayerInterface::RegisterInterfaceEvent(CloseTutorialPanel, this, &TutorialFightPanel::Interface_Close);
}

void TutorialFightPanel::OnDestroy() {
    // Each id and handler here matches a registration in OnPanelAwake; a new event needs its line
    // in both.
    PlayerInterface::UnregisterInterfaceEvent(UpdateDodgeText, this,
                                              &TutorialFightPanel::Interface_UpdateDodge);
    PlayerInterface::UnregisterInterfaceEvent(SetTutorialState, this,
                                              &TutorialFightPanel::Interface_SetState);
    PlayerInterface::UnregisterInterfaceEvent(OpenTutorialPanel, this, &TutorialFightPanel::Interface_Open);
    PlayerInterface::UnregisterInterfaceEvent(CloseTutorialPanel, this, &TutorialFightPanel::Interface_Close);
}

void TutorialFightPanel::SetDodgeCount(int32_t current, int32_t max) {
    // X is filled in first and Y in the result, which works because a number holds neither letter:
    // "X/Y" with 1 and 3 becomes "1/3". Any other capital X or Y in the format is replaced too.
    const std::string text =
        ReplaceAll(ReplaceAll(dodgeCountFormat, 'X', std::to_string(current)), 'Y', std::to_string(max));
    if (Engine::UIText* widget = dodgeCountText.get()) widget->text = text;
}

void TutorialFightPanel::SetState(State state) {
    // Both popups are set from the same state, so one goes off as the other comes on, and a state
    // that is neither Dodge nor Fight hides them both.
    if (Engine::GameObject* popup = dodgePopupWindow.get()) popup->SetActive(state == State::Dodge);
    if (Engine::GameObject* popup = attackPopupWindow.get()) popup->SetActive(state == State::Fight);
}

void TutorialFightPanel::Interface_UpdateDodge(const InterfaceEvent& event) {
    if (!event.DataIsType<DodgeData>()) {
        Engine::Console::LogError("Invalid type of data for the event " + event.Id(), &gameObject());
        return;
    }
    const DodgeData data = event.RetrieveData<DodgeData>();
    SetDodgeCount(data.current, data.max);
}

void TutorialFightPanel::Interface_SetState(const InterfaceEvent& event) {
    if (!event.DataIsType<State>()) {
        Engine::Console::LogError("Invalid type of data for the event " + event.Id(), &gameObject());
        return;
    }
    SetState(event.RetrieveData<State>());
}
