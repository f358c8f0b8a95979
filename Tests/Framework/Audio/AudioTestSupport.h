#pragma once
// Clips and assets made in code for the audio tests.
#include <string>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Resources/Resources.h"

namespace Engine::Testing {

// A silent mono clip of `seconds`, at 1000 samples per second so lengths are exact to the millisecond.
inline AudioClip& MakeClip(const std::string& name, float seconds) {
    return Resources::Register<AudioClip>(
        "Test/Clips/" + name, AudioClip::Create(name, static_cast<int>(seconds * 1000.f + 0.5f), 1, 1000));
}

}  // namespace Engine::Testing
