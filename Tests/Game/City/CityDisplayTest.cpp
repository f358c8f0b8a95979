// The city as drawn: markers on the cells that can be built, the fence around the territory, the signs and
// lock of the next tier, the reveal of a tier once its building's sequence is over, and the switches that
// hide and show it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Tests/Game/City/CityDisplayWorld.h"

namespace CityTesting {
namespace {

using FrontierType = CityDisplay::FrontierType;

class CityDisplayTest : public CityDisplayWorld {
protected:
    // Returns Refs rather than bare pointers so that a test can keep the pieces across a change
    // and ask later which of them still stand.
    std::vector<Engine::Ref<GameObject>> Pieces(FrontierType type) const {
        std::vector<Engine::Ref<GameObject>> pieces;
        for (const auto& entry : display->DisplayedFrontiers())
            if (entry.type == type)
                for (const auto& piece : entry.builtInstances) pieces.push_back(piece);
        return pieces;
    }

    // Null has two meanings here: the display has no entry for the cell, or its entry carries no
    // marker.
    const GameObject* MarkerOn(const HexCell* cell) const {
        for (const auto& cellDisplay : display->CityCellsDisplay())
            if (cellDisplay.cell.get() == cell) return cellDisplay.displayedObject.get();
        return nullptr;
    }

    // The result points into the display's own list, so use it before anything makes the display
    // change that list. SameEdge does the matching, as the records are built separately from the
    // edge passed in.
    const CityDisplay::DisplayedFrontier* Displayed(const HexCell::Frontier& edge) const {
        for (const auto& entry : display->DisplayedFrontiers())
            if (CityDisplay::SameEdge(entry.frontier, edge)) return &entry;
        return nullptr;
    }
};

TEST_F(CityDisplayTest, TheFenceFollowsTheTerritoryAndKeepsThePiecesThatStillStandOnItsBorder) {
    SetRecord({2, 1}, 0, 1, kFarm);  // the territory starts as the city cell alone
    MakeDisplayScene();
    Step();
    ASSERT_EQ(city->Territory().Count(), 1);
    EXPECT_EQ(Count(FrontierType::Building), 6) << "one cell among walkable cells";
    const auto before = Pieces(FrontierType::Building);

    // A hexagon has six edges. Joining a neighbour removes the shared one and adds the newcomer's
    // other five: 6 - 1 + 5 = 10.
    city->Territory().AddCell(*At({2, 1}));
    EXPECT_EQ(Count(FrontierType::Building), 10) << "the shared edge opens, five new edges close";
    EXPECT_EQ(Displayed(At({1, 1})->GetFrontier(At({2, 1}))), nullptr);
    Step();  // the destroyed piece goes at the frame's end
    // Five of the six old pieces must be the same objects as before. A fence torn down and rebuilt
    // would give the right count of ten but leave none of these alive.
    int kept = 0;
    for (const auto& piece : before) kept += static_cast<bool>(piece);
    EXPECT_EQ(kept, 5) << "only the piece whose cells no longer lie on either side is removed";

    // A fence piece lies along its edge at the edge's middle.
    const HexCell::Frontier edge = display->CurrentBuildingFrontiers().front().frontier;
    const GameObject* piece = Displayed(edge)->builtInstances.front().get();
    EXPECT_TRUE(piece->transform().position() == (edge.start + edge.end) * 0.5f);
    // The piece's right axis runs from the edge's end to its start, which fixes the side it faces;
    // swapping the two points would turn it round.
    EXPECT_TRUE(piece->transform().right() == (edge.start - edge.end).normalized());
    EXPECT_EQ(piece->transform().parent(), &display->transform());
}

TEST_F(CityDisplayTest, TheFenceStopsAtUnwalkableCells) {
    MakeDisplayScene();
    Step();
    // (1, 0) lies on the level's first row: its neighbours beyond are the water border.
    city->Territory().AddCell(*At({1, 0}));
    // In a frontier record splitCells[0] is the cell inside and splitCells[1] the one outside, so
    // it is the outer cell's terrain that decides whether an edge gets a fence.
    for (const auto& record : display->CurrentBuildingFrontiers()) {
        const auto* state = record.splitCells[1]->GetComponent<CellState>();
        EXPECT_TRUE(Terrain::IsWalkable(state->Terrain())) << record.splitCells[1]->ToString();
    }
}

TEST_F(CityDisplayTest, SignsAlternateAlongEachRunAndShowTheBuildingsStillNeeded) {
    // Locked coordinates count the border of the grid, while At takes coordinates of the level
    // inside it. One cell is added on each axis: (1, 2) becomes (2, 3).
    tierList[1].lockedCoordinates = Vector2Int{1, 2} + Vector2Int{1, 1};
    MakeDisplayScene();
    Step();
    ASSERT_EQ(city->GetNextTierId(), 2);
    const GameObject* lock = display->LockedIconInstance();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->transform().position() == At({1, 2})->transform().position());
    EXPECT_EQ(Number(lock), "1");

