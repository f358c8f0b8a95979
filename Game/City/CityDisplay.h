/*
 * Works out from the PlayerCity's tiers and possessed cells what should stand on the map, and
 * records what already stands there. A frontier pass collects cell edges with a test on the outer
 * neighbour, then lays pieces only on edges that carry none. ClearDisplayedFrontier later re-tests
 * the cell pairs recorded by the last pass, so it has to run before the next pass of that type
 * overwrites them. Crossroads are owned by one vector, while the lookup maps and the links between
 * crossroads hold plain pointers into it. Minions start on those crossroads, so the crossroads are
 * laid first.
 */
#pragma once
// The player's city as drawn on the hex map: constructible markers on the unlocked tiers, the fence around
// the territory, the signs and lock along the next tier, the crossroads where three city cells meet with
// the minions walking between them, and the reveal of a tier once it unlocks. It lives beside the
// PlayerCity and builds itself once the level is generated and loaded.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Vector3.h"
#include "Game/World/HexMap/HexCell.h"

class ConstructionData;
class ConstructionSite;
class Director;
class MinionCityWalker;
class PlayerCity;

class CityDisplay : public Engine::Behaviour {
public:
    using HexCell = Quorvel::HexMap::HexCell;
    using DisplayEvent = Engine::Event<>;

    enum class CellDisplayState { None = 0, Constructible = 1 };
    // Lists the enumerators for reflection; a new one has to be added here too, or Boost.Describe
    // will not know it.
    BOOST_DESCRIBE_NESTED_ENUM(CellDisplayState, None, Constructible)
    enum class FrontierType { None = 0, TierFence = 1, Building = 2, LockedTier = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(FrontierType, None, TierFence, Building, LockedTier)
    enum class CellCornerDirection {
        // The values double as row numbers in the side table used by TripletAt, running clockwise
        // from the corner between the north-west and north-east neighbours. Reordering them means
        // reordering that table.
        North = 0,
        Northeast = 1,
        Southeast = 2,
        South = 3,
        Southwest = 4,
        Northwest = 5
    };
    BOOST_DESCRIBE_NESTED_ENUM(CellCornerDirection, North, Northeast, Southeast, South, Southwest, Northwest)

    struct CellDisplay {
        Engine::Ref<HexCell> cell;
        CellDisplayState state = CellDisplayState::None;
        Engine::Ref<Engine::GameObject> displayedObject;
    };

    // One cell edge found by a build: the cell examined first, its neighbour across the edge, and the edge
    // as the first cell computes it.
    struct CellFrontier {
        std::array<HexCell*, 2> splitCells{};
        HexCell::Frontier frontier;
    };

    // An edge that counts as occupied. builtInstances stays empty when no template was set, yet
    // the entry still keeps a second piece off the edge.
    struct DisplayedFrontier {
        HexCell::Frontier frontier;
        std::vector<Engine::Ref<Engine::GameObject>> builtInstances;
        FrontierType type = FrontierType::None;
    };

    // One crossroad: the corner of three city cells, its piece, and the crossroads one edge away.
    struct Pathway {
        // The first cell is the one whose corner was examined; the crossroad's piece is parented
        // to it. The order also matters to the edge keys only as neighbouring pairs, since each
        // key sorts its two ids.
        std::array<HexCell*, 3> adjacentCells{};
        // Null when there is no crossroad prefab; the crossroad still joins the graph, but no
        // minion can start on it.
        Engine::Ref<Engine::GameObject> instance;
        // Non-owning links, kept both ways: if this crossroad lists another, the other lists this
        // one.
        std::vector<Pathway*> connectedPathways;
    };

    // Once at least pathwayNumber crossroads exist, at least minionNumber minions are wanted.
    struct WanderingMinionsThreshold {
        int pathwayNumber = 0;
        int minionNumber = 0;

        BOOST_DESCRIBE_CLASS(WanderingMinionsThreshold, (), (pathwayNumber, minionNumber), (), ())
    };

    DisplayEvent OnTierRevealStart;
    DisplayEvent OnTierRevealEnd;

