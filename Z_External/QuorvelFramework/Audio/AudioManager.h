#pragma once
// The scene-wide player of sound events by id. Every play takes a source (one made for it, or the
// caller's), configures it from the event's definition and the call's overrides, and keeps what the event's
// instance limit and the release of finished sources need. It also owns the exposed mixer volumes of the
// settings menu (kept in the preference store) and the global audio switch.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Z_External/QuorvelFramework/Audio/AudioData.h"
#include "Z_External/QuorvelFramework/Data/PrefsData.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Quorvel::Audio {

class AudioManager : public SingletonBehaviour<AudioManager> {
public:
    enum class MixerParameterType { MusicVolume = 0, SoundVolume = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(MixerParameterType, MusicVolume, SoundVolume)
    enum class EventType { None = 0, Mute = 1, Unmute = 2, Play = 3, Pause = 4, Stop = 5 };
    BOOST_DESCRIBE_NESTED_ENUM(EventType, None, Mute, Unmute, Play, Pause, Stop)

    struct MixerParameter {
        std::string name;  // the exposed parameter
        MixerParameterType type = MixerParameterType::MusicVolume;
        float defaultValue = 0.f;  // replaced at start by the mixer's own value
        BOOST_DESCRIBE_CLASS(MixerParameter, (), (name, type, defaultValue), (), ())
    };

    struct SourceInstance {
        Engine::Ref<Engine::AudioSource> audioSource;
        const AudioObject* audioObject = nullptr;
    };

    static constexpr float kMutedDecibels = -80.f;
    static constexpr float kNoParameterValue = -100.f;

    // Authored.
    Engine::Ref<AudioData> audioData;
    Engine::Ref<Engine::AudioMixer> audioMixer;
    std::vector<MixerParameter> mixerParameters;

    // The static front: false without a registered manager. The caller only names who asks.
    static bool PlayAudioEvent(std::string_view id, const Engine::Vector3& position,
                               const AudioParameterOverrides& parameters = {});
    static bool PlayAudioEvent(std::string_view id, const Engine::Vector3& position,
                               const Engine::GameObject* caller,
                               const AudioParameterOverrides& parameters = {});
    static bool PlayAudioEvent(std::string_view id, Engine::AudioSource* source,
                               const AudioParameterOverrides& parameters = {});
    static bool PlayAudioEvent(std::string_view id, Engine::AudioSource* source,
                               const Engine::GameObject* caller,
                               const AudioParameterOverrides& parameters = {});
    static bool PlayAudioEvent(std::string_view id, Engine::Transform& transform,
                               const AudioParameterOverrides& parameters = {});
    static bool PlayAudioEvent(std::string_view id, Engine::Transform& transform,
                               const Engine::GameObject* caller,
                               const AudioParameterOverrides& parameters = {});
    static bool StopAudioEvent(std::string_view id, const Engine::GameObject* caller = nullptr);
    static bool StopAudioEvent(std::string_view id, Engine::Transform& transform,
                               const Engine::GameObject* caller = nullptr);

    // On a new source at a world position.
    bool PlayEvent(std::string_view id, const Engine::Vector3& position,
                   const AudioParameterOverrides& parameters);
    // On the caller's source, which stays the caller's: released, it is stopped and cleared, never destroyed.
    bool PlayEvent(std::string_view id, Engine::AudioSource* source,
                   const AudioParameterOverrides& parameters);
    // On a new source attached to `transform`, so the sound follows it.
    bool PlayEvent(std::string_view id, Engine::Transform& transform,
                   const AudioParameterOverrides& parameters);
    // Stops every recorded instance; plays limited by None are not recorded and go on.
    bool StopEvent(std::string_view id);
    // Stops the recorded instances whose source lies in `transform`'s hierarchy.
    bool StopEvent(std::string_view id, Engine::Transform& transform);
    bool EventExist(std::string_view name) const;

    bool AudioEnabled() const;
    void SetAudioEnabled(bool enabled);
    void EnableAudio() { SetAudioEnabled(true); }
    void DisableAudio() { SetAudioEnabled(false); }
    // Pauses or resumes the listener without touching the stored switch.
    void SetAudioListenerEnabled(bool enabled);

    void SetMixerParamEnabled(MixerParameterType parameterType, bool enabled);
    void SetMixerParameter(MixerParameterType type, float value);
    void ResetMixerParameter(MixerParameterType type);
    float GetMixerParameter(MixerParameterType type) const;
    bool IsMixerParameterDefault(MixerParameterType type) const;
    static std::string GetMixerParamDataName(std::string_view parameterName);

protected:
    void SingletonAwake() override;
    void Start() override;
    void Update() override;

private:
    using SourceList = std::vector<Engine::Ref<Engine::AudioSource>>;
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    AudioObject* GetAudioObject(std::string_view id);
    const AudioObject* GetAudioObject(std::string_view id) const;
    // The id's recorded sources, without those whose object someone else destroyed.
    SourceList& RecordedSources(const std::string& id);
    bool CanAddInstance(const AudioObject& audioObject);
    bool AddAudioObjectInstance(const AudioObject& audioObject, Engine::AudioSource& source);
    bool PlayAudioObject(AudioObject& audioObject, Engine::AudioSource& source,
                         const AudioParameterOverrides& parameters);
    Engine::AudioSource& CreateAudioSource(const Engine::Vector3& position);
    void ReleaseSource(Engine::AudioSource& source);
    void ForgetSource(const Engine::Ref<Engine::AudioSource>& source);
    const MixerParameter* FindMixerParameter(MixerParameterType type) const;
    Data::PrefsFloat* FindMixerValue(const std::string& parameterName);

    std::vector<AudioObject> audioObjects;
    std::vector<SourceInstance> currentAudioObjectInstances;
    std::vector<SourceInstance> sweepSnapshot;  // kept so the per-frame sweep allocates nothing
    std::unordered_map<std::string, SourceList, StringHash, std::equal_to<>> sourceInstances;
    SourceList internalCreatedSource;
    std::unique_ptr<Data::PrefsBool> audioEnabled;
    std::vector<std::unique_ptr<Data::PrefsFloat>> mixerValues;

    BOOST_DESCRIBE_CLASS(AudioManager, (SingletonBehaviour<AudioManager>),
                         (audioData, audioMixer, mixerParameters), (), ())
};

}  // namespace Quorvel::Audio
