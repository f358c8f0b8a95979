/*
 * Leads the player through a lesson as a chain of event handlers, each reporting its stage,
 * changing the scene and subscribing to the event that opens the next. Update runs beside the
 * chain and opens the dodge panel once, when the opponent engages. The projectile handler and the
 * panel share dodgedProjectileCount. The chain needs its city, opponent, chest and city display,
 * because a stage whose event source is absent has nothing to wait for.
 */
#include "Game/Scenario/FightAndBuildSceneAction.h"

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/PlayerController.h"
#include "Game/City/ConstructionSite.h"
#include "Game/Interface/BuyBuildingPanel.h"
#include "Game/Interface/TutorialFightPanel.h"
#include "Game/Scenario/ArrowQuestMarker.h"
#include "Game/Scenario/LevelMusicManager.h"
#include "Game/Scenario/TutorialManager.h"
#include "Game/World/PlayerInterface.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(FightAndBuildSceneAction, TutorialAction, "FightAndBuildSceneAction")

namespace {

using Action = PlayerController::ControllerAction;
using MarkerType = ArrowQuestMarker::MarkerType;

// Accepts null, so callers can pass an optional barricade without testing it.
void SetActive(Engine::Transform* transform, bool active) {
    if (transform) transform->gameObject().SetActive(active);
}

}  // namespace

void FightAndBuildSceneAction::Start() {
    TutorialAction::Start();
    ReportStarted("StartConstruction_01");
    playerCity = Engine::FindObjectOfType<PlayerCity>();
    cityDisplay = Engine::FindObjectOfType<CityDisplay>();
    if (cityDisplay) cityDisplay->ShowCityDisplay();
    SetActive(fightBarricadesTransform.get(), true);
    SetActive(frontierBarricadesTransform.get(), true);
    // The arrow points at the one cell the city can build on; with a choice of cells none is pointed out.
    if (playerCity) {
        const std::vector<Quorvel::HexMap::HexCell*> cells = playerCity->RetrieveAllConstructibleCells();
        // With no cell or several, constructionCell stays empty, and OnChestOpened later puts up
        // no arrow either.
        if (cells.size() == 1) {
            constructionCell = cells.front();
            ArrowQuestMarker::AddQuestMarker(&constructionCell->gameObject(), MarkerType::Additional);
        }
    }
    if (talkingMinion) talkingMinion->SetActive(true);
    // The chest and the opponent stay hidden until OnStartConstruction brings them in, so the
    // fight cannot begin before the first site is started.
    if (tutorialChest) tutorialChest->gameObject().SetActive(false);
    if (opponent) opponent->gameObject().SetActive(false);
    PlayerController* controller = CurrentPlayerController();
    if (controller) controller->EnableActions(Action::Move | Action::Joystick);
    PlayerInterface::TriggerEvent(BuyBuildingPanel::EnableTutorial);
    // Attack stays off until OnProjectileCollide has counted enough dodges, which leaves dodging
    // as the only answer to the opponent at first.
    if (controller) controller->DisableActions(Action::Attack);
    if (playerCity)
        constructionHandler = Listen(playerCity->OnStartConstruction,
                                     [this](ConstructionSite& site) { OnStartConstruction(site); });
    // Both managers are needed: one supplies the tutorial music and the other plays it.
    if (LevelMusicManager::IsValid() && TutorialManager::IsValid())
        LevelMusicManager::Instance()->OverrideCurrentMusic(TutorialManager::Instance()->TutorialMusic());
}

void FightAndBuildSceneAction::OnStartConstruction(ConstructionSite&) {
    if (opponent) {
        opponent->gameObject().SetActive(true);
        ArrowQuestMarker::AddQuestMarker(&opponent->gameObject(), kOpponentMarkerOffset,
                                         MarkerType::ReplaceLast);
    }
    if (tutorialChest) tutorialChest->gameObject().SetActive(true);
    ReportCompleted("StartConstruction_01");
    // Dropped here so that a second site started later does not bring the opponent back or
    // subscribe to the projectiles twice.
    if (playerCity) StopListening(playerCity->OnStartConstruction, constructionHandler);
    // Counting starts now, before Update has seen the opponent fight, so the count may be above
    // zero when the panel opens.
    projectileHandler =
        Listen(Projectile::OnProjectileCollide,
               [this](const Projectile::ProjectileResolution& hit) { OnProjectileCollide(hit); });
}

void FightAndBuildSceneAction::Update() {
    const OpponentCharacter* fighter = opponent.get();
    // Checked every frame until the opponent is active, alive and fighting at the same time. The
    // null test comes before the calls on the opponent, and functionTriggered keeps the panel from
    // being opened again.
    if (functionTriggered || !fighter || !fighter->isActiveAndEnabled() || fighter->IsDead() ||
        !fighter->IsCombating())
        return;
    functionTriggered = true;
    ReportStarted("FightOpponentDodge");
    PlayerInterface::TriggerEvent(TutorialFightPanel::OpenTutorialPanel);
    PlayerInterface::TriggerEvent(TutorialFightPanel::SetTutorialState, TutorialFightPanel::State::Dodge);
    // Sends the count reached so far, not zero: if one projectile has already landed elsewhere,
    // the panel opens at 1 of 3.
    RaiseDodgeCount();
}

