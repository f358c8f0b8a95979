#include "App/Demo/PanelsDemo.h"

#include <cstdio>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Physics.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Toggle.h"
#include "Game/Characters/PlayerController.h"
#include "Game/City/PlayerCharacterLookup.h"
#include "Game/City/PlayerCity.h"
#include "Game/Interface/BuyBuildingPanel.h"
#include "Game/Interface/CharacterSheetPanel.h"
#include "Game/Interface/SettingsPanel.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/PlayerInterface.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

namespace Demo {
namespace {

using Action = PlayerController::ControllerAction;

int Frame() {
    return Engine::Time::frameCount();
}

const char* CardState(int state) {
    switch (state) {
        case 0:
            return "Hidden";
        case 1:
            return "Preview";
        case 2:
            return "Displayed";
        default:
            return "none yet";
    }
}

std::string At(const Quorvel::HexMap::HexCell* cell) {
    if (!cell) return "no cell";
    const Engine::Vector2Int at = cell->Coordinate();
    return "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
}

// One line per panel change: which panel, what happened, the time scale and the joystick.
void PrintState(const char* panel, const char* change, const PlayerController& controller) {
    std::printf("  [frame %d] %s %s: time scale %s, joystick %s\n", Frame(), panel, change,
                Engine::Text::General(Engine::Time::timeScale()).c_str(),
                controller.IsAllowed(Action::Joystick) ? "enabled" : "disabled");
}

void Run(float seconds, float frameTime) {
    for (float t = 0.f; t < seconds; t += frameTime) Engine::Application::Tick(frameTime);
}

// The first cell the level offers a construction on that can be built now.
Quorvel::HexMap::HexCell* BuildableCell(const PlayerCity& city) {
    for (Quorvel::HexMap::HexCell* cell : city.RetrieveAllConstructibleCells())
        if (city.GetConstructionData(cell) && city.IsUnlocked(cell)) return cell;
    return nullptr;
}

}  // namespace

void DrivePanels(PlayerCity& city, float frameTime) {
    // Panels that sleep are inactive: look for them under the interface itself.
    PlayerInterface* screen = Engine::FindObjectOfType<PlayerInterface>();
    auto child = [screen](const char* name) -> Engine::GameObject* {
        Engine::Transform* found = screen ? screen->transform().Find(name) : nullptr;
        return found ? &found->gameObject() : nullptr;
    };
    Engine::GameObject* buildingObject = child("BuildingPanel");
    Engine::GameObject* sheetObject = child("CharacterSheet");
    Engine::GameObject* settingsObject = child("Settings");
    if (!buildingObject || !sheetObject || !settingsObject) {
        std::printf("  panels: the interface lacks its building panel, character sheet or settings\n");
        return;
    }
    if (!PlayerCharacterLookup::InScene()) {
        std::printf("  panels: no hero in the scene, the building panel and the sheet stay asleep\n");
        return;
    }
    PlayerController* controller = Engine::FindObjectOfType<PlayerController>();
    if (!controller) {
        controller = &Engine::GameObject::Create("PanelsHeroController").AddComponent<PlayerController>();
        std::printf("  [frame %d] stand-in hero controller\n", Frame());
    }
    buildingObject->SetActive(true);
    sheetObject->SetActive(true);
    Engine::Application::Tick(frameTime);
    auto* building = buildingObject->GetComponent<BuyBuildingPanel>();
    auto* sheet = sheetObject->GetComponent<CharacterSheetPanel>();
    auto* settings = settingsObject->GetComponent<SettingsPanel>();
    if (!building || !sheet || !settings) return;

    // The building panel: the hero steps onto the cell and his controller tells the panel.
    Quorvel::HexMap::HexCell* cell = BuildableCell(city);
    if (!cell) {
        std::printf("  panels: no cell to build on\n");
    } else {
        const Engine::EventToken request = PlayerInterface::RegisterInterfaceEvent(
            BuyBuildingPanel::BuildEvent, nullptr, [](const InterfaceEvent& event) {
                const auto action = event.RetrieveData<BuyBuildingPanel::BuildAction>();
                std::printf("  [frame %d] build requested: %s on %s\n", Frame(),
                            action.data ? action.data->BuildingName().c_str() : "nothing",
                            At(action.cell).c_str());
            });
        std::printf("  [frame %d] hero enters %s\n", Frame(), At(cell).c_str());
        controller->transform().SetPosition(cell->transform().position());
        Engine::Physics::SyncTransforms();
        Engine::Application::Tick(frameTime);
        ConstructionCard* card = building->CurrentCard();
        if (!card) std::printf("  [frame %d] the building panel shows no card\n", Frame());
        int shownState = -1;
        for (int frame = 0; frame < 120 && card && shownState != 2; ++frame) {
            Engine::Application::Tick(frameTime);
            const BuyBuildingPanel::CardMovement* movement = building->CurrentCardMovement();
            if (movement && movement->CurrentState() != shownState) {
                shownState = movement->CurrentState();
                std::printf("  [frame %d] card %s \"%s\" %s\n", Frame(), card->gameObject().name().c_str(),
                            card->title ? card->title->text.c_str() : "", CardState(shownState));
            }
        }
        if (card && card->BuildButton()) {
            std::printf("  [frame %d] build pressed\n", Frame());
            card->BuildButton()->Press();
            Run(0.5f, frameTime);
            std::printf("  [frame %d] card %s\n", Frame(),
                        building->CurrentCard() ? "waits as the site's placeholder" : "gone");
        }
        PlayerInterface::UnregisterInterfaceEvent(BuyBuildingPanel::BuildEvent, request);
    }

    // The character sheet slides in and out; it takes the hero's moves and joystick while shown.
    sheet->Open();
    PrintState("character sheet", "opened", *controller);
    Run(0.3f, frameTime);
    const auto& lines = sheet->StatLines();
    std::printf("  [frame %d] character sheet shows %d stat lines\n", Frame(),
                static_cast<int>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i)
        std::printf("    %s at level %s\n",
                    i < sheet->upgradeTypes.size() ? sheet->upgradeTypes[i].c_str() : "?",
                    lines[i]->levelValueText ? lines[i]->levelValueText->text.c_str() : "?");
    sheet->Close();
    PrintState("character sheet", "closed", *controller);
    Run(0.3f, frameTime);

    // The settings pause the game while open; the haptics switch writes the player's choice.
    settings->Open();
    Engine::Application::Tick(frameTime);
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
        for (int flip = 0; flip < 2; ++flip) {
            settings->hapticsToggle->SetIsOn(!settings->hapticsToggle->isOn());
            std::printf("  [frame %d] haptics switch %s: preference %s\n", Frame(),
                        settings->hapticsToggle->isOn() ? "on" : "off",
                        Quorvel::Mobile::HapticsManager::Instance()->HapticsEnabled() ? "on" : "off");
            std::fflush(stdout);
        }
    }
    settings->Close();
    PrintState("settings", "closed", *controller);
}

}  // namespace Demo
