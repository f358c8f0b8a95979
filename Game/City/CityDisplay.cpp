/*
 * Keeps the visible state of a city in step with its data: markers on buildable cells, frontiers,
 * pathways, the lock icon and the tier reveal. Awake finds the PlayerCity and Director and listens
 * to the director; InitializeDisplay, run when level initialization ends, hooks up the city's
 * events and makes the display records. Later events gather cells for RefreshCells, which leads to
 * DisplayActiveTierCell, where the stored state decides whether a marker is replaced. A tier
 * unlock starts one routine that waits and then a second that plays the reveal.
 */
#include "Game/City/CityDisplay.h"

#include <algorithm>
#include <cstring>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/Input.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/MinionCityWalker.h"
#include "Game/City/PlayerCity.h"
#include "Game/Interface/ConstructibleTechnologyDisplay.h"
#include "Game/Interface/ScaleAnimation.h"
#include "Game/World/Director.h"
#include "Game/World/LevelEvents.h"

ENGINE_REGISTER_TYPE(CityDisplay, Engine::Behaviour, "CityDisplay")

using Quorvel::HexMap::HexCell;

void CityDisplay::Awake() {
    // Registered before the city check, so the unregister in OnDestroy has its match even when
    // Awake stops early. InitializeDisplay then finds no city and returns.
    Vandrel::Events::RegisterEvent(Vandrel::Events::LevelInitializationPostEnd, this,
                                   &CityDisplay::InitializeDisplay);
    city = GetComponent<PlayerCity>();
    if (!city) {
        Engine::Console::LogError("No PlayerCity component found in this CityDisplay.", this);
        return;
    }
    director = Engine::FindObjectOfType<Director>();
    if (Director* found = director.get()) {
        found->OnConstructionTimelineStarted.Add(this, &CityDisplay::TimelinePending);
        found->OnConstructionTimelineFinished.Add(this, &CityDisplay::TimelineReady);
        found->OnBuildTierFence.Add(this, &CityDisplay::BuildTierFence);
        found->OnUpdateConstructibleCells.Add(this, &CityDisplay::UpdateConstructibleCells);
    } else {
        Engine::Console::LogError("No director found in the scene.", this);
    }
    tierRevealTimelineReady = false;
    tierUnlocked = false;
}

void CityDisplay::OnDestroy() {
    Vandrel::Events::UnregisterEvent(Vandrel::Events::LevelInitializationPostEnd, this,
                                     &CityDisplay::InitializeDisplay);
    if (Director* found = director.get()) {
        found->OnConstructionTimelineStarted.Remove(this, &CityDisplay::TimelinePending);
        found->OnConstructionTimelineFinished.Remove(this, &CityDisplay::TimelineReady);
        found->OnBuildTierFence.Remove(this, &CityDisplay::BuildTierFence);
        found->OnUpdateConstructibleCells.Remove(this, &CityDisplay::UpdateConstructibleCells);
    }
    // The city's handlers were added in InitializeDisplay, so they are removed only if it got that
    // far.
    if (PlayerCity* owner = city.get(); owner && initialized) {
        owner->OnStartConstruction.Remove(this, &CityDisplay::City_OnStartConstruction);
        owner->Territory().OnTerritoryChange.Remove(this, &CityDisplay::Territory_OnTerritoryChange);
        owner->OnTierUnlock.Remove(this, &CityDisplay::City_TierUnlock);
    }
}

void CityDisplay::Update() {
    using Engine::Input;
    using Engine::KeyCode;
    // Keyboard shortcuts: G and B show and hide the fence, H and N the next tier's signs.
    // GetKeyDown is true in the frame of the press, so holding a key does not repeat the call.
    if (Input::GetKeyDown(KeyCode::G)) ShowFence();
    if (Input::GetKeyDown(KeyCode::B)) HideFence();
    if (Input::GetKeyDown(KeyCode::H)) ShowNextTier();
    if (Input::GetKeyDown(KeyCode::N)) HideNextTier();
}

