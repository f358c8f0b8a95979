/*
 * Plays and stops sounds by event id. The static calls forward to the one live manager; a play
 * finds its definition, obtains a source, applies the instance limit and then starts it. Three
 * lists share the state: sources recorded per id for limits and stops, plays that Update watches
 * for their end, and sources the manager made itself and must destroy. Releasing a source edits
 * the last two, so callers remove it from the per-id list themselves. Awake loads the definitions,
 * and Start then applies the saved mixer values.
 */
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

#include <algorithm>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::Audio::AudioData, Engine::Object, "Quorvel.Audio.AudioData")
ENGINE_REGISTER_TYPE(Quorvel::Audio::AudioManager, Engine::Behaviour, "Quorvel.Audio.AudioManager")

namespace Quorvel::Audio {

namespace {
constexpr const char* kTag = "AudioManager";
}

// --- Static front
// -------------------------------------------------------------------------------------------

bool AudioManager::PlayAudioEvent(std::string_view id, const Engine::Vector3& position,
                                  const AudioParameterOverrides& parameters) {
    // Without a live manager a play simply reports false, so callers need no check of their own.
    return IsValid() && Instance()->PlayEvent(id, position, parameters);
}

// The game object is ignored; this form behaves exactly like the one without it.
bool AudioManager::PlayAudioEvent(std::string_view id, const Engine::Vector3& position,
                                  const Engine::GameObject*, const AudioParameterOverrides& parameters) {
    return PlayAudioEvent(id, position, parameters);
}

bool AudioManager::PlayAudioEvent(std::string_view id, Engine::AudioSource* source,
                                  const AudioParameterOverrides& parameters) {
    return IsValid() && Instance()->PlayEvent(id, source, parameters);
}

bool AudioManager::PlayAudioEvent(std::string_view id, Engine::AudioSource* source, const Engine::GameObject*,
                                  const AudioParameterOverrides& parameters) {
    return PlayAudioEvent(id, source, parameters);
}

bool AudioManager::PlayAudioEvent(std::string_view id, Engine::Transform& transform,
                                  const AudioParameterOverrides& parameters) {
    return IsValid() && Instance()->PlayEvent(id, transform, parameters);
}

bool AudioManager::PlayAudioEvent(std::string_view id, Engine::Transform& transform,
                                  const Engine::GameObject*, const AudioParameterOverrides& parameters) {
    return PlayAudioEvent(id, transform, parameters);
}

// The game object does not narrow the stop: the id alone decides.
bool AudioManager::StopAudioEvent(std::string_view id, const Engine::GameObject*) {
    return IsValid() && Instance()->StopEvent(id);
}

bool AudioManager::StopAudioEvent(std::string_view id, Engine::Transform& transform,
                                  const Engine::GameObject*) {
    return IsValid() && Instance()->StopEvent(id, transform);
}

// --- Registration and frames
// --------------------------------------------------------------------------------

void AudioManager::SingletonAwake() {
    // The switch is the player's choice, so it holds even for a manager that has nothing to play.
    audioEnabled = std::make_unique<Data::PrefsBool>("AudioEnabled", true);
    Engine::AudioListener::SetPause(!audioEnabled->value);
    // Without data the definitions stay empty, so later lookups by id fail and plays return false.
    const AudioData* data = audioData.get();
    if (!data) {
        Log::LogMsg(Log::MsgType::Error, kTag,
                    "No Audio Data for the audio manager, will not play any sounds");
        return;
    }
    // Watched plays keep pointers to these elements, so the list must not be reallocated or
    // reordered while any of them is pending.
    for (const AudioObject& definition : data->AudioObjects()) audioObjects.push_back(definition.Clone());
}

void AudioManager::Start() {
    Engine::AudioMixer* mixer = audioMixer.get();
    if (!WasRegistered() || !mixer) return;
    for (MixerParameter& parameter : mixerParameters) {
        // The mixer's present value is taken as the default before the saved one overwrites it. In
        // the other order a reset would only bring back the player's last setting.
        mixer->GetFloat(parameter.name, parameter.defaultValue);
        auto stored =
            std::make_unique<Data::PrefsFloat>(GetMixerParamDataName(parameter.name), parameter.defaultValue);
        mixer->SetFloat(parameter.name, stored->value);
        mixerValues.push_back(std::move(stored));
    }
}

void AudioManager::Update() {
    // Releasing edits the list, so the walk goes over a copy.
    sweepSnapshot.assign(currentAudioObjectInstances.begin(), currentAudioObjectInstances.end());
    for (const SourceInstance& entry : sweepSnapshot) {
        // Null when the source's object was destroyed, for example along with the transform it
        // followed. Such a play counts as finished too.
        Engine::AudioSource* source = entry.audioSource.get();
        if (source && source->isPlaying()) continue;
        // Uses a plain find, as an event without a limit has no per-id list and none should be
        // made for it. The entry goes first because neither release path touches that list.
        if (auto recorded = sourceInstances.find(entry.audioObject->id); recorded != sourceInstances.end()) {
            SourceList& list = recorded->second;
            if (auto it = std::find(list.begin(), list.end(), entry.audioSource); it != list.end())
                list.erase(it);
        }
        // Only a live source can be stopped and destroyed; for a dead one there are just records
        // to drop.
        if (source)
            ReleaseSource(*source);
        else
            ForgetSource(entry.audioSource);
    }
    sweepSnapshot.clear();
}

// --- Plays
// --------------------------------------------------------------------------------------------------

AudioObject* AudioManager::GetAudioObject(std::string_view id) {
    // When two definitions share an id, the earlier one is used.
    for (AudioObject& definition : audioObjects)
        if (definition.id == id) return &definition;
    return nullptr;
}

const AudioObject* AudioManager::GetAudioObject(std::string_view id) const {
    // Casting const away holds because the lookup changes nothing, and the result is handed out as
    // const again.
    return const_cast<AudioManager*>(this)->GetAudioObject(id);
}

bool AudioManager::EventExist(std::string_view name) const {
    return GetAudioObject(name) != nullptr;
}

bool AudioManager::PlayEvent(std::string_view id, const Engine::Vector3& position,
                             const AudioParameterOverrides& parameters) {
    AudioObject* definition = GetAudioObject(id);
    // The limit is tested before a source is made, so a refused play leaves no stray object
    // behind.
    if (!definition || !CanAddInstance(*definition)) return false;
    return PlayAudioObject(*definition, CreateAudioSource(position), parameters);
}

bool AudioManager::PlayEvent(std::string_view id, Engine::AudioSource* source,
                             const AudioParameterOverrides& parameters) {
    AudioObject* definition = GetAudioObject(id);
    if (!definition || !source) {
        Log::LogMsg(Log::MsgType::Error, kTag, "There is no object with the id : " + std::string(id));
        return false;
    }
    // No early limit test here, since nothing is created for a caller's source; PlayAudioObject
    // still applies the limit.
    return PlayAudioObject(*definition, *source, parameters);
}

bool AudioManager::PlayEvent(std::string_view id, Engine::Transform& transform,
                             const AudioParameterOverrides& parameters) {
    AudioObject* definition = GetAudioObject(id);
    if (!definition || !CanAddInstance(*definition)) return false;
    Engine::AudioSource& source = CreateAudioSource(Engine::Vector3::zero());
    // Parented first, then zeroed locally, so the source sits on the transform and follows it.
    // Zeroing before the change of parent would place it relative to the manager instead.
    source.transform().SetParent(&transform);
    source.transform().SetLocalPosition(Engine::Vector3::zero());
    return PlayAudioObject(*definition, source, parameters);
}

Engine::AudioSource& AudioManager::CreateAudioSource(const Engine::Vector3& position) {
    Engine::GameObject& holder = Engine::GameObject::Create("Generated_AudioSource", &transform());
    holder.transform().SetPosition(position);
    auto& source = holder.AddComponent<Engine::AudioSource>();
    // Sources destroyed along with a followed transform never pass through a release at that
    // moment, so their dead references are cleared here before the list grows.
    std::erase_if(internalCreatedSource, [](const auto& created) { return !created; });
    // Being in this list is what marks a source as the manager's own, to be destroyed on release.
    internalCreatedSource.emplace_back(source);
    return source;
}

// Gives the list for an id, creating an empty one at first use. Its size after the dead entries
// are dropped is the count that the limits compare.
AudioManager::SourceList& AudioManager::RecordedSources(const std::string& id) {
    auto found = sourceInstances.find(id);
    if (found == sourceInstances.end()) found = sourceInstances.emplace(id, SourceList{}).first;
    // A source whose object its owner destroyed (the transform it followed) no longer counts.
    std::erase_if(found->second, [](const auto& recorded) { return !recorded; });
    return found->second;
}

bool AudioManager::CanAddInstance(const AudioObject& audioObject) {
    using Limit = AudioObject::InstanceLimitation;
    // Only RemoveCurrent turns the new play away; the other modes make room later by evicting.
    // With a maximum of 3, a third play passes (2 < 3) and a fourth does not.
    if (audioObject.instanceLimitiation != Limit::RemoveCurrent) return true;
    return static_cast<int>(RecordedSources(audioObject.id).size()) < audioObject.instanceMaxCount;
}

bool AudioManager::AddAudioObjectInstance(const AudioObject& audioObject, Engine::AudioSource& source) {
    using Limit = AudioObject::InstanceLimitation;
    const Limit limit = audioObject.instanceLimitiation;
    // Leaves before anything is recorded, so the per-id lists hold only events that have a limit.
    if (limit == Limit::None) return true;
    SourceList& recorded = RecordedSources(audioObject.id);
    if (static_cast<int>(recorded.size()) >= audioObject.instanceMaxCount) {
        if (limit == Limit::RemoveCurrent) return false;
        // With a maximum of 0 there may be nothing to evict; the new source is then still recorded
        // and played.
        if (!recorded.empty()) {
            // New sources are appended, so the front is the oldest. With a maximum of 2 and A, B
            // recorded, RemoveLast evicts B and the remaining mode evicts A.
            auto evicted = limit == Limit::RemoveLast ? recorded.end() - 1 : recorded.begin();
            // Read before the erase, which invalidates the iterator.
            Engine::AudioSource* victim = evicted->get();
            recorded.erase(evicted);
            if (victim) ReleaseSource(*victim);
        }
    }
    recorded.emplace_back(source);
    return true;
}

bool AudioManager::PlayAudioObject(AudioObject& audioObject, Engine::AudioSource& source,
                                   const AudioParameterOverrides& parameters) {
    // Comes before Play, so that a refused source never starts and an evicted one is stopped
    // before the new sound begins.
    if (!AddAudioObjectInstance(audioObject, source)) return false;
    audioObject.Play(&source, parameters);
    // A loop is never finished: only a stop by id releases it.
    if (!source.loop)
        currentAudioObjectInstances.push_back({Engine::Ref<Engine::AudioSource>(source), &audioObject});
    return true;
}

// Ends a play and gives the source up. The per-id list is left alone, so the caller must have
// removed the entry there or do so itself.
void AudioManager::ReleaseSource(Engine::AudioSource& source) {
    const Engine::Ref<Engine::AudioSource> ref(source);
    auto entry = std::find_if(currentAudioObjectInstances.begin(), currentAudioObjectInstances.end(),
                              [&ref](const SourceInstance& instance) { return instance.audioSource == ref; });
    // Erasing here would break a walk over this list, which is why Update goes over a snapshot.
    if (entry != currentAudioObjectInstances.end()) currentAudioObjectInstances.erase(entry);
    source.Stop();
    source.clip = nullptr;
    auto created = std::find(internalCreatedSource.begin(), internalCreatedSource.end(), ref);
    if (created == internalCreatedSource.end()) return;  // borrowed: the caller keeps it
    // Taken off the list before the object is destroyed, so no dead reference remains in it.
    internalCreatedSource.erase(created);
    Engine::Destroy(&source.gameObject());
}

// The counterpart of ReleaseSource for a source that no longer exists: no stop and no destroy,
// only the removal of its records.
void AudioManager::ForgetSource(const Engine::Ref<Engine::AudioSource>& source) {
    std::erase_if(currentAudioObjectInstances,
                  [&source](const SourceInstance& instance) { return instance.audioSource == source; });
    std::erase_if(internalCreatedSource, [&source](const auto& created) { return created == source; });
}

// --- Stops
// --------------------------------------------------------------------------------------------------

bool AudioManager::StopEvent(std::string_view id) {
    // False means an unknown id. A known event with nothing recorded still reports true.
    if (!GetAudioObject(id)) return false;
    auto found = sourceInstances.find(id);
    if (found == sourceInstances.end()) return true;
    // The list is emptied before the releases, which do not clear it themselves. The explicit
    // clear is needed because a moved-from list has no guaranteed content.
    const SourceList snapshot = std::move(found->second);
    found->second.clear();
    for (const auto& recorded : snapshot) {
        if (Engine::AudioSource* source = recorded.get())
            ReleaseSource(*source);
        else
            ForgetSource(recorded);
    }
    return true;
}

bool AudioManager::StopEvent(std::string_view id, Engine::Transform& transform) {
    const AudioObject* definition = GetAudioObject(id);
    if (!definition) return false;
    // This call has just dropped the dead references, so the loop below can use each source
    // without a null test.
    SourceList& recorded = RecordedSources(definition->id);
    // Matches are collected first, since erasing from the recorded list during the walk would
    // invalidate it.
    SourceList inside;
    for (const auto& ref : recorded) {
        const Engine::AudioSource* source = ref.get();
        if (source->gameObject().activeInHierarchy() && source->transform().IsChildOf(transform))
            inside.push_back(ref);
    }
    // Unlike the stop by id alone, finding nothing to stop counts as failure here.
    if (inside.empty()) return false;
    for (const auto& ref : inside) {
        recorded.erase(std::find(recorded.begin(), recorded.end(), ref));
        ReleaseSource(*ref.get());
    }
    return true;
}

// --- Audio switch and mixer
// ---------------------------------------------------------------------------------

bool AudioManager::AudioEnabled() const {
    // Until Awake has created the stored switch, audio counts as enabled.
    return !audioEnabled || audioEnabled->value;
}

void AudioManager::SetAudioEnabled(bool enabled) {
    if (!audioEnabled || enabled == audioEnabled->value) return;
    audioEnabled->value = enabled;
    audioEnabled->Save();
    Engine::AudioListener::SetPause(!enabled);
}

// Pauses or resumes the listener without touching the saved switch, so AudioEnabled keeps its
// answer and the next Awake goes by the saved value.
void AudioManager::SetAudioListenerEnabled(bool enabled) {
    Engine::AudioListener::SetPause(!enabled);
}

// A parameter named "Music" is saved under "Audio_Mixer_Music". Changing the prefix would orphan
// the values players already have stored.
std::string AudioManager::GetMixerParamDataName(std::string_view parameterName) {
    return "Audio_Mixer_" + std::string(parameterName);
}

const AudioManager::MixerParameter* AudioManager::FindMixerParameter(MixerParameterType type) const {
    for (const MixerParameter& parameter : mixerParameters)
        if (parameter.type == type) return &parameter;
    return nullptr;
}

// The list is filled in Start, so before that no name is found.
Data::PrefsFloat* AudioManager::FindMixerValue(const std::string& prefName) {
    for (auto& value : mixerValues)
        if (value->VarName() == prefName) return value.get();
    return nullptr;
}

void AudioManager::SetMixerParameter(MixerParameterType type, float value) {
    const MixerParameter* parameter = FindMixerParameter(type);
    Engine::AudioMixer* mixer = audioMixer.get();
    if (!parameter || !mixer) return;
    mixer->SetFloat(parameter->name, value);
    // The mixer is changed either way; the value is saved only if Start made a stored entry for
    // this parameter.
    if (Data::PrefsFloat* stored = FindMixerValue(GetMixerParamDataName(parameter->name))) {
        stored->value = value;
        stored->Save();
    }
}

void AudioManager::ResetMixerParameter(MixerParameterType type) {
    // Goes through the setter, so the default also replaces the saved value.
    if (const MixerParameter* parameter = FindMixerParameter(type))
        SetMixerParameter(type, parameter->defaultValue);
}

void AudioManager::SetMixerParamEnabled(MixerParameterType parameterType, bool enabled) {
    // Enabling returns to the default, not to the level before muting: both branches overwrite the
    // saved value, so a level of -10 is lost once muted.
    if (enabled)
        ResetMixerParameter(parameterType);
    else
        SetMixerParameter(parameterType, kMutedDecibels);
}

float AudioManager::GetMixerParameter(MixerParameterType type) const {
    const MixerParameter* parameter = FindMixerParameter(type);
    const Engine::AudioMixer* mixer = audioMixer.get();
    float value = kNoParameterValue;
    // A missing parameter, a missing mixer and a failed read all give the same marker value, so
    // callers have one case to test.
    if (!parameter || !mixer || !mixer->GetFloat(parameter->name, value)) return kNoParameterValue;
    return value;
}

bool AudioManager::IsMixerParameterDefault(MixerParameterType type) const {
    const MixerParameter* parameter = FindMixerParameter(type);
    const Engine::AudioMixer* mixer = audioMixer.get();
    float value = 0.f;
    if (!parameter || !mixer || !mixer->GetFloat(parameter->name, value)) return false;
    // An exact comparison, so even a tiny change counts as not default. A parameter that cannot be
    // read is reported as not default as well.
    return value == parameter->defaultValue;
}

}  // namespace Quorvel::Audio