    // The edges are gathered in the display's own order because the chaining depends on the order
    // it is given; another order could start the runs elsewhere and swap the expected signs.
    std::vector<HexCell::Frontier> edges;
    for (const auto& record : display->CurrentNextTierFrontiers()) {
        edges.push_back(record.frontier);
        EXPECT_EQ(city->GetCellTier(record.splitCells[0]), 2);
        EXPECT_NE(record.splitCells[1], city->Territory().City()) << "no sign towards the city cell";
    }
    ASSERT_FALSE(edges.empty());
    EXPECT_EQ(Count(FrontierType::LockedTier), static_cast<int>(edges.size()));
    int chains = 0;
    // Alternation starts afresh with each chain: positions 0, 2, 4 carry SignA and 1, 3, 5 carry
    // SignB.
    for (const auto& chain : CityDisplay::GetOrderedFrontiers(edges)) {
        ++chains;
        for (size_t i = 0; i < chain.size(); ++i) {
            const auto* entry = Displayed(chain[i]);
            ASSERT_NE(entry, nullptr);
            const GameObject* sign = entry->builtInstances.front().get();
            EXPECT_EQ(sign->name(), i % 2 == 0 ? "SignA(Clone)" : "SignB(Clone)")
                << "chain " << chains << " #" << i;
            EXPECT_EQ(Number(sign), "1");
        }
    }
    EXPECT_GE(chains, 1);
}

TEST_F(CityDisplayTest, ChainsJoinEndToStartAndStartAgainWhereTheyBreak) {
    using V = Engine::Vector3;
    // Given out of order: b -> c, then a lone edge far away, then a -> b.
    const std::vector<HexCell::Frontier> edges = {
        {V{1, 0, 0}, V{2, 0, 0}}, {V{10, 0, 0}, V{11, 0, 0}}, {V{0, 0, 0}, V{1.0005f, 0, 0}}};
    // The first chain starts at b -> c and finds nothing that begins at c. It then looks backwards
    // and puts a -> b in front, since its end at 1.0005 is close enough to b's 1. The lone edge
    // shares no point with them and becomes a chain of its own.
    const auto chains = CityDisplay::GetOrderedFrontiers(edges);
    ASSERT_EQ(chains.size(), 2u);
    ASSERT_EQ(chains[0].size(), 2u);
    EXPECT_EQ(chains[0][0].start.x, 0.f) << "the link found backwards comes first";
    EXPECT_EQ(chains[0][1].start.x, 1.f);
    EXPECT_EQ(chains[1].size(), 1u);
}

TEST_F(CityDisplayTest, WithoutTheNextTierDisplayNoSignOrLockEverAppears) {
    // The lock gets a place on purpose, so that its absence can come from the switch alone.
    tierList[1].lockedCoordinates = Vector2Int{2, 3};
    MakeDisplayScene();
    // Has to be set before the first step, since that is when the display builds itself.
    display->displayNextTier = false;
    Step();
    EXPECT_EQ(Count(FrontierType::LockedTier), 0);
    EXPECT_EQ(display->LockedIconInstance(), nullptr);
    // A rebuild asked for directly must respect the switch as well, not just the one at startup.
    display->BuildTierFence();
    EXPECT_EQ(Count(FrontierType::LockedTier), 0);
}

TEST_F(CityDisplayTest, MarkersStandOnTheCellsThatCanBeBuiltNow) {
    level.cellData[level.GetIndex({2, 2})].resourceType = Kind::Stone;  // tier 2 holds a resource node
    MakeDisplayScene();
    Step();
    // Markers are named by grid coordinates, one ahead of the level's on each axis: "@3,2" is the
    // cell At({2, 1}).
    EXPECT_EQ(Markers(), (std::vector<std::string>{"UpgradeMarker(Clone)@3,2"})) << "(1, 1) offers nothing";
    const GameObject* marker = MarkerOn(At({2, 1}));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform().parent(), &At({2, 1})->transform());

