/*
 * Keeps the city's record of cells, tiers, construction sites and buildings, and answers what may
 * be built where. Cells and their construction data are registered first; Initialize then fills in
 * tier entries and opens the tiers whose building count is reached. A site occupies its cell until
 * it reports its building, which is registered and may open further tiers. Loading goes through
 * the same registration, buildings before sites. Most lookups are keyed by the cell's instance id.
 */
#include "Game/City/PlayerCity.h"

#include <algorithm>
#include <map>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Game/City/Building.h"
#include "Game/City/ConstructionSite.h"
#include "Game/World/CellState.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/PersistentLevelData.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/GameAnalyticsManager.h"

ENGINE_REGISTER_TYPE(PlayerCity, City, "PlayerCity")

using Quorvel::HexMap::HexCell;

// Entries are matched by title and the first match wins. An empty result means there is no
// override, so callers keep the original costs.
std::vector<Cost> PlayerCity::Tier::GetCostOverride(const ConstructionData& data) const {
    for (const CostOverride& entry : costOverrides)
        if (entry.constructionData == data.title) return entry.costs;
    return {};
}

// Both subscriptions hold this object's pointer, so OnDestroy has to remove the same two.
void PlayerCity::Awake() {
    Vandrel::Events::RegisterEvent(Vandrel::Events::LevelInitializationPreEnd, this, &PlayerCity::Initialize);
    ConstructionSite::OnBuild.Add(this, &PlayerCity::OnSiteBuild);
}

void PlayerCity::Start() {
    for (const int32_t tierId : activeTiers) ClearCellPropsOnTier(tierId);
}

void PlayerCity::OnDestroy() {
    Vandrel::Events::UnregisterEvent(Vandrel::Events::LevelInitializationPreEnd, this,
                                     &PlayerCity::Initialize);
    ConstructionSite::OnBuild.Remove(this, &PlayerCity::OnSiteBuild);
}

std::vector<Building*> PlayerCity::Buildings() const {
    std::vector<Building*> standing;
    standing.reserve(buildings.size());
    // Destroyed buildings stay in the list as null pointers, so callers must test each entry.
    for (const auto& building : buildings) standing.push_back(building.get());
    return standing;
}

std::vector<int32_t> PlayerCity::TierIds() const {
    std::vector<int32_t> ids;
    ids.reserve(tiers.size());
    for (const TierCells& tier : tiers) ids.push_back(tier.tierId);
    return ids;
}

IPlayerCharacter* PlayerCity::Character() {
    // Casting a null pointer yields null, so a hero who is gone falls through to a new search.
    if (auto* cached = dynamic_cast<IPlayerCharacter*>(playerCharacter.get())) return cached;
    // A scene without a hero is searched once per frame, not once per building of a load.
    if (heroSearchFrame == Engine::Time::frameCount()) return nullptr;
    heroSearchFrame = Engine::Time::frameCount();
    for (Engine::Behaviour* behaviour : Engine::FindObjectsOfType<Engine::Behaviour>()) {
        if (auto* hero = dynamic_cast<IPlayerCharacter*>(behaviour)) {
            playerCharacter = behaviour;
            return hero;
        }
    }
    return nullptr;
}

std::string PlayerCity::Coordinates(const HexCell& cell) {
    const Engine::Vector2Int at = cell.Coordinate();
    return "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
}

// ---- Level boot -------------------------------------------------------------------------------------

void PlayerCity::AddCellToTier(HexCell& cell, int32_t tier) {
    // emplace leaves a known tier untouched, so tiers.size() is stored only for a new id and the
    // push_back below makes that index real. Adding tier ids 5 and then 2 gives them slots 0 and
    // 1. The map holds positions in tiers, so reordering that vector would break every lookup.
    auto [slot, added] = tierIndex.emplace(tier, tiers.size());
    if (added) tiers.push_back({tier, {}});
    TierCells& entry = tiers[slot->second];
    auto known = cellTier.find(cell.GetInstanceID());
    // cellTier remembers one slot per cell, which makes this the quick test. A cell shared by
    // slots 0 and 1 is remembered under 0, so adding it to 1 again is caught only by the scan of
    // the held cells.
    const bool inThisTier = known != cellTier.end() && known->second == slot->second;
    if (inThisTier ||
        std::any_of(entry.cells.begin(), entry.cells.end(), [&](const auto& held) { return held == &cell; }))
        return;
    entry.cells.emplace_back(&cell);
    // When tiers share a cell, the tier registered first owns it, not the one with the smallest
    // id. With ids 5 and 2 registered in that order, a shared cell reports tier 5.
    if (known == cellTier.end() || slot->second < known->second)
        cellTier[cell.GetInstanceID()] = slot->second;
}

