/*
 * Runs a building lesson as a chain of events: a site is started, the wallet holds enough for it,
 * the site is paid, the tier reveal ends and a cinematic may play. OnStartConstruction prepares
 * the later stages by storing the site, its cell and the wallet, and by creating the arrows over
 * the harvest cells. Each arrow follows its own harvestables and takes its marker down without
 * help from the step. The last stage, with or without the cinematic, sets isDone.
 */
#include "Game/Scenario/HarvestAndBuildSceneAction.h"

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/PlayerController.h"
#include "Game/Interface/BuyBuildingPanel.h"
#include "Game/Scenario/ArrowQuestMarker.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/PlayerInterface.h"

ENGINE_REGISTER_TYPE(HarvestAndBuildSceneAction, TutorialAction, "HarvestAndBuildSceneAction")

namespace {

using MarkerType = ArrowQuestMarker::MarkerType;

void SetActive(Engine::Transform* transform, bool active) {
    if (transform) transform->gameObject().SetActive(active);
}

}  // namespace

HarvestAndBuildSceneAction::HarvestableArrow::HarvestableArrow(Quorvel::HexMap::HexCell& cell)
    : markedObject(&cell.gameObject()) {
    for (Harvestable* harvestable : cell.GetComponentsInChildren<Harvestable>())
        harvestables.emplace_back(harvestable);
    bool standing = false;
    for (const Engine::Ref<Harvestable>& harvestable : harvestables)
        standing = standing || harvestable->CurrentHealthPoints() != 0;
    // A cell with no harvestables, or with all of them at zero health, gets neither marker nor
    // callbacks. Healths of 0, 0 and 5 still count as standing.
    if (!standing) return;
    // One token is stored per harvestable in the same order, which StopListening relies on to pair
    // them by index. The callbacks capture this, so the arrow must keep its address; the step
    // holds arrows through unique_ptr, so a growing vector does not move them.
    for (const Engine::Ref<Harvestable>& harvestable : harvestables)
        tokens.push_back(Listen(harvestable->OnDestroyed, [this](Harvestable&) { OnEmptied(); }));
    ArrowQuestMarker::AddQuestMarker(markedObject.get(), MarkerType::Additional);
    marked = true;
}

// Removes the callbacks that point at this arrow before it goes. A marker still showing is not
// taken down here.
HarvestAndBuildSceneAction::HarvestableArrow::~HarvestableArrow() {
    StopListening();
}

void HarvestAndBuildSceneAction::HarvestableArrow::StopListening() {
    // A harvestable that no longer exists is skipped. The tokens are cleared afterwards, so a
    // second call, such as the destructor's after OnEmptied, finds nothing to do.
    for (std::size_t index = 0; index < tokens.size() && index < harvestables.size(); ++index)
        if (harvestables[index]) harvestables[index]->OnDestroyed.Remove(tokens[index]);
    tokens.clear();
}

void HarvestAndBuildSceneAction::HarvestableArrow::OnEmptied() {
    // Runs for each destroyed harvestable, but only the last one gets past this loop. This relies
    // on its health already reading 0 when OnDestroyed is raised; otherwise it would count as
    // still standing and the marker would remain.
    for (const Engine::Ref<Harvestable>& harvestable : harvestables)
        if (harvestable && harvestable->CurrentHealthPoints() != 0) return;
    StopListening();
    if (const Engine::GameObject* cellObject = markedObject.get())
        ArrowQuestMarker::RemoveQuestMarker(cellObject);
    marked = false;
}

PlayerCity* HarvestAndBuildSceneAction::CurrentPlayerCity() {
    // Searches again whenever the reference is empty, so a city that appears after the first call
    // is still found.
    if (!playerCity) playerCity = Engine::FindObjectOfType<PlayerCity>();
    return playerCity.get();
}

void HarvestAndBuildSceneAction::Start() {
    TutorialAction::Start();
    ReportStarted("StartConstruction02");
    cityDisplay = Engine::FindObjectOfType<CityDisplay>();
    PlayerCity* city = CurrentPlayerCity();
    SetActive(frontierBarricadesTransform.get(), true);
    const std::vector<Quorvel::HexMap::HexCell*> cells =
        city ? city->RetrieveAllConstructibleCells() : std::vector<Quorvel::HexMap::HexCell*>{};
    PlayerInterface::TriggerEvent(BuyBuildingPanel::EnableTutorial);
    for (Quorvel::HexMap::HexCell* cell : cells)
        ArrowQuestMarker::AddQuestMarker(&cell->gameObject(), MarkerType::Additional);
    // Without a city the cell list above is empty too, so there are no arrows and nothing to
    // listen to.
    if (!city) return;
    constructionHandler =
        Listen(city->OnStartConstruction, [this](ConstructionSite& site) { OnStartConstruction(site); });
}

