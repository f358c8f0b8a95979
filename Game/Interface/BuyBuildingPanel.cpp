/*
 * Shows one construction card at a time and keeps at most one more waiting. A selection event
 * hides the current card, discards the waiting one and makes a new card for the cell; the new card
 * takes over when Update sees the old one reach Hidden. Slides start in MoveCard, which looks up
 * position, speed and sound in the authored tables, and CardMovement then advances them frame by
 * frame. The build button raises BuildEvent for the selected cell and hides the card.
 */
#include "Game/Interface/BuyBuildingPanel.h"

#include <algorithm>

#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/City/PlayerCharacterLookup.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/ResourcesContainer.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

ENGINE_REGISTER_TYPE(BuyBuildingPanel, Engine::Behaviour, "BuyBuildingPanel")

namespace {

using State = BuyBuildingPanel::State;

// Gives the enumerator's name in quotes for the logs; a value outside the enum prints as a quoted
// question mark.
std::string Quoted(State state) {
    return std::string("\"") + boost::describe::enum_to_string(state, "?") + "\"";
}

// Null when the construction has no prefab, so callers test the result first.
const Building* BuildingOf(const ConstructionData& construction) {
    return construction.PrefabBuilding() ? construction.PrefabBuilding()->GetComponent<Building>() : nullptr;
}

}  // namespace

// Card movement.

void BuyBuildingPanel::CardMovement::Move(State destinationState_, const Engine::Vector3& destinationPosition,
                                          float moveSpeed) {
    destinationState = destinationState_;
    destination = destinationPosition;
    speed = moveSpeed;
    moving = true;
    if (ConstructionCard* moved = card.get()) startingPosition = moved->transform().localPosition();
}

// Places the card before adding speed * dt, so the first call of a fresh move still draws it at
// its start. At speed 2 the fraction passes 1 after about half a second.
void BuyBuildingPanel::CardMovement::Update(float dt) {
    if (!moving) {
        // An idle update clears the fraction, so a move begun after it starts from 0.
        elapsedTime = 0.f;
        return;
    }
    ConstructionCard* moved = card.get();
    if (moved)
        moved->transform().SetLocalPosition(startingPosition + (destination - startingPosition) *
                                                                   std::clamp(elapsedTime, 0.f, 1.f));
    // Past 1, the clamp above has already put the card exactly on its destination. The state
    // changes even if the card is gone, because the panel waits for that change before it brings
    // in the next card.
    if (elapsedTime > 1.f) {
        moving = false;
        currentState = static_cast<int>(destinationState);
        if (destinationState == State::Hidden && moved) Engine::Destroy(moved->gameObject());
    }
    elapsedTime += speed * dt;
}

// Panel.

void BuyBuildingPanel::OnPanelAwake() {
    PlayerInterface::RegisterInterfaceEvent(ReceiveConstructionData, this,
                                            &BuyBuildingPanel::ReceiveNewConstructionData);
    PlayerInterface::RegisterInterfaceEvent(EnableTutorial, this, &BuyBuildingPanel::Event_EnableTutorial);
    PlayerInterface::RegisterInterfaceEvent(DisableTutorial, this, &BuyBuildingPanel::Event_DisableTutorial);
}

// Mirrors OnPanelAwake with the same names, object and handlers; an event added there needs its
// counterpart here.
void BuyBuildingPanel::OnDestroy() {
    PlayerInterface::UnregisterInterfaceEvent(ReceiveConstructionData, this,
                                              &BuyBuildingPanel::ReceiveNewConstructionData);
    PlayerInterface::UnregisterInterfaceEvent(EnableTutorial, this, &BuyBuildingPanel::Event_EnableTutorial);
    PlayerInterface::UnregisterInterfaceEvent(DisableTutorial, this,
                                              &BuyBuildingPanel::Event_DisableTutorial);
}

