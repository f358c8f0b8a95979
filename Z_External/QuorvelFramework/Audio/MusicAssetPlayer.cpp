/*
 * Sequences an asset's clips with two values, the kind now playing and the kind to follow. Awake
 * creates both sources and loads the start clip. Update then asks ShouldPlayNext and, near the end
 * of a clip, GoToNextClip loads the next kind on the other source and plays it. Play, Pause and
 * Stop steer this through isStopped, while EndLoop only changes what comes next. Volume, priority
 * and spatial blend are also kept in fields, so values set before Awake reach the sources when
 * they are created.
 */
#include "Z_External/QuorvelFramework/Audio/MusicAssetPlayer.h"

#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Quorvel::Audio::MusicAssetPlayer, Engine::Behaviour, "Quorvel.Audio.MusicAssetPlayer")

namespace Quorvel::Audio {

void MusicAssetPlayer::Awake() {
    if (!musicAsset) playOnAwake = false;
    sources.clear();
    sources.push_back(CreateAudioSource("Source_01"));
    sources.push_back(CreateAudioSource("Source_02"));
    SetVolume(volume);
    if (MusicAsset* asset = musicAsset.get()) SetOutput(asset->Output());
    currentAudioSource = 0;
    if (musicAsset) SetStartClip(SourceAt(0));
    if (playOnAwake) Play();
}

Engine::Ref<Engine::AudioSource> MusicAssetPlayer::CreateAudioSource(const std::string& name) {
    Engine::GameObject& holder = Engine::GameObject::Create(name, &transform());
    auto& source = holder.AddComponent<Engine::AudioSource>();
    source.volume = volume;
    source.spatialBlend = spatialBlend;
    source.priority = priority;
    source.playOnAwake = playOnAwake;
    return source;
}

Engine::AudioSource* MusicAssetPlayer::SourceAt(int index) const {
    if (index < 0 || index >= static_cast<int>(sources.size())) return nullptr;
    return sources[static_cast<size_t>(index)].get();
}

void MusicAssetPlayer::SetPriority(int value) {
    priority = value;
    for (auto& source : sources)
        if (source) source->priority = value;
}

void MusicAssetPlayer::SetSpatialBlend(float value) {
    spatialBlend = value;
    for (auto& source : sources)
        if (source) source->spatialBlend = value;
}

void MusicAssetPlayer::SetVolume(float value) {
    volume = value;
    for (auto& source : sources)
        if (source) source->volume = value;
}

bool MusicAssetPlayer::Mute() const {
    const Engine::AudioSource* source = CurrentSource();
    return source && source->mute;
}

void MusicAssetPlayer::SetMute(bool value) {
    for (auto& source : sources)
        if (source) source->mute = value;
}

Engine::AudioMixerGroup* MusicAssetPlayer::Output() const {
    const Engine::AudioSource* source = CurrentSource();
    return source ? source->outputAudioMixerGroup.get() : nullptr;
}

Engine::AudioSource* MusicAssetPlayer::CurrentSource() const {
    return SourceAt(currentAudioSource);
}

bool MusicAssetPlayer::IsPlaying() const {
    const Engine::AudioSource* source = CurrentSource();
    return source && source->isPlaying();
}

void MusicAssetPlayer::SetOutput(Engine::AudioMixerGroup* group) {
    for (auto& source : sources)
        if (source) source->outputAudioMixerGroup = group;
}

// Takes the first kind the asset has, in the order intro, loop, default: once SetClip records a
// kind, the InvalidClipType test fails for the rest. currentPlayedClip must therefore be invalid
// on entry, or no clip is loaded. An asset with only an outro leaves it invalid, and Update then
// starts nothing.
void MusicAssetPlayer::SetStartClip(Engine::AudioSource* source) {
    const MusicAsset* asset = musicAsset.get();
    if (!asset) return;
    for (ClipType type : {ClipType::Intro, ClipType::Loop, ClipType::Default})
        if (currentPlayedClip == InvalidClipType && asset->HaveClipType(type)) SetClip(source, type);
    if (currentPlayedClip == ClipType::Intro || currentPlayedClip == ClipType::Loop)
        nextClip = ClipType::Loop;
}

void MusicAssetPlayer::SetClip(Engine::AudioSource* source, ClipType type) {
    const MusicAsset* asset = musicAsset.get();
    if (!asset) return;
    // A kind the asset lacks is still recorded: the source then replays whatever clip it held.
    if (asset->HaveClipType(type) && source) {
        source->clip = asset->GetClip(type);
        // The loop repeats inside the source itself, which is why ShouldPlayNext can ignore its
        // end as long as a loop is also next.
        source->loop = type == ClipType::Loop;
    }
    currentPlayedClip = type;
}

void MusicAssetPlayer::Play() {
    // Makes the next ShouldPlayNext call answer false, so a source that has only just been started
    // is not taken for one that has ended.
    skipFrameEndDetection = true;
    if (Engine::AudioSource* source = CurrentSource()) source->Play();
    isStopped = false;
}

void MusicAssetPlayer::Pause() {
    if (Engine::AudioSource* source = CurrentSource()) source->Pause();
    // ShouldPlayNext counts a source that is not playing as ended; this flag keeps Update from
    // moving a paused player on to the next clip.
    isStopped = true;
}

void MusicAssetPlayer::Stop() {
    currentAudioSource = 0;
    currentPlayedClip = InvalidClipType;
    for (auto& source : sources)
        if (source) source->Stop();
    // Also puts nextClip back to the loop when an outro was pending and the asset starts with an
    // intro or a loop.
    SetStartClip(SourceAt(0));
    isStopped = true;
}

void MusicAssetPlayer::EndLoop() {
    if (const MusicAsset* asset = musicAsset.get(); asset && asset->HaveClipType(ClipType::Outro))
        nextClip = ClipType::Outro;
}

void MusicAssetPlayer::SetMusicAsset(MusicAsset* newAsset, bool play) {
    if (musicAsset.get() != newAsset) {
        Stop();
        musicAsset = newAsset;
        currentAudioSource = 0;
        // Stop has just chosen a start clip from the old asset, so both kinds are cleared again
        // before SetStartClip looks at the new one. A null asset ends here, stopped and with no
        // kind chosen, even when `play` is true.
        currentPlayedClip = nextClip = InvalidClipType;
        if (!newAsset) return;
        SetOutput(newAsset->Output());
        SetStartClip(CurrentSource());
        skipFrameEndDetection = true;
    }
    if (play) Play();
}

bool MusicAssetPlayer::ShouldPlayNext() {
    if (skipFrameEndDetection) {
        skipFrameEndDetection = false;
        return false;
    }
    if (nextClip == ClipType::Loop && currentPlayedClip == ClipType::Loop) return false;
    const Engine::AudioSource* source = CurrentSource();
    if (!source || !source->isPlaying()) return true;
    const Engine::AudioClip* clip = source->clip.get();
    const float length = clip ? clip->length() : 0.f;
    // Sources run on the unscaled clock, so the frame that ends the clip is one unscaled step away.
    return source->time() >= length - Engine::Time::unscaledDeltaTime();
}

void MusicAssetPlayer::GoToNextClip() {
    if (nextClip == InvalidClipType || sources.empty()) return;
    // The source that ends is left to play out its last frame under the start of the next clip.
    currentAudioSource = (currentAudioSource + 1) % static_cast<int>(sources.size());
    SetClip(CurrentSource(), nextClip);
    Play();
}

void MusicAssetPlayer::ShowClipInName() {
    // Taken before the first suffix is added, so "Music[Intro]" becomes "Music[Loop]" and not
    // "Music[Intro][Loop]".
    if (objectName.empty()) objectName = gameObject().name();
    // nameShown matters on the first call: shownClip and currentPlayedClip can both be
    // InvalidClipType then, and the suffix would be left out.
    if (nameShown && shownClip == currentPlayedClip) return;  // renaming only on change keeps frames free
    // InvalidClipType is not an enumerator, so it has no text and shows as its number:
    // "Music[-1]".
    const char* kind = boost::describe::enum_to_string(currentPlayedClip, nullptr);
    gameObject().SetName(objectName + "[" +
                         (kind ? std::string(kind) : std::to_string(static_cast<int>(currentPlayedClip))) +
                         "]");
    nameShown = true;
    shownClip = currentPlayedClip;
}

void MusicAssetPlayer::Update() {
    ShowClipInName();
    // ShouldPlayNext comes last because it clears skipFrameEndDetection; a stopped player must not
    // use that flag up.
    if (currentPlayedClip == InvalidClipType || !musicAsset || isStopped || !ShouldPlayNext()) return;
    GoToNextClip();
    if (currentPlayedClip == ClipType::Loop) nextClip = ClipType::Loop;
}

std::string MusicAssetPlayer::ToString() const {
    const MusicAsset* asset = musicAsset.get();
    // Uses the object's present name, which after the first Update carries the clip kind:
    // "Music[Loop]:Theme[Vol:1]".
    return gameObject().name() + ":" + (asset ? asset->name() : std::string("None")) +
           "[Vol:" + Engine::Text::General(volume) + "]";
}

}  // namespace Quorvel::Audio
