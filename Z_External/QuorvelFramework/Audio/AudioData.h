#pragma once
// The definitions of every sound event, kept in named groups, and the sound-track descriptions.
#include <vector>

#include "Engine/Core/Object.h"
#include "Z_External/QuorvelFramework/Audio/AudioObject.h"
#include "Z_External/QuorvelFramework/Audio/SoundTrackObject.h"
#include "Z_External/QuorvelFramework/Editor/Utils/GroupStorage.h"

namespace Quorvel::Audio {

class AudioData : public Engine::Object {
public:
    // Authored.
    Editor::Utils::GroupStorage<AudioObject> audioObjects;
    std::vector<SoundTrackObject> soundTrackObjects;

    // Every group's definitions in group order, as new copies (sharing their pick histories).
    std::vector<AudioObject> AudioObjects() const { return audioObjects.ToArray(); }
    std::vector<SoundTrackObject> SoundTrackObjects() const { return soundTrackObjects; }

    BOOST_DESCRIBE_CLASS(AudioData, (Engine::Object), (audioObjects, soundTrackObjects), (), ())
};

}  // namespace Quorvel::Audio