// Looks up the city and the hero's resources once; a miss is logged and leaves the reference null.
// Without a city no cell counts as constructible or unlocked, so new cards are locked and stay at
// the hidden position.
void BuyBuildingPanel::Start() {
    playerCity = Engine::FindObjectOfType<PlayerCity>();
    if (!playerCity) Engine::Console::LogError("No player city found", &gameObject());
    Engine::Behaviour* hero = PlayerCharacterLookup::InScene();
    if (!hero) {
        Engine::Console::LogError("No player character found by buy building panel", &gameObject());
        return;
    }
    playerInventory = hero->GetComponentInChildren<ResourcesContainer>(true);
    if (!playerInventory)
        Engine::Console::LogError("No resource container found in player child", &gameObject());
}

void BuyBuildingPanel::SetTutorialEnabled(bool enabled) {
    // Only a real change reaches the card; cards made later receive the flag in InstantiateCard.
    if (enabled == tutorialEnabled) return;
    tutorialEnabled = enabled;
    if (currentCardMovement)
        if (ConstructionCard* card = currentCardMovement->Card()) card->SetTutorialEnabled(enabled);
}

// The old cards are cleared before the new action is judged, so an event without a cell or
// construction, or for a cell the city reports as IsBuilded, merely closes the panel.
void BuyBuildingPanel::ReceiveNewConstructionData(const InterfaceEvent& event) {
    if (!event.DataIsType<BuildAction>()) {
        Engine::Console::LogError("Unable to open BuyBuildingPanel invalid data", &gameObject());
        return;
    }
    const BuildAction action = event.RetrieveData<BuildAction>();
    // Hiding only starts a slide: currentConstructionCard stays set, which makes OnEnteringNewCell
    // queue the new card behind it.
    if (currentConstructionCard && currentCardMovement) HideCard(*currentCardMovement);
    if (ConstructionCard* waiting = waitingConstructionCard.get()) {
        Engine::Destroy(waiting->gameObject());
        waitingConstructionCard = nullptr;
    }
    const PlayerCity* city = playerCity.get();
    if (action.data && action.cell && !(city && city->IsBuilded(action.cell))) OnEnteringNewCell(action);
}

// Being unlocked is not part of this answer; InstantiateCard tests it separately. Without a city
// the answer is no.
bool BuyBuildingPanel::GetCellConstructability(const BuildAction& action) const {
    const PlayerCity* city = playerCity.get();
    return city && city->IsConstructible(action.cell) && !city->IsBuiltUpon(action.cell);
}

// action.data must hold a value, since InstantiateCard dereferences it. The cell becomes the
// selected one even when no card could be made for it.
void BuyBuildingPanel::OnEnteringNewCell(const BuildAction& action) {
    ConstructionCard* card = InstantiateCard(action);
    selectedCell = action.cell;
    const bool constructible = GetCellConstructability(action);
    if (!card) return;
    // A card is still in place, perhaps sliding out, so the new one waits for Update to promote
    // it. There is room for one only, hence an older waiting card is destroyed.
    if (currentConstructionCard) {
        if (ConstructionCard* older = waitingConstructionCard.get()) Engine::Destroy(older->gameObject());
        waitingConstructionCard = card;
        waitingConstructionCardWantingState = constructible ? State::Displayed : State::Hidden;
        return;
    }
    SetCurrent(card);
    // Without a move the card rests at the hidden position with state kNoState, which Update does
    // not take for a finished hide.
    if (constructible) DisplayCard(*currentCardMovement);
}

// Replaces card and movement together, so the new card begins at kNoState rather than inheriting
// the old card's state. References to the previous CardMovement are dangling after this call.
void BuyBuildingPanel::SetCurrent(ConstructionCard* card) {
    currentConstructionCard = card;
    currentCardMovement = card ? std::make_unique<CardMovement>(card) : nullptr;
}

