// The level's navigation mesh: built at boot over the walkable cells, before the save is loaded, with the
// blocking cells kept out of it; its heights lie on the cell tops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/World/CellState.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/LevelGenerationData.h"
#include "Game/World/LevelGenerator.h"
#include "Game/World/LevelManager.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::GameObject;
using Engine::NavMesh;
using Engine::NavMeshPath;
using Engine::NavMeshPathStatus;
using Engine::Vector2Int;
using Engine::Vector3;
using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;
using T = Terrain::Type;

// Boots levels drawn as rows of letters, or a whole scene, and checks the navigation mesh against
// the cells it was built from. The fixture signs up for three level events before any object
// exists and notes at each whether the mesh is there. BootLevel turns the letters into terrain,
// assembles the scene and runs one Step, in which the level manager boots it. The tests then ask
// for paths and heights, and the two Expect helpers compare the answers with the terrain and the
// tops of the cells beneath.
std::string Where(const Vector3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
}

class LevelNavMeshTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        // Three of the four level events are followed; the one after the end is left out, so a
        // full boot leaves three entries in builtAt.
        for (const auto* levelEvent :
             {&Vandrel::Events::LevelInitializationStart, &Vandrel::Events::LevelInitializationPreEnd,
              &Vandrel::Events::LevelInitializationEnd}) {
            // The token alone is not enough to unregister, so it is kept together with its event.
            tokens.emplace_back(levelEvent,
                                Quorvel::Game::GlobalGameEvents::RegisterEvent(*levelEvent, [=, this] {
                                    // Asked at the moment the event is raised: looking after the
                                    // Step would only show that a mesh exists, not between which
                                    // two events it was built.
                                    builtAt.emplace_back(levelEvent->name, NavMesh::isBuilt());
                                }));
        }
    }
    void TearDown() override {
        // The handlers write into this fixture's builtAt, so they have to go before the fixture
        // does.
        for (const auto& [levelEvent, token] : tokens)
            Quorvel::Game::GlobalGameEvents::UnregisterEvent(*levelEvent, token);
        World::TearDown();
    }

    // Boots a level drawn in rows (row y of the level is rows[y]): '.' field, ',' grassland, 'M' mountains,
    // 'o' inner water, '~' water. Borders of water ring it; the grid stands at `height`.
    HexGrid& BootLevel(const std::vector<std::string>& rows, float height) {
        // The width comes from the first row, and the loop below indexes without checks. There
        // must be at least one row, and each must be as long as the first.
        level.levelSize = {static_cast<int>(rows.front().size()), static_cast<int>(rows.size())};
        // The size has to be known before this call, and the drawn terrain is set after it, so
        // that the letters replace the plain field.
        level.RefreshData(T::Field);
        for (int y = 0; y < level.levelSize.y; ++y)
            for (int x = 0; x < level.levelSize.x; ++x) {
                const char c = rows[y][x];
                // A letter that is not listed becomes field, so a typing mistake in a drawing
                // gives walkable ground and no failure.
                const T terrain = c == ','   ? T::Grassland
                                  : c == 'M' ? T::Mountains
                                  : c == 'o' ? T::InnerWater
                                  : c == '~' ? T::Water
                                             : T::Field;
                level.SetTerrain({x, y}, terrain, 0);
            }
        // The helpers read each cell's terrain from CellState, so the template has to carry that
        // component next to HexCell.
        GameObject& cellTemplate = GameObject::CreateTemplate("Cell");
        cellTemplate.AddComponent<HexCell>();
        cellTemplate.AddComponent<CellState>();
        cellTemplate.AddComponent<Engine::MeshFilter>();
        cellTemplate.AddComponent<Engine::MeshRenderer>().sharedMaterials = {&material, &material};
        GameObject& gridObject = Make("Grid");
        // Raising the grid makes the height checks mean something: with a height of 1.37, a mesh
        // laid at zero would miss the cell tops by far more than the 0.05 allowed.
        gridObject.transform().SetPosition({0.f, height, 0.f});
        auto& grid = gridObject.AddComponent<HexGrid>();
        grid.cellPrefab = &cellTemplate;
        Make("Generator").AddComponent<LevelGenerator>().levelGenerationData = &level;
        Make("NavMesh").AddComponent<Engine::NavMeshSurface>();
        // The grid is assigned after the component has woken, which is early enough because the
        // boot waits for the Step below.
        Make("Level").AddComponent<LevelManager>().grid = &grid;
        Step();
        return grid;
    }

    // Level cell (x, y) sits at grid cell (x + 1, y + 1) behind the border ring.
    static Vector3 CentreOf(const HexGrid& grid, Vector2Int levelCell) {
        // Level cell (1, 2) becomes grid cell (2, 3). Without the shift a test would ask about a
        // neighbouring cell, or about the water ring when a coordinate is 0.
        return grid.GetCellWorldPos(levelCell + Vector2Int::one());
    }

    // Every stretch of the path runs over walkable cells, and every corner lies on a cell top.
    static void ExpectOnWalkableCellTops(const HexGrid& grid, const NavMeshPath& path,
                                         const std::string& what) {
        const auto& corners = path.corners();
        for (size_t i = 0; i < corners.size(); ++i) {
            // A corner is judged by the cell it falls in, found from its world position. The
            // ASSERT leaves only this helper, so the calling test carries on.
            const HexCell* cell = grid.GetCell(grid.WorldPosToGridCoord(corners[i]));
            ASSERT_NE(cell, nullptr) << what << ": corner " << i;
            EXPECT_NEAR(corners[i].y, cell->transform().position().y, 0.05f) << what << ": corner " << i;
            // The first corner has no stretch before it.
            if (i == 0) continue;
            const float length = Vector3::Distance(corners[i - 1], corners[i]);
            // Corners alone would miss a blocking cell that a straight stretch cuts through, so
            // points are taken every 0.25 along it. A stretch of length 1 is tested at 0, 0.25,
            // 0.5, 0.75 and 1.
            for (float t = 0.f; t <= length; t += 0.25f) {
                const Vector3 at = Vector3::Lerp(corners[i - 1], corners[i], t / length);
                const HexCell* under = grid.GetCell(grid.WorldPosToGridCoord(at));
                ASSERT_NE(under, nullptr) << what << ": leaves the grid at " << Where(at);
                EXPECT_TRUE(Terrain::IsWalkable(under->GetComponent<CellState>()->Terrain()))
                    << what << ": crosses " << under->gameObject().name() << " at " << Where(at);
            }
        }
    }

    // Sampled heights over every walkable cell are its top.
    static void ExpectHeightsOnCellTops(const HexGrid& grid) {
        int sampled = 0;
        for (const auto& slot : grid.Cells()) {
            const HexCell* cell = slot.get();
            // Slots may be empty, and blocking cells are passed over because no mesh is expected
            // on them.
            if (!cell || !Terrain::IsWalkable(cell->GetComponent<CellState>()->Terrain())) continue;
            const Vector3 top = cell->transform().position();
            // The centre and two points on opposite sides of it, so that a tilted or stepped
            // surface within one cell would show as well.
            for (const Vector3 offset :
                 {Vector3::zero(), Vector3{0.8f, 0.f, 0.4f}, Vector3{-0.6f, 0.f, -0.7f}}) {
                Engine::NavMeshHit hit;
                // The query starts 0.3 above the top and reaches 0.5, so a surface at the right
                // height is in range. The height found is compared with the top itself, so a query
                // handing back its own starting point would fail.
                if (!NavMesh::SamplePosition(top + offset + Vector3{0.f, 0.3f, 0.f}, 0.5f, NavMesh::AllAreas,
                                             hit))
                    continue;  // eroded away next to blocking terrain
                ++sampled;
                EXPECT_NEAR(hit.position.y, top.y, 0.05f) << cell->gameObject().name();
            }
        }
        // Points that find no mesh are skipped, so an empty mesh would pass the loop without a
        // single comparison; the counter rules that out.
        EXPECT_GT(sampled, 0);
    }

    // The generator and the cell renderers hold addresses of this data and of the material, which
    // is why both belong to the fixture and not to BootLevel.
    LevelGenerationData level;
    Engine::Material material;
    std::vector<std::pair<const Quorvel::Game::GlobalEventStruct*, Engine::EventToken>> tokens;
    // Event name and whether the mesh existed, in the order in which the events were raised.
    std::vector<std::pair<std::string, bool>> builtAt;
};

