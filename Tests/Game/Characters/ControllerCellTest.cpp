// The hero's controller in a booted level with the player's city, at a fixed frame time: the cell under the
// hero offered to the building panel each time it changes, and the panel's build requests turned into sites.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Game/Characters/PlayerController.h"
#include "Game/Interface/BuyBuildingPanel.h"
#include "Game/Interface/PlayerPanel.h"
#include "Game/World/PlayerInterface.h"
#include "Tests/Game/City/CityWorld.h"

namespace {

using namespace CityTesting;
using Action = PlayerController::ControllerAction;
using BuildAction = BuyBuildingPanel::BuildAction;

// What one "ConstructionSiteSelected" carried: the grid cell and the offered construction (-1 for none).
struct Selection {
    // Both fields take part in the comparison: the coordinate as the cell itself reports it, and
    // the identifier of the offered construction.
    Vector2Int cell;
    int construction = -1;
    bool operator==(const Selection&) const = default;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Selection; a failed comparison then prints readable offers instead of raw bytes.
void PrintTo(const Selection& s, std::ostream* out) {
    *out << "(" << s.cell.x << ", " << s.cell.y << ") offering " << s.construction;
}

// The fixture makes the panel and the listener but no controller, so a test can change the panel
// first. Selections pile up in the order told until a test clears them.
class ControllerCellTest : public CityWorld {
protected:
    void SetUp() override {
        CityWorld::SetUp();
        MakeScene();
        GameObject& screen = Make("PlayerInterface");
        screen.AddComponent<PlayerInterface>();
        panel = &Make("PlayerPanel", &screen.transform()).AddComponent<PlayerPanel>();
        PlayerInterface::RegisterInterfaceEvent(
            BuyBuildingPanel::ReceiveConstructionData, nullptr, [this](const InterfaceEvent& event) {
                // A fatal assertion only leaves this lambda: a payload of another kind fails the
                // test, is not recorded, and the frame goes on.
                ASSERT_TRUE(event.DataIsType<BuildAction>());
                const BuildAction action = event.RetrieveData<BuildAction>();
                // A null cell is recorded as (-1, -1) and missing data as -1, so an empty offer
                // shows up in the comparison instead of being dereferenced.
                selections.push_back({action.cell ? action.cell->Coordinate() : Vector2Int{-1, -1},
                                      action.data ? action.data->identifier : -1});
            });
        Step();  // the level boots: tier 1 is active, tiers 2 and 3 wait for buildings
    }

    // Has to run before StandOn, which uses the stored pointer unchecked.
    PlayerController& MakeController() {
        controller = &Make("Hero").AddComponent<PlayerController>();
        return *controller;
    }

    // Sets the hero down at the cell's world position plus the offset and runs one frame, in which
    // the controller can notice the new cell.
    void StandOn(Vector2Int levelCell, Engine::Vector3 offset = {}) {
        controller->transform().SetPosition(At(levelCell)->transform().position() + offset);
        Step();
    }

    // Asks the cell for its coordinate instead of reusing levelCell, because the listener records
    // Coordinate() too; both sides of a comparison then use the same numbering.
    Selection Offered(Vector2Int levelCell, int construction) const {
        return {At(levelCell)->Coordinate(), construction};
    }