    // Authored.
    Engine::Ref<Engine::GameObject> constructibleUpgrade;
    Engine::Ref<Engine::GameObject> constructibleTechnology;
    // Laid on TierFence edges. Without it the edges are still recorded as displayed, only with
    // nothing built on them.
    Engine::Ref<Engine::GameObject> currentTierFrontier;
    Engine::Ref<Engine::GameObject> buildingFrontier;
    Engine::Ref<Engine::GameObject> lockedIconPrefab;
    // Sign templates used in turn along each chain of next tier edges, starting again from the
    // first at every new chain.
    std::vector<Engine::Ref<Engine::GameObject>> lockedTierDisplay;
    Engine::Ref<Engine::GameObject> crossroadPrefab;
    // Added along the world's up axis after the piece has been placed at the centre of its three
    // cells.
    float crossroadYOffset = 0.f;
    std::vector<WanderingMinionsThreshold> minionThresholds;
    Engine::Ref<Engine::GameObject> minionPrefab;
    // When false, DisplayNextTierFrontiers returns before touching anything, so signs and a lock
    // already standing stay as they are.
    bool displayNextTier = true;
    // Selects both the cells scanned for corners and the test applied to them: cells of the active
    // tiers when true, possessed cells when false.
    bool pathwayOnAllUnlockedCells = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Built once the level is loaded.
    void InitializeDisplay();

    // Markers.
    void RefreshCells(const std::vector<HexCell*>& cells);
    void DisplayCell(HexCell& cell);
    void DisplayActiveTierCell(HexCell& cell, const Engine::GameObject* markerTemplate,
                               const ConstructionData* data = nullptr, bool technology = false);
    void SetHologramDisplay(CellDisplay& cellDisplay, const ConstructionData& data);
    void SetIconDisplay(CellDisplay& cellDisplay, const ConstructionData& data);
    CellDisplayState GetCellDisplayState(const HexCell* cell) const;
    bool ShouldRefreshDisplay(const CellDisplay& cellDisplay) const;

    // Director signals.
    void UpdateConstructibleCells();
    void BuildTierFence();
    // Only records the signal; nothing is started from here.
    void TimelineReady() { tierRevealTimelineReady = true; }
    void TimelinePending() { tierRevealTimelineReady = false; }
    Engine::Vector3 GetNewTierPostion() const;

    // Visibility switches.
    void HideCityDisplay();
    void ShowCityDisplay();
    // Names both fence types and leaves LockedTier out, so the next tier's signs are not part of
    // this switch.
    void HideFence() { SetFrontiersActive({FrontierType::TierFence, FrontierType::Building}, false); }
    void ShowFence() { SetFrontiersActive({FrontierType::TierFence, FrontierType::Building}, true); }
    void HideNextTier();
    void ShowNextTier();

    // Frontiers.
    bool IsTierFrontier(const HexCell* cell) const;
    // Like the other two single-cell tests, this judges only the outer neighbour; the caller has
    // already chosen the inner cell.
    bool IsBuildingFrontier(const HexCell* cell) const;
    bool IsLockedTierFrontier(const HexCell* cell) const;
    // The three pair tests give the same answer whichever cell comes first. ClearDisplayedFrontier
    // uses them to learn whether a recorded edge still separates inside from outside.
    bool CellsLimitCurrentTier(const HexCell* a, const HexCell* b) const;
    bool CellsLimitNextTier(const HexCell* a, const HexCell* b) const;
    bool CellsLimitBuilding(const HexCell* a, const HexCell* b) const;
    template <class Test>
    void GetFrontiers(HexCell& cell, Test test, std::vector<CellFrontier>& out) const;
    void DisplayBuildingFrontiers();
    void DisplayCurrentTierFrontiers();
    void DisplayNextTierFrontiers();
    void ClearDisplayedFrontier(FrontierType type);
    void RefreshLockNumber();
    // Chains edges that join end to start (within 0.001 per coordinate); consumes `edges`.
    static std::vector<std::vector<HexCell::Frontier>> GetOrderedFrontiers(
        std::vector<HexCell::Frontier> edges);
    // Exact and directional: the same segment with its ends swapped is a different edge. Since -0
    // == +0 for floats, this agrees with the keys made by KeyOf.
    static bool SameEdge(const HexCell::Frontier& a, const HexCell::Frontier& b) {
        return a.start.x == b.start.x && a.start.y == b.start.y && a.start.z == b.start.z &&
               a.end.x == b.end.x && a.end.y == b.end.y && a.end.z == b.end.z;
    }

