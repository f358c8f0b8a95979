#pragma once
// The player's city: which cells belong to which tier, which tiers are unlocked, what each cell offers to
// build, the sites under way and the buildings standing. It creates sites, turns finished sites into
// registered buildings, unlocks tiers by building count and grows its territory.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector2Int.h"
#include "Game/City/City.h"
#include "Game/City/ConstructionData.h"
#include "Game/City/Cost.h"
#include "Game/City/IPlayerCharacter.h"
#include "Game/City/ResourceValue.h"
#include "Game/World/HexMap/HexCell.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"

class Building;
class BuildingUpgrade;
class ConstructionSite;

class PlayerCity : public City, public Quorvel::Save::IPersistent {
public:
    using ConstructionEvent = Engine::Event<ConstructionSite&>;
    using BuildingEvent = Engine::Event<Building&>;
    using TierEvent = Engine::Event<int32_t>;

    struct CostOverride {
        std::string constructionData;  // the title of the construction data it reprices
        std::vector<Cost> costs;

        BOOST_DESCRIBE_CLASS(CostOverride, (), (constructionData, costs), (), ())
    };

    struct Tier {
        int32_t tierId = 0;
        int32_t buildingCountToUnlock = 0;
        Engine::Vector2Int lockedCoordinates;  // where the city display puts the tier's lock
        std::vector<CostOverride> costOverrides;

        // The override's costs for the data's title; empty when none.
        std::vector<Cost> GetCostOverride(const ConstructionData& data) const;

        BOOST_DESCRIBE_CLASS(Tier, (), (tierId, buildingCountToUnlock, lockedCoordinates, costOverrides), (),
                             ())
    };

    struct Construction {
        Engine::Ref<ConstructionSite> site;
        Engine::Ref<Quorvel::HexMap::HexCell> cell;

        bool IsValid() const { return site && cell; }
    };

    // What a save holds of the city, already resolved against the catalogue.
    struct SavedBuilding {
        const Engine::GameObject* buildingTemplate = nullptr;
        Engine::Vector2Int coordinates;
    };
    struct SavedSite {
        const ConstructionData* data = nullptr;
        Engine::Vector2Int coordinates;
        std::vector<ResourceValue> payment;
    };

    ConstructionEvent OnStartConstruction;
    ConstructionEvent OnEndConstruction;
    BuildingEvent OnBuild;
    TierEvent OnTierUnlock;

    // Authored.
    std::vector<Tier> tierList;
    Engine::Ref<Engine::GameObject> prefabConstructionSite;

    const std::vector<Tier>& TierList() const { return tierList; }
    const std::vector<Construction>& ConstructionSites() const { return constructionSites; }
    std::vector<Building*> Buildings() const;
    int BuildingCount() const { return static_cast<int>(buildings.size()); }
    const std::vector<int32_t>& ActiveTiers() const { return activeTiers; }
    int32_t LastUnlockedTierId() const { return lastUnlockedTierId; }
    // Tier numbers in the order the level boot first named them.
    std::vector<int32_t> TierIds() const;
    // The hero: the first component of the scene that takes the buildings' upgrades.
    IPlayerCharacter* Character();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Level boot.
    void AddCellToTier(Quorvel::HexMap::HexCell& cell, int32_t tier);
    void AddConstructionData(const ConstructionData* data, Quorvel::HexMap::HexCell* cell);
    // Run on the pre-end level event: adds the tiers the level names but the list lacks, then unlocks.
    void Initialize();
    void CheckUnlockTier();

    // Tiers.
    int32_t GetCellTier(const Quorvel::HexMap::HexCell* cell) const;
    const Tier* GetTier(int32_t tierId) const;
    std::vector<Quorvel::HexMap::HexCell*> GetTierCells(int32_t tierId) const;
    bool IsActiveTier(int32_t tierId) const;
    bool IsInActiveTier(const Quorvel::HexMap::HexCell* cell) const {
        return IsActiveTier(GetCellTier(cell));
    }
    bool IsNextTier(int32_t tierId) const;
    bool IsInNextTier(const Quorvel::HexMap::HexCell* cell) const { return IsNextTier(GetCellTier(cell)); }
    bool IsCityCell(const Quorvel::HexMap::HexCell* cell) const { return GetCellTier(cell) != -1; }
    int32_t GetNextTierId() const;
    // 0 once every tier is unlocked.
    int32_t GetBuildingCountToNextTier() const;