void CityDisplay::InitializeDisplay() {
    PlayerCity* owner = city.get();
    // Runs once: a second pass would add the handlers again and duplicate the cell records.
    if (!owner || initialized) return;
    initialized = true;
    owner->OnStartConstruction.Add(this, &CityDisplay::City_OnStartConstruction);
    owner->Territory().OnTerritoryChange.Add(this, &CityDisplay::Territory_OnTerritoryChange);
    owner->OnTierUnlock.Add(this, &CityDisplay::City_TierUnlock);

    std::vector<HexCell*> cells;
    for (const int32_t tierId : owner->TierIds())
        for (HexCell* cell : owner->GetTierCells(tierId)) {
            if (!cell) continue;
            // The index is the vector's size before the push, so the first cell gets 0 and the
            // next 1. Keep this order, and do not remove or reorder records later, since lookups
            // go by position.
            cellDisplayIndex.emplace(cell->GetInstanceID(), cityCellsDisplay.size());
            // The state is already filled in but there is no marker yet; that empty marker is what
            // makes ShouldRefreshDisplay let the first refresh through.
            cityCellsDisplay.push_back({cell, GetCellDisplayState(cell), {}});
            cells.push_back(cell);
        }
    RefreshCells(cells);
    DisplayNextTierFrontiers();
    DisplayBuildingFrontiers();
    DisplayPathways();
}

// ---- Markers ----------------------------------------------------------------------------------------

void CityDisplay::RefreshCells(const std::vector<HexCell*>& cells) {
    const PlayerCity* owner = city.get();
    if (!owner) return;
    // Cells outside the active tiers are skipped and keep the marker they have, so callers may
    // pass a mixed list, null entries included.
    for (HexCell* cell : cells)
        if (cell && owner->IsInActiveTier(cell)) DisplayCell(*cell);
}

void CityDisplay::DisplayCell(HexCell& cell) {
    const PlayerCity* owner = city.get();
    const auto data = owner ? owner->GetConstructionData(&cell) : std::nullopt;
    if (!data) return;
    const Engine::GameObject* buildingTemplate = data->PrefabBuilding();
    const Building* building = buildingTemplate ? buildingTemplate->GetComponent<Building>() : nullptr;
    // The building template's upgrade picks the marker: a BuildingTechnology gets the technology
    // one; any other upgrade, or a missing template or Building, gets the upgrade one.
    const bool technology = building && dynamic_cast<const BuildingTechnology*>(building->Upgrade());
    DisplayActiveTierCell(cell, technology ? constructibleTechnology.get() : constructibleUpgrade.get(),
                          &*data, technology);
}

CityDisplay::CellDisplay* CityDisplay::FindCellDisplay(const HexCell& cell) {
    // The returned pointer is into the vector, so it holds only until a record is added.
    auto it = cellDisplayIndex.find(cell.GetInstanceID());
    return it == cellDisplayIndex.end() ? nullptr : &cityCellsDisplay[it->second];
}

CityDisplay::CellDisplayState CityDisplay::GetCellDisplayState(const HexCell* cell) const {
    const PlayerCity* owner = city.get();
    return owner && owner->IsInActiveTier(cell) && owner->IsConstructible(cell)
               ? CellDisplayState::Constructible
               : CellDisplayState::None;
}

bool CityDisplay::ShouldRefreshDisplay(const CellDisplay& cellDisplay) const {
    // A record without a marker counts as stale even when its state is unchanged. A cell that
    // stays None therefore passes each time, but nothing is then removed or built for it; a
    // Constructible cell with its marker in place is left alone.
    return GetCellDisplayState(cellDisplay.cell.get()) != cellDisplay.state || !cellDisplay.displayedObject;
}

// A marker with a scale animation shrinks away before it is removed.
void CityDisplay::DespawnMarker(CellDisplay& cellDisplay) {
    if (Engine::GameObject* marker = cellDisplay.displayedObject.get()) {
        if (ScaleAnimation* animation = marker->GetComponent<ScaleAnimation>())
            animation->Despawn();
        else
            Engine::Destroy(marker);
    }
    // Emptied at once, though the old marker may still be shrinking, so that a new one can take
    // its place in the record.
    cellDisplay.displayedObject.Reset();
}

void CityDisplay::SetHologramDisplay(CellDisplay& cellDisplay, const ConstructionData& data) {
    Engine::GameObject* marker = cellDisplay.displayedObject.get();
    if (!marker) return;
    if (auto* display = marker->GetComponent<ConstructibleTechnologyDisplay>())
        display->SetHologramDisplay(data.prefabHologramDisplay(), false);
    else
        Engine::Console::LogError("No Constructible technology display found on " + marker->name(), marker);
}

