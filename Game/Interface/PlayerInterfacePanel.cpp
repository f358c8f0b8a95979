/*
 * Awake prepares the panel in a fixed order: find the owner, hook haptics to the buttons, let the
 * derived class set up through OnPanelAwake, then apply startEnabled. Open and Close mirror each
 * other around the OnOpen and OnClose hooks, switching the hero controller's actions, the time
 * scale and the object's active state. The controller and the time scale are shared with the rest
 * of the game, so one panel's change is felt outside it.
 */
#include "Game/Interface/PlayerInterfacePanel.h"

#include <vector>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Button.h"
#include "Game/Interface/ResourcePanel.h"

ENGINE_REGISTER_TYPE(PlayerInterfacePanel, Engine::Behaviour, "PlayerInterfacePanel")
ENGINE_REGISTER_TYPE(ResourcePanel, Engine::Behaviour, "ResourcePanel")

void PlayerInterfacePanel::Awake() {
    playerInterface = gameObject().GetComponentInParent<PlayerInterface>(true);
    if (!playerInterface)
        Engine::Console::LogWarning("The player interface panel " + gameObject().name() +
                                    " is not children of PlayerInterface");
    // Hooked before OnPanelAwake, so a button already has its haptic handler when a derived class
    // adds its own.
    for (Engine::Button* button : gameObject().GetComponentsInChildren<Engine::Button>(false))
        button->onClick.Add(this, &PlayerInterfacePanel::TriggerButtonHaptics);
    OnPanelAwake();
    // Comes last, so a panel that starts hidden has still finished its setup.
    gameObject().SetActive(startEnabled);
}

// An inactive parent also makes the panel count as closed, and Close then does nothing.
bool PlayerInterfacePanel::IsOpen() const {
    return gameObject().activeInHierarchy();
}

void PlayerInterfacePanel::Open() {
    if (!CanOpen()) return;
    if (managePlayerController)
        SetActionEnabled(static_cast<ControllerAction>(disableActionOnOpen) | ControllerAction::Joystick,
                         false);
    if (activateOnOpen) gameObject().SetActive(true);
    if (pauseGameOnOpen) Engine::Time::SetTimeScale(0.f);
    OnOpen();
}

void PlayerInterfacePanel::Close() {
    if (!IsOpen()) return;
    // The joystick is handed back on every close; the authored actions return only if the panel
    // manages the controller and resets them.
    const ControllerAction actions =
        resetActionsWhenClosed && managePlayerController
            ? static_cast<ControllerAction>(disableActionOnOpen) | ControllerAction::Joystick
            : ControllerAction::Joystick;
    SetActionEnabled(actions, true);
    if (pauseGameOnOpen) Engine::Time::SetTimeScale(1.f);
    // The hook runs while the object is still active.
    OnClose();
    if (activateOnOpen) gameObject().SetActive(false);
}

void PlayerInterfacePanel::SetActionEnabled(ControllerAction actions, bool enabled) {
    PlayerController* controller = Engine::FindObjectOfType<PlayerController>();
    if (!controller) return;
    if (enabled)
        controller->EnableActions(actions);
    else
        controller->DisableActions(actions);
}

void PlayerInterfacePanel::SetPauseGame(bool pause) {
    Engine::Time::SetTimeScale(pause ? 0.f : 1.f);
}

void PlayerInterfacePanel::TriggerButtonHaptics() {
    if (Quorvel::Mobile::HapticsManager::IsValid())
        Quorvel::Mobile::HapticsManager::Instance()->Trigger(buttonHaptic);
}
