/*
 * Polls the source once per update and raises an event when its playing state differs from the
 * cached one.
 */
#include "Z_External/QuorvelFramework/Audio/AudioSourceListener.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::Audio::AudioSourceListener, Engine::Behaviour,
                     "Quorvel.Audio.AudioSourceListener")

namespace Quorvel::Audio {

void AudioSourceListener::Initialize() {
    source = gameObject().GetComponent<Engine::AudioSource>();
    if (!source) {
        Log::LogMsg(Log::MsgType::Error, "AudioObject", "No AudioSource attached to the game object", this);
        return;
    }
    // A source already playing here raises no start event; its first event is the end.
    cachedPlay = source->isPlaying();
}

void AudioSourceListener::Update() {
    Engine::AudioSource* current = source.get();
    // A stop and restart between two updates leaves the state equal and goes unreported.
    if (!current || current->isPlaying() == cachedPlay) return;
    cachedPlay = current->isPlaying();
    if (cachedPlay)
        OnSourceStartPlay.Raise(*current);
    else
        OnSourceEndPlay.Raise(*current);
}

}  // namespace Quorvel::Audio
