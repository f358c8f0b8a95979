#pragma once
// Tells when the audio source on its object starts or stops playing.
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"

namespace Quorvel::Audio {

class AudioSourceListener : public Engine::Behaviour {
public:
    using AudioSourceListenerEvent = Engine::Event<Engine::AudioSource&>;

    AudioSourceListenerEvent OnSourceStartPlay;
    AudioSourceListenerEvent OnSourceEndPlay;

    // Takes the source on this object and its current state.
    void Initialize();

protected:
    void Awake() override { Initialize(); }
    void Update() override;

private:
    Engine::Ref<Engine::AudioSource> source;
    bool cachedPlay = false;

    BOOST_DESCRIBE_CLASS(AudioSourceListener, (Engine::Behaviour), (), (), ())
};

}  // namespace Quorvel::Audio