    // Unlocking tier 2 through the reveal: the quarry cell gets a marker, the resource cell none, and
    // later refreshes leave it that way.
    city->ConstructBuilding(*farm, *At({2, 1}));
    // Constructing the farm unlocks tier 2, but its markers wait for the reveal, which starts with
    // this signal and is over within the second stepped below.
    director->ConstructionTimelineFinished();
    StepSeconds(1.f);
    // The farm's cell has lost its marker now that it is built on, and of the two tier 2 cells
    // only (1, 2) gets one, as (2, 2) holds the stone node.
    EXPECT_EQ(Markers(), (std::vector<std::string>{"UpgradeMarker(Clone)@2,3"}));
    const Engine::Ref<GameObject> quarryMarker = const_cast<GameObject*>(MarkerOn(At({1, 2})));
    display->UpdateConstructibleCells();
    EXPECT_TRUE(quarryMarker) << "a marker that needs no change stays";

    // Starting a site takes the marker away at once.
    const auto data = city->GetConstructionData(At({1, 2}));
    ASSERT_TRUE(data);
    ASSERT_NE(city->CreateConstructionSite(*At({1, 2}), *data, false), nullptr);
    EXPECT_TRUE(Markers().empty());
    EXPECT_FALSE(console().Contains(Engine::LogType::Error, "absent from the player's city"));
}

// Follows the reveal step by step. The construction marks the tier as unlocked, the end of the
// build sequence starts the reveal, and its end clears the mark and moves signs and lock on to
// tier 3.
TEST_F(CityDisplayTest, ATierIsRevealedOnceItsBuildingsSequenceIsOver) {
    tierList[2].lockedCoordinates = Vector2Int{3, 1} + Vector2Int{1, 1};
    MakeDisplayScene();
    int starts = 0, ends = 0;
    display->OnTierRevealStart.Add([&] { ++starts; });
    display->OnTierRevealEnd.Add([&] { ++ends; });
    Step();
    EXPECT_FALSE(display->TierUnlocked()) << "the boot's unlocks come before the display is built";
    EXPECT_EQ(starts, 0);

    city->ConstructBuilding(*farm, *At({2, 1}));  // unlocks tier 2 and grows the territory
    EXPECT_TRUE(display->TierUnlocked());
    EXPECT_EQ(Number(Pieces(FrontierType::LockedTier).front().get()), "1")
        << "while a tier waits for its reveal the numbers are not refreshed";
    // Time alone must not start the reveal; it takes the director's signal.
    StepSeconds(2.f);
    EXPECT_EQ(starts, 0) << "no build sequence has finished";

    director->ConstructionTimelineFinished();
    // Two frames are enough for the start to fire but not the end, so the reveal is seen while
    // under way.
    Step(2);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 0);
    StepSeconds(1.f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(display->TierUnlocked());
    // Checks the pieces on display rather than the records: a sign left over from tier 2 would
    // match none of the tier 3 edges.
    for (const auto& entry : display->DisplayedFrontiers())
        if (entry.type == FrontierType::LockedTier) {
            bool onTier3 = false;
            for (const auto& record : display->CurrentNextTierFrontiers())
                onTier3 = onTier3 || CityDisplay::SameEdge(record.frontier, entry.frontier);
            EXPECT_TRUE(onTier3) << "the signs of the unlocked tier are gone";
        }
    for (const auto& record : display->CurrentNextTierFrontiers())
        EXPECT_EQ(record.splitCells[0], At({3, 1}));
    ASSERT_NE(display->LockedIconInstance(), nullptr);
    EXPECT_TRUE(display->LockedIconInstance()->transform().position() == At({3, 1})->transform().position());
    EXPECT_EQ(Number(display->LockedIconInstance()), "1");
    // Tier 2 consists of the cells (1, 2) and (2, 2), and the position given for a new tier is the
    // average of its cells, here halfway between the two.
    EXPECT_TRUE(display->GetNewTierPostion() ==
                (At({1, 2})->transform().position() + At({2, 2})->transform().position()) * 0.5f);
}

