/*
 * Prints the state and progress of a level boot to standard output. Two of its functions only
 * subscribe: they leave handlers on the game-wide events and on the director, which print with the
 * frame count when something is raised later, so main hooks up the level events before it loads
 * the scene. The third walks the booted scene once, keeps its tallies in locals and reports what
 * exists at that moment.
 */
#include "App/Demo/WorldReport.h"

#include <cstdio>
#include <map>
#include <string>

#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshData.h"
#include "Engine/Navigation/NavMeshObstacle.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Physics/MeshCollider.h"
#include "Game/World/CellState.h"
#include "Game/World/Director.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/LevelEvents.h"

namespace Demo {
namespace {

std::string TerrainName(Terrain::Type terrain) {
    // A value with no described enumerator gets the nullptr default back, and its number is
    // printed instead, so an undescribed 42 reads "42".
    const char* name = boost::describe::enum_to_string(terrain, nullptr);
    return name ? name : std::to_string(static_cast<int>(terrain));
}

}  // namespace

void PrintLevelEventsAsRaised() {
    for (const auto* levelEvent :
         {&Vandrel::Events::LevelInitializationStart, &Vandrel::Events::LevelInitializationPreEnd,
          &Vandrel::Events::LevelInitializationEnd, &Vandrel::Events::LevelInitializationPostEnd,
          &Vandrel::Events::LevelEnd}) {
        // The handler copies the pointer to the event object, not a reference to the loop
        // variable, so it still works after the loop has ended.
        Quorvel::Game::GlobalGameEvents::RegisterEvent(*levelEvent, [levelEvent] {
            std::printf("  level event: %s (%d) at frame %d\n", levelEvent->name.c_str(), levelEvent->value,
                        Engine::Time::frameCount());
        });
    }
}

void PrintDirectorSignals(Director& director) {
    auto print = [](const char* what) {
        std::printf("  director: %s at frame %d\n", what, Engine::Time::frameCount());
    };
    director.OnConstructionTimelineStarted.Add([print] { print("construction sequence started"); });
    director.OnConstructionTimelineFinished.Add([print] { print("construction sequence finished"); });
}

void PrintWorld() {
    using Quorvel::HexMap::HexCell;
    using Quorvel::HexMap::HexGrid;
    const HexGrid* grid = Engine::FindObjectOfType<HexGrid>();
    if (!grid) {
        std::printf("  no grid in the scene\n");
        return;
    }
    int kept = 0;
    // Ordered by the terrain's numeric value, so the printed order does not depend on the order of
    // the cells.
    std::map<int, int> byTerrain;
    int cellColliders = 0;
    int nodes = 0;
    int props = 0;
    for (const auto& slot : grid->Cells()) {
        const HexCell* cell = slot.get();
        // An empty slot counts as a removed cell: 100 slots with 8 empty print as 92 kept and 8
        // removed.
        if (!cell) continue;
        ++kept;
        // A cell without a CellState still counts as kept, so the terrain counts can add up to
        // less than that.
        if (const auto* state = cell->GetComponent<CellState>()) {
            ++byTerrain[static_cast<int>(state->Terrain())];
            props += static_cast<int>(state->CellProps().size());
        }
        cellColliders += cell->GetComponent<Engine::MeshCollider>() != nullptr;
        // Searching from position 0 matches only at the start of the name, which makes this a
        // prefix test; only direct children are looked at.
        for (const Engine::Transform* child : cell->transform().children())
            nodes += child->gameObject().name().rfind("Generated_Resource", 0) == 0;
    }
    int obstacles = 0;
    int obstacleColliders = 0;
    for (const auto* obstacle : Engine::FindObjectsOfType<Engine::NavMeshObstacle>()) {
        ++obstacles;
        obstacleColliders += obstacle->GetComponent<Engine::MeshCollider>() != nullptr;
    }
    const int slots = static_cast<int>(grid->Cells().size());
    std::printf("  grid: %d x %d cells%s, %d kept, %d deep-water cells removed\n", grid->Width(),
                grid->Height(), grid->Inversed() ? " (inversed, with a border ring)" : "", kept,
                slots - kept);
    std::printf("  cells by terrain:");
    for (const auto& [terrain, count] : byTerrain)
        std::printf(" %s %d", TerrainName(static_cast<Terrain::Type>(terrain)).c_str(), count);
    std::printf("\n  resource nodes: %d, props: %d\n", nodes, props);
    std::printf("  obstacles: %d carving, %d of them with colliders; cells keeping their own collider: %d\n",
                obstacles, obstacleColliders, cellColliders);
    // The triangulation lists three indices per triangle, so 3000 indices print as 1000 triangles.
    if (const Engine::NavMeshData* navigation = Engine::NavigationSystem::Get().data())
        std::printf("  navigation mesh: %d triangles in %d tiles\n",
                    static_cast<int>(Engine::NavMesh::CalculateTriangulation().indices.size() / 3),
                    navigation->TileCount());
    else
        std::printf("  navigation mesh: not built\n");
}

}  // namespace Demo
