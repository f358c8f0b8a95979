// vandrel: loads the world scene and runs it headless at a fixed frame time, printing each level event as it
// is raised and then what the level boot built. Exits non-zero when anything logged an error.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>

#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshData.h"
#include "Engine/Navigation/NavMeshObstacle.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/City/Building.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/OpponentCity.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/World/CellState.h"
#include "Game/World/Director.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/RegionTracker.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr float kGameSeconds = 5.f;

void PrintLevelEventsAsRaised() {
    for (const auto* levelEvent :
         {&Vandrel::Events::LevelInitializationStart, &Vandrel::Events::LevelInitializationPreEnd,
          &Vandrel::Events::LevelInitializationEnd, &Vandrel::Events::LevelInitializationPostEnd,
          &Vandrel::Events::LevelEnd}) {
        Quorvel::Game::GlobalGameEvents::RegisterEvent(*levelEvent, [levelEvent] {
            std::printf("  level event: %s (%d) at frame %d\n", levelEvent->name.c_str(), levelEvent->value,
                        Engine::Time::frameCount());
        });
    }
}

std::string TerrainName(Terrain::Type terrain) {
    const char* name = boost::describe::enum_to_string(terrain, nullptr);
    return name ? name : std::to_string(static_cast<int>(terrain));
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
    std::map<int, int> byTerrain;
    int cellColliders = 0;
    int nodes = 0;
    int props = 0;
    for (const auto& slot : grid->Cells()) {
        const HexCell* cell = slot.get();
        if (!cell) continue;
        ++kept;
        if (const auto* state = cell->GetComponent<CellState>()) {
            ++byTerrain[static_cast<int>(state->Terrain())];
            props += static_cast<int>(state->CellProps().size());
        }
        cellColliders += cell->GetComponent<Engine::MeshCollider>() != nullptr;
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
    if (const Engine::NavMeshData* navigation = Engine::NavigationSystem::Get().data())
        std::printf("  navigation mesh: %d triangles in %d tiles\n",
                    static_cast<int>(Engine::NavMesh::CalculateTriangulation().indices.size() / 3),
                    navigation->TileCount());
    else
        std::printf("  navigation mesh: not built\n");
}

std::string At(const Quorvel::HexMap::HexCell* cell) {
    if (!cell) return "(none)";
    return "(" + std::to_string(cell->Coordinate().x) + ", " + std::to_string(cell->Coordinate().y) + ")";
}

std::string ColorText(const Engine::Color& color) {
    return "(" + Engine::Text::Format(color.r, "F2") + ", " + Engine::Text::Format(color.g, "F2") + ", " +
           Engine::Text::Format(color.b, "F2") + ")";
}

std::string CostsText(const std::vector<Cost>& costs) {
    std::string text;
    for (const Cost& cost : costs)
        text += (text.empty() ? "" : ", ") + std::to_string(cost.amount) + " " +
                Resource::TypeName(cost.resourceType);
    return text;
}

int PropsShownOnTier(const PlayerCity& city, int32_t tierId) {
    int shown = 0;
    for (const Quorvel::HexMap::HexCell* cell : city.GetTierCells(tierId))
        if (const auto* state = cell ? cell->GetComponent<CellState>() : nullptr)
            for (const auto& props : state->CellProps())
                if (props.get() && props->activeSelf()) {
                    ++shown;
                    break;
                }
    return shown;
}

void PrintCity(const PlayerCity& city) {
    std::printf("  city: territory of %d cells, %d buildings, %d sites\n", city.Territory().Count(),
                city.BuildingCount(), static_cast<int>(city.ConstructionSites().size()));
    for (const PlayerCity::Tier& tier : city.TierList()) {
        const auto cells = city.GetTierCells(tier.tierId);
        std::printf("  tier %d: %d cells, %s (needs %d buildings), props shown on %d cells\n", tier.tierId,
                    static_cast<int>(cells.size()), city.IsActiveTier(tier.tierId) ? "unlocked" : "locked",
                    tier.buildingCountToUnlock, PropsShownOnTier(city, tier.tierId));
    }
    for (const Building* building : city.Buildings())
        std::printf("  building %s on %s\n", building->gameObject().name().c_str(),
                    At(building->Cell()).c_str());
}

// The first cell of an unlocked tier that offers a building the city may start now.
Quorvel::HexMap::HexCell* FirstBuildableCell(const PlayerCity& city) {
    for (Quorvel::HexMap::HexCell* cell : city.RetrieveAllConstructibleCells())
        if (city.GetConstructionData(cell) && city.IsUnlocked(cell)) return cell;
    return nullptr;
}

// Moves the costs from the wallet into the site unit by unit, as the payment does.
void Pay(ResourcesContainer& wallet, ConstructionSite& site) {
    ResourcesContainer* payment = site.PaymentContainer();
    if (!payment) return;
    for (ResourceValue* slot : payment->CurrentValues())
        while (!slot->IsFull() && wallet.GetCurrentAmount(slot->Type()) > 0) {
            wallet.RemoveResource(slot->Type(), 1);
            payment->AddResource(slot->Type(), 1);
        }
}

// Drives one construction headlessly and prints each of its moments as it happens.
void DriveConstruction(PlayerCity& city, float frameTime) {
    using Engine::Time;
    Engine::GameObject* walletObject = Engine::GameObject::Find("Wallet");
    ResourcesContainer* wallet = walletObject ? walletObject->GetComponent<ResourcesContainer>() : nullptr;
    Quorvel::HexMap::HexCell* cell = FirstBuildableCell(city);
    if (!wallet || !cell) {
        std::printf("  construction: %s\n", wallet ? "no cell to build on" : "no wallet in the scene");
        return;
    }
    const auto data = city.GetConstructionData(cell);
    auto frame = [] { return Time::frameCount(); };
    const auto paid = ConstructionSite::OnFinishPayment.Add(
        [&](ConstructionSite&, Building*) { std::printf("  [frame %d] payment complete\n", frame()); });
    const auto built = ConstructionSite::OnBuild.Add([&](ConstructionSite& spawnedBy, Building* building) {
        std::printf("  [frame %d] building %s spawned\n", frame(),
                    building ? building->gameObject().name().c_str() : "none");
        for (const auto* particles :
             spawnedBy.gameObject().GetComponentsInChildren<Engine::ParticleSystem>(true))
            std::printf("  [frame %d] effect %s starts in %s\n", frame(),
                        particles->gameObject().name().c_str(), ColorText(particles->startColor).c_str());
    });
    const auto registered = city.OnBuild.Add([&](Building& building) {
        std::printf("  [frame %d] city registered %s on %s (%s); %d to the next tier\n", frame(),
                    building.gameObject().name().c_str(), At(building.Cell()).c_str(),
                    building.Upgrade() ? building.Upgrade()->ToString().c_str() : "no upgrade",
                    city.GetBuildingCountToNextTier());
    });
    const auto unlocked = city.OnTierUnlock.Add(
        [&](int32_t tier) { std::printf("  [frame %d] tier %d unlocked\n", frame(), tier); });
    const auto grown = city.Territory().OnTerritoryChange.Add(
        [&] { std::printf("  [frame %d] territory now %d cells\n", frame(), city.Territory().Count()); });
    Director* director = Engine::FindObjectOfType<Director>();
    Engine::EventToken started, finished;
    if (director) {
        started = director->OnConstructionTimelineStarted.Add(
            [&] { std::printf("  [frame %d] build sequence started\n", frame()); });
        finished = director->OnConstructionTimelineFinished.Add(
            [&] { std::printf("  [frame %d] build sequence finished\n", frame()); });
    }

    ConstructionSite* site = city.CreateConstructionSite(*cell, *data, false);
    if (!site) {
        std::printf("  construction: the site was refused on %s\n", At(cell).c_str());
        return;
    }
    std::printf("  [frame %d] site for %s on %s (tier %d), costs %s\n", frame(), data->BuildingName().c_str(),
                At(cell).c_str(), city.GetCellTier(cell), CostsText(data->Costs()).c_str());
    const int32_t nextTier = city.GetNextTierId();
    Engine::Ref<ConstructionSite> alive = site;
    Pay(*wallet, *site);
    int frames = 0;
    while (alive && frames < 600) {
        Engine::Application::RunFrames(1, frameTime);
        ++frames;
    }
    std::printf("  [frame %d] site %s\n", frame(), alive ? "still standing" : "removed");
    if (const int32_t locked = city.GetNextTierId(); locked != -1 && locked != nextTier)
        std::printf("  next locked tier %d: props shown on %d of %d cells\n", locked,
                    PropsShownOnTier(city, locked), static_cast<int>(city.GetTierCells(locked).size()));
    std::printf("  wallet after paying:");
    for (const ResourceValue* value : wallet->CurrentValues())
        std::printf(" %s %d", Resource::TypeName(value->Type()).c_str(), value->Current());
    std::printf("\n");

    ConstructionSite::OnFinishPayment.Remove(paid);
    ConstructionSite::OnBuild.Remove(built);
    city.OnBuild.Remove(registered);
    city.OnTierUnlock.Remove(unlocked);
    city.Territory().OnTerritoryChange.Remove(grown);
    if (director) {
        director->OnConstructionTimelineStarted.Remove(started);
        director->OnConstructionTimelineFinished.Remove(finished);
    }
}

// The region walker's scripted walk: straight lines between these points, one leg per equal share of the run.
const Engine::Vector3 kWalk[] = {{5.f, 0.f, 30.f}, {40.f, 0.f, 40.f}, {70.f, 0.f, 60.f}, {100.f, 0.f, 60.f}};

Engine::Vector3 WalkPosition(float progress) {
    constexpr int legs = static_cast<int>(std::size(kWalk)) - 1;
    const float along = std::clamp(progress, 0.f, 1.f) * static_cast<float>(legs);
    const int leg = std::min(static_cast<int>(along), legs - 1);
    return Engine::Vector3::Lerp(kWalk[leg], kWalk[leg + 1], along - static_cast<float>(leg));
}

void PrintAmbient(const char* label) {
    using Engine::RenderSettings;
    std::printf("  %s: sky %s, equator %s, ground %s; fog %s", label,
                ColorText(RenderSettings::ambientSkyColor()).c_str(),
                ColorText(RenderSettings::ambientEquatorColor()).c_str(),
                ColorText(RenderSettings::ambientGroundColor()).c_str(),
                RenderSettings::fog() ? "on" : "off");
    if (RenderSettings::fog())
        std::printf(" %s from %s to %s", ColorText(RenderSettings::fogColor()).c_str(),
                    Engine::Text::Format(RenderSettings::fogStartDistance(), "F1").c_str(),
                    Engine::Text::Format(RenderSettings::fogEndDistance(), "F1").c_str());
    if (const Engine::Light* sun = RenderSettings::sun()) {
        const Engine::Vector3 angles = sun->transform().eulerAngles();
        std::printf(
            "; sun %s x %s at (%s, %s, %s)", ColorText(sun->color).c_str(),
            Engine::Text::Format(sun->intensity, "F2").c_str(), Engine::Text::Format(angles.x, "F0").c_str(),
            Engine::Text::Format(angles.y, "F0").c_str(), Engine::Text::Format(angles.z, "F0").c_str());
    }
    std::printf("\n");
}

void PrintRegionEvents(RegionTracker& tracker) {
    auto print = [](const char* what, const RegionData& region) {
        std::printf("  region %s: %s%s at frame %d (%s s)\n", what, region.RegionName().c_str(),
                    region.RegionMusic() ? (" with music " + region.RegionMusic()->name()).c_str() : "",
                    Engine::Time::frameCount(), Engine::Text::Format(Engine::Time::time(), "F2").c_str());
    };
    tracker.OnRegionExit.Add([print](const RegionData& region) {
        print("exit", region);
        PrintAmbient("ambient reached there");
    });
    tracker.OnRegionEnter.Add([print](const RegionData& region) { print("enter", region); });
}

void PrintDirectorSignals(Director& director) {
    auto print = [](const char* what) {
        std::printf("  director: %s at frame %d\n", what, Engine::Time::frameCount());
    };
    director.OnConstructionTimelineStarted.Add([print] { print("construction sequence started"); });
    director.OnConstructionTimelineFinished.Add([print] { print("construction sequence finished"); });
}

}  // namespace

