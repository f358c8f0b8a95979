/*
 * Thin components that forward a sound id to the audio manager with a place to play it and their
 * own game object as the last argument; they differ in what calls them and in that place. The last
 * one plays nothing and only resets a rotation.
 */
#include "Game/Scenario/AudioFeedback.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

ENGINE_REGISTER_TYPE(AnimListenerAudioEvent, Engine::Behaviour, "AnimListenerAudioEvent")
ENGINE_REGISTER_TYPE(ButtonListenerAudioEvent, Engine::Behaviour, "ButtonListenerAudioEvent")
ENGINE_REGISTER_TYPE(BodyDisappearListener, Engine::Behaviour, "BodyDisappearListener")
ENGINE_REGISTER_TYPE(PlayerAudioFeedback, Engine::Behaviour, "PlayerAudioFeedback")
ENGINE_REGISTER_TYPE(AudioListenerPositioner, Engine::Behaviour, "AudioListenerPositioner")

using Quorvel::Audio::AudioManager;

void AnimListenerAudioEvent::TriggerAudioEvent(const std::string& audioEventId) {
    AudioManager::PlayAudioEvent(audioEventId, transform().position(), &gameObject());
}

void ButtonListenerAudioEvent::TriggerAudioEvent(const std::string& audioEventId) {
    AudioManager::PlayAudioEvent(audioEventId, Engine::Vector3::zero(), &gameObject());
}

void BodyDisappearListener::OnEnable() {
    AudioManager::PlayAudioEvent(audioTriggerId, transform(), &gameObject());
}

void PlayerAudioFeedback::PlayBuildingUpgradeSfx() {
    // Both building sounds go through TriggerAudioEvent, so a change to how it plays reaches them
    // too.
    TriggerAudioEvent(obtainingUpgradeSfxId);
}

void PlayerAudioFeedback::PlayBuildingTechnologySfx() {
    TriggerAudioEvent(obtainingTechnologySfxId);
}

void PlayerAudioFeedback::TriggerAudioEvent(const std::string& eventId) {
    AudioManager::PlayAudioEvent(eventId, transform().position(), &gameObject());
}

void AudioListenerPositioner::Update() {
    // Repeated every frame because a turning parent would otherwise carry the listener round and
    // swing the stereo directions with it.
    transform().SetRotation(Engine::Quaternion::identity());
}