TEST_F(CityDisplayTest, TwoTiersUnlockedByOneBuildingAreRevealedOnce) {
    // Tiers 2 and 3 now both need one building, so the farm unlocks them in the same step.
    tierList[2].buildingCountToUnlock = 1;
    MakeDisplayScene();
    int starts = 0;
    display->OnTierRevealStart.Add([&] { ++starts; });
    Step();
    city->ConstructBuilding(*farm, *At({2, 1}));
    ASSERT_EQ(city->ActiveTiers().size(), 3u);
    director->ConstructionTimelineFinished();
    StepSeconds(1.f);
    // One reveal covers both tiers; one per tier would count 2 here.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Count(FrontierType::LockedTier), 0) << "every tier is unlocked: no signs";
    EXPECT_EQ(display->LockedIconInstance(), nullptr);
}

TEST_F(CityDisplayTest, UpdatingConstructibleCellsRefreshesTheUnlockedTiersFromTheLastDown) {
    tierList[2].buildingCountToUnlock = 1;
    SetRecord({2, 1}, 1, 1, 0);  // tier 1 offers nothing, so no marker stands before the refresh
    MakeDisplayScene();
    Step();
    ASSERT_TRUE(Markers().empty());
    city->ConstructBuilding(*quarry, *At({1, 1}));  // all three tiers unlock
    ASSERT_EQ(city->LastUnlockedTierId(), 3);
    // Called directly, without the director's signal, so the order observed comes from this
    // refresh and not from a reveal.
    display->UpdateConstructibleCells();
    // Markers are created tier 3 first, then 2, then 1: their instance ids tell the order.
    std::vector<std::pair<int, int>> made;  // (instance id, tier)
    for (const auto& cellDisplay : display->CityCellsDisplay())
        if (const GameObject* marker = cellDisplay.displayedObject.get())
            made.emplace_back(marker->GetInstanceID(), city->GetCellTier(cellDisplay.cell.get()));
    // Pairs sort by their first member, so the tiers come out in the order their markers were
    // created.
    std::sort(made.begin(), made.end());
    std::vector<int> tiers;
    for (const auto& [id, tier] : made) tiers.push_back(tier);
    // Tier 3 has one buildable cell and tier 2 has two. Tier 1 would come last but has none to
    // offer.
    EXPECT_EQ(tiers, (std::vector<int>{3, 2, 2})) << "the forge first, then tier 2";
    EXPECT_EQ(MarkerOn(At({3, 1}))->name(), "TechnologyMarker(Clone)");
}

TEST_F(CityDisplayTest, TheTierFenceSurroundsTheUnlockedTiersAndGivesWayWhenTheNextOneOpens) {
    SetRecord({3, 2}, 0, 1, 0);  // a tier 1 cell outside the territory, next to (2, 1) and (2, 2)
    MakeDisplayScene();
    Step();
    display->DisplayCurrentTierFrontiers();
    ASSERT_FALSE(display->CurrentTierFrontiers().empty());
    for (const auto& record : display->CurrentTierFrontiers()) {
        // The inner cell must belong to an unlocked tier and the outer one must not; an edge
        // between two unlocked tiers would be no border.
        EXPECT_TRUE(city->IsInActiveTier(record.splitCells[0]));
        EXPECT_FALSE(city->IsInActiveTier(record.splitCells[1]));
    }
    // The edges the territory fence already holds get no second piece: only (3, 2) shows the tier fence.
    const auto tierPieces = Pieces(FrontierType::TierFence);
    ASSERT_FALSE(tierPieces.empty());
    for (const auto& entry : display->DisplayedFrontiers())
        if (entry.type == FrontierType::TierFence) {
            EXPECT_EQ(entry.builtInstances.front()->name(), "TierFence(Clone)");
            // A piece stands exactly on the line between two cells, where a lookup could answer
            // with either. Moving a tenth of the way towards the centre of (3, 2) puts the point
            // clearly inside that cell if the piece is one of its edges.
            EXPECT_EQ(grid->GetCellWithWorldPos(entry.builtInstances.front()->transform().position() * 0.9f +
                                                At({3, 2})->transform().position() * 0.1f),
                      At({3, 2}));
        }

    city->ConstructBuilding(*farm, *At({2, 1}));  // tier 2 opens
    // Counted before the fence is rebuilt, while the records still hold the old border. Edges
    // already covered by the territory fence have no tier piece and so add nothing.
    int towardsTier2 = 0;
    for (const auto& record : display->CurrentTierFrontiers())
        if (city->GetCellTier(record.splitCells[1]) == 2)
            for (const auto& entry : display->DisplayedFrontiers())
                towardsTier2 += entry.type == FrontierType::TierFence &&
                                CityDisplay::SameEdge(entry.frontier, record.frontier);
    // Without at least one such edge, the comparison below would pass even if no piece were
    // removed.
    ASSERT_GT(towardsTier2, 0);
    display->BuildTierFence();
    EXPECT_EQ(Count(FrontierType::TierFence), static_cast<int>(tierPieces.size()) - towardsTier2)
        << "only the edges towards the newly opened tier lose their piece";
}

