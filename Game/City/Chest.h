#pragma once
// A chest in the world. When the hero walks up to it while it is closed, the player panel offers its open
// button; the press walks the hero to the opening spot, turns him to face the chest and plays the
// director's chest sequence, whose signals lift the lid and give the content: resources that fly one by
// one into the wallet (or drop as pickups when it is full), or a biome key for the level inventory.
// Automatic saves pause from the press until the content has been given. Opened chests are saved and
// reopen silently at load.
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Game/City/Cost.h"
#include "Game/City/InventoryItem.h"
#include "Game/World/InterfaceEvent.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"

class Chest;
class Director;
class ResourcesContainer;
namespace Engine {
class Animator;
class Collider;
class GameObject;
class PlayableDirector;
}  // namespace Engine

// What a chest gives when its sequence signals it.
class ChestContent {
public:
    Engine::Event<> OnContentGiven;

    virtual ~ChestContent() = default;
    virtual void OnChestOpened(Chest& chest, bool fromLoad) = 0;
    void FinishContentGive() { OnContentGiven.Raise(); }

    BOOST_DESCRIBE_CLASS(ChestContent, (), (), (), ())
};

// Resources, one unit per cooldown: each flies to the hero and is booked in his wallet as its flight
// starts, or drops as a pickup when the wallet has no room for it.
class ChestContentResource : public ChestContent {
public:
    std::vector<Cost> resources;
    Engine::Vector3 startingPointOffset = Engine::Vector3::zero();
    Engine::Vector3 destinationOffset = Engine::Vector3::zero();
    float movementDuration = 0.5f;
    float emptyingCooldown = 0.1f;
    bool randomRotation = false;
    bool overrideResourceSpawnDistance = false;
    float spawnDistance = 2.f;
    Quorvel::Mobile::HapticsManager::EHapticFeedback resourceArrivedAtDestination =
        Quorvel::Mobile::HapticsManager::EHapticFeedback::ImpactLight;
    Engine::AnimationCurve yMovement;

    void OnChestOpened(Chest& chest, bool fromLoad) override;

private:
    Engine::Routine Emptying(ResourcesContainer* wallet);
    Engine::Routine TokenFlight(Cost unit);
    Engine::Vector3 HeroPosition() const;

    Engine::Ref<Engine::Behaviour> player;
    Engine::Ref<Chest> chest;

    BOOST_DESCRIBE_CLASS(ChestContentResource, (ChestContent),
                         (resources, startingPointOffset, destinationOffset, movementDuration,
                          emptyingCooldown, randomRotation, overrideResourceSpawnDistance, spawnDistance,
                          resourceArrivedAtDestination, yMovement),
                         (), ())
};

// A biome key: into the level inventory, shown by the director's key reveal.
class ChestContentKey : public ChestContent {
public:
    std::string unlockName;
    ItemKey::KeyColor keyColor = ItemKey::KeyColor::Red;

    const std::string& UnlockName() const { return unlockName; }
    ItemKey::KeyColor KeyColor() const { return keyColor; }

    void OnChestOpened(Chest& chest, bool fromLoad) override;

    BOOST_DESCRIBE_CLASS(ChestContentKey, (ChestContent), (unlockName, keyColor), (), ())
};

class Chest : public Engine::Behaviour, public Quorvel::Save::IPersistent {
public:
    // Walk and turn speeds of the hero's approach.
    static constexpr float kWalkSpeed = 3.f;
    static constexpr float kTurnSpeed = 5.f;
    static inline const std::string OpenChestEvent = "OpenChestEvent";
    static inline const std::string ChestButtonShow = "ChestButtonShow";
    static inline const std::string ChestButtonHide = "ChestButtonHide";

    // True when opened in play, false when found open at load.
    Engine::Event<bool> UnlockShortcut;
    Engine::Event<> OnOpened;
    Engine::Event<> OnStartOpen;

    // Authored.
    std::unique_ptr<ChestContent> content;
    Engine::Ref<Engine::PlayableDirector> spawnDirector;
    Engine::Ref<Engine::Transform> chestOpeningTransform;
    bool avoidSave = false;

    ChestContent* Content() const { return content.get(); }
    bool AvoidSave() const { return avoidSave; }
    void SetAvoidSave(bool value) { avoidSave = value; }
    bool IsOpened() const { return opened; }
    bool IsOpening() const { return isOpening; }
    Engine::Event<bool>& ShortcutUnlockEvent() { return UnlockShortcut; }
    void SetChestContent(std::unique_ptr<ChestContent> newContent);
    void PlaySpawnTimeline();

    // The open button's handler.
    void Open(const InterfaceEvent& event);
    void OnPlayOpenAnim();
    void OnGiveChestContent();
    void Content_OnContentGiven();
    void ChestOpeningOver() {}

    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override;
    void Load(Quorvel::Save::PersistentData& data) override;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // The object of the scene's hero (the holder of the hero's character), found once.
    Engine::GameObject* Hero();

protected:
    virtual void OpenTimelineFinished();
    virtual void PlayOpenAnimation(bool fromLoad);
    virtual void LaunchTimeline();
    virtual void GiveContentToPlayer(bool openFromLoad);

    // Automatic saves come back on and the level is saved, once per opening: when the content has been
    // given, or when the sequence ends with no content pending.
    void ResumeSaves();
    // Plays `sequence`, or raises its three moments at once when it is not authored.
    void PlaySequence(Engine::PlayableDirector* sequence);

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Director> director;
    bool opened = false;
    bool isOpening = false;

private:
    // The hero stands in the trigger: this chest takes the open button (from any chest entered before).
    void Offer();
    // Gives the button up; hides it unless another chest the hero stands in takes it.
    void Withdraw();
    void WalkHero();
    void TurnHero();
    void FacingChest();
    Engine::Routine WalkRoutine(Engine::Vector3 target, float speed);
    Engine::Routine TurnRoutine(Engine::Vector3 target, float speed);

    Engine::Ref<Engine::Behaviour> playerController;
    Engine::Ref<Engine::Behaviour> hero;
    bool contentPending = false;
    bool savesSuspended = false;
    bool registered = false;

    BOOST_DESCRIBE_CLASS(Chest, (Engine::Behaviour),
                         (content, spawnDirector, chestOpeningTransform, avoidSave, OnPlayOpenAnim,
                          OnGiveChestContent, Content_OnContentGiven, ChestOpeningOver),
                         (), ())
};