// Copies the construction's card template, puts the copy at the hidden position, then either wires
// its buttons or locks it. Returns null, with an error logged, if there is no usable template.
ConstructionCard* BuyBuildingPanel::InstantiateCard(const BuildAction& action) {
    const ConstructionData& construction = *action.data;
    Engine::GameObject* cardTemplate = construction.ConstructionCard();
    ConstructionCard* card = cardTemplate ? cardTemplate->GetComponent<ConstructionCard>() : nullptr;
    if (!card) {
        Engine::Console::LogError(
            "The construction " + construction.BuildingName() + " has no construction card", &gameObject());
        return nullptr;
    }
    Engine::Transform* anchor = cardsAnchor ? &cardsAnchor->transform() : &transform();
    card = &Engine::Instantiate(*card, anchor);
    card->SetTutorialEnabled(tutorialEnabled);
    PlayerCity* city = playerCity.get();
    const Building* building = BuildingOf(construction);
    // With no city, or no Building on the prefab, the card is given level 0.
    card->Initialize(construction, city && building ? city->GetBuildingLevel(*building) : 0,
                     playerInventory.get());
    card->transform().SetLocalPosition(GetStatePosition(State::Hidden));

    const bool unlocked = city && city->IsUnlocked(action.cell);
    // Buttons get handlers only when the cell is both constructible and unlocked; other cells go
    // on to the locked variant below.
    if (GetCellConstructability(action) && unlocked) {
        if (Engine::Button* build = card->BuildButton()) {
            // The handler needs its own token to remove itself, but the token exists only once Add
            // has returned; sharing the storage lets the handler read it later.
            auto token = std::make_shared<Engine::EventToken>();
            Engine::Ref<Engine::Button> button = build;
            *token = build->onClick.Add(this, [this, action, button, token] {
                OnBuildButtonClicked(*action.data);
                if (Engine::Button* pressed = button.get()) pressed->onClick.Remove(*token);
                OnEnteringNewCell(action);
            });
        }
        // Open and close move the panel's current card, to Displayed and to Preview, and ignore
        // the card passed in.
        card->OnOpenButtonClicked.Add(this, [this](ConstructionCard*) {
            if (currentCardMovement) DisplayCard(*currentCardMovement);
        });
        card->OnCloseButtonClicked.Add(this, [this](ConstructionCard*) {
            if (currentCardMovement) PreviewCard(*currentCardMovement);
        });
        return card;
    }
    card->SetDisplayArrow(false);
    // A cell that is built upon but has no building to retrieve gets its card without the arrow
    // and without a lock.
    const bool siteWithoutBuilding =
        city && city->IsBuiltUpon(action.cell) && !city->RetrieveBuildingOnCell(action.cell);
    if (siteWithoutBuilding) return card;
    // Finds the construction to pass to the lock. The construction's own dependency comes first;
    // failing that, the first listed construction whose upgrade matches this upgrade's linked
    // technology. With neither, LockCard receives null.
    const ConstructionDataList* list = ConstructionDataList::Instance();
    const ConstructionData* dependency =
        list && construction.ConstructionDependency()
            ? list->GetConstructionFromBuildingPrefab(construction.ConstructionDependency())
            : nullptr;
    if (!dependency && list && building && building->Upgrade()) {
        const std::string& technology = building->Upgrade()->LinkedTechnology();
        for (const ConstructionData* candidate : list->AllConstructionsData()) {
            const Building* other = BuildingOf(*candidate);
            if (other && other->Upgrade() && other->Upgrade()->IsSameType(technology)) {
                dependency = candidate;
                break;
            }
        }
    }
    card->LockCard(GetCellConstructability(action), !unlocked, dependency);
    return card;
}

