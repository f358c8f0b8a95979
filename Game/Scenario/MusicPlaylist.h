#pragma once
// Plays a list of clips on the audio source of its object, in order or at random; key P skips to the next.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"

class MusicPlaylist : public Engine::Behaviour {
public:
    // Authored.
    bool randomStart = true;
    bool randomSequence = false;
    std::vector<Engine::Ref<Engine::AudioClip>> musicClips;

    int CurrentIndex() const { return currentIndex; }
    // An empty list plays nothing.
    void PlayNewMusic();

protected:
    void Start() override;
    void Update() override;

private:
    void PlayCurrent();

    int currentIndex = 0;
    Engine::Ref<Engine::AudioSource> musicSource;

    BOOST_DESCRIBE_CLASS(MusicPlaylist, (Engine::Behaviour), (randomStart, randomSequence, musicClips), (),
                         ())
};
