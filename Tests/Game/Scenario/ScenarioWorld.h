#pragma once
// The scenario's test level: the hero of the characters' tests (no gravity, no ground), the interface bus
// with a journal of the buttons shown and hidden, the level state holding the keys, and a director whose
// door sequence signals the door's beat at 0.5 s and its end at 1 s. Timelines play at a fixed frame time.
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/SignalAsset.h"
#include "Engine/Timeline/SignalReceiver.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Game/City/PlayerState.h"
#include "Game/Interface/PlayerPanel.h"
#include "Game/World/Director.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/PlayerInterface.h"
#include "Tests/Game/Characters/OpponentWorld.h"

namespace ScenarioTesting {

using CharacterTesting::NamedLayer;
using CharacterTesting::PlayerLayer;
using Engine::GameObject;
using Engine::Vector3;

class ScenarioWorld : public CharacterTesting::OpponentWorld {
protected:
    void SetUp() override {
        OpponentWorld::SetUp();
        PlayerInterface::ClearEvents();
        Make("Interface").AddComponent<PlayerInterface>();
        for (const std::string* id : {&PlayerPanel::BiomeDoorButtonShow, &PlayerPanel::BiomeDoorButtonHide})
            PlayerInterface::RegisterInterfaceEvent(
                *id, nullptr, [this](const InterfaceEvent& e) { journal.push_back(e.Id()); });
        levelState = &Make("LevelState").AddComponent<PlayerLevelState>();
    }
    void TearDown() override {
        PlayerInterface::ClearEvents();
        OpponentWorld::TearDown();
    }

    // A timeline on its own object whose signal track, bound to `signalled`, raises each signal at its time.
    Engine::PlayableDirector& Sequence(const std::string& name, GameObject& signalled, double duration,
                                       std::vector<Engine::SignalMarker> markers) {
        return Timeline(Make(name), name, signalled, duration, std::move(markers));
    }
    // The same timeline played by a director on `host`.
    Engine::PlayableDirector& Timeline(GameObject& host, const std::string& name, GameObject& signalled,
                                       double duration, std::vector<Engine::SignalMarker> markers) {
        auto& timeline = timelines.emplace_back(std::make_unique<Engine::TimelineAsset>(name));
        timeline->duration = duration;
        timeline->AddTrack("Signals", Engine::TimelineTrackKind::Signal).markers = std::move(markers);
        auto& player = host.AddComponent<Engine::PlayableDirector>();
        player.playOnAwake = false;
        player.playableAsset = timeline.get();
        player.SetGenericBinding("Signals", &signalled);
        player.played.Add([this, name](Engine::PlayableDirector&) { journal.push_back("play " + name); });
        return player;
    }
    Engine::SignalAsset& Signal(const std::string& name) {
        return *signals.emplace_back(std::make_unique<Engine::SignalAsset>(name));
    }

    // The director with its door sequence: the door's beat at 0.5 s, the end at 1 s.
    Director& MakeDirector() {
        GameObject& directorObject = Make("Director");
        director = &directorObject.AddComponent<Director>();
        auto& receiver = directorObject.AddComponent<Engine::SignalReceiver>();
        Engine::SignalAsset& beat = Signal("PlayDoorOpenAnim");
        Engine::SignalAsset& end = Signal("DoorOpenTimelineFinished");
        receiver.AddReaction(beat, *director, "PlayDoorOpenAnim");
        receiver.AddReaction(end, *director, "DoorOpenTimelineFinished");
        director->doorOpeningDirector =
            &Sequence("DoorOpening", directorObject, 1.0, {{0.5, &beat}, {1.0, &end}});
        return *director;
    }

    // A controller holding the given triggers, which stay set until read: nothing consumes them.
    Engine::AnimatorController& Triggers(std::vector<std::string> names) {
        auto& c = *controllers.emplace_back(std::make_unique<Engine::AnimatorController>("Triggers"));
        for (const std::string& name : names)
            c.AddParameter(name, Engine::AnimatorControllerParameterType::Trigger);
        c.AddLayer("Base Layer");
        return c;
    }

    void GiveKey(const std::string& unlockName) {
        levelState->AddBiomeKey(unlockName, ItemKey::KeyColor::Red);
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const InventoryItem* item : levelState->GetInventory().Items()) keys.push_back(item->ItemId());
        return keys;
    }
    // The errors logged so far that contain `text`.
    int Errors(const std::string& text) {
        int count = 0;
        for (const std::string& line : console().Messages(Engine::LogType::Error))
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> journal;
    PlayerLevelState* levelState = nullptr;
    Director* director = nullptr;
    std::vector<std::unique_ptr<Engine::TimelineAsset>> timelines;
    std::vector<std::unique_ptr<Engine::SignalAsset>> signals;
};

}  // namespace ScenarioTesting
