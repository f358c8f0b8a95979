#pragma once
// Plays a music asset on two sources of its own, starting the next clip on the other source one frame
// before the current one ends, so an intro runs into its loop without a gap.
#include <string>
#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Z_External/QuorvelFramework/Audio/MusicAsset.h"

namespace Quorvel::Audio {

class MusicAssetPlayer : public Engine::Behaviour {
public:
    using ClipType = MusicAsset::ClipType;
    // No clip kind chosen yet.
    static constexpr ClipType InvalidClipType = static_cast<ClipType>(-1);

    // Authored.
    Engine::Ref<MusicAsset> musicAsset;
    bool playOnAwake = true;
    float volume = 1.f;
    int priority = 128;
    float spatialBlend = 0.f;

    MusicAsset* Asset() const { return musicAsset.get(); }
    int Priority() const { return priority; }
    void SetPriority(int value);
    float SpatialBlend() const { return spatialBlend; }
    void SetSpatialBlend(float value);
    float Volume() const { return volume; }
    void SetVolume(float value);
    // Reads the current source; writing reaches both sources and is not kept.
    bool Mute() const;
    void SetMute(bool value);
    Engine::AudioMixerGroup* Output() const;
    Engine::AudioSource* CurrentSource() const;
    bool IsPlaying() const;

    void Play();
    void Pause();
    void Stop();
    // The outro follows when the loop next ends.
    void EndLoop();
    void SetMusicAsset(MusicAsset* newAsset, bool play);

    // "Music:Theme[Vol:1]"
    std::string ToString() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetStartClip(Engine::AudioSource* source);
    void SetClip(Engine::AudioSource* source, ClipType type);
    void GoToNextClip();
    bool ShouldPlayNext();
    void SetOutput(Engine::AudioMixerGroup* group);
    Engine::Ref<Engine::AudioSource> CreateAudioSource(const std::string& name);
    Engine::AudioSource* SourceAt(int index) const;
    void ShowClipInName();

    std::vector<Engine::Ref<Engine::AudioSource>> sources;
    int currentAudioSource = 0;
    bool skipFrameEndDetection = false;
    ClipType currentPlayedClip = InvalidClipType;
    ClipType nextClip = InvalidClipType;
    std::string objectName;
    bool isStopped = true;
    bool nameShown = false;
    ClipType shownClip = InvalidClipType;

    BOOST_DESCRIBE_CLASS(MusicAssetPlayer, (Engine::Behaviour),
                         (musicAsset, playOnAwake, volume, priority, spatialBlend), (), ())
};

}  // namespace Quorvel::Audio
