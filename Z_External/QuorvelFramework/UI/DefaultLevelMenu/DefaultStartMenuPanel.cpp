/*
 * Starts the level over the global event bus either from the start button's click or from OnClose,
 * with dispatchEventOnClose choosing which of the two does it.
 */
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/DefaultStartMenuPanel.h"

#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/MenuButton.h"

ENGINE_REGISTER_TYPE(Quorvel::UI::DefaultLevelMenu::DefaultStartMenuPanel, Quorvel::UI::Panel,
                     "Quorvel.UI.DefaultLevelMenu.DefaultStartMenuPanel")

namespace Quorvel::UI::DefaultLevelMenu {

using Quorvel::Game::GlobalGameEvents;
using Events = Quorvel::Game::GlobalEvent::Game;

void DefaultStartMenuPanel::OnPanelAwake() {
    // The flags are read once here for the button, so changing them later does not alter what a
    // press does; OnClose reads them afresh.
    std::function<void()> reaction;
    if (dispatchGlobalGameEvent && !dispatchEventOnClose)
        reaction = [this] { GlobalGameEvents::DispatchEvent(Events::StartLevel, this); };
    detail::BindMenuButton(
        startLevelButton.get(), *this, OnStartPressed, [this] { StartPressed(); }, std::move(reaction));
    if (!isFirstTime && showLogoOnlyFirstTime && logoObject) logoObject->SetActive(false);
}

void DefaultStartMenuPanel::OnPanelStart() {
    // The close events are raised, so with both dispatch flags set a skipped menu still starts the
    // level through OnClose.
    if (showOnlyOnFirstLevelPlayed && !isFirstTime) DisablePanel(false, true, false);
    // Cleared only after the logo test and the test above have read it.
    isFirstTime = false;
}

void DefaultStartMenuPanel::OnClose() {
    if (dispatchGlobalGameEvent && dispatchEventOnClose)
        GlobalGameEvents::DispatchEvent(Events::StartLevel, this);
}

}  // namespace Quorvel::UI::DefaultLevelMenu
