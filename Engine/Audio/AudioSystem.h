#pragma once
// Moves every enabled audio source on at the end of each frame and holds the listener's global state.
#include <vector>

#include "Engine/Core/EngineSystem.h"

namespace Engine {

class AudioListener;
class AudioSource;

class AudioSystem : public EngineSystem {
public:
    static AudioSystem& Instance();

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    int sourceCount() const { return static_cast<int>(sources.size()); }

    // The ears that spatial sources are heard from: the first enabled listener, or none.
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    const AudioListener* activeListener() const { return listeners.empty() ? nullptr : listeners.front(); }

    bool listenerPaused() const { return paused; }
    void SetListenerPaused(bool value) { paused = value; }
    float listenerVolume() const { return masterVolume; }
    void SetListenerVolume(float value);

    // After the destruction flush, so every source started during the frame (in any phase) moves by the same
    // amount. Audio runs on unscaled time: slowing the game does not slow its sound.
    void EndFrame() override;
    void Reset() override;

private:
    AudioSystem() = default;
    void EnsureRegistered();

    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;  // in enable order
    bool paused = false;
    float masterVolume = 1.f;
    bool registered = false;
};

}  // namespace Engine