    // Crossroads and minions.
    static std::array<HexCell*, 3> GetCellTriplet(const HexCell& cell, CellCornerDirection corner);
    // False if any of the three cells is null, which is what happens at a corner on the rim of the
    // map.
    bool IsPathwayCorner(const HexCell* a, const HexCell* b, const HexCell* c) const;
    bool IsPathwaySpawned(const HexCell* a, const HexCell* b, const HexCell* c) const;
    static Engine::Quaternion GetPathwaySpawnRotation(const std::array<HexCell*, 3>& triplet);
    static bool ArePathwaysConnected(const Pathway& p, const Pathway& q);
    void DisplayPathways();
    int GetDesiredMinionNumber() const;

    // What the display shows, for the interface and tests.
    PlayerCity* City() const { return city.get(); }
    const std::vector<CellDisplay>& CityCellsDisplay() const { return cityCellsDisplay; }
    const std::vector<DisplayedFrontier>& DisplayedFrontiers() const { return displayedFrontier; }
    const std::vector<CellFrontier>& CurrentBuildingFrontiers() const { return currentBuildingFrontiers; }
    const std::vector<CellFrontier>& CurrentNextTierFrontiers() const { return currentNextTierFrontiers; }
    const std::vector<CellFrontier>& CurrentTierFrontiers() const { return currentTierFrontiers; }
    const std::vector<std::unique_ptr<Pathway>>& CurrentPathways() const { return currentPathways; }
    std::vector<MinionCityWalker*> CurrentMinions() const;
    Engine::GameObject* LockedIconInstance() const { return lockedIconInstance.get(); }
    bool TierRevealTimelineReady() const { return tierRevealTimelineReady; }
    bool TierUnlocked() const { return tierUnlocked; }

private:
    // An edge's exact coordinates, for the set of edges that already carry a piece.
    struct EdgeKey {
        // Start x, y, z, then end x, y, z.
        std::array<float, 6> values;
        bool operator==(const EdgeKey& other) const { return values == other.values; }
    };
    struct EdgeKeyHash {
        size_t operator()(const EdgeKey& key) const;
    };
    static EdgeKey KeyOf(const HexCell::Frontier& edge);
    // A crossroad's three cell instance ids, sorted.
    struct CellTriplet {
        // Sorting lets the same corner, reached from any of its three cells, give the same key.
        std::array<int, 3> ids;
        bool operator==(const CellTriplet& other) const { return ids == other.ids; }
    };
    struct CellTripletHash {
        size_t operator()(const CellTriplet& key) const;
    };
    static CellTriplet TripletOf(int a, int b, int c);

    void City_OnStartConstruction(ConstructionSite& site);
    void Territory_OnTerritoryChange();
    void City_TierUnlock(int32_t tier);
    Engine::Routine WaitForTierReveal();
    Engine::Routine PlayTierReveal();

    CellDisplay* FindCellDisplay(const HexCell& cell);
    void DespawnMarker(CellDisplay& cellDisplay);
    std::vector<HexCell*> ActiveTierCells() const;
    bool IsWalkable(const HexCell* cell) const;
    void SetFrontiersActive(std::initializer_list<FrontierType> types, bool active);
    Engine::GameObject* PlaceFrontierPiece(const Engine::GameObject& pieceTemplate,
                                           const HexCell::Frontier& edge);
    // True for a piece of any frontier type, so one edge never gets two entries through the
    // spawning methods.
    bool IsEdgeDisplayed(const HexCell::Frontier& edge) const { return displayedEdges.contains(KeyOf(edge)); }
    void AddDisplayed(DisplayedFrontier entry);
    void SpawnFrontiers(const std::vector<CellFrontier>& cellFrontiers, FrontierType type,
                        const Engine::GameObject* pieceTemplate);
    void SpawnLockedTierFrontier(const HexCell::Frontier& edge, size_t index);
    void DestroyDisplayedFrontier(DisplayedFrontier& entry);
    void SpawnPathway(const std::array<HexCell*, 3>& triplet);
    void SpawnCityMinion();

