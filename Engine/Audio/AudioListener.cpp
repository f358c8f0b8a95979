/*
 * Enters and leaves the audio system's listener list as the component is enabled and disabled, and
 * forwards the static pause and volume calls to that same system.
 */
#include "Engine/Audio/AudioListener.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::AudioListener, Engine::Behaviour, "Engine.AudioListener")

namespace Engine {

// The system holds plain pointers, so the listener must be gone from the list before its memory
// is; a second removal finds nothing and does no harm.
AudioListener::~AudioListener() {
    AudioSystem::Instance().RemoveListener(*this);
}

void AudioListener::OnEnable() {
    AudioSystem::Instance().AddListener(*this);
}

void AudioListener::OnDisable() {
    AudioSystem::Instance().RemoveListener(*this);
}

bool AudioListener::pause() {
    return AudioSystem::Instance().listenerPaused();
}
void AudioListener::SetPause(bool value) {
    AudioSystem::Instance().SetListenerPaused(value);
}
float AudioListener::volume() {
    return AudioSystem::Instance().listenerVolume();
}
void AudioListener::SetVolume(float value) {
    AudioSystem::Instance().SetListenerVolume(value);
}

}  // namespace Engine
