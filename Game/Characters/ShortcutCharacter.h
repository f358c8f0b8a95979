#pragma once
// Shortcuts: passages that open once something unlocks them. The toll character is one unlocker: while
// the hero stands by it unpaid, the pay button takes every missing amount from his wallet, books it into
// the toll at once and sends the units as flying coins; the toll opens when the last coin lands. The
// controller beside an unlocker opens the passage.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Vector3.h"
#include "Game/City/Resource.h"
#include "Game/World/InterfaceEvent.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"

class PlayerCharacter;
class ResourcesContainer;
namespace Engine {
class Animator;
class Collider;
class PlayableDirector;
}  // namespace Engine

// Raises true when the unlock happens in play (its sequence plays), false when a save restores it.
class IShortcutUnlocker {
public:
    virtual ~IShortcutUnlocker() = default;
    virtual Engine::Event<bool>& ShortcutUnlockEvent() = 0;
};

class ShortcutCharacter : public Engine::Behaviour,
                          public Quorvel::Save::IPersistent,
                          public IShortcutUnlocker {
public:
    using ShortcutCharacterEvent = Engine::Event<>;
    static inline const std::string OnShortcutPay = "OnShortcutPay";
    static inline const std::string ButtonShow = "ShortcutCharacterButtonShow";
    static inline const std::string ButtonHide = "ShortcutCharacterButtonHide";

    Engine::Event<bool> OnPaid;
    ShortcutCharacterEvent OnCharacterApproach;
    ShortcutCharacterEvent OnCharacterLeave;

    // Authored.
    Engine::Ref<Engine::GameObject> displayObject;
    Engine::Ref<Engine::Behaviour> canvasGroup;
    float displayAngle = 0.f;
    float movementDuration = 0.2f;
    Engine::AnimationCurve yMovement;
    float yStartOffset = 0.f;
    float yEndOffset = 0.f;
    float delayBetweenCoins = 0.f;

    ResourcesContainer* GetResourcesContainer() const { return resourcesContainer.get(); }
    // Every slot full (booked); true for a toll without slots.
    bool Paid() const;
    // Coins still flying towards the toll.
    int CoinsInFlight() const { return coinsInFlight; }
    Engine::Event<bool>& ShortcutUnlockEvent() override { return OnPaid; }

    void Pay(const InterfaceEvent& interfaceEvent);
    static int PayResource(ResourcesContainer& container, Resource::ResourceType type, int amount);

    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override;
    void Load(Quorvel::Save::PersistentData& data) override;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool IsHero(const Engine::Collider& other) const;
    void SetPayRegistered(bool registered);
    void Complete(bool fromPlay);
    Engine::Routine PayingRoutine(int amount);
    Engine::Routine CoinFlight();

    Engine::Ref<PlayerCharacter> character;
    Engine::Ref<ResourcesContainer> resourcesContainer;
    bool payRegistered = false;
    bool completed = false;
    int coinsInFlight = 0;

    BOOST_DESCRIBE_CLASS(ShortcutCharacter, (Engine::Behaviour),
                         (displayObject, canvasGroup, displayAngle, movementDuration, yMovement, yStartOffset,
                          yEndOffset, delayBetweenCoins),
                         (), ())
};

class ShortcutController : public Engine::Behaviour {
public:
    // Authored.
    std::vector<Engine::Ref<Engine::Collider>> blockingCollider;
    std::vector<Engine::Ref<Engine::GameObject>> blockingGameObjects;
    Engine::Ref<Engine::GameObject> shortcut;

    void ActivateShortcut(bool playTimeline);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The unlock event of the unlocker on this object: a toll, a pressure plate or a chest.
    Engine::Event<bool>* UnlockEvent() const;

    Engine::Ref<Engine::PlayableDirector> shortcutDirector;
    Engine::Ref<Engine::Component> shortcutUnlocker;

    BOOST_DESCRIBE_CLASS(ShortcutController, (Engine::Behaviour),
                         (blockingCollider, blockingGameObjects, shortcut), (), ())
};

class CrabShortcutController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> crabAnimator;

    // A signal of the toll's sequence.
    void IdleCrab();

    BOOST_DESCRIBE_CLASS(CrabShortcutController, (Engine::Behaviour), (crabAnimator, IdleCrab), (), ())
};

// Level dressing that slides its object to a destination.
class SimpleMoveObject : public Engine::Behaviour {
public:
    enum class DestinationMode { World = 0, Offset = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(DestinationMode, World, Offset)

    DestinationMode destinationMode = DestinationMode::Offset;
    float duration = 2.f;
    Engine::Vector3 destination = Engine::Vector3::zero();
    Engine::Vector3 startPosition = Engine::Vector3::zero();

    Engine::Vector3 Destination() const {
        return destinationMode == DestinationMode::Offset ? startPosition + destination : destination;
    }
    Engine::Routine MoveRoutine();

    BOOST_DESCRIBE_CLASS(SimpleMoveObject, (Engine::Behaviour),
                         (destinationMode, duration, destination, startPosition), (), ())
};
