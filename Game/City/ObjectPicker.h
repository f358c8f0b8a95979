#pragma once
// The hero's reach for pickups: a trigger sphere that books each pickup into the wallet the moment it
// enters (when there is room) and then flies it in; a pickup that does not fit stays on the ground.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Physics/SphereCollider.h"
#include "Game/City/PickableObject.h"
#include "Game/City/ResourcesContainer.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

class ObjectPicker : public Engine::Behaviour {
public:
    enum class CollectorType : int { Resources = 0, Weapons = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(CollectorType, Resources, Weapons)
    using ObjectPickedEvent = Engine::Event<PickableObject&>;
    using Haptic = Quorvel::Mobile::HapticsManager::EHapticFeedback;

    ObjectPickedEvent OnObjectPicked;
    ObjectPickedEvent OnResourceContainerFull;

    // Authored.
    Engine::Ref<ResourcesContainer> resourcesContainer;
    float radius = 2.f;
    float collectingSpeed = 4.f;
    Haptic resourcePickUpHaptics = Haptic::ImpactMedium;
    Haptic containerFullHaptics = Haptic::Failure;
    Engine::Ref<ResourcesContainer> container;  // not read
    CollectorType collectorType = CollectorType::Resources;

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    void TryPickPickable(PickableObject& pickable);
    // Pickups booked and still flying in.
    int PickedInFlight() const { return static_cast<int>(currentlyPickedObjects.size()); }

private:
    Engine::Routine Fly(Engine::Ref<PickableResource> pickup);
    bool InFlight(const PickableObject& pickable) const;
    void Landed(const PickableObject* pickable);
    static void Haptics(Haptic kind);

    Engine::Ref<Engine::SphereCollider> sphereCollider;
    std::vector<Engine::Ref<PickableObject>> currentlyPickedObjects;

    BOOST_DESCRIBE_CLASS(ObjectPicker, (Engine::Behaviour),
                         (resourcesContainer, radius, collectingSpeed, resourcePickUpHaptics,
                          containerFullHaptics, container, collectorType),
                         (), ())
};
