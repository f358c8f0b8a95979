#pragma once
// The base of every screen panel: wakes once under the scene's PlayerInterface, registers its interface
// events, opens and closes its object, pauses the game while open and takes the hero controller's actions
// away and back. Every button inside the panel plays a haptic tick when pressed.
#include <cstdint>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Game/Characters/PlayerController.h"
#include "Game/World/PlayerInterface.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

class PlayerInterfacePanel : public Engine::Behaviour {
public:
    using ControllerAction = PlayerController::ControllerAction;
    using EHapticFeedback = Quorvel::Mobile::HapticsManager::EHapticFeedback;

    // Authored.
    bool startEnabled = true;
    bool activateOnOpen = true;
    bool managePlayerController = false;
    int32_t disableActionOnOpen = 0;  // PlayerController::ControllerAction flags
    bool resetActionsWhenClosed = true;
    bool pauseGameOnOpen = true;
    EHapticFeedback buttonHaptic = EHapticFeedback::ImpactLight;

    void Awake() final;

    virtual bool IsOpen() const;
    void Open();
    // Acts only on an open panel: closing one that is not shown would unpause another panel or hand the
    // joystick back in the middle of a sequence.
    void Close();

    PlayerInterface* InterfaceOwner() const { return playerInterface.get(); }

protected:
    virtual void OnPanelAwake() {}
    virtual bool CanOpen() { return true; }
    virtual void OnOpen() {}
    virtual void OnClose() {}

    void SetActionEnabled(ControllerAction actions, bool enabled);
    static void SetPauseGame(bool pause);
    void TriggerButtonHaptics();

private:
    Engine::Ref<PlayerInterface> playerInterface;

    BOOST_DESCRIBE_CLASS(PlayerInterfacePanel, (Engine::Behaviour),
                         (startEnabled, activateOnOpen, managePlayerController, disableActionOnOpen,
                          resetActionsWhenClosed, pauseGameOnOpen, buttonHaptic, Open, Close),
                         (), ())
};
