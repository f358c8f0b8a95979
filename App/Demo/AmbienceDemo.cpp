/*
 * Replaces soundless ambience clips with generated silent ones, then reports how the meadow and
 * city sources behave. GiveAmbienceSilentLoops edits the shared audio data in place, so it has to
 * run before anything picks its clips from there. WatchAmbience needs a loaded level: it prints
 * the state of both sources once and leaves an AmbienceWatcher behind, which compares the city
 * volume with the last end it reported and prints on a change.
 */
#include "App/Demo/AmbienceDemo.h"

#include <cstdio>
#include <string>

#include "App/Demo/DemoText.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Resources/Resources.h"
#include "Game/Scenario/AudioAmbienceManager.h"
#include "Z_External/QuorvelFramework/Audio/AudioData.h"

namespace Demo {
namespace {

constexpr const char* kAudioDataPath = "Audio/AudioData";

// The text is returned by value, so a caller's c_str() holds only until the end of the printf
// statement that uses it.
std::string Volume(const Engine::AudioSource* source) {
    return source ? Engine::Text::Format(source->volume, "F2") : "none";
}

// Reports the city weight reaching 1 (inside the territory) or 0 (beyond the far distance).
class AmbienceWatcher : public Engine::Behaviour {
protected:
    void LateUpdate() override {
        // The manager is looked up again in each call and no pointer is kept, so the watcher
        // simply goes quiet if the ambience leaves the scene.
        const AudioAmbienceManager* ambience = Engine::FindObjectOfType<AudioAmbienceManager>();
        const Engine::AudioSource* city = ambience ? ambience->CitySource() : nullptr;
        const Engine::AudioSource* meadow = ambience ? ambience->MeadowSource() : nullptr;
        if (!city || !meadow) return;
        // A volume between the ends keeps the old value. A fade 1, 0.4, 0 prints once, at 0, while
        // a dip from 1 to 0.4 and back prints nothing.
        const int end = city->volume >= 1.f ? 1 : city->volume <= 0.f ? 0 : reached;
        if (end == reached) return;
        reached = end;
        std::printf("  ambience: %s, city volume %s, meadow volume %s %s\n",
                    end == 1 ? "the hero is in the city" : "the hero is far from the city",
                    Volume(city).c_str(), Volume(meadow).c_str(), When().c_str());
    }

private:
    // Matches neither end, so the first end reached is reported even when the city volume is there
    // from the start.
    int reached = -1;
};

}  // namespace

void GiveAmbienceSilentLoops() {
    auto* data = Engine::Resources::Load<Quorvel::Audio::AudioData>(kAudioDataPath);
    if (!data) return;
    for (auto& group : data->audioObjects.containers)
        for (Quorvel::Audio::AudioObject& event : group.values)
            for (Engine::Ref<Engine::AudioClip>& clip : event.clips) {
                const Engine::AudioClip* authored = clip.get();
                if (!authored || authored->samples() > 0) continue;
                // The replacement keeps the authored name, and its samples stop a second call from
                // replacing it again, because the check above skips clips that have some.
                clip = &Engine::Resources::Register<Engine::AudioClip>(
                    "Demo/Ambience/" + authored->name(),
                    Engine::AudioClip::Create(authored->name(), 6000, 1, 100));
            }
}

void WatchAmbience() {
    const AudioAmbienceManager* ambience = Engine::FindObjectOfType<AudioAmbienceManager>();
    const Engine::AudioSource* meadow = ambience ? ambience->MeadowSource() : nullptr;
    const Engine::AudioSource* city = ambience ? ambience->CitySource() : nullptr;
    if (!meadow || !city) {
        std::printf("  no ambience in the scene\n");
        return;
    }
    const auto state = [](const Engine::AudioSource* source) {
        return std::string(source->isPlaying() ? "playing" : "silent") + " at volume " + Volume(source);
    };
    std::printf("  ambience: %s %s, %s %s %s\n", AudioAmbienceManager::kMeadowEvent, state(meadow).c_str(),
                AudioAmbienceManager::kCityEvent, state(city).c_str(), When().c_str());
    // Created only after both sources were found, and it has an object of its own to receive
    // LateUpdate.
    Engine::GameObject::Create("AmbienceWatcher").AddComponent<AmbienceWatcher>();
}

}  // namespace Demo
