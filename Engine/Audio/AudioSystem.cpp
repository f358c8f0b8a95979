#include "Engine/Audio/AudioSystem.h"

#include <algorithm>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"

namespace Engine {

AudioSystem& AudioSystem::Instance() {
    // Any use (a source, the listener) brings the system into the frame, so Reset reaches what it changed.
    static AudioSystem system;
    system.EnsureRegistered();
    return system;
}

void AudioSystem::EnsureRegistered() {
    if (registered) return;
    Application::RegisterSystem(*this);
    registered = true;
}

void AudioSystem::Add(AudioSource& source) {
    if (source.systemIndex >= 0) return;
    source.systemIndex = static_cast<int>(sources.size());
    sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    const int index = source.systemIndex;
    if (index < 0) return;
    // Order does not matter to playback, so the last source takes the freed slot.
    sources[index] = sources.back();
    sources[index]->systemIndex = index;
    sources.pop_back();
    source.systemIndex = -1;
}

void AudioSystem::AddListener(AudioListener& listener) {
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end())
        listeners.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase(listeners, &listener);
}

void AudioSystem::SetListenerVolume(float value) {
    masterVolume = std::clamp(value, 0.f, 1.f);
}

void AudioSystem::EndFrame() {
    if (paused) return;
    const float seconds = Time::unscaledDeltaTime();
    for (AudioSource* source : sources) source->Advance(seconds);
}

void AudioSystem::Reset() {
    for (AudioSource* source : sources) source->systemIndex = -1;
    sources.clear();
    listeners.clear();
    paused = false;
    masterVolume = 1.f;
}

}  // namespace Engine
