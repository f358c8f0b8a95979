#pragma once
// Stands on a cell from the moment the player picks a building until the building rises. Its payment
// container collects the costs; once paid it plays the director's build sequence, spawns the building at
// the sequence's hit, reports it, lifts the building out of the ground and removes itself.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Game/City/ConstructionData.h"
#include "Game/City/PaymentModule.h"
#include "Game/City/ResourceValue.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Interface/CostDisplayBackground.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

class Building;
class Director;
class PlayerCity;

class ConstructionSite : public Engine::Behaviour {
public:
    using BuildEvent = Engine::Event<ConstructionSite&, Building*>;

    static inline BuildEvent OnBuild;
    // Raised once per site when its payment completes, with no building.
    static inline BuildEvent OnFinishPayment;

    // Authored.
    Engine::Ref<::PaymentModule> paymentModule;        // takes the price unit by unit, when the site has one
    Engine::Ref<ResourcesContainer> paymentContainer;  // one slot per cost, filled by the payment
    Engine::Ref<Engine::GameObject> constructionGroup;
    Engine::Ref<Engine::Transform> buildingPivot;
    Engine::Ref<Engine::GameObject> fxPrefab;
    std::string smokeParticlesName = "Smoke";
    float spawnTimer = 0.5f;
    float distanceOffsetToCenter = 1.f;
    float travelSpeed = 0.5f;
    float turningSpeed = 20.f;
    Quorvel::Mobile::HapticsManager::EHapticFeedback constructionHitHaptics =
        Quorvel::Mobile::HapticsManager::EHapticFeedback::ImpactHeavy;
    Engine::Ref<CostDisplayBackground> costBackground;
    Engine::Ref<Engine::GameObject> costDisplay;  // hidden once paid

    ::PaymentModule* PaymentModule() const { return paymentModule.get(); }
    ResourcesContainer* PaymentContainer() const {
        const ::PaymentModule* module = paymentModule.get();
        return module ? module->PaymentContainer() : paymentContainer.get();
    }
    const ConstructionData* GetConstructionData() const { return initialized ? &constructionData : nullptr; }
    bool IsTechnologySite() const { return technologySite; }
    // The upgrade level the site shows: 0 for a technology, else the city's count of that upgrade.
    int DisplayedLevel() const { return displayedLevel; }

    void OnDestroy() override;

    void Initialize(const ConstructionData& data);
    // A saved payment put back: each amount is clamped to what its slot can take; unknown kinds are
    // refused with an error.
    void SetCurrentPaymentValue(const std::vector<ResourceValue>& payment);
    // The build sequence's hit: the building appears.
    void SpawnBuilding();

private:
    void OnPaymentCompleted(ResourcesContainer& container);
    void OnModulePaymentCompleted();
    void PlayBuildSequence();
    void RefreshLevel(Building& building);
    Engine::Routine Rise(Engine::Ref<Building> building);

    ConstructionData constructionData;
    bool initialized = false;
    bool technologySite = false;
    bool paid = false;
    int displayedLevel = 0;
    Engine::Ref<PlayerCity> playerCity;
    Engine::Ref<Director> director;

    BOOST_DESCRIBE_CLASS(ConstructionSite, (Engine::Behaviour),
                         (paymentModule, paymentContainer, constructionGroup, buildingPivot, fxPrefab,
                          smokeParticlesName, spawnTimer, distanceOffsetToCenter, travelSpeed, turningSpeed,
                          constructionHitHaptics, costBackground, costDisplay, SpawnBuilding),
                         (), ())
};