TEST_F(LevelNavMeshTest, TheDemoWorldIsWalkableAcrossItsRidgeFromTheFirstLevelEventAfterGeneration) {
    Engine::SceneManager::LoadScene("World");
    Step();
    // Comparing the messages instead of their count prints the offending text when the check
    // fails.
    EXPECT_EQ(console().Messages(Engine::LogType::Error), std::vector<std::string>{});
    // False at the first event and true at the second: the mesh is built between them, so
    // listeners of the second event can already use it.
    EXPECT_EQ(builtAt, (std::vector<std::pair<std::string, bool>>{{"Vandrel_LevelInitializationStart", false},
                                                                  {"Vandrel_LevelInitializationPreEnd", true},
                                                                  {"Vandrel_LevelInitializationEnd", true}}));
    const HexGrid* grid = Engine::FindObjectOfType<HexGrid>();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(NavMesh::isBuilt());

    // West of the mountain ridge to east of it, which the path has to walk round.
    const Vector3 west = CentreOf(*grid, {3, 10}), east = CentreOf(*grid, {26, 12});
    NavMeshPath path;
    // A true result does not mean that the goal was reached, since a cut-off goal also gives true
    // with a partial path. The status and the last corner settle it.
    ASSERT_TRUE(NavMesh::CalculatePath(west, east, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_LT(Vector3::Distance(path.corners().back(), east), 0.1f);
    ExpectOnWalkableCellTops(*grid, path, "across the demo level");
    ExpectHeightsOnCellTops(*grid);
}

// Each drawing is 9 by 5 with its barrier in column 4, and the path runs from (1, 2) to (7, 2).
// Where row 2 is left open the path is complete; where the barrier fills the column it is partial,
// yet the part that exists must still keep to walkable cells.
TEST_F(LevelNavMeshTest, BlockingCellsStayOutOfTheMesh) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        NavMeshPathStatus status;
    } cases[] = {
        {"a ridge with a pass",
         {"....M....", "....M....", ".........", "....M....", "....M...."},
         NavMeshPathStatus::PathComplete},
        {"a closed ridge",
         {"....M....", "....M....", "....M....", "....M....", "....M...."},
         NavMeshPathStatus::PathPartial},
        {"a lake across the level",
         {",,,,o,,,,", ",,,,o,,,,", ",,,,o,,,,", ",,,,o,,,,", ",,,,o,,,,"},
         NavMeshPathStatus::PathPartial},
        {"a sea inlet with a ford",
         {"....~....", "....~....", ".........", "....~....", "....~...."},
         NavMeshPathStatus::PathComplete},
    };
    for (const Case& c : cases) {
        HexGrid& grid = BootLevel(c.rows, 1.37f);
        ASSERT_TRUE(NavMesh::isBuilt()) << c.what;
        NavMeshPath path;
        ASSERT_TRUE(
            NavMesh::CalculatePath(CentreOf(grid, {1, 2}), CentreOf(grid, {7, 2}), NavMesh::AllAreas, path))
            << c.what;
        EXPECT_EQ(path.status(), c.status) << c.what;
        ExpectOnWalkableCellTops(grid, path, c.what);
        ExpectHeightsOnCellTops(grid);
        EXPECT_EQ(console().Count(Engine::LogType::Error), 0) << c.what;
        // Comes after the last use of this case's grid, and clears the world so that the next
        // drawing does not share a scene with this one.
        Engine::Application::Reset();
        builtAt.clear();
    }
}

TEST_F(LevelNavMeshTest, ASceneWithoutASurfaceBootsWithoutAMesh) {
    // There is no NavMeshSurface in this scene, and the manager is given no grid, so it has to
    // find this one by itself.
    Make("Grid").AddComponent<HexGrid>().gridWidth = 3;
    level.levelSize = {3, 3};
    level.RefreshData(T::Field);
    Make("Generator").AddComponent<LevelGenerator>().levelGenerationData = &level;
    Make("Level").AddComponent<LevelManager>();
    Step();
    EXPECT_FALSE(NavMesh::isBuilt());
    // The three followed events were still raised, so a missing surface does not cut the boot
    // short.
    EXPECT_EQ(builtAt.size(), 3u);
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
}

}  // namespace