void CityDisplay::SetIconDisplay(CellDisplay& cellDisplay, const ConstructionData& data) {
    // Technology markers come through here too; one without a building display is passed over with
    // no error logged.
    if (Engine::GameObject* marker = cellDisplay.displayedObject.get())
        if (auto* display = marker->GetComponent<ConstructibleBuildingDisplay>())
            display->SetIconTexture(data.IconGroundTexture());
}

// A marker stands only where the cell can be built on now: a cell of an active tier that holds a resource
// node gets none, so it is not pulled down and put up again at every refresh.
void CityDisplay::DisplayActiveTierCell(HexCell& cell, const Engine::GameObject* markerTemplate,
                                        const ConstructionData* data, bool technology) {
    CellDisplay* cellDisplay = FindCellDisplay(cell);
    if (!cellDisplay) {
        Engine::Console::LogError(
            "Trying to display Active Tier Upgrade in a cell absent from the player's city.", this);
        return;
    }
    if (!ShouldRefreshDisplay(*cellDisplay)) return;
    DespawnMarker(*cellDisplay);
    const CellDisplayState state = GetCellDisplayState(&cell);
    // Stored before the early return, so that a cell no longer constructible is remembered as
    // None. Example: a Constructible record has its marker and the city now reports the cell as
    // not constructible; the states differ, the marker goes, None is stored and the method ends.
    // When the cell becomes constructible again, a new marker is built.
    cellDisplay->state = state;
    if (state != CellDisplayState::Constructible || !markerTemplate) return;
    Engine::GameObject& marker = Engine::Instantiate(*markerTemplate, cell.transform().position(),
                                                     Engine::Quaternion::identity(), &cell.transform());
    cellDisplay->displayedObject = &marker;
    if (ScaleAnimation* animation = marker.GetComponent<ScaleAnimation>()) animation->ScaleUp();
    if (!data) return;
    if (technology) SetHologramDisplay(*cellDisplay, *data);
    SetIconDisplay(*cellDisplay, *data);
}

void CityDisplay::City_OnStartConstruction(ConstructionSite&) {
    // All active tiers are checked again, not just the new site's cell.
    RefreshCells(ActiveTierCells());
}

std::vector<HexCell*> CityDisplay::ActiveTierCells() const {
    std::vector<HexCell*> cells;
    if (const PlayerCity* owner = city.get())
        for (const int32_t tierId : owner->ActiveTiers())
            for (HexCell* cell : owner->GetTierCells(tierId)) cells.push_back(cell);
    return cells;
}

// ---- Reactions --------------------------------------------------------------------------------------

void CityDisplay::Territory_OnTerritoryChange() {
    if (!pathwayOnAllUnlockedCells) DisplayPathways();
    ClearDisplayedFrontier(FrontierType::Building);
    DisplayBuildingFrontiers();
    // From a tier unlock until the next UpdateConstructibleCells the lock number is left alone;
    // that call refreshes it and lowers the flag.
    if (!tierUnlocked) RefreshLockNumber();
}

void CityDisplay::City_TierUnlock(int32_t) {
    // A second unlock during the wait replaces the waiting routine, so both lead to a single
    // reveal.
    if (waitingReveal) StopRoutine(waitingReveal);
    waitingReveal = StartRoutine(WaitForTierReveal());
    tierUnlocked = true;
}

void CityDisplay::UpdateConstructibleCells() {
    const PlayerCity* owner = city.get();
    if (!owner) return;
    std::vector<HexCell*> cells;
    // Counts down from the newest unlocked tier to 1: with 3 it gathers tiers 3, 2 and 1, with 0
    // none. RefreshCells still drops cells outside the active tiers.
    for (int32_t tierId = owner->LastUnlockedTierId(); tierId >= 1; --tierId)
        for (HexCell* cell : owner->GetTierCells(tierId)) cells.push_back(cell);
    RefreshCells(cells);
    RefreshLockNumber();
    if (pathwayOnAllUnlockedCells) DisplayPathways();
    tierUnlocked = false;
}