// The first valid data for a cell is copied and kept. Later data for that cell and invalid data
// are logged and dropped, while a null cell is ignored without a message.
void PlayerCity::AddConstructionData(const ConstructionData* data, HexCell* cell) {
    if (!cell) return;
    const bool valid = ConstructionData::IsValid(data);
    const bool alreadyContains = constructionData.count(cell->GetInstanceID()) > 0;
    if (valid && !alreadyContains) {
        constructionData.emplace(cell->GetInstanceID(), *data);
        return;
    }
    Engine::Console::LogError(
        "Error on Cell: " + Coordinates(*cell) + " with data " + (data ? data->title : "") + " " +
            (alreadyContains ? "[AlreadyContains]" : "") + (valid ? "" : "[InvalidData]"),
        &gameObject());
}

void PlayerCity::Initialize() {
    // Adds an entry for each tier that has cells but no authored settings. CheckUnlockTier walks
    // tierList, so without an entry such a tier could not open.
    for (const TierCells& tier : tiers)
        if (!GetTier(tier.tierId)) tierList.push_back({tier.tierId, 0, {}, {}});
    CheckUnlockTier();
}

// Opens every inactive tier whose threshold is reached, so one call can open several. With
// thresholds 0, 3 and 6 and three buildings, the first two open and the third waits.
void PlayerCity::CheckUnlockTier() {
    const int count = BuildingCount();
    // Looping by index and copying the id keeps the loop valid if a listener of OnTierUnlock
    // causes tierList to grow.
    for (size_t i = 0; i < tierList.size(); ++i) {
        const int32_t tierId = tierList[i].tierId;
        if (tierList[i].buildingCountToUnlock > count || IsActiveTier(tierId)) continue;
        // Marked active before the event, so listeners already see the tier as open. It also makes
        // GetNextTierId below skip this tier and return the one after it, whose props are cleared
        // ahead of time.
        activeTiers.push_back(tierId);
        lastUnlockedTierId = tierId;
        OnTierUnlock.Raise(tierId);
        ClearCellPropsOnTier(GetNextTierId());
    }
}

// ---- Tiers ------------------------------------------------------------------------------------------

const PlayerCity::TierCells* PlayerCity::FindTierCells(int32_t tierId) const {
    auto it = tierIndex.find(tierId);
    return it == tierIndex.end() ? nullptr : &tiers[it->second];
}

// Gives -1 for a null cell or one without a tier, which callers use as the mark for "no tier".
int32_t PlayerCity::GetCellTier(const HexCell* cell) const {
    if (!cell) return -1;
    auto it = cellTier.find(cell->GetInstanceID());
    return it == cellTier.end() ? -1 : tiers[it->second].tierId;
}

const PlayerCity::Tier* PlayerCity::GetTier(int32_t tierId) const {
    for (const Tier& tier : tierList)
        if (tier.tierId == tierId) return &tier;
    return nullptr;
}

std::vector<HexCell*> PlayerCity::GetTierCells(int32_t tierId) const {
    std::vector<HexCell*> cells;
    if (const TierCells* tier = FindTierCells(tierId)) {
        cells.reserve(tier->cells.size());
        for (const auto& cell : tier->cells) cells.push_back(cell.get());
    }
    return cells;
}

bool PlayerCity::IsActiveTier(int32_t tierId) const {
    return std::find(activeTiers.begin(), activeTiers.end(), tierId) != activeTiers.end();
}

// Goes by consecutive ids, unlike GetNextTierId, which goes by the lowest threshold. The two can
// name different tiers if thresholds do not rise with the ids.
bool PlayerCity::IsNextTier(int32_t tierId) const {
    return IsActiveTier(tierId - 1) && !IsActiveTier(tierId);
}