TEST_F(CityDisplayTest, HidingAndShowingBringsEverythingBackButTheLock) {
    tierList[1].lockedCoordinates = Vector2Int{2, 3};
    MakeDisplayScene();
    // One walker is enough for the test, and the threshold has to be set before the step in which
    // the display starts.
    display->minionThresholds = {{1, 1}};
    Step();
    // Together with the city cell and (2, 1) this makes three cells that meet in one corner, the
    // condition for a pathway to appear.
    city->Territory().AddCell(*At({2, 2}));  // a crossroad appears: three cells round one corner
    ASSERT_FALSE(display->CurrentPathways().empty());
    ASSERT_FALSE(display->CurrentMinions().empty());
    // Gathers the objects anew on each call, so the checks see what the display holds at that
    // moment. Cells without a marker are skipped, as they have nothing to switch. The lock is left
    // out because it follows its own rule.
    auto everything = [&] {
        std::vector<GameObject*> objects;
        for (const auto& entry : display->DisplayedFrontiers())
            for (const auto& piece : entry.builtInstances) objects.push_back(piece.get());
        for (const auto& pathway : display->CurrentPathways()) objects.push_back(pathway->instance.get());
        for (MinionCityWalker* walker : display->CurrentMinions()) objects.push_back(&walker->gameObject());
        for (const auto& cellDisplay : display->CityCellsDisplay())
            if (cellDisplay.displayedObject) objects.push_back(cellDisplay.displayedObject.get());
        return objects;
    };
    display->HideCityDisplay();
    for (GameObject* object : everything()) EXPECT_FALSE(object->activeSelf()) << object->name();
    EXPECT_FALSE(display->LockedIconInstance()->activeSelf());
    display->ShowCityDisplay();
    for (GameObject* object : everything()) EXPECT_TRUE(object->activeSelf()) << object->name();
    // Showing the city leaves the lock hidden; ShowNextTier is the call that brings it back.
    EXPECT_FALSE(display->LockedIconInstance()->activeSelf());

    // Hides the territory fence alone. The signs of the next tier are a separate type of piece and
    // must stay visible.
    display->HideFence();
    for (const auto& piece : Pieces(FrontierType::Building)) EXPECT_FALSE(piece->activeSelf());
    for (const auto& piece : Pieces(FrontierType::LockedTier)) EXPECT_TRUE(piece->activeSelf());
    display->ShowNextTier();
    EXPECT_TRUE(display->LockedIconInstance()->activeSelf());
}

TEST_F(CityDisplayTest, WithoutItsCityTheDisplayBuildsNothing) {
    MakeScene();
    auto& lone = Make("Lone").AddComponent<CityDisplay>();
    // A fence template is supplied, so the empty result comes from the missing city and not from
    // having nothing to build with.
    lone.buildingFrontier = fence;
    Step();
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Error, "No PlayerCity component found in this CityDisplay."));
    EXPECT_TRUE(lone.DisplayedFrontiers().empty());
    console().Clear();
}

}  // namespace
}  // namespace CityTesting