Engine::Vector3 CityDisplay::GetNewTierPostion() const {
    const PlayerCity* owner = city.get();
    if (!owner) return Engine::Vector3::zero();
    // Averages the cell positions of the last unlocked tier. Null cells count for nothing: x
    // values 2 and 6 plus a null give 8 / 2 = 4. With no cells the result is zero, which avoids
    // dividing by zero.
    Engine::Vector3 sum = Engine::Vector3::zero();
    int count = 0;
    for (const HexCell* cell : owner->GetTierCells(owner->LastUnlockedTierId()))
        if (cell) {
            sum = sum + cell->transform().position();
            ++count;
        }
    return count ? sum / static_cast<float>(count) : Engine::Vector3::zero();
}

// A tier that unlocks while its building's sequence still plays is revealed once that sequence is over.
Engine::Routine CityDisplay::WaitForTierReveal() {
    while (!tierRevealTimelineReady) co_await Engine::NextFrame{};
    // A reveal still playing is stopped before it reaches OnTierRevealEnd, so listeners can get
    // two starts before one end.
    if (playingReveal) StopRoutine(playingReveal);
    playingReveal = StartRoutine(PlayTierReveal());
    waitingReveal = {};
}

Engine::Routine CityDisplay::PlayTierReveal() {
    OnTierRevealStart.Raise();
    Engine::PlayableDirector* sequence = director ? director->TierRevealDirector() : nullptr;
    if (sequence) sequence->Play();
    // Waits one frame before the first look at the state, so even without a sequence the end event
    // comes a frame after the start.
    do {
        co_await Engine::NextFrame{};
    } while (sequence && sequence->state() == Engine::PlayState::Playing);
    // Emptied before the event is raised, so that a reveal started by a listener does not find
    // this one still marked as playing.
    playingReveal = {};
    OnTierRevealEnd.Raise();
}

// ---- Visibility -------------------------------------------------------------------------------------

void CityDisplay::SetFrontiersActive(std::initializer_list<FrontierType> types, bool active) {
    for (const DisplayedFrontier& entry : displayedFrontier) {
        // Other types stay as they are. The pieces are switched on or off, not destroyed, so the
        // same entries serve the next show.
        if (std::find(types.begin(), types.end(), entry.type) == types.end()) continue;
        for (const auto& piece : entry.builtInstances)
            if (Engine::GameObject* object = piece.get()) object->SetActive(active);
    }
}

void CityDisplay::HideNextTier() {
    SetFrontiersActive({FrontierType::LockedTier}, false);
    if (Engine::GameObject* icon = lockedIconInstance.get()) icon->SetActive(false);
}

void CityDisplay::ShowNextTier() {
    SetFrontiersActive({FrontierType::LockedTier}, true);
    if (Engine::GameObject* icon = lockedIconInstance.get()) icon->SetActive(true);
}

void CityDisplay::HideCityDisplay() {
    HideNextTier();
    SetFrontiersActive({FrontierType::TierFence, FrontierType::Building, FrontierType::LockedTier}, false);
    for (const auto& pathway : currentPathways)
        if (Engine::GameObject* piece = pathway->instance.get()) piece->SetActive(false);
    for (const auto& minion : currentMinions)
        if (minion) minion->gameObject().SetActive(false);
    for (const CellDisplay& cellDisplay : cityCellsDisplay)
        if (Engine::GameObject* marker = cellDisplay.displayedObject.get()) marker->SetActive(false);
}

// The lock icon stays hidden: it comes back with the next tier's signs.
void CityDisplay::ShowCityDisplay() {
    SetFrontiersActive({FrontierType::TierFence, FrontierType::Building, FrontierType::LockedTier}, true);
    for (const auto& pathway : currentPathways)
        if (Engine::GameObject* piece = pathway->instance.get()) piece->SetActive(true);
    for (const auto& minion : currentMinions)
        if (minion) minion->gameObject().SetActive(true);
    for (const CellDisplay& cellDisplay : cityCellsDisplay)
        if (Engine::GameObject* marker = cellDisplay.displayedObject.get()) marker->SetActive(true);
}

std::vector<MinionCityWalker*> CityDisplay::CurrentMinions() const {
    std::vector<MinionCityWalker*> minions;
    // Minions that no longer exist are left out, so the result holds no null pointers.
    for (const auto& minion : currentMinions)
        if (MinionCityWalker* alive = minion.get()) minions.push_back(alive);
    return minions;
}
