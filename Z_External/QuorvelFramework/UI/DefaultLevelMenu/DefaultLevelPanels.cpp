/*
 * Opens, closes and fills the in-level panels in response to global game events. Panels that
 * listen register in OnPanelAwake and unregister in OnDestroy with the same event, pointer and
 * method. Level numbers are pulled from the game manager once, at wake-up; later changes have to
 * come through SetLevelNumber. Buttons are wired through BindMenuButton, while the end panel sends
 * its event from OnClose.
 */
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/DefaultLevelPanels.h"

#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Game/IGameManager.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/MenuButton.h"

using namespace Quorvel::UI::DefaultLevelMenu;
ENGINE_REGISTER_TYPE(DefaultLevelPanel, Quorvel::UI::Panel, "Quorvel.UI.DefaultLevelMenu.DefaultLevelPanel")
ENGINE_REGISTER_TYPE(DefaultLevelNumberPanel, Quorvel::UI::Panel,
                     "Quorvel.UI.DefaultLevelMenu.DefaultLevelNumberPanel")
ENGINE_REGISTER_TYPE(DefaultLoseLevelPanel, Quorvel::UI::Panel,
                     "Quorvel.UI.DefaultLevelMenu.DefaultLoseLevelPanel")
ENGINE_REGISTER_TYPE(DefaultEndLevelPanel, Quorvel::UI::Panel,
                     "Quorvel.UI.DefaultLevelMenu.DefaultEndLevelPanel")

namespace Quorvel::UI::DefaultLevelMenu {

using Quorvel::Game::GlobalGameEvents;
using Quorvel::Game::IGameManager;
using Events = Quorvel::Game::GlobalEvent::Game;

namespace {
// The level number of the registered flow manager, when there is one.
std::optional<int> ManagerLevelNumber() {
    // Without a valid manager this yields nullopt, and the callers then skip SetLevelNumber.
    if (!IGameManager::IsValid()) return std::nullopt;
    IGameManager* manager = IGameManager::Instance();
    return manager ? std::optional<int>(manager->GetLevelNumber()) : std::nullopt;
}
}  // namespace

void DefaultLevelPanel::OnPanelAwake() {
    if (closeWindowEvent != ECloseEvent::eNone) {
        // The choice is stored so that OnDestroy unregisters the very event registered here.
        closeEvent = closeWindowEvent == ECloseEvent::eOnWin ? Events::LevelWin : Events::LevelFinished;
        GlobalGameEvents::RegisterEvent(closeEvent, static_cast<Panel*>(this), &Panel::ForceClosePanel);
    }
    if (automaticLevelNumber)
        if (const auto level = ManagerLevelNumber()) SetLevelNumber(*level);
    GlobalGameEvents::RegisterEvent(Events::StartLevel, static_cast<Panel*>(this), &Panel::Open);
    GlobalGameEvents::RegisterEvent(Events::LevelLose, static_cast<Panel*>(this), &Panel::ForceClosePanel);
}

void DefaultLevelPanel::OnDestroy() {
    // Tests the same field as OnPanelAwake, so closeWindowEvent must not switch to or from eNone
    // while the panel lives.
    if (closeWindowEvent != ECloseEvent::eNone)
        GlobalGameEvents::UnregisterEvent(closeEvent, static_cast<Panel*>(this), &Panel::ForceClosePanel);
    GlobalGameEvents::UnregisterEvent(Events::StartLevel, static_cast<Panel*>(this), &Panel::Open);
    GlobalGameEvents::UnregisterEvent(Events::LevelLose, static_cast<Panel*>(this), &Panel::ForceClosePanel);
}

void DefaultLevelPanel::SetLevelNumber(int levelNumber) {
    if (levelSlider) levelSlider->SetLevelNumber(levelNumber);
}

void DefaultLevelPanel::UpdateSlider(float currentValue) {
    if (levelSlider) levelSlider->UpdateSlider(currentValue);
}

void DefaultLevelNumberPanel::OnPanelAwake() {
    // Must come before SetLevelNumber, which returns at once while the modifier is empty.
    levelNumberModifier.emplace(levelNumberText.get());
    if (automaticLevelNumber)
        if (const auto level = ManagerLevelNumber()) SetLevelNumber(*level);
}

void DefaultLevelNumberPanel::SetLevelNumber(int level) {
    if (!levelNumberModifier || !levelNumberModifier->IsAvailable()) return;
    std::string text = levelNumberFormat;
    const std::string number = std::to_string(level);
    // Replaces every {0}, resuming after the inserted digits: "Level {0}" with 12 matches at 6,
    // becomes "Level 12", and the next search starts at 8. A format without {0} is shown as it
    // stands.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
        text.replace(at, 3, number);
    levelNumberModifier->SetText(std::move(text));
}

void DefaultLoseLevelPanel::OnPanelAwake() {
    GlobalGameEvents::RegisterEvent(Events::LevelLose, static_cast<Panel*>(this), &Panel::Open);
}

void DefaultLoseLevelPanel::OnDestroy() {
    GlobalGameEvents::UnregisterEvent(Events::LevelLose, static_cast<Panel*>(this), &Panel::Open);
}

void DefaultLoseLevelPanel::OnPanelStart() {
    // The flag is read once, here: when it is off, BindMenuButton gets an empty function, and
    // changing the flag later has no effect.
    std::function<void()> reaction;
    if (triggerGlobalGameEventOnRestart)
        reaction = [this] { GlobalGameEvents::DispatchEvent(Events::LevelRestart, this); };
    detail::BindMenuButton(
        restartLevelButton.get(), *this, OnRestartPressed, [this] { RestartPressed(); }, std::move(reaction));
}

void DefaultEndLevelPanel::OnPanelAwake() {
    // Fixed at wake-up, so a later change of continueButtonEvent does not alter what OnClose
    // sends.
    continueEvent =
        continueButtonEvent == EContinueEvent::eContinue ? Events::GoToNextLevel : Events::GoBackToMainMenu;
    // No reaction is passed because the event leaves from OnClose; sending it here too could
    // dispatch it twice for one press.
    detail::BindMenuButton(continueLevelButton.get(), *this, OnContinuePressed,
                           [this] { ContinuePressed(); });
    GlobalGameEvents::RegisterEvent(Events::LevelFinished, static_cast<Panel*>(this), &Panel::Open);
}

void DefaultEndLevelPanel::OnDestroy() {
    GlobalGameEvents::UnregisterEvent(Events::LevelFinished, static_cast<Panel*>(this), &Panel::Open);
}

void DefaultEndLevelPanel::OnClose() {
    // Unlike the restart flag, this one is read at each close.
    if (triggerGlobalGameEventOnClose) GlobalGameEvents::DispatchEvent(continueEvent, this);
}

}  // namespace Quorvel::UI::DefaultLevelMenu