    // Cells.
    // A copy of the cell's data, repriced by its tier's override; none for a cell without data.
    std::optional<ConstructionData> GetConstructionData(const Quorvel::HexMap::HexCell* cell) const;
    bool IsCellReachableForConstruction(const Quorvel::HexMap::HexCell* cell) const;
    bool IsConstructible(const Quorvel::HexMap::HexCell* cell) const;
    std::vector<Quorvel::HexMap::HexCell*> RetrieveAllConstructibleCells() const;
    bool IsBuilded(const Quorvel::HexMap::HexCell* cell) const;
    bool IsBuiltUpon(const Quorvel::HexMap::HexCell* cell) const;
    Building* RetrieveBuildingOnCell(const Quorvel::HexMap::HexCell* cell) const;
    bool IsUnlocked(const Quorvel::HexMap::HexCell* cell) const;
    // Every cell of every tier carries a building.
    bool IsCityComplete() const;

    // Counts of buildings by the exact class of their upgrade.
    int GetBuildingLevel(const Building& building) const;
    int GetUpgradeLevel(const std::string& typeName) const;
    template <class Upgrade>
    int GetUpgradeLevel() const;

    // Construction.
    ConstructionSite* CreateConstructionSite(Quorvel::HexMap::HexCell& cell, const ConstructionData& data,
                                             bool forceConstruction);
    void RegisterBuilding(Building& building, Quorvel::HexMap::HexCell& cell, bool registerFromLoad);
    Building* ConstructBuilding(const Engine::GameObject& buildingTemplate, Quorvel::HexMap::HexCell& cell);
    void ClearCellPropsOnTier(int32_t tierId);

    // Saves and loads, in registration and creation order.
    void Save(std::vector<SavedBuilding>& savedBuildings, std::vector<SavedSite>& savedSites) const;
    void Load(const std::vector<SavedBuilding>& savedBuildings, const std::vector<SavedSite>& savedSites);
    // The level slot: every building and site into its lists, and back.
    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override;
    void Load(Quorvel::Save::PersistentData& data) override;

private:
    struct TierCells {
        int32_t tierId = 0;
        std::vector<Engine::Ref<Quorvel::HexMap::HexCell>> cells;
    };

    void OnSiteBuild(ConstructionSite& site, Building* building);
    const TierCells* FindTierCells(int32_t tierId) const;
    Quorvel::HexMap::HexCell* CellAt(Engine::Vector2Int coordinates) const;
    // Whether the saved payment covers every cost, counting only the units each slot accepts.
    static bool IsPaid(const ConstructionData& data, const std::vector<ResourceValue>& payment);
    void RestoreSite(const SavedSite& saved);
    static std::string Coordinates(const Quorvel::HexMap::HexCell& cell);

    std::unordered_map<int, ConstructionData> constructionData;  // by cell instance id
    Engine::Ref<Engine::Behaviour> playerCharacter;
    int heroSearchFrame = -1;
    std::vector<Construction> constructionSites;
    std::vector<Engine::Ref<Building>> buildings;
    std::vector<TierCells> tiers;
    std::unordered_map<int32_t, size_t> tierIndex;         // tier number -> place in tiers
    std::unordered_map<int, size_t> cellTier;              // cell instance id -> first tier holding it
    std::unordered_map<int, Engine::Ref<Building>> built;  // cell instance id -> first building on it
    std::unordered_map<int, int> sitesOnCell;              // cell instance id -> sites standing on it
    std::unordered_map<std::string, int> upgradeLevels;    // upgrade type name -> buildings carrying it
    std::vector<int32_t> activeTiers;
    int32_t lastUnlockedTierId = -1;

    BOOST_DESCRIBE_CLASS(PlayerCity, (City), (tierList, prefabConstructionSite), (), ())
};

template <class Upgrade>
int PlayerCity::GetUpgradeLevel() const {
    const Engine::TypeInfo* type = Engine::TypeRegistry::Of<Upgrade>();
    return type ? GetUpgradeLevel(type->fullName) : 0;
}
