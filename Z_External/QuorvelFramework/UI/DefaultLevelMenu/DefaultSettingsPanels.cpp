/*
 * Wires the settings button to the settings menu and turns the menu's switches into global
 * settings events. The hooks are attached in OnPanelStart. Music and sound switches only dispatch,
 * whereas the haptics switch also takes its state back from HapticsManager, at the start and after
 * each flip.
 */
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/DefaultSettingsPanels.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/MenuButton.h"

using namespace Quorvel::UI::DefaultLevelMenu;
ENGINE_REGISTER_TYPE(DefaultSettingsButtonPanel, Quorvel::UI::Panel,
                     "Quorvel.UI.DefaultLevelMenu.DefaultSettingsButtonPanel")
ENGINE_REGISTER_TYPE(DefaultSettingsMenuPanel, Quorvel::UI::Panel,
                     "Quorvel.UI.DefaultLevelMenu.DefaultSettingsMenuPanel")

namespace Quorvel::UI::DefaultLevelMenu {

using Quorvel::Game::GlobalGameEvents;
using Quorvel::Mobile::HapticsManager;
using Settings = Quorvel::Game::GlobalEvent::Settings;

void DefaultSettingsButtonPanel::OnPanelStart() {
    std::function<void()> reaction;
    // Without a settings panel at this point the reaction stays empty, so assigning one later does
    // not make the button open it.
    if (settingsPanel)
        reaction = [this] {
            // Checked again at the press, since the panel may have been destroyed after the start.
            if (settingsPanel) settingsPanel->Open();
        };
    detail::BindMenuButton(
        settingsButton.get(), *this, OnSettingsPressed, [this] { SettingsPressed(); }, std::move(reaction));
    // Makes the two panels alternate: this one closes as the menu starts opening and reopens when
    // the menu closes.
    if (settingsPanel && hideWhenSettingsMenuOpen) {
        settingsPanel->OnPanelStartOpen.Add(static_cast<Panel*>(this), &Panel::ForceClosePanel);
        settingsPanel->OnPanelClose.Add(static_cast<Panel*>(this), &Panel::Open);
    }
}

void DefaultSettingsMenuPanel::OnPanelStart() {
    if (musicToggle) musicToggle->OnSwitch.Add(this, &DefaultSettingsMenuPanel::Toggle_MusicToggle);
    if (soundsToggle) soundsToggle->OnSwitch.Add(this, &DefaultSettingsMenuPanel::Toggle_SoundToggle);
    // Returns early, so set-up for other switches belongs above this line.
    if (!hapticsToggle) return;
    // With no valid manager the switch keeps the state it has and still gets its handler below.
    if (HapticsManager::IsValid()) {
        HapticsManager* haptics = HapticsManager::Instance();
        if (haptics && !haptics->hapticsAvailable() && disableButtonsOnMissingFeatures)
            hapticsToggle->gameObject().SetActive(false);
        else
            ShowHapticsSwitch();
    }
    hapticsToggle->OnSwitch.Add(this, &DefaultSettingsMenuPanel::Toggle_HapticsToggle);
}

void DefaultSettingsMenuPanel::ShowHapticsSwitch() {
    if (!hapticsToggle || !HapticsManager::IsValid()) return;
    if (HapticsManager* haptics = HapticsManager::Instance())
        hapticsToggle->ForceState(haptics->HapticsEnabled(), false);
}

void DefaultSettingsMenuPanel::Toggle_MusicToggle(bool isOn) {
    GlobalGameEvents::DispatchEvent(isOn ? Settings::SwitchOnMusic : Settings::SwitchOffMusic, this);
}

void DefaultSettingsMenuPanel::Toggle_SoundToggle(bool isOn) {
    GlobalGameEvents::DispatchEvent(isOn ? Settings::SwitchOnSounds : Settings::SwitchOffSounds, this);
}

void DefaultSettingsMenuPanel::Toggle_HapticsToggle(bool isOn) {
    // Dispatch comes before the read-back: if the manager still reports haptics off after a flip
    // to on, the switch is forced to off.
    GlobalGameEvents::DispatchEvent(isOn ? Settings::SwitchOnHaptics : Settings::SwitchOffHaptics, this);
    // A switch the manager did not take springs back.
    ShowHapticsSwitch();
}

}  // namespace Quorvel::UI::DefaultLevelMenu