int32_t PlayerCity::GetNextTierId() const {
    const Tier* next = nullptr;
    // The strict comparison lets the earlier entry win a tie: inactive thresholds 4, 2 and 2 pick
    // the second entry. The result is -1 once every tier is active.
    for (const Tier& tier : tierList)
        if (!IsActiveTier(tier.tierId) && (!next || tier.buildingCountToUnlock < next->buildingCountToUnlock))
            next = &tier;
    return next ? next->tierId : -1;
}

// With a threshold of 6 and four buildings this gives 2. It gives 0 when no tier is left to open.
int32_t PlayerCity::GetBuildingCountToNextTier() const {
    const Tier* next = GetTier(GetNextTierId());
    return next ? next->buildingCountToUnlock - BuildingCount() : 0;
}

// ---- Cells ------------------------------------------------------------------------------------------

std::optional<ConstructionData> PlayerCity::GetConstructionData(const HexCell* cell) const {
    if (!cell) return std::nullopt;
    auto it = constructionData.find(cell->GetInstanceID());
    if (it == constructionData.end()) return std::nullopt;
    // Overrides are applied to a copy, so the costs stored for the cell stay as registered.
    ConstructionData copy(it->second);
    const int32_t tierId = GetCellTier(cell);
    // Only ids above 0 are looked up, so cells without a tier (-1) and cells of tier 0 keep the
    // costs from their data.
    if (const Tier* tier = tierId > 0 ? GetTier(tierId) : nullptr) {
        std::vector<Cost> override = tier->GetCostOverride(copy);
        if (!override.empty()) copy.SetCosts(override);
    }
    return copy;
}

bool PlayerCity::IsCellReachableForConstruction(const HexCell* cell) const {
    // A city without tiers grows outwards from its territory. Once tiers exist, neighbourhood no
    // longer matters and a cell needs an active tier, so a cell outside all tiers cannot be
    // reached.
    if (tierList.empty()) return Territory().IsNeighbour(cell);
    const int32_t tierId = GetCellTier(cell);
    return tierId != -1 && IsActiveTier(tierId);
}

bool PlayerCity::IsConstructible(const HexCell* cell) const {
    if (!cell || !IsCellReachableForConstruction(cell)) return false;
    const auto* state = cell->GetComponent<CellState>();
    // A cell without CellState is refused, and so is one that still carries a resource, since
    // InvalidResource stands for none.
    return state && ::Terrain::IsWalkable(state->Terrain()) && !IsBuiltUpon(cell) &&
           state->CellResource() == Resource::InvalidResource;
}

std::vector<HexCell*> PlayerCity::RetrieveAllConstructibleCells() const {
    std::vector<HexCell*> cells;
    for (const int32_t tierId : activeTiers)
        if (const TierCells* tier = FindTierCells(tierId))
            for (const auto& held : tier->cells)
                if (HexCell* cell = held.get(); IsConstructible(cell)) cells.push_back(cell);
    return cells;
}

// The entry is a reference that reads null once the building is gone, so such a cell counts as
// having no building.
Building* PlayerCity::RetrieveBuildingOnCell(const HexCell* cell) const {
    if (!cell) return nullptr;
    auto it = built.find(cell->GetInstanceID());
    return it == built.end() ? nullptr : it->second.get();
}

bool PlayerCity::IsBuilded(const HexCell* cell) const {
    return RetrieveBuildingOnCell(cell) != nullptr;
}

// A cell is taken from the moment a site stands on it, not just when the building is finished.
bool PlayerCity::IsBuiltUpon(const HexCell* cell) const {
    if (!cell) return false;
    auto sites = sitesOnCell.find(cell->GetInstanceID());
    return (sites != sitesOnCell.end() && sites->second > 0) || IsBuilded(cell);
}

