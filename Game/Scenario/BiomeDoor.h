#pragma once
// A biome door closes the way into the next part of the map. The hero holding its key (a key item whose id
// is the door's unlock name) gets the open button while he stands in the door's trigger; the press uses up
// the key, plays the director's door sequence, lifts the door's navigation obstacle, switches on the
// teleporters and objects behind it and asks for a save. A door saved open opens again at load, silently.
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Game/Scenario/Teleporter.h"
#include "Game/World/InterfaceEvent.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"

class Director;
class PlayerCharacter;
namespace Engine {
class Animator;
class Collider;
class NavMeshObstacle;
}  // namespace Engine

class BiomeDoor : public Engine::Behaviour, public Quorvel::Save::IPersistent {
public:
    using BiomeDoorEvent = Engine::Event<>;

    // True at the end of the opening sequence, false when the door opens at load.
    Engine::Event<bool> OpenDoorEvent;
    // At the end of the opening sequence.
    BiomeDoorEvent OnOpen;
    BiomeDoorEvent OnPlayerApproachWithoutKey;
    BiomeDoorEvent OnPlayerLeaveWithoutKey;

    // Authored.
    std::string unlockName;
    std::vector<Engine::Ref<Teleporter>> teleporters;
    std::vector<Engine::Ref<Engine::GameObject>> objectsToActivate;
    Engine::Ref<Engine::GameObject> model;

    const std::string& UnlockName() const { return unlockName; }
    bool IsOpenned() const { return opened; }
    bool IsOpening() const { return isOpening; }

    // The open button's handler, registered while the hero who may open the door stands in its trigger.
    void Open(const InterfaceEvent& interfaceEvent);
    // With the sequence in play, without it when restoring a save.
    void OpenDoor(bool playTimeline);
    void Close();
    // The director's signals; only the door that is opening answers them.
    void PlayOpenAnimation();
    void OpenTimelineFinished();

    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override;
    void Load(Quorvel::Save::PersistentData& data) override;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetOpenRegistered(bool registered);
    void SetTrigger(const char* trigger);
    // Takes the door's key out of the level inventory; false when it holds none.
    bool ConsumeKey();
    void ListenToDirector(bool listen);

    Engine::Ref<Director> director;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::NavMeshObstacle> navMeshObstacle;
    Engine::Ref<PlayerCharacter> hero;
    bool opened = false;
    bool isOpening = false;
    bool openRegistered = false;

    BOOST_DESCRIBE_CLASS(BiomeDoor, (Engine::Behaviour),
                         (unlockName, teleporters, objectsToActivate, model, Close, PlayOpenAnimation,
                          OpenTimelineFinished),
                         (), ())
};
