/*
 * Opens the settings panel, works its switches and closes it again, printing what each step did to
 * the time scale and the joystick. DrivePanels finds the panel by name under PlayerInterface and
 * gives up with a message if the panel or the hero is absent. One frame runs after opening;
 * everything later happens within that same frame, so the printed lines share its number.
 */
#include "App/Demo/PanelsDemo.h"

#include <cstdio>
#include <string>

#include "App/Demo/DemoFrame.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Toggle.h"
#include "Game/Characters/PlayerController.h"
#include "Game/City/PlayerCharacterLookup.h"
#include "Game/Interface/SettingsPanel.h"
#include "Game/World/PlayerInterface.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

namespace Demo {
namespace {

using Action = PlayerController::ControllerAction;

int Frame() {
    return Engine::Time::frameCount();
}

// One line per panel change: which panel, what happened, the time scale and the joystick.
void PrintState(const char* panel, const char* change, const PlayerController& controller) {
    std::printf("  [frame %d] %s %s: time scale %s, joystick %s\n", Frame(), panel, change,
                Engine::Text::General(Engine::Time::timeScale()).c_str(),
                controller.IsAllowed(Action::Joystick) ? "enabled" : "disabled");
}

}  // namespace

void DrivePanels(float frameTime) {
    // Panels that sleep are inactive: look for them under the interface itself.
    PlayerInterface* screen = Engine::FindObjectOfType<PlayerInterface>();
    // Yields null both when there is no interface and when it has no such child, so the caller
    // needs a single test.
    auto child = [screen](const char* name) -> Engine::GameObject* {
        Engine::Transform* found = screen ? screen->transform().Find(name) : nullptr;
        return found ? &found->gameObject() : nullptr;
    };
    Engine::GameObject* settingsObject = child("Settings");
    if (!settingsObject) {
        std::printf("  panels: the interface lacks its settings\n");
        return;
    }
    if (!PlayerCharacterLookup::InScene()) {
        std::printf("  panels: no hero in the scene, the building panel and the sheet stay asleep\n");
        return;
    }
    PlayerController* controller = Engine::FindObjectOfType<PlayerController>();
    if (!controller) {
        // PrintState takes the controller by reference, so one has to exist before the first line
        // is printed. It is not destroyed afterwards and stays in the scene.
        controller = &Engine::GameObject::Create("PanelsHeroController").AddComponent<PlayerController>();
        std::printf("  [frame %d] stand-in hero controller\n", Frame());
    }
    auto* settings = settingsObject->GetComponent<SettingsPanel>();
    if (!settings) return;

    // The settings pause the game while open; the haptics switch writes the player's choice.
    settings->Open();
    // One frame passes before printing, so the line shows the state that holds while the panel is
    // open, not just what Open set.
    Tick(frameTime);
    PrintState("settings", "opened", *controller);
    if (settings->menuToggle) {
        settings->menuToggle->SetIsOn(true);
        std::printf("  [frame %d] settings menu %s\n", Frame(),
                    settings->buttonsContainer && settings->buttonsContainer->gameObject().activeSelf()
                        ? "shown"
                        : "hidden");
    }
    if (Quorvel::Mobile::HapticsManager::IsValid() && settings->hapticsToggle &&
        settings->hapticsToggle->gameObject().activeSelf()) {
        // The haptics plugin reports on the console: keep the printed lines in order.
        std::fflush(stdout);
        // Two flips from whatever the switch shows, so it ends where it began: on, off, on or off,
        // on, off. Each line prints the switch beside the manager's preference to show whether the
        // choice got through.
        for (int flip = 0; flip < 2; ++flip) {
            settings->hapticsToggle->SetIsOn(!settings->hapticsToggle->isOn());
            std::printf("  [frame %d] haptics switch %s: preference %s\n", Frame(),
                        settings->hapticsToggle->isOn() ? "on" : "off",
                        Quorvel::Mobile::HapticsManager::Instance()->HapticsEnabled() ? "on" : "off");
            std::fflush(stdout);
        }
    }
    settings->Close();
    // Printed without another frame, so this shows what Close itself has changed by the time it
    // returns.
    PrintState("settings", "closed", *controller);
}

}  // namespace Demo