// Requires both the building this one depends on and the technology it is linked to. Different
// standing buildings may satisfy the two.
bool PlayerCity::IsUnlocked(const HexCell* cell) const {
    if (!cell) return false;
    auto it = constructionData.find(cell->GetInstanceID());
    if (it == constructionData.end()) return false;
    const ConstructionData& data = it->second;
    const Engine::GameObject* dependencyObject = data.ConstructionDependency();
    const Building* dependency = dependencyObject ? dependencyObject->GetComponent<Building>() : nullptr;
    // No dependency counts as met. A dependency object that has no Building component stays unmet,
    // because nothing standing can be matched against it.
    bool dependencyMet = !dependencyObject;
    const Engine::GameObject* buildingTemplate = data.PrefabBuilding();
    const Building* building = buildingTemplate ? buildingTemplate->GetComponent<Building>() : nullptr;
    const std::string technology =
        building && building->Upgrade() ? building->Upgrade()->LinkedTechnology() : std::string("None");
    bool technologyMet = technology == "None";
    for (const auto& held : buildings) {
        const Building* standing = held.get();
        if (!standing) continue;
        dependencyMet = dependencyMet || (dependency && dependency->IsInstancedFrom(*standing));
        technologyMet = technologyMet || (standing->Upgrade() && standing->Upgrade()->IsSameType(technology));
    }
    return dependencyMet && technologyMet;
}

// Sites do not count, only finished buildings. A city without any tier cells is reported as
// complete.
bool PlayerCity::IsCityComplete() const {
    for (const TierCells& tier : tiers)
        for (const auto& cell : tier.cells)
            if (!IsBuilded(cell.get())) return false;
    return true;
}

int PlayerCity::GetBuildingLevel(const Building& building) const {
    return building.Upgrade() ? GetUpgradeLevel(building.Upgrade()->TypeName()) : 0;
}

// The level is the number of buildings registered with that upgrade type: a third one makes it
// level 3, and an unknown type is level 0.
int PlayerCity::GetUpgradeLevel(const std::string& typeName) const {
    auto it = upgradeLevels.find(typeName);
    return it == upgradeLevels.end() ? 0 : it->second;
}

// ---- Construction -----------------------------------------------------------------------------------

ConstructionSite* PlayerCity::CreateConstructionSite(HexCell& cell, const ConstructionData& data,
                                                     bool forceConstruction) {
    // RestoreSite forces this step because it has done its own check for an occupied cell and a
    // saved site must return even if the normal rules would refuse it.
    if (!forceConstruction && !IsConstructible(&cell)) return nullptr;
    const Engine::GameObject* siteTemplate = prefabConstructionSite.get();
    if (!siteTemplate) {
        Engine::Console::LogError("There is no prefab for construction site", &gameObject());
        return nullptr;
    }
    using Quorvel::Manager::Analytics::GameAnalyticsManager;
    if (GameAnalyticsManager::IsValid()) {
        const Engine::Vector2Int at = cell.Coordinate();
        GameAnalyticsManager::Instance()->CustomEvent(Quorvel::Analytics::AnalyticsEvents::ProgressionEvent(
            Quorvel::Analytics::AnalyticsEvents::ProgressionStatus::Start,
            "City:Tier" + std::to_string(GetCellTier(&cell)) + ":" + data.buildingName +
                std::to_string(at.x) + std::to_string(at.y)));
    }
    Engine::GameObject& made =
        Engine::Instantiate(*siteTemplate, cell.transform().position(), Engine::Quaternion::identity());
    auto* site = made.GetComponent<ConstructionSite>();
    // The new object is destroyed again before anything is recorded, so a bad template leaves
    // neither a stray object nor an occupied cell.
    if (!site) {
        Engine::Console::LogError("The construction site template has no ConstructionSite", &made);
        Engine::Destroy(made);
        return nullptr;
    }
    site->Initialize(data);
    constructionSites.push_back({site, &cell});
    // Counted before the event is raised, so listeners of OnStartConstruction already find the
    // cell taken.
    ++sitesOnCell[cell.GetInstanceID()];
    OnStartConstruction.Raise(*site);
    return site;
}

// ConstructionSite::OnBuild is shared by all sites, so a site that is not in this city's list is
// ignored.
void PlayerCity::OnSiteBuild(ConstructionSite& site, Building* building) {
    auto entry = std::find_if(constructionSites.begin(), constructionSites.end(),
                              [&](const Construction& c) { return c.site == &site; });
    if (entry == constructionSites.end() || !building) return;
    HexCell* cell = entry->cell.get();
    // Kept as an index because registering can raise OnTierUnlock, and a listener that starts
    // another site may reallocate the list and invalidate the iterator. The entry is compared
    // again before it is erased for the same reason.
    const size_t at = static_cast<size_t>(entry - constructionSites.begin());
    // Registered while the site is still listed, then the site leaves the list.
    if (cell) RegisterBuilding(*building, *cell, false);
    if (at < constructionSites.size() && constructionSites[at].site == &site)
        constructionSites.erase(constructionSites.begin() + static_cast<std::ptrdiff_t>(at));
    // Released only after the building is registered, so IsBuiltUpon stays true throughout the
    // handover and no other site can slip in between.
    if (cell) --sitesOnCell[cell->GetInstanceID()];
    OnEndConstruction.Raise(site);
    OnBuild.Raise(*building);
}