void FightAndBuildSceneAction::RaiseDodgeCount() const {
    PlayerInterface::TriggerEvent(TutorialFightPanel::UpdateDodgeText,
                                  TutorialFightPanel::DodgeData{dodgedProjectileCount, projectileDodgeCount});
}

// Every projectile of the level counts, whoever fired it, unless it hit the hero.
void FightAndBuildSceneAction::OnProjectileCollide(const Projectile::ProjectileResolution& resolution) {
    // A hit on the hero adds nothing but does not reset the count either. With the default goal of
    // 3, the hits wall, hero, wall, wall count 1, 1, 2, 3, and the fourth collision ends the dodge
    // stage.
    if (resolution.collisionType != Projectile::CollisionType::Player) {
        ++dodgedProjectileCount;
        RaiseDodgeCount();
    }
    if (dodgedProjectileCount < projectileDodgeCount) return;
    if (PlayerController* controller = CurrentPlayerController()) controller->EnableActions(Action::Attack);
    ReportCompleted("FightOpponentDodge");
    ReportStarted("FightOpponentAttack");
    PlayerInterface::TriggerEvent(TutorialFightPanel::SetTutorialState, TutorialFightPanel::State::Fight);
    // Removed once the goal is met, since each further projectile would pass the test above and
    // report the stage again.
    StopListening(Projectile::OnProjectileCollide, projectileHandler);
    // The death is listened for only from here, the point at which the hero is allowed to attack.
    if (opponent) deathHandler = Listen(opponent->OnDeath, [this] { OnOpponentDeath(); });
}

void FightAndBuildSceneAction::OnOpponentDeath() {
    ReportCompleted("FightOpponentAttack");
    ReportStarted("OpenChest");
    PlayerInterface::TriggerEvent(TutorialFightPanel::CloseTutorialPanel);
    if (tutorialChest)
        ArrowQuestMarker::AddQuestMarker(&tutorialChest->gameObject(), MarkerType::ReplaceLast);
    // Runs as a routine, so the chest can be opened while the fence is still sinking.
    StartManagerRoutine(DropFightBarricades());
    if (opponent) StopListening(opponent->OnDeath, deathHandler);
    if (tutorialChest) chestStartHandler = Listen(tutorialChest->OnStartOpen, [this] { OnChestStartOpen(); });
}

// The fence sinks out of the way for a second.
Engine::Routine FightAndBuildSceneAction::DropFightBarricades() {
    constexpr float kDropSpeed = 10.f;
    Timer timer(1.f, false);
    while (!timer.IsOver()) {
        const float dt = Engine::Time::deltaTime();
        // Speed times frame time makes the drop independent of the frame rate: at 50 frames a
        // second each step is 10 * 0.02 = 0.2, about 10 units over the second. The fence is looked
        // up each frame, so one that disappears midway is skipped.
        if (Engine::Transform* fence = fightBarricadesTransform.get())
            fence->SetPosition(fence->position() - Engine::Vector3::up() * (kDropSpeed * dt));
        timer.Update(dt);
        co_await Engine::NextFrame{};
    }
}

void FightAndBuildSceneAction::OnChestStartOpen() {
    ArrowQuestMarker::RemoveCurrentQuestMarker();
    if (talkingMinion) talkingMinion->SetActive(false);
    if (!tutorialChest) return;
    StopListening(tutorialChest->OnStartOpen, chestStartHandler);
    // The chest raises two events. The start of opening clears the arrow and the minion, while the
    // next stage waits until it is fully open.
    chestOpenedHandler = Listen(tutorialChest->OnOpened, [this] { OnChestOpened(); });
}

void FightAndBuildSceneAction::OnChestOpened() {
    if (constructionCell)
        ArrowQuestMarker::AddQuestMarker(&constructionCell->gameObject(), MarkerType::ReplaceLast);
    ReportCompleted("OpenChest");
    ReportStarted("BuildAxeBuilding");
    if (tutorialChest) StopListening(tutorialChest->OnOpened, chestOpenedHandler);
    paymentHandler =
        Listen(ConstructionSite::OnFinishPayment,
               [this](ConstructionSite& site, Building* building) { OnFinishPayment(site, building); });
}

// Any site of the level paid in full ends the lesson, not only the one the tutorial pointed at.
void FightAndBuildSceneAction::OnFinishPayment(ConstructionSite&, Building*) {
    ReportCompleted("BuildAxeBuilding");
    // The display is shown before its reveal event is awaited, since that event is what ends the
    // step.
    if (cityDisplay) cityDisplay->ShowCityDisplay();
    ArrowQuestMarker::RemoveCurrentQuestMarker();
    StopListening(ConstructionSite::OnFinishPayment, paymentHandler);
    if (cityDisplay) revealHandler = Listen(cityDisplay->OnTierRevealEnd, [this] { OnTierRevealEnd(); });
}

void FightAndBuildSceneAction::OnTierRevealEnd() {
    if (cityDisplay) StopListening(cityDisplay->OnTierRevealEnd, revealHandler);
    // The only place that sets isDone, so the step lasts until the tier reveal is over.
    isDone = true;
}

void FightAndBuildSceneAction::Finish() {
    TutorialAction::Finish();
    // Hides the chest again. The frontier barricades raised in Start are not touched here and stay
    // up.
    if (tutorialChest) tutorialChest->gameObject().SetActive(false);
}
