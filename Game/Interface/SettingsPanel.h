#pragma once
// A fold-out menu with switches for sounds, music and haptics, acting on the audio and haptics managers.
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Toggle.h"
#include "Game/Interface/PlayerInterfacePanel.h"

class SettingsPanel : public PlayerInterfacePanel {
public:
    // Authored; any may be absent.
    Engine::Ref<Engine::Toggle> menuToggle;
    Engine::Ref<Engine::RectTransform> buttonsContainer;
    Engine::Ref<Engine::Toggle> audioToggle;
    Engine::Ref<Engine::Toggle> musicToggle;
    Engine::Ref<Engine::Toggle> hapticsToggle;
    Engine::Ref<Engine::Button> infoButton;

    void Start() override;
    void Update() override;

    void SetMenuEnabled(bool enabled);
    void SetAudioEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);
    void SetHapticsEnabled(bool enabled);
    void DisplayInfo() {}

private:
    BOOST_DESCRIBE_CLASS(SettingsPanel, (PlayerInterfacePanel),
                         (menuToggle, buttonsContainer, audioToggle, musicToggle, hapticsToggle, infoButton),
                         (), ())
};
