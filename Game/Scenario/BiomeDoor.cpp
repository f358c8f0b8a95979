/*
 * Runs a door from locked to open, once. Entering the trigger registers the button handler, the
 * press reaches Open, and Open checks the key and calls OpenDoor, which changes the scene. In
 * play, the director's two signals then finish the job through PlayOpenAnimation and
 * OpenTimelineFinished; Load calls OpenDoor without a sequence and skips them. The flag opened
 * blocks a second opening, isOpening marks the door that the director's signals are meant for, and
 * openRegistered tells whether the button is on offer.
 */
#include "Game/Scenario/BiomeDoor.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Navigation/NavMeshObstacle.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/City/PlayerState.h"
#include "Game/Interface/PlayerPanel.h"
#include "Game/Scenario/ScenarioAnalytics.h"
#include "Game/World/Director.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/PlayerInterface.h"
#include "Game/World/SaveManager.h"

ENGINE_REGISTER_TYPE(BiomeDoor, Engine::Behaviour, "BiomeDoor")

void BiomeDoor::Awake() {
    director = Engine::FindObjectOfType<Director>();
    ListenToDirector(true);
    animator = gameObject().GetComponentInChildren<Engine::Animator>(true);
    navMeshObstacle = GetComponent<Engine::NavMeshObstacle>();
}

void BiomeDoor::OnDestroy() {
    // The door may be destroyed while the hero stands in its trigger, and the interface would then
    // keep a handler to a dead object.
    SetOpenRegistered(false);
    ListenToDirector(false);
}

void BiomeDoor::ListenToDirector(bool listen) {
    Director* sequences = director.get();
    if (!sequences) return;
    if (listen) {
        sequences->OnDoorOpenTimelineFinished.Add(this, &BiomeDoor::OpenTimelineFinished);
        sequences->OnPlayDoorAnim.Add(this, &BiomeDoor::PlayOpenAnimation);
    } else {
        sequences->OnDoorOpenTimelineFinished.Remove(this, &BiomeDoor::OpenTimelineFinished);
        sequences->OnPlayDoorAnim.Remove(this, &BiomeDoor::PlayOpenAnimation);
    }
}

void BiomeDoor::SetOpenRegistered(bool registered) {
    // The flag makes repeated calls harmless: entering twice registers one handler, and OnDestroy
    // can release without knowing whether the button was offered.
    if (registered == openRegistered) return;
    openRegistered = registered;
    if (registered)
        PlayerInterface::RegisterInterfaceEvent(PlayerPanel::OnOpenBiomeDoor, this, &BiomeDoor::Open);
    else
        PlayerInterface::UnregisterInterfaceEvent(PlayerPanel::OnOpenBiomeDoor, this, &BiomeDoor::Open);
}

void BiomeDoor::SetTrigger(const char* trigger) {
    if (Engine::Animator* doorAnimator = animator.get()) doorAnimator->SetTrigger(trigger);
}

// ---- The open button -----------------------------------------------------------------------------------

void BiomeDoor::OnTriggerEnter(Engine::Collider& other) {
    if (opened) return;
    PlayerCharacter* entering = other.gameObject().GetComponent<PlayerCharacter>();
    if (!entering) return;
    // Kept even when the key is missing, since Open later reads the unlock-all switch from this
    // hero.
    hero = entering;
    if (!entering->CanOpenBiomeDoor(*this)) {
        OnPlayerApproachWithoutKey.Raise();
        return;
    }
    SetOpenRegistered(true);
    PlayerInterface::TriggerEvent(PlayerPanel::BiomeDoorButtonShow);
}

void BiomeDoor::OnTriggerExit(Engine::Collider& other) {
    if (opened || !other.gameObject().GetComponent<PlayerCharacter>()) return;
    // Whether the button was offered on the way in decides, not whether the key is still held.
    if (!openRegistered) {
        OnPlayerLeaveWithoutKey.Raise();
        return;
    }
    SetOpenRegistered(false);
    PlayerInterface::TriggerEvent(PlayerPanel::BiomeDoorButtonHide);
}

bool BiomeDoor::ConsumeKey() {
    if (!PlayerLevelState::IsValid()) return false;
    Inventory& inventory = PlayerLevelState::Instance()->GetInventory();
    // The key is matched by its id, and one press takes one item out.
    const ItemKey* key =
        inventory.FindItem<ItemKey>([this](const ItemKey& item) { return item.KeyId() == unlockName; });
    if (!key) return false;
    inventory.RemoveItem(*key);
    return true;
}

