#pragma once
// The tutorial's second construction: the hero starts a site, harvests the wood it asks for, pays it in
// full, and after the tier reveal an optional final cinematic plays. The trees to harvest are pointed out
// cell by cell until each cell is emptied.
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Game/City/CityDisplay.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/Harvestable.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/Resource.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Scenario/TutorialAction.h"
#include "Game/World/HexMap/HexCell.h"

class HarvestAndBuildSceneAction : public TutorialAction {
public:
    // The harvestables of one cell, pointed out while any of them still stands.
    class HarvestableArrow {
    public:
        std::vector<Engine::Ref<Harvestable>> harvestables;
        Engine::Ref<Engine::GameObject> markedObject;

        explicit HarvestableArrow(Quorvel::HexMap::HexCell& cell);
        HarvestableArrow(const HarvestableArrow&) = delete;
        HarvestableArrow& operator=(const HarvestableArrow&) = delete;
        ~HarvestableArrow();
        bool IsMarked() const { return marked; }

    private:
        void OnEmptied();
        void StopListening();

        std::vector<Engine::EventToken> tokens;
        bool marked = false;
    };

    // Authored.
    std::vector<Engine::Ref<Engine::Transform>> harvestableTargets;
    Engine::Ref<Engine::Transform> frontierBarricadesTransform;  // optional
    Resource::ResourceType resourcesType = Resource::ResourceType::AppleWood;
    Engine::Ref<Engine::PlayableDirector> finalCinematic;  // optional

    bool IsDone() const override { return isDone; }
    void Start() override;
    void Finish() override;

    // Found on first use.
    PlayerCity* CurrentPlayerCity();
    Quorvel::HexMap::HexCell* ConstructionCell() const { return constructionCell.get(); }
    ConstructionSite* CurrentConstructionSite() const { return constructionSite.get(); }
    const std::vector<std::unique_ptr<HarvestableArrow>>& HarvestableArrows() const { return arrows; }

private:
    void OnStartConstruction(ConstructionSite& site);
    void OnWalletChanged(const ResourceValue* value);
    void OnFinishPayment();
    void OnTierRevealEnd();
    Engine::Routine WaitForFinalCinematic();

    Engine::Ref<PlayerCity> playerCity;
    Engine::Ref<Quorvel::HexMap::HexCell> constructionCell;
    bool isDone = false;
    Engine::Ref<CityDisplay> cityDisplay;
    Engine::Ref<ConstructionSite> constructionSite;
    Engine::Ref<ResourcesContainer> wallet;
    std::vector<std::unique_ptr<HarvestableArrow>> arrows;
    Engine::EventToken constructionHandler;
    Engine::EventToken walletHandler;
    Engine::EventToken paymentHandler;
    Engine::EventToken revealHandler;

    BOOST_DESCRIBE_CLASS(HarvestAndBuildSceneAction, (TutorialAction),
                         (harvestableTargets, frontierBarricadesTransform, resourcesType, finalCinematic), (),
                         ())
};
