/*
 * Connects the menu's switches to the audio and haptics managers. Start gives the switches their
 * state and then adds the listeners; from then on a change of a switch calls the matching Set
 * method, which passes it to the manager or shows and hides the button container. A missing widget
 * or manager is skipped and the rest still works.
 */
#include "Game/Interface/SettingsPanel.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/Input.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

ENGINE_REGISTER_TYPE(SettingsPanel, Engine::Behaviour, "SettingsPanel")

namespace {
using Quorvel::Audio::AudioManager;
using Quorvel::Mobile::HapticsManager;
using Parameter = AudioManager::MixerParameterType;
}  // namespace

void SettingsPanel::Start() {
    // The container is hidden and the menu switch turned off together, so that both start out
    // closed.
    if (Engine::RectTransform* container = buttonsContainer.get()) container->gameObject().SetActive(false);
    if (Engine::Toggle* toggle = menuToggle.get()) {
        toggle->SetIsOn(false);
        toggle->onValueChanged.Add(this, &SettingsPanel::SetMenuEnabled);
    }
    // Each switch shows the current setting before it listens, so starting changes nothing.
    if (HapticsManager::IsValid())
        if (Engine::Toggle* toggle = hapticsToggle.get()) {
            const HapticsManager* haptics = HapticsManager::Instance();
            // On a device without haptics the switch is hidden and gets no listener.
            if (haptics->hapticsAvailable()) {
                toggle->SetIsOn(haptics->HapticsEnabled());
                toggle->onValueChanged.Add(this, &SettingsPanel::SetHapticsEnabled);
            } else {
                toggle->gameObject().SetActive(false);
            }
        }
    if (AudioManager::IsValid()) {
        const AudioManager* audio = AudioManager::Instance();
        if (Engine::Toggle* toggle = audioToggle.get()) {
            // On means that the volume parameter is at its default value; any other value shows
            // the switch as off. Music below follows the same rule.
            toggle->SetIsOn(audio->IsMixerParameterDefault(Parameter::SoundVolume));
            toggle->onValueChanged.Add(this, &SettingsPanel::SetAudioEnabled);
        }
        if (Engine::Toggle* toggle = musicToggle.get()) {
            toggle->SetIsOn(audio->IsMixerParameterDefault(Parameter::MusicVolume));
            toggle->onValueChanged.Add(this, &SettingsPanel::SetMusicEnabled);
        }
    }
    if (Engine::Button* button = infoButton.get()) button->onClick.Add(this, &SettingsPanel::DisplayInfo);
}

void SettingsPanel::Update() {
    // The key flips the switch and not the container, so the switch's shown state and the menu
    // stay in step through SetMenuEnabled.
    if (Engine::Toggle* toggle = menuToggle.get())
        if (Engine::Input::GetKeyDown(Engine::KeyCode::I)) toggle->SetIsOn(!toggle->isOn());
}

void SettingsPanel::SetMenuEnabled(bool enabled) {
    if (Engine::RectTransform* container = buttonsContainer.get()) container->gameObject().SetActive(enabled);
}

void SettingsPanel::SetAudioEnabled(bool enabled) {
    // Checked at each call, not just in Start, because the manager may no longer be there when the
    // switch is used.
    if (AudioManager::IsValid())
        AudioManager::Instance()->SetMixerParamEnabled(Parameter::SoundVolume, enabled);
}

void SettingsPanel::SetMusicEnabled(bool enabled) {
    if (AudioManager::IsValid())
        AudioManager::Instance()->SetMixerParamEnabled(Parameter::MusicVolume, enabled);
}

void SettingsPanel::SetHapticsEnabled(bool enabled) {
    // The haptics manager is looked up again here for the same reason; without one the switch
    // changes but no setting does.
    if (HapticsManager::IsValid()) HapticsManager::Instance()->SetHapticsEnabled(enabled);
}
