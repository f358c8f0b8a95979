#pragma once
// The hero's reach for harvesting: a trigger sphere that tracks the harvestables in reach and the kinds
// his tools let him take. Every harvest hit takes one hit point from every valid harvestable in reach.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/SphereCollider.h"
#include "Game/City/Harvestable.h"
#include "Game/City/Resource.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

class Harvester : public Engine::Behaviour {
public:
    using HarvesterEvent = Engine::Event<>;

    HarvesterEvent OnStartDetectHarvestable;
    HarvesterEvent OnFinishDetectHarvestable;

    float radius = 1.f;  // authored

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void SetProperties(float newRadius);
    void AddHarvestableResource(Resource::ResourceType type);
    void AddHarvestableResources(const std::vector<Resource::ResourceType>& types);
    std::vector<Resource::ResourceType> HarvestableResources() const { return harvestableResources; }
    std::vector<Harvestable*> Harvestables() const;
    std::vector<Harvestable*> GetReachableHarvestables(bool validOnly) const;
    bool ReachingHarvestables() const;
    bool ReachingInvalidHarvestable() const;
    std::vector<Harvestable*> GetInvalidHarvestables() const;
    // The same nodes without building a list: for callers that look at them every frame.
    template <class Visit>
    void ForEachInvalidHarvestable(Visit&& visit) const {
        for (const Engine::Ref<Harvestable>& held : harvestables)
            if (Harvestable* harvestable = held.get(); harvestable && !IsValidInReach(*harvestable))
                visit(*harvestable);
    }
    Resource::ResourceType GetHarvestableResource() const;
    Resource::ResourceType GetHarvestableResource(Engine::Vector3) const { return GetHarvestableResource(); }
    void Harvest();
    void Harvest(Engine::Vector3 harvesterPosition);
    bool IsValid(const Harvestable& harvestable) const;
    static Harvestable* RetrieveHarvestable(const Engine::GameObject& object);

private:
    bool IsValidInReach(const Harvestable& harvestable) const;
    bool Contains(const Harvestable& harvestable) const;
    void Harvest(Engine::Vector3 position, bool sort);

    Engine::Ref<Engine::SphereCollider> sphereCollider;
    std::vector<Engine::Ref<Harvestable>> harvestables;
    std::vector<Resource::ResourceType> harvestableResources;

    BOOST_DESCRIBE_CLASS(Harvester, (Engine::Behaviour), (radius), (), ())
};

// Sits on the object carrying the hero's animator: the harvesting clip's "HarvestHit" event lands here.
class HarvesterAnimatorListener : public Engine::Behaviour {
public:
    Quorvel::Mobile::HapticsManager::EHapticFeedback harvestHaptics =
        Quorvel::Mobile::HapticsManager::EHapticFeedback::ImpactMedium;  // authored

    void Awake() override;
    void HarvestHit();

private:
    Engine::Ref<Harvester> harvester;

    BOOST_DESCRIBE_CLASS(HarvesterAnimatorListener, (Engine::Behaviour), (harvestHaptics, HarvestHit), (), ())
};