void BiomeDoor::Open(const InterfaceEvent&) {
    if (opened) return;
    // The unlock-all switch opens every door, keyed or not; a key held is still used up.
    const PlayerCharacter* opener = hero.get();
    const bool keyUsed = ConsumeKey();
    if (!keyUsed && !(opener && opener->canUnlockAllDoors)) {
        Engine::Console::LogError("Trying to open a door without a key " + unlockName, this);
        return;
    }
    SetOpenRegistered(false);
    // Must be set before OpenDoor: without a sequence, OpenDoor calls the two director handlers
    // itself, and both do nothing while this is false.
    isOpening = true;
    OpenDoor(true);
    // Comes after OpenDoor, so that the save already finds the door marked as opened.
    SaveManager::TriggerGameplaySave();
}

// ---- Opening -------------------------------------------------------------------------------------------

void BiomeDoor::OpenDoor(bool playTimeline) {
    Engine::PlayableDirector* sequence = nullptr;
    if (playTimeline) {
        // Awake may have found no director. Listening is tied to this late find, so a director
        // found in Awake does not get the handlers twice.
        if (!director) {
            director = Engine::FindObjectOfType<Director>();
            ListenToDirector(true);
        }
        if (const Director* sequences = director.get()) {
            Director::AimCameras(sequences->DoorOpeningCameraHelpers(), transform().position());
            sequence = sequences->DoorOpeningDirector();
        }
        if (sequence) sequence->Play();
        ScenarioAnalytics::DesignAtPlayTime("Open:Door:" + gameObject().name());
    } else {
        // A restored door has no sequence to clear it away, so its children are hidden at once.
        // This runs before the activations below, so a listed object that is a child of the door
        // still ends up active.
        for (Engine::Transform* child : transform().children()) child->gameObject().SetActive(false);
    }
    SetTrigger("Open");
    opened = true;
    // Without this the door would go on blocking navigation although it is open.
    if (Engine::NavMeshObstacle* obstacle = navMeshObstacle.get()) obstacle->SetEnabled(false);
    for (const Engine::Ref<Teleporter>& teleporter : teleporters)
        if (teleporter) teleporter->gameObject().SetActive(true);
    for (const Engine::Ref<Engine::GameObject>& object : objectsToActivate)
        if (object) object->SetActive(true);
    // The opening in play raises this event with true from OpenTimelineFinished instead, so
    // listeners hear of each opening once.
    if (!playTimeline) OpenDoorEvent.Raise(false);
    // This includes the trigger that offered the button, so an open door no longer reacts to the
    // hero.
    for (Engine::Collider* collider : gameObject().GetComponents<Engine::Collider>())
        collider->SetEnabled(false);
    if (playTimeline && !sequence) {
        // Nothing would signal the sequence's moments: they happen now.
        PlayOpenAnimation();
        OpenTimelineFinished();
    }
}

void BiomeDoor::Close() {
    // Only the animation is triggered: the opened flag, the obstacle and the colliders stay as
    // they are.
    SetTrigger("Close");
}

void BiomeDoor::PlayOpenAnimation() {
    // Each door listens to the same director, so the signal also reaches doors that are not
    // opening.
    if (isOpening) SetTrigger("openDoor");
}

void BiomeDoor::OpenTimelineFinished() {
    if (!isOpening) return;
    if (Engine::GameObject* shown = model.get()) shown->SetActive(false);
    // Cleared before the events are raised, so listeners see the opening as finished and a
    // repeated signal is ignored.
    isOpening = false;
    OnOpen.Raise();
    OpenDoorEvent.Raise(true);
}

// ---- Save and load -------------------------------------------------------------------------------------

void BiomeDoor::Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) {
    if (!data) return;
    // The flag is set as soon as the opening begins, so a save taken during the sequence restores
    // the door as open.
    if (auto* level = data->Get<PersistentLevelData>())
        level->AddDoorData(gameObject().name(), unlockName, opened);
}

void BiomeDoor::Load(Quorvel::Save::PersistentData& data) {
    const auto* level = data.Get<PersistentLevelData>();
    // Loading can only open a door: one that is already open stays so, whatever the entry says.
    if (!level || opened) return;
    const PersistentLevelData::DoorState entry = level->GetDoorData(gameObject().name(), unlockName);
    if (entry.IsValid() && entry.CurrentState() == PersistentLevelData::DoorState::State::Opened)
        OpenDoor(false);
}
