/*
 * Builds the level that the city's tests boot, in two stages. SetUp makes the templates, registers
 * the building catalogue and writes the level's cell records; MakeScene then places the objects
 * and wires them to that data, so it must come after SetUp and before the first step. The tests
 * reach cells by level coordinate through At and read the buildings' effects from the hero's call
 * list. The fixture owns the level data, material, signals and timelines, which the scene uses
 * through plain pointers, so they must live as long as the scene does.
 */
#pragma once
// A small booted level for the city's tests: a 6 x 4 field level with a border ring, the player's city
// with three tiers, a catalogue of three buildings, a site template, a director with a build sequence
// and a hero that records what the buildings give him.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/SignalAsset.h"
#include "Engine/Timeline/SignalReceiver.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/IPlayerCharacter.h"
#include "Game/City/PlayerCity.h"
#include "Game/World/CellState.h"
#include "Game/World/Director.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/LevelGenerationData.h"
#include "Game/World/LevelGenerator.h"
#include "Game/World/LevelManager.h"
#include "Tests/Testing/World.h"

namespace CityTesting {

using Engine::GameObject;
using Engine::Vector2Int;
using Kind = Resource::ResourceType;
using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;

// Records every bonus and piece of equipment, in order ("Health 5", "Equip Sword").
class FakeHero : public Engine::Behaviour, public IPlayerCharacter {
public:
    std::vector<std::string> calls;

    void AddAttackPowerBonus(float v) override { Note("AttackPower", v); }
    void AddAttackSpeedBonus(float v) override { Note("AttackSpeed", v); }
    void AddCriticalChanceBonus(float v) override { Note("CriticalChance", v); }
    void AddCriticalBonus(float v) override { Note("Critical", v); }
    void AddDefenseBonus(float v) override { Note("Defense", v); }
    void AddHarvestSpeedBonus(float v) override { Note("HarvestSpeed", v); }
    void AddMaxHealthBonus(float v) override { Note("Health", v); }
    void AddMoveSpeedBonus(float v) override { Note("MoveSpeed", v); }
    void AddProjectileSpeedBonus(float v) override { Note("ProjectileSpeed", v); }
    void UnlockCriticalStrike() override { calls.push_back("CriticalStrike"); }
    // Equipment templates say what they are by the start of their name.
    EquipmentKind KindOf(const GameObject& equipment) const override {
        // A template named "Sword" matches neither prefix and counts as Held, so a new template's
        // name decides how it is equipped.
        const std::string& name = equipment.name();
        if (name.starts_with("Armor")) return EquipmentKind::Armor;
        if (name.starts_with("Pickaxe")) return EquipmentKind::HarvestTool;
        return EquipmentKind::Held;
    }
    // Noted apart from Equip, so a test can tell "Switcher Sword" from "Equip Sword" and check
    // which came first.
    void AddEquipment(GameObject& equipment) override { calls.push_back("Switcher " + equipment.name()); }
    void Equip(GameObject& equipment) override { calls.push_back("Equip " + equipment.name()); }

private:
    // Uses the game's own number format, so expected strings such as "Health 5" follow any change
    // to FormatValue.
    void Note(const std::string& stat, float value) {
        calls.push_back(stat + " " + BuildingUpgrade::FormatValue(value));
    }
};

class CityWorld : public Engine::Testing::World {
protected:
    // These ids join the two halves of the data: a cell record's constructionDataKey selects the
    // catalogue entry with the same identifier.
    static constexpr int kFarm = 101;
    static constexpr int kQuarry = 102;
    static constexpr int kForge = 104;

