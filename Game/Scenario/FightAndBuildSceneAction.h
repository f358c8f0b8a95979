#pragma once
// The tutorial's first stretch of play: a first construction, then a dodge-then-attack lesson against one
// opponent, the chest it guards, the axe building paid in full and the tier reveal that follows. Each
// handler reacts once, removing itself before it hands over to the next.
#include <cstdint>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/Projectile.h"
#include "Game/City/Chest.h"
#include "Game/City/CityDisplay.h"
#include "Game/City/PlayerCity.h"
#include "Game/Scenario/TutorialAction.h"
#include "Game/World/HexMap/HexCell.h"

class Building;
class ConstructionSite;

class FightAndBuildSceneAction : public TutorialAction {
public:
    // The opponent's arrow floats higher than the others, over his head.
    static constexpr float kOpponentMarkerOffset = 4.f;

    // Authored.
    Engine::Ref<OpponentCharacter> opponent;
    Engine::Ref<Engine::Transform> fightBarricadesTransform;
    Engine::Ref<Engine::Transform> frontierBarricadesTransform;  // optional
    Engine::Ref<Chest> tutorialChest;
    Engine::Ref<Engine::GameObject> talkingMinion;  // optional
    int32_t projectileDodgeCount = 3;

    bool ShouldUpdate() const override { return true; }
    bool IsDone() const override { return isDone; }
    void Start() override;
    void Finish() override;
    // Opens the fight lesson once the opponent first fights.
    void Update() override;

    int32_t DodgedProjectileCount() const { return dodgedProjectileCount; }
    // The one constructible cell at the start; none when there were several or none.
    Quorvel::HexMap::HexCell* ConstructionCell() const { return constructionCell.get(); }

private:
    void OnStartConstruction(ConstructionSite& site);
    void OnProjectileCollide(const Projectile::ProjectileResolution& resolution);
    void OnOpponentDeath();
    void OnChestStartOpen();
    void OnChestOpened();
    void OnFinishPayment(ConstructionSite& site, Building* building);
    void OnTierRevealEnd();
    void RaiseDodgeCount() const;
    Engine::Routine DropFightBarricades();

    Engine::Ref<PlayerCity> playerCity;
    Engine::Ref<CityDisplay> cityDisplay;
    Engine::Ref<Quorvel::HexMap::HexCell> constructionCell;
    bool isDone = false;
    int32_t dodgedProjectileCount = 0;
    bool functionTriggered = false;
    Engine::EventToken constructionHandler;
    Engine::EventToken projectileHandler;
    Engine::EventToken deathHandler;
    Engine::EventToken chestStartHandler;
    Engine::EventToken chestOpenedHandler;
    Engine::EventToken paymentHandler;
    Engine::EventToken revealHandler;

    BOOST_DESCRIBE_CLASS(FightAndBuildSceneAction, (TutorialAction),
                         (opponent, fightBarricadesTransform, frontierBarricadesTransform, tutorialChest,
                          talkingMinion, projectileDodgeCount),
                         (), ())
};