    PlayerPanel* panel = nullptr;
    PlayerController* controller = nullptr;
    std::vector<Selection> selections;
};

// One walk, step by step: where the hero stands, what he may do there, and what the panel is told.
TEST_F(ControllerCellTest, EachNewCellIsOfferedOnceWithItsConstructionOnlyInAnActiveTierAndWhenAllowed) {
    MakeController();
    const Engine::Vector3 offGrid{-500.f, 0.f, -500.f};
    // The rows share one controller and are not independent: whether a row is told anything
    // depends on where the row before left the hero.
    struct WalkStep {
        const char* what;
        std::optional<Vector2Int> cell;  // none: off the grid
        Engine::Vector3 offset;
        bool constructSite;
        std::optional<Selection> told;
    };
    // The second row moves 0.2 and 0.1 aside within the same cell, so nothing is told. The fifth
    // returns to (2, 1) after (1, 1) and is told again, but with -1 since building is off. The
    // last row names that same cell once more, with only the time off the grid in between, and
    // still expects a fresh offer.
    const WalkStep walk[] = {
        {"onto a farm cell of the active tier", Vector2Int{2, 1}, {}, true, Offered({2, 1}, kFarm)},
        {"still on that cell, a little aside", Vector2Int{2, 1}, {0.2f, 0.f, 0.1f}, true, std::nullopt},
        {"a cell of the locked second tier", Vector2Int{1, 2}, {}, true, Offered({1, 2}, -1)},
        {"a city cell without a construction", Vector2Int{1, 1}, {}, true, Offered({1, 1}, -1)},
        {"the farm again, building not allowed", Vector2Int{2, 1}, {}, false, Offered({2, 1}, -1)},
        {"off the grid", std::nullopt, offGrid, true, std::nullopt},
        {"back onto the cell he left", Vector2Int{2, 1}, {}, true, Offered({2, 1}, kFarm)},
    };
    for (const WalkStep& step : walk) {
        SCOPED_TRACE(step.what);
        // The permission is set before the move because the offer made on arrival already depends
        // on it.
        if (step.constructSite)
            controller->EnableActions(Action::ConstructSite);
        else
            controller->DisableActions(Action::ConstructSite);
        // Cleared after the switch and before the move, so that only what this row's frames tell
        // is compared.
        selections.clear();
        if (step.cell) {
            StandOn(*step.cell, step.offset);
        } else {
            // Without a cell the offset is taken as the world position itself.
            controller->transform().SetPosition(step.offset);
            Step();
        }
        Step(2);  // standing still tells nothing more
        // An empty list stands for silence, so the comparison also catches a repeated offer: told
        // twice, the list would hold two entries.
        const std::vector<Selection> expected =
            step.told ? std::vector<Selection>{*step.told} : std::vector<Selection>{};
        EXPECT_EQ(selections, expected);
    }
}

// Both cells would be offered with a panel present, as the walk above shows, so the empty list
// comes from its absence. It is destroyed before the controller exists, which therefore never sees
// it.
TEST_F(ControllerCellTest, WithoutAPlayerPanelTheCellIsNotTracked) {
    Engine::DestroyImmediate(panel->gameObject());
    MakeController();
    StandOn({2, 1});
    StandOn({1, 2});
    EXPECT_TRUE(selections.empty());
}

// A panel asleep (inactive) when the hero arrives is still the level's panel.
TEST_F(ControllerCellTest, ASleepingPlayerPanelStillTurnsTheTrackingOn) {
    // Only the panel's own object sleeps; its parent with the PlayerInterface stays active.
    panel->gameObject().SetActive(false);
    MakeController();
    StandOn({2, 1});
    EXPECT_EQ(selections, (std::vector<Selection>{Offered({2, 1}, kFarm)}));
}

// No frame runs between a request and its check, so a request has to take effect within
// TriggerEvent itself.
TEST_F(ControllerCellTest, ABuildRequestOpensASiteOnlyWhenAllowedAndWellFormed) {
    MakeController();
    HexCell* farmCell = At({2, 1});
    const std::optional<ConstructionData> farmData = city->GetConstructionData(farmCell);
    ASSERT_TRUE(farmData);
    struct Request {
        const char* what;
        bool constructSite;
        bool wellFormed;  // a build action, or a bare number
        BuildAction action;
        // The total number of sites after the request, not the number it adds: the last row still
        // expects 1.
        size_t sites;
    };
    // The refused requests come first, while the farm is still free. Each spoils one thing only,
    // so the later success with the same cell and data shows what the refusal hung on.
    const Request requests[] = {
        {"building not allowed", false, true, {farmCell, farmData}, 0},
        {"a payload of the wrong kind", true, false, {}, 0},
        {"a cell offering nothing", true, true, {farmCell, std::nullopt}, 0},
        {"no cell", true, true, {nullptr, farmData}, 0},
        {"a cell of a locked tier", true, true, {At({1, 2}), city->GetConstructionData(At({1, 2}))}, 0},
        {"the farm", true, true, {farmCell, farmData}, 1},
        {"the farm again, already a site", true, true, {farmCell, farmData}, 1},
    };
    for (const Request& request : requests) {
        SCOPED_TRACE(request.what);
        if (request.constructSite)
            controller->EnableActions(Action::ConstructSite);
        else
            controller->DisableActions(Action::ConstructSite);
        if (request.wellFormed)
            PlayerInterface::TriggerEvent(BuyBuildingPanel::BuildEvent, request.action);
        else
            PlayerInterface::TriggerEvent(BuyBuildingPanel::BuildEvent, 7);
        EXPECT_EQ(city->ConstructionSites().size(), request.sites);
    }
    // Compares addresses: the site stands on the very cell the request carried.
    EXPECT_EQ(city->ConstructionSites().front().cell.get(), farmCell);
    // Refusals are silent, even the one for a payload of the wrong kind.
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
}

}  // namespace