    void SetUp() override {
        World::SetUp();
        cellTemplate = &GameObject::CreateTemplate("Cell");
        cellTemplate->AddComponent<HexCell>();
        cellTemplate->AddComponent<CellState>();
        cellTemplate->AddComponent<Engine::MeshFilter>();
        // Two material slots, both filled with the fixture's single material.
        cellTemplate->AddComponent<Engine::MeshRenderer>().sharedMaterials = {&material, &material};
        pebbles = &GameObject::CreateTemplate("Pebbles");

        farm = &BuildingTemplate("Farm", std::make_unique<HealthUpgrade>());
        quarry = &BuildingTemplate("Quarry", std::make_unique<DefenseUpgrade>());
        // Built apart from the other upgrades because its fields belong to the concrete type; once
        // moved into the Forge template, sword is empty and must not be used.
        auto sword = std::make_unique<EquipmentTechnology>();
        swordTemplate = &GameObject::CreateTemplate("Sword");
        sword->equipment = swordTemplate;
        sword->displayString = "Sword Unlocked";
        forge = &BuildingTemplate("Forge", std::move(sword));

        // The building templates have to exist by now, since each record stores a pointer to one.
        auto catalogue = std::make_unique<ConstructionDataList>();
        catalogue->upgradesConstructionDatas = {Record(kFarm, "Farm", farm, {{Kind::AppleWood, 3}}),
                                                Record(kQuarry, "Quarry", quarry, {{Kind::Stone, 2}})};
        // The Forge is the one building that costs two kinds of resource, one Stone and one Topaz,
        // so it covers mixed payments.
        catalogue->technologiesConstructionDatas = {
            Record(kForge, "Forge", forge, {{Kind::Stone, 1}, {Kind::Topaz, 1}})};
        // Registering hands the catalogue over; list only points at it, so tests can adjust the
        // entries in place.
        list = &Engine::Resources::Register("Quorvel/ConstructionDataList", std::move(catalogue));

        siteTemplate = &GameObject::CreateTemplate("Site");
        auto& payment = siteTemplate->AddComponent<ResourcesContainer>();
        payment.initializeExternally = true;
        auto& site = siteTemplate->AddComponent<ConstructionSite>();
        site.paymentContainer = &payment;
        site.spawnTimer = 0.5f;

        // The size comes first and the refresh second, because SetRecord writes into cellData at
        // an index that depends on both.
        level.levelSize = {6, 4};
        level.RefreshData(Terrain::Type::Field);
        // Tier 1 holds the city cells (1, 1) and (2, 1); tier 2 the row below; tier 3 one cell.
        SetRecord({1, 1}, 1, 1, 0);
        SetRecord({2, 1}, 1, 1, kFarm);
        SetRecord({1, 2}, 0, 2, kQuarry);
        SetRecord({2, 2}, 0, 2, kFarm);
        SetRecord({3, 1}, 0, 3, kForge);
        SetRecord({4, 2}, 0, -1, kFarm);  // a key on a cell without a tier is not used
    }

    GameObject& BuildingTemplate(const std::string& name, std::unique_ptr<BuildingUpgrade> upgrade) {
        GameObject& made = GameObject::CreateTemplate(name);
        made.AddComponent<Building>().upgrade = std::move(upgrade);
        return made;
    }

    // The title doubles as the building name, so the two cannot be told apart in tests using these
    // records.
    static ConstructionData Record(int id, const std::string& title, GameObject* building,
                                   std::vector<Cost> costs) {
        ConstructionData data;
        data.identifier = id;
        data.title = title;
        data.buildingName = title;
        data.prefabBuilding = building;
        data.costs = std::move(costs);
        return data;
    }

    void SetRecord(Vector2Int at, int city, int tier, int key) {
        // A reference into the level's array, so the writes change the level itself. They must
        // happen before boot to have any effect on the generated cells.
        LevelGenerationData::CellData& record = level.cellData[level.GetIndex(at)];
        record.cityId = city;
        record.tierId = tier;
        record.constructionDataKey = key;
    }

    // The scene: hero, grid, generator, the city with its tiers, a director, the level manager last.
    void MakeScene(bool borders = true) {
        hero = &Make("Hero").AddComponent<FakeHero>();
        grid = &Make("Grid").AddComponent<HexGrid>();
        grid->cellPrefab = cellTemplate;
        generator = &Make("Generator").AddComponent<LevelGenerator>();
        generator->levelGenerationData = &level;
        // At reads this flag back to choose its shift, so it must not change once the grid is
        // generated.
        generator->createBorders = borders;
        generator->cellProps = {{Terrain::Type::Field, pebbles}};
        city = &Make("City").AddComponent<PlayerCity>();
        city->prefabConstructionSite = siteTemplate;
        // The city gets a copy: a test that wants other tiers changes tierList before MakeScene,
        // or the city's own list after it.
        city->tierList = tierList;
        MakeDirector();
        manager = &Make("Level").AddComponent<LevelManager>();
        manager->grid = grid;
    }