// The building enters the lists before CheckUnlockTier, so tier listeners can already find it on
// its cell. The territory grows last, so those listeners still see the old border.
void PlayerCity::RegisterBuilding(Building& building, HexCell& cell, bool registerFromLoad) {
    building.Initialize(cell, *this, registerFromLoad);
    buildings.emplace_back(&building);
    built.emplace(cell.GetInstanceID(), &building);
    if (const BuildingUpgrade* upgrade = building.Upgrade()) ++upgradeLevels[upgrade->TypeName()];
    CheckUnlockTier();
    Territory().AddCell(cell);
}

// The path used by loading: it passes true for registerFromLoad and, unlike OnSiteBuild, does not
// raise OnBuild. It returns null if the factory makes no building.
Building* PlayerCity::ConstructBuilding(const Engine::GameObject& buildingTemplate, HexCell& cell) {
    Building* building = BuildingFactory::Create(buildingTemplate, cell.transform().position());
    if (building) RegisterBuilding(*building, cell, true);
    return building;
}

// An id without cells does nothing, which covers the -1 that GetNextTierId returns when no tier is
// left.
void PlayerCity::ClearCellPropsOnTier(int32_t tierId) {
    if (const TierCells* tier = FindTierCells(tierId))
        for (const auto& held : tier->cells)
            if (const HexCell* cell = held.get())
                if (auto* state = cell->GetComponent<CellState>()) state->SetCellPropsEnabled(false);
}

// ---- Save and load ----------------------------------------------------------------------------------

void PlayerCity::Save(std::vector<SavedBuilding>& savedBuildings, std::vector<SavedSite>& savedSites) const {
    // Appends to the caller's lists without clearing them. A building with no known template is
    // written with a null one, which Load reports and skips.
    for (const auto& held : buildings) {
        const Building* building = held.get();
        if (!building || !building->Cell()) continue;
        const Building* origin = building->Template();
        savedBuildings.push_back({origin ? &origin->gameObject() : nullptr, building->Cell()->Coordinate()});
    }
    for (const Construction& construction : constructionSites) {
        const ConstructionSite* site = construction.site.get();
        const HexCell* cell = construction.cell.get();
        if (!site || !cell || !site->GetConstructionData()) continue;
        SavedSite saved{site->GetConstructionData(), cell->Coordinate(), {}};
        if (const ResourcesContainer* payment = site->PaymentContainer())
            for (const ResourceValue* value : payment->CurrentValues()) saved.payment.push_back(*value);
        savedSites.push_back(std::move(saved));
    }
}

void PlayerCity::Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) {
    auto* level = data ? data->Get<PersistentLevelData>() : nullptr;
    if (!level) return;
    for (const auto& held : buildings)
        if (const Building* building = held.get(); building && building->Cell())
            level->AddBuildingData(*building);
    // IsValid is tested first because both references are dereferenced on the next line.
    for (const Construction& construction : constructionSites)
        if (construction.IsValid())
            level->AddConstructionSite(*construction.site, construction.cell->Coordinate());
}

void PlayerCity::Load(Quorvel::Save::PersistentData& data) {
    const auto* level = data.Get<PersistentLevelData>();
    if (!level) return;
    std::vector<SavedBuilding> savedBuildings;
    for (const PersistentLevelData::BuildingData& entry : level->ConstructedBuildings())
        if (const Engine::GameObject* buildingTemplate = level->RetrieveBuildingPrefab(entry))
            savedBuildings.push_back({buildingTemplate, entry.Cell()});
    std::vector<SavedSite> savedSites;
    const std::vector<PersistentLevelData::ConstructionStateData>& sites = level->CurrentConstructions();
    // The index is needed for the log message. An unknown key skips that one site and the rest
    // still load.
    for (std::size_t index = 0; index < sites.size(); ++index) {
        const ConstructionData* construction = level->RetrieveConstructionData(sites[index]);
        if (!construction) {
            Engine::Console::LogError("<SAVE> Skipped currentConstruction[" + std::to_string(index) +
                                          "]: unknown construction key " +
                                          std::to_string(sites[index].ConstructionKey()),
                                      &gameObject());
            continue;
        }
        savedSites.push_back({construction, sites[index].Cell(), sites[index].GetCurrentPaymentState()});
    }
    Load(savedBuildings, savedSites);
}