int main() {
    using namespace Engine;
    int errors = 0;
    Console::AddSink([&errors](const ConsoleLine& line) {
        errors += line.type == LogType::Error || line.type == LogType::Exception;
    });

    Application::Start();
    std::printf("vandrel: world scene, %s s of game time at a fixed step of %s s\n",
                Text::Format(kGameSeconds, "F1").c_str(), Text::Format(kFrameTime, "0.0000").c_str());
    PrintLevelEventsAsRaised();
    SceneManager::LoadScene("World");
    const int frames = static_cast<int>(std::lround(kGameSeconds / kFrameTime));
    Application::Tick(kFrameTime);  // loads the scene and boots the level
    RegionTracker* walker = FindObjectOfType<RegionTracker>();
    if (walker) PrintRegionEvents(*walker);
    if (Director* director = FindObjectOfType<Director>()) PrintDirectorSignals(*director);
    for (int frame = 1; frame < frames; ++frame) {
        if (walker) walker->transform().SetPosition(WalkPosition(static_cast<float>(frame) / (frames - 1)));
        Application::Tick(kFrameTime);
    }

    std::printf("  frames: %d, game time %s s\n", Time::frameCount(),
                Text::Format(Time::time(), "F2").c_str());
    PrintWorld();
    if (PlayerCity* city = FindObjectOfType<PlayerCity>()) {
        PrintCity(*city);
        // Two constructions: the first unlocks the second tier, the second the third.
        for (int construction = 0; construction < 2; ++construction) {
            DriveConstruction(*city, kFrameTime);
            PrintCity(*city);
        }
    } else {
        std::printf("  no player city in the scene\n");
    }
    for (const OpponentCity* opponent : FindObjectsOfType<OpponentCity>())
        std::printf("  opponent city %s: %s, %d buildings\n", opponent->gameObject().name().c_str(),
                    boost::describe::enum_to_string(opponent->CurrentState(), "?"),
                    static_cast<int>(opponent->cityBuildings.size()));
    PrintAmbient("ambient reached");
    std::printf("  errors logged: %d\n", errors);
    Application::Quit();
    return errors == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
