#pragma once
// A sound track described in the audio data with its markers. Data only: nothing plays it.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Z_External/QuorvelFramework/Audio/AudioObject.h"
#include "Z_External/QuorvelFramework/Audio/SoundMarker.h"

namespace Quorvel::Audio {

struct SoundTrackObject : SoundSettings {
    Engine::Ref<Engine::AudioClip> clip;
    std::vector<SoundMarker> markers;

    BOOST_DESCRIBE_CLASS(SoundTrackObject, (SoundSettings), (clip, markers), (), ())
};

}  // namespace Quorvel::Audio