    Engine::Ref<PlayerCity> city;
    Engine::Ref<Director> director;
    std::vector<CellDisplay> cityCellsDisplay;
    // Holds positions rather than pointers, so growth of the vector does no harm, but removing or
    // moving an element would make later positions stale.
    std::unordered_map<int, size_t> cellDisplayIndex;  // cell instance id -> place in cityCellsDisplay
    Engine::Ref<Engine::GameObject> lockedIconInstance;
    bool tierRevealTimelineReady = false;
    bool tierUnlocked = false;
    bool initialized = false;
    std::vector<DisplayedFrontier> displayedFrontier;
    // Holds the keys of the edges in displayedFrontier, for lookup without a scan. AddDisplayed
    // and DestroyDisplayedFrontier change it, so entries should come and go through them.
    std::unordered_set<EdgeKey, EdgeKeyHash> displayedEdges;
    // This and the next two lists hold what the last pass found, including edges whose piece
    // belongs to another frontier type.
    std::vector<CellFrontier> currentTierFrontiers;
    std::vector<CellFrontier> currentNextTierFrontiers;
    std::vector<CellFrontier> currentBuildingFrontiers;
    // Each crossroad has its own allocation, so the plain pointers and references to it survive
    // when this vector grows.
    std::vector<std::unique_ptr<Pathway>> currentPathways;
    // A crossroad's cells -> the crossroad; a cell pair -> the crossroads on its edge.
    std::unordered_map<CellTriplet, Pathway*, CellTripletHash> pathwayByCells;
    // The key is made by PairKey from two cell instance ids, in either order.
    std::unordered_map<uint64_t, std::vector<Pathway*>> pathwaysByEdge;
    // The place each crossroad had in currentPathways when it was laid, used to sort its links.
    std::unordered_map<const Pathway*, size_t> pathwayOrder;
    // May hold empty entries, which still count towards the wanted number.
    std::vector<Engine::Ref<MinionCityWalker>> currentMinions;
    Engine::RoutineHandle waitingReveal;
    Engine::RoutineHandle playingReveal;

    // Only the authored fields are described; the events and the private state are left out. A new
    // authored field must be listed here to be visible to reflection.
    BOOST_DESCRIBE_CLASS(CityDisplay, (Engine::Behaviour),
                         (constructibleUpgrade, constructibleTechnology, currentTierFrontier,
                          buildingFrontier, lockedIconPrefab, lockedTierDisplay, crossroadPrefab,
                          crossroadYOffset, minionThresholds, minionPrefab, displayNextTier,
                          pathwayOnAllUnlockedCells),
                         (), ())
};

// Appends to `out` without clearing it, so one list can gather the edges of many cells. The test
// sees only the neighbour, so calling this for two adjacent cells can yield their common edge
// twice, once from each side.
template <class Test>
void CityDisplay::GetFrontiers(HexCell& cell, Test test, std::vector<CellFrontier>& out) const {
    const auto neighbours = cell.OrientedNeighbors();
    // The same number indexes the neighbours and is cast to a direction, so both must use one
    // order, or an edge would be paired with the wrong cell.
    for (int d = 0; d < 6; ++d) {
        HexCell* neighbour = neighbours[d];
        // A missing neighbour, at the rim of the map, yields no edge and never reaches the test.
        if (!neighbour || !test(neighbour)) continue;
        out.push_back({{&cell, neighbour},
                       cell.GetFrontier(static_cast<Quorvel::HexMap::HexGrid::HexDirection>(d), 0.f)});
    }
}