HexCell* PlayerCity::CellAt(Engine::Vector2Int coordinates) const {
    const Quorvel::HexMap::HexGrid* grid = Territory().Grid();
    // Falls back to a scene search when the territory has no grid to offer.
    if (!grid) grid = Engine::FindObjectOfType<Quorvel::HexMap::HexGrid>();
    return grid ? grid->GetCell(coordinates) : nullptr;
}

// Sums the saved units per resource type, then checks each cost against its sum. Saved entries of
// 6 and 4 cover a cost of 10, while a negative entry counts as 0 and cannot cancel real payments.
// The 64-bit sum keeps large entries from overflowing, and a type that was not saved reads as 0.
bool PlayerCity::IsPaid(const ConstructionData& data, const std::vector<ResourceValue>& payment) {
    std::map<int, int64_t> accepted;
    for (const ResourceValue& saved : payment)
        if (Resource::IsValidType(saved.type))
            accepted[static_cast<int>(saved.type)] += std::max(saved.current, 0);
    for (const Cost& cost : data.costs)
        if (accepted[static_cast<int>(cost.resourceType)] < cost.amount) return false;
    return true;
}

void PlayerCity::Load(const std::vector<SavedBuilding>& savedBuildings,
                      const std::vector<SavedSite>& savedSites) {
    // Buildings come before sites because RestoreSite rejects a site whose cell is already built
    // on.
    for (const SavedBuilding& saved : savedBuildings) {
        HexCell* cell = CellAt(saved.coordinates);
        if (!cell) {
            Engine::Console::LogError("Unable to retrieve cell (" + std::to_string(saved.coordinates.x) +
                                          ", " + std::to_string(saved.coordinates.y) + ")",
                                      &gameObject());
            continue;
        }
        if (!saved.buildingTemplate) {
            Engine::Console::LogError("Unable to retrieve the building prefab", &gameObject());
            continue;
        }
        ConstructBuilding(*saved.buildingTemplate, *cell);
    }
    for (const SavedSite& saved : savedSites) RestoreSite(saved);
    // Loops over a copy, so the loop does not depend on activeTiers staying unchanged.
    for (const int32_t tierId : std::vector<int32_t>(activeTiers)) ClearCellPropsOnTier(tierId);
}

void PlayerCity::RestoreSite(const SavedSite& saved) {
    HexCell* cell = CellAt(saved.coordinates);
    if (!saved.data || !cell) return;
    // The copy takes the tier's override before the payment is judged, so a saved payment is
    // measured against the same costs the site would show.
    ConstructionData copy(*saved.data);
    const int32_t tierId = GetCellTier(cell);
    if (const Tier* tier = tierId > 0 ? GetTier(tierId) : nullptr) {
        std::vector<Cost> override = tier->GetCostOverride(copy);
        if (!override.empty()) copy.SetCosts(override);
    }
    // Tested before the paid check, as a fully paid site would otherwise put a second building on
    // the cell.
    if (IsBuiltUpon(cell)) {
        Engine::Console::LogError("Save Data Incoherency, Should be fixed on relaunch", &gameObject());
        return;
    }
    // A site saved with its price covered becomes its building at once. With a cost of 10 and 10
    // saved it is built; with 9 saved the site returns and is given those 9.
    if (IsPaid(copy, saved.payment)) {
        if (const Engine::GameObject* buildingTemplate = copy.PrefabBuilding())
            ConstructBuilding(*buildingTemplate, *cell);
        return;
    }
    if (ConstructionSite* site = CreateConstructionSite(*cell, copy, true))
        site->SetCurrentPaymentValue(saved.payment);
}
