/*
 * Turns key presses into play and stop calls on the audio manager, and moves an object in a
 * circle. Sounds on the object are started and stopped with the same pair of event id and
 * transform.
 */
#include "Z_External/QuorvelFramework/Sample/SampleAudio.h"

#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/Input.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

ENGINE_REGISTER_TYPE(Quorvel::Sample::SampleAudio, Engine::Behaviour, "Quorvel.Sample.SampleAudio")
ENGINE_REGISTER_TYPE(Quorvel::Sample::MovingObject, Engine::Behaviour, "Quorvel.Sample.MovingObject")

namespace Quorvel::Sample {

using Audio::AudioManager;
using Audio::AudioParameter;
using Engine::Input;

void SampleAudio::Update() {
    if (!AudioManager::IsValid()) return;
    if (Input::GetKeyDown(musicTriggerKey))
        AudioManager::PlayAudioEvent(musicEventId, Engine::Vector3::zero());
    if (Input::GetKeyDown(musicStopKey)) AudioManager::StopAudioEvent(musicEventId);
    if (Input::GetKeyDown(soundTriggerKey))
        AudioManager::PlayAudioEvent(soundEventId, Engine::Random::insideUnitSphere() * 5.f);
    if (Input::GetKeyDown(stopSoundKey)) AudioManager::StopAudioEvent(soundEventId);
    // Must stay below the four checks above, which work without an object.
    if (!movingObject) return;
    if (Input::GetKeyDown(soundOnObjectTriggerKey))
        AudioManager::PlayAudioEvent(
            soundEventId, movingObject->transform(),
            {AudioParameter::Pitch(Engine::Random::Range(-3.f, 3.f)), AudioParameter::Volume(0.8f)});
    if (Input::GetKeyDown(stopOnObjectTriggerKey))
        AudioManager::StopAudioEvent(soundEventId, movingObject->transform());
}

// The position comes straight from the clock, not from added steps, so the frame rate cannot make
// it drift. It starts at (0, 0, 5) for t = 0, and a lap takes 2π, about 6.28 seconds.
void MovingObject::Update() {
    const float t = Engine::Time::realtimeSinceStartup();
    transform().SetPosition({5.f * std::sin(t), 0.f, 5.f * std::cos(t)});
}

}  // namespace Quorvel::Sample