    // A build sequence of one second: started, the hit at 0.5 s, finished at 1 s.
    void MakeDirector() {
        started = std::make_unique<Engine::SignalAsset>("ConstructionTimelineStarted");
        hit = std::make_unique<Engine::SignalAsset>("ConstructionHit");
        finished = std::make_unique<Engine::SignalAsset>("ConstructionTimelineFinished");
        timeline = std::make_unique<Engine::TimelineAsset>("Build");
        timeline->duration = 1.0;
        // At 0.5 s, for example, the player passes the hit marker, the track's bound object
        // receives the signal, and its receiver calls ConstructionHit on the director.
        timeline->AddTrack("Signals", Engine::TimelineTrackKind::Signal).markers = {
            {0.0, started.get()}, {0.5, hit.get()}, {1.0, finished.get()}};
        GameObject& directorObject = Make("Director");
        director = &directorObject.AddComponent<Director>();
        auto& receiver = directorObject.AddComponent<Engine::SignalReceiver>();
        // Methods are bound by name, so each string must match a method that Director exposes.
        receiver.AddReaction(*started, *director, "ConstructionTimelineStarted");
        receiver.AddReaction(*hit, *director, "ConstructionHit");
        receiver.AddReaction(*finished, *director, "ConstructionTimelineFinished");
        auto& player = Make("Build Sequence").AddComponent<Engine::PlayableDirector>();
        // The sequence must wait for the director to start it, not run when the level boots.
        player.playOnAwake = false;
        player.playableAsset = timeline.get();
        // The key must equal the track's name, or the signals reach no receiver.
        player.SetGenericBinding("Signals", &directorObject);
        director->buildUpgradeDirector = &player;
    }

    // The grid cell of a level coordinate (shifted by the border ring).
    HexCell* At(Vector2Int levelCoordinate) const {
        // With the ring, level cell (2, 1) is grid cell (3, 2); without it, both are (2, 1). Needs
        // the generator and grid from MakeScene.
        const Vector2Int shift = generator->createBorders ? Vector2Int{1, 1} : Vector2Int{0, 0};
        return grid->GetCell(levelCoordinate + shift);
    }

    static std::vector<Vector2Int> Coordinates(const std::vector<HexCell*>& cells) {
        std::vector<Vector2Int> out;
        // A null cell becomes (-1, -1) instead of being skipped, so positions in the result still
        // match the input. The values are grid coordinates, with the border shift included.
        for (const HexCell* cell : cells) out.push_back(cell ? cell->Coordinate() : Vector2Int{-1, -1});
        return out;
    }

    static bool PropsShown(const HexCell* cell) {
        const auto* state = cell->GetComponent<CellState>();
        // One active prop is enough, and a cell without props counts as not shown. The reference
        // is checked first because a prop may be gone; activeSelf ignores whether a parent is
        // inactive.
        for (const auto& props : state->CellProps())
            if (props.get() && props->activeSelf()) return true;
        return false;
    }

    Engine::Material material;
    LevelGenerationData level;
    std::vector<PlayerCity::Tier> tierList = {{1, 0, {}, {}}, {2, 1, {}, {}}, {3, 2, {}, {}}};
    // None of these pointers own anything. The templates and list are set by SetUp, the scene
    // objects from hero on by MakeScene, and they are null before that.
    GameObject* cellTemplate = nullptr;
    GameObject* pebbles = nullptr;
    GameObject* farm = nullptr;
    GameObject* quarry = nullptr;
    GameObject* forge = nullptr;
    GameObject* swordTemplate = nullptr;
    GameObject* siteTemplate = nullptr;
    ConstructionDataList* list = nullptr;
    FakeHero* hero = nullptr;
    HexGrid* grid = nullptr;
    LevelGenerator* generator = nullptr;
    PlayerCity* city = nullptr;
    Director* director = nullptr;
    LevelManager* manager = nullptr;
    std::unique_ptr<Engine::SignalAsset> started, hit, finished;
    std::unique_ptr<Engine::TimelineAsset> timeline;
};

}  // namespace CityTesting