// Works on selectedCell, not on the card's own cell; when it is null, no event is sent and the
// card stays where it is.
void BuyBuildingPanel::OnBuildButtonClicked(const ConstructionData& construction) {
    Quorvel::HexMap::HexCell* cell = selectedCell.get();
    if (!cell) {
        Engine::Console::LogError("There is no selected cell", &gameObject());
        return;
    }
    PlayerInterface::TriggerEvent(BuildEvent, BuildAction{cell, construction});
    if (currentCardMovement) HideCard(*currentCardMovement);
    SetActionEnabled(ControllerAction::Move, true);
}

void BuyBuildingPanel::HideCard(CardMovement& movement) {
    MoveCard(movement, State::Hidden);
    if (ConstructionCard* card = movement.Card()) card->SetDisplayArrow(false);
}

void BuyBuildingPanel::MoveCard(CardMovement& movement, State destination) {
    // The origin is the last state reached, not the one being headed for. A card hidden during its
    // first slide to Displayed therefore looks up Hidden to Hidden.
    const State origin = movement.CurrentState() == CardMovement::kNoState
                             ? State::Hidden
                             : static_cast<State>(movement.CurrentState());
    movement.Move(destination, GetStatePosition(destination), GetMovementSpeed(origin, destination));
    const std::string sfx = GetMovementSfxId(origin, destination);
    if (!sfx.empty()) Quorvel::Audio::AudioManager::PlayAudioEvent(sfx, transform().position());
}

// Advances the slide first, so a card that arrives at Hidden is replaced in the same frame.
void BuyBuildingPanel::Update() {
    if (currentCardMovement) {
        currentCardMovement->Update(Engine::Time::deltaTime());
        if (currentCardMovement->CurrentState() == static_cast<int>(State::Hidden)) {
            if (ConstructionCard* waiting = waitingConstructionCard.get()) {
                waitingConstructionCard = nullptr;
                SetCurrent(waiting);
                if (waitingConstructionCardWantingState != State::Hidden)
                    MoveCard(*currentCardMovement, waitingConstructionCardWantingState);
            } else {
                // With nothing waiting the panel becomes empty, and the next selection is shown
                // without queueing.
                if (ConstructionCard* card = currentConstructionCard.get())
                    Engine::Destroy(card->gameObject());
                SetCurrent(nullptr);
            }
        }
    }
    const PlayerCity* city = playerCity.get();
    // Clearing selectedCell before hiding makes this fire once per cell; otherwise each frame
    // would start the hide again.
    if (selectedCell && city && city->IsBuilded(selectedCell.get()) && currentCardMovement) {
        selectedCell = nullptr;
        HideCard(*currentCardMovement);
    }
}

// Authored tables.

Engine::Vector3 BuyBuildingPanel::GetStatePosition(State state) const {
    // The first matching entry wins; a missing one is logged and gives the zero position.
    for (const CardState& entry : cardStates)
        if (entry.state == state) return entry.position;
    Engine::Console::LogError("No matching position found for state " + Quoted(state));
    return Engine::Vector3::zero();
}

float BuyBuildingPanel::GetMovementSpeed(State origin, State destination) const {
    // Direction counts: Hidden to Displayed and Displayed to Hidden are separate entries. Without
    // an entry the slide still runs, at speed 1, so for about a second.
    for (const CardMovementProperties& entry : cardMovementProperties)
        if (entry.origin == origin && entry.destination == destination) return entry.movementSpeed;
    Engine::Console::LogError("No movement duration found for origin " + Quoted(origin) + " to destination " +
                              Quoted(destination));
    return 1.f;
}

std::string BuyBuildingPanel::GetMovementSfxId(State origin, State destination) const {
    // An entry with an empty sfxId makes a silent move without an error, while a missing entry is
    // logged; MoveCard plays nothing in either case.
    for (const CardMovementProperties& entry : cardMovementProperties)
        if (entry.origin == origin && entry.destination == destination) return entry.sfxId;
    Engine::Console::LogError("No movement sfx ID found for origin " + Quoted(origin) + " to destination " +
                              Quoted(destination));
    return "";
}