void HarvestAndBuildSceneAction::OnStartConstruction(ConstructionSite& site) {
    ReportCompleted("StartConstruction02");
    ReportStarted("HarvestWood");
    constructionSite = &site;
    // Clears the arrows over the buildable cells before the harvest arrows go up; the other way
    // round, it would wipe the new ones.
    ArrowQuestMarker::RemoveAllQuestMarkers();
    if (const Quorvel::HexMap::HexGrid* grid = Engine::FindObjectOfType<Quorvel::HexMap::HexGrid>()) {
        // Targets are authored as positions and turned into the cells beneath them. An empty
        // target, or one with no cell under it, is skipped.
        for (const Engine::Ref<Engine::Transform>& target : harvestableTargets)
            if (target)
                if (Quorvel::HexMap::HexCell* cell = grid->GetCellWithWorldPos(target->position()))
                    arrows.push_back(std::make_unique<HarvestableArrow>(*cell));
    }
    PlayerCity* city = CurrentPlayerCity();
    // Looks up the cell that belongs to the started site. If none matches, constructionCell stays
    // empty and the payment stage shows no arrow.
    for (const PlayerCity::Construction& construction : city->ConstructionSites())
        if (construction.site.get() == &site) {
            constructionCell = construction.cell.get();
            break;
        }
    StopListening(city->OnStartConstruction, constructionHandler);
    const PlayerController* controller = CurrentPlayerController();
    const PlayerCharacter* hero = controller ? controller->PlayerCharacter() : nullptr;
    wallet = hero ? hero->Wallet() : nullptr;
    if (!wallet) return;
    // Subscribing comes before the direct call below, because that call may already end the stage
    // and drop walletHandler. Subscribing afterwards would leave the handler in place.
    walletHandler = Listen(wallet->OnValueChanged,
                           [this](ResourcesContainer&, ResourceValue& value) { OnWalletChanged(&value); });
    // The hero may already carry enough of the kind the step waits for.
    OnWalletChanged(wallet->HasSlot(resourcesType) ? wallet->GetResourceValue(resourcesType) : nullptr);
}

void HarvestAndBuildSceneAction::OnWalletChanged(const ResourceValue* value) {
    // Null means the wallet has no slot for the awaited resource. Changes to other resources are
    // ignored.
    if (!value || value->Type() != resourcesType || !constructionSite) return;
    ResourcesContainer* payment = constructionSite->PaymentContainer();
    const bool slot = payment && payment->HasSlot(resourcesType);
    const int32_t paid = slot ? payment->GetCurrentAmount(resourcesType) : 0;
    const int32_t price = slot ? payment->GetMaxAmount(resourcesType) : 0;
    // What is already paid counts along with what is carried: for a price of 10 with 4 paid,
    // carrying 5 gives 9 and waits, while 6 is enough. If the site has no slot for the resource,
    // paid and price are both 0 and the test passes at once.
    if (value->Current() + paid < price) return;
    ReportCompleted("HarvestWood");
    ReportStarted("BuildConstruction_02");
    if (constructionCell)
        ArrowQuestMarker::AddQuestMarker(&constructionCell->gameObject(), MarkerType::ReplaceAll);
    // Stops after the first success, or each later change of the wallet would report the stage
    // again and add another payment listener.
    if (wallet) StopListening(wallet->OnValueChanged, walletHandler);
    paymentHandler = Listen(ConstructionSite::OnFinishPayment,
                            [this](ConstructionSite&, Building*) { OnFinishPayment(); });
}

// Any site of the level paid in full counts.
void HarvestAndBuildSceneAction::OnFinishPayment() {
    ArrowQuestMarker::RemoveAllQuestMarkers();
    ReportCompleted("BuildConstruction_02");
    // Unsubscribed at the first payment, so another site paid during the reveal does not add a
    // second reveal listener.
    StopListening(ConstructionSite::OnFinishPayment, paymentHandler);
    if (cityDisplay) revealHandler = Listen(cityDisplay->OnTierRevealEnd, [this] { OnTierRevealEnd(); });
}

void HarvestAndBuildSceneAction::OnTierRevealEnd() {
    if (cityDisplay) StopListening(cityDisplay->OnTierRevealEnd, revealHandler);
    // Without a cinematic the step ends together with the reveal.
    if (!finalCinematic) {
        isDone = true;
        return;
    }
    // Started before the routine, whose loop would otherwise find it stopped and finish the step
    // at once.
    finalCinematic->Play();
    StartManagerRoutine(WaitForFinalCinematic());
}

Engine::Routine HarvestAndBuildSceneAction::WaitForFinalCinematic() {
    PlayerController* controller = CurrentPlayerController();
    if (controller) controller->DisableJoystick();
    while (IsPlaying(finalCinematic)) co_await Engine::NextFrame{};
    // The controller is fetched again because it may have gone or been replaced during the frames
    // spent waiting.
    if ((controller = CurrentPlayerController())) controller->EnableJoystick();
    isDone = true;
}

void HarvestAndBuildSceneAction::Finish() {
    TutorialAction::Finish();
    // Takes back what Start switched on: the frontier barricades and the tutorial mode of the
    // building panel.
    SetActive(frontierBarricadesTransform.get(), false);
    PlayerInterface::TriggerEvent(BuyBuildingPanel::DisableTutorial);
}
