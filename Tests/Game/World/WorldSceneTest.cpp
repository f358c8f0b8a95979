// The shipped world scene boots cleanly from its data files.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/World/CellState.h"
#include "Game/World/Director.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/LevelGenerator.h"
#include "Game/World/LevelRegion.h"
#include "Game/World/PlayerInterface.h"
#include "Game/World/RegionTracker.h"
#include "Tests/Testing/World.h"

namespace {

using Quorvel::HexMap::HexGrid;

class WorldSceneTest : public Engine::Testing::World {};

TEST_F(WorldSceneTest, TheWorldSceneBootsItsDemoLevelWithoutErrors) {
    std::vector<std::string> raised;
    // Unregistering takes both the event and its token, so they are kept in pairs.
    std::vector<std::pair<const Quorvel::Game::GlobalEventStruct*, Engine::EventToken>> tokens;
    for (const auto* levelEvent :
         {&Vandrel::Events::LevelInitializationStart, &Vandrel::Events::LevelInitializationPreEnd,
          &Vandrel::Events::LevelInitializationEnd, &Vandrel::Events::LevelInitializationPostEnd}) {
        // Registered before the scene loads, or the events raised while it starts would be missed.
        // The lambda copies the loop's pointer, which changes with each pass, but refers to the
        // one shared list.
        tokens.emplace_back(levelEvent,
                            Quorvel::Game::GlobalGameEvents::RegisterEvent(
                                *levelEvent, [&raised, levelEvent] { raised.push_back(levelEvent->name); }));
    }
    Engine::SceneManager::LoadScene("World");
    Step(2);
    // The handlers write into a local list, so they are removed before the first ASSERT that could
    // leave the test early.
    for (const auto& [levelEvent, token] : tokens)
        Quorvel::Game::GlobalGameEvents::UnregisterEvent(*levelEvent, token);

    // Comparing whole message lists instead of counts makes a failure print the messages
    // themselves.
    EXPECT_EQ(console().Messages(Engine::LogType::Error), std::vector<std::string>{});
    EXPECT_EQ(console().Messages(Engine::LogType::Warning), std::vector<std::string>{});
    // The comparison fixes the order as well: each event once, from start to post-end.
    EXPECT_EQ(raised, (std::vector<std::string>{
                          "Vandrel_LevelInitializationStart", "Vandrel_LevelInitializationPreEnd",
                          "Vandrel_LevelInitializationEnd", "Vandrel_LevelInitializationPostEnd"}));
    const HexGrid* grid = Engine::FindObjectOfType<HexGrid>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GridSize(), (Engine::Vector2Int{32, 32}));
    const LevelGenerator* generator = Engine::FindObjectOfType<LevelGenerator>();
    ASSERT_NE(generator, nullptr);
    const LevelGenerationData* level = generator->levelGenerationData.get();
    ASSERT_NE(level, nullptr);

    // Every city cell is on the grid, shifted by the border, and every starting construction resolves.
    const ConstructionDataList* catalogue = ConstructionDataList::Instance();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->Key(), level->ConstructionDataKey());
    // An empty list would let the loop below pass without checking a single cell.
    EXPECT_FALSE(level->GetCityCells(1).empty());
    for (Engine::Vector2Int c : level->GetCityCells(1)) {
        // The border is one cell wide on the low sides, so city cell (0, 0) is looked up at grid
        // cell (1, 1).
        const auto* cell = grid->GetCell(c + Engine::Vector2Int::one());
        ASSERT_NE(cell, nullptr) << c.x << ", " << c.y;
        EXPECT_TRUE(Terrain::IsWalkable(cell->GetComponent<CellState>()->Terrain()));
    }
    // Counts the records that were really looked up, so that level data without any starting
    // construction fails instead of passing unchecked.
    int constructions = 0;
    for (const auto& record : level->AllCellData())
        if (record.IsTier() && record.HaveConstructionData()) {
            EXPECT_NE(catalogue->RetrieveConstructionData(record.ConstructionDataKey()), nullptr);
            ++constructions;
        }
    EXPECT_GT(constructions, 0);
}

TEST_F(WorldSceneTest, TheWorldSceneWiresItsRegionsAmbientLightAndDirector) {
    Engine::SceneManager::LoadScene("World");
    Step();
    const LevelRegion* regions = LevelRegion::Instance();
    ASSERT_NE(regions, nullptr);
    EXPECT_EQ(regions->transform().childCount(), 2);
    ASSERT_NE(Engine::FindObjectOfType<PlayerInterface>(), nullptr);
    RegionTracker* walker = Engine::FindObjectOfType<RegionTracker>();
    ASSERT_NE(walker, nullptr);
    Director* director = Engine::FindObjectOfType<Director>();
    ASSERT_NE(director, nullptr);
    // Both handlers add to this one counter, so the 2 expected below is the total of start and
    // finish signals. They are attached after the first frame, and anything signalled before that
    // is not counted.
    int signals = 0;
    director->OnConstructionTimelineStarted.Add([&signals] { ++signals; });
    director->OnConstructionTimelineFinished.Add([&signals] { ++signals; });

    walker->transform().SetPosition({30.f, 0.f, 30.f});
    // Two seconds leave time for the build sequence to finish and for the ambient colour to arrive
    // at its exact final value, which is compared without a tolerance.
    StepSeconds(2.f);
    ASSERT_NE(walker->CurrentRegion(), nullptr);
    EXPECT_EQ(walker->CurrentRegion()->RegionName(), "Meadow");
    EXPECT_EQ(Engine::RenderSettings::ambientSkyColor(), (Engine::Color{0.7f, 0.8f, 0.6f, 1.f}));
    EXPECT_TRUE(Engine::RenderSettings::fog());
    EXPECT_EQ(signals, 2) << "the build sequence signalled its start and end";
    walker->transform().SetPosition({80.f, 0.f, 70.f});
    // One frame is enough for the tracker to notice the new region; the lighting, which may need
    // longer, is not checked again here.
    Step();
    ASSERT_NE(walker->CurrentRegion(), nullptr);
    EXPECT_NE(walker->CurrentRegion()->RegionMusic(), nullptr);
    // Checked last, so it also covers errors logged while the walker changed regions.
    EXPECT_EQ(console().Messages(Engine::LogType::Error), std::vector<std::string>{});
}

}  // namespace
