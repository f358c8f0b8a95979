#pragma once
// The settings button, which opens the settings menu and hides while it is open, and the settings menu with
// its music, sounds and haptics switches, which speak on the global game-event bus.
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/UI/Button.h"
#include "Z_External/QuorvelFramework/Helper/UIHelper.h"
#include "Z_External/QuorvelFramework/UI/Panels/Panel.h"
#include "Z_External/QuorvelFramework/UI/Toggle/IToggle.h"

namespace Quorvel::UI::DefaultLevelMenu {

class DefaultSettingsButtonPanel : public Panel {
public:
    Helper::UIHelper::ButtonEvent OnSettingsPressed;  // subscribe before the panel starts
    Engine::Ref<Engine::Button> settingsButton;
    Engine::Ref<Panel> settingsPanel;
    bool hideWhenSettingsMenuOpen = true;

protected:
    virtual void SettingsPressed() {}
    void OnPanelStart() override;

    BOOST_DESCRIBE_CLASS(DefaultSettingsButtonPanel, (Panel),
                         (settingsButton, settingsPanel, hideWhenSettingsMenuOpen), (), ())
};

class DefaultSettingsMenuPanel : public Panel {
public:
    Engine::Ref<Toggle::IToggle> soundsToggle;
    Engine::Ref<Toggle::IToggle> musicToggle;
    Engine::Ref<Toggle::IToggle> hapticsToggle;
    bool disableButtonsOnMissingFeatures = true;

    void Toggle_MusicToggle(bool isOn);
    void Toggle_SoundToggle(bool isOn);
    void Toggle_HapticsToggle(bool isOn);

protected:
    void OnPanelStart() override;

private:
    // Shows the haptics manager's switch without telling anyone.
    void ShowHapticsSwitch();

    BOOST_DESCRIBE_CLASS(DefaultSettingsMenuPanel, (Panel),
                         (soundsToggle, musicToggle, hapticsToggle, disableButtonsOnMissingFeatures), (), ())
};

}  // namespace Quorvel::UI::DefaultLevelMenu
