#pragma once
// One piece of music: up to four kinds of clip and the mixer group it plays into.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"

namespace Quorvel::Audio {

class MusicAsset : public Engine::Object {
public:
    enum class ClipType { Default = 0, Intro = 1, Loop = 2, Outro = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(ClipType, Default, Intro, Loop, Outro)

    struct MusicClip {
        ClipType type = ClipType::Default;
        Engine::Ref<Engine::AudioClip> clip;
        BOOST_DESCRIBE_CLASS(MusicClip, (), (type, clip), (), ())
    };

    // Authored.
    std::vector<MusicClip> clips;
    Engine::Ref<Engine::AudioMixerGroup> output;

    Engine::AudioMixerGroup* Output() const { return output.get(); }
    bool HaveClipType(ClipType type) const;
    // The clip of the first entry of this kind; null when there is none.
    Engine::AudioClip* GetClip(ClipType type) const;

    BOOST_DESCRIBE_CLASS(MusicAsset, (Engine::Object), (clips, output), (), ())
};

}  // namespace Quorvel::Audio
