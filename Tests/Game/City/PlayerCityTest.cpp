// The player's city: seeding at boot, tiers and their unlocking, what may be built where, and the load
// that restores buildings and sites in the boot's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/World/LevelEvents.h"
#include "Tests/Game/City/CityWorld.h"

namespace CityTesting {
namespace {

using Events = Vandrel::Events;

// Hands the city a save when the level's end event comes, as the save manager does.
class SaveStandIn : public Engine::Behaviour {
public:
    std::vector<PlayerCity::SavedBuilding> buildings;
    std::vector<PlayerCity::SavedSite> sites;
    std::vector<std::string>* journal = nullptr;

    // Registered in Awake so that the component already listens when the boot reaches its end
    // event. The journal must be set before that, since Load writes to it without a check.
    void Awake() override { Events::RegisterEvent(Events::LevelInitializationEnd, this, &SaveStandIn::Load); }
    void OnDestroy() override {
        Events::UnregisterEvent(Events::LevelInitializationEnd, this, &SaveStandIn::Load);
    }
    void Load() {
        journal->push_back("load");
        // The city is looked up at the moment of the load, not kept, so a test may replace it in
        // between. Without a city the load is only noted in the journal.
        if (auto* city = Engine::FindObjectOfType<PlayerCity>()) city->Load(buildings, sites);
    }
};

class PlayerCityTest : public CityWorld {
protected:
    // Writes down what the city and its territory announce, with the props state of the cells asked about.
    void Listen() {
        city->OnTierUnlock.Add([this](int32_t tier) { journal.push_back("unlock " + std::to_string(tier)); });
        city->Territory().OnTerritoryChange.Add(
            [this] { journal.push_back("territory " + std::to_string(city->Territory().Count())); });
        city->OnStartConstruction.Add([this](ConstructionSite&) { journal.push_back("site"); });
        // OnApply is static and shared by all upgrades, so handlers from elsewhere are removed
        // before this one is added.
        BuildingUpgrade::OnApply.Clear();
        BuildingUpgrade::OnApply.Add(
            [this](BuildingUpgrade& u) { journal.push_back("apply " + u.TypeName()); });
    }

    void TearDown() override {
        // The handler captures this fixture. Left in the static event, it would be called on a
        // destroyed object by the next upgrade applied.
        BuildingUpgrade::OnApply.Clear();
        CityWorld::TearDown();
    }

    std::vector<std::string> journal;
};

// The parameter says whether the scene is made with the ring of border cells around the level.
class PlayerCitySeedingTest : public PlayerCityTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerCitySeedingTest, TheBootSeedsTerritoryTiersAndConstructionsShiftedByTheBorderRing) {
    {
        const bool borders = GetParam();
        MakeScene(borders);
        Step();
        // At() takes level coordinates while Coordinates() reports grid coordinates. With the
        // ring, level (2, 1) is grid (3, 2); without it the two are the same.
        const Vector2Int shift = borders ? Vector2Int{1, 1} : Vector2Int{0, 0};
        EXPECT_EQ(Coordinates(city->Territory().Possessed()),
                  (std::vector<Vector2Int>{Vector2Int{1, 1} + shift, Vector2Int{2, 1} + shift}));
        EXPECT_EQ(At({1, 1})->GetComponent<CellState>()->Owner(), city);
        EXPECT_EQ(city->TierIds(), (std::vector<int32_t>{1, 3, 2})) << "in the order the level names them";
        EXPECT_EQ(Coordinates(city->GetTierCells(2)),
                  (std::vector<Vector2Int>{Vector2Int{1, 2} + shift, Vector2Int{2, 2} + shift}));
        EXPECT_EQ(city->GetCellTier(At({3, 1})), 3);
        // -1 means that a cell belongs to no tier.
        EXPECT_EQ(city->GetCellTier(At({4, 2})), -1);

        ASSERT_TRUE(city->GetConstructionData(At({2, 1})).has_value());
        EXPECT_EQ(city->GetConstructionData(At({2, 1}))->Identifier(), kFarm);
        EXPECT_EQ(city->GetConstructionData(At({1, 2}))->Identifier(), kQuarry);
        EXPECT_FALSE(city->GetConstructionData(At({4, 2})).has_value()) << "a key without a tier is not used";
        EXPECT_FALSE(city->GetConstructionData(At({1, 1})).has_value());

        EXPECT_EQ(city->ActiveTiers(), (std::vector<int32_t>{1})) << "tier 1 costs no building";
        // The key on the cell without a tier is passed over silently; it is not an error in the
        // level.
        EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Borders, PlayerCitySeedingTest, ::testing::Bool());

TEST_F(PlayerCityTest, TiersTheListLacksAreAddedUnlockedAndAllTiersUnlockWithoutAList) {
    // The level names tiers 1, 3 and 2, but the list only has 2. The missing 1 and 3 are appended
    // with a count of 0, giving the order 2, 1, 3, and a count of 0 unlocks them during the boot.
    tierList = {{2, 3, {}, {}}};
    MakeScene();
    Listen();
    Step();
    EXPECT_EQ(city->TierList().size(), 3u);
    EXPECT_EQ(city->TierList()[1].tierId, 1) << "appended in the order the level named them";
    EXPECT_EQ(city->TierList()[2].buildingCountToUnlock, 0);
    EXPECT_EQ(city->ActiveTiers(), (std::vector<int32_t>{1, 3}));
    // The city cells join the territory one at a time, each with its own announcement, and the
    // tiers unlock only after both.
    EXPECT_EQ(journal, (std::vector<std::string>{"territory 1", "territory 2", "unlock 1", "unlock 3"}));
    EXPECT_EQ(city->GetNextTierId(), 2);
    // Tier 2 asks for 3 buildings and none stands yet, so all 3 are still missing.
    EXPECT_EQ(city->GetBuildingCountToNextTier(), 3);
}

TEST_F(PlayerCityTest, TheNextTierIsTheCheapestLockedOne) {
    // Tiers 2 and 4 both ask for 2 buildings and tier 3 asks for 5. Tier 2 wins the tie because it
    // stands before 4 in the list, although neither is the first entry.
    tierList = {{3, 5, {}, {}}, {2, 2, {}, {}}, {4, 2, {}, {}}};
    MakeScene();
    // Before the boot nothing is active: the lowest count wins, ties keep list order.
    EXPECT_EQ(city->GetNextTierId(), 2);
    Step();
    EXPECT_EQ(city->ActiveTiers(), (std::vector<int32_t>{1}));
    EXPECT_EQ(city->GetNextTierId(), 2);
    EXPECT_TRUE(city->IsNextTier(2));
    EXPECT_FALSE(city->IsNextTier(3));
    EXPECT_TRUE(city->IsInNextTier(At({1, 2})));
}

TEST_F(PlayerCityTest, WithEveryTierUnlockedNoBuildingIsStillNeeded) {
    level.RefreshData(Terrain::Type::Field);
    SetRecord({1, 1}, 1, 1, 0);
    tierList = {{1, 0, {}, {}}};
    MakeScene();
    Step();
    // -1 is the answer when no locked tier is left, and the building count must then be 0, not a
    // number worked out from a tier that does not exist.
    EXPECT_EQ(city->GetNextTierId(), -1);
    EXPECT_EQ(city->GetBuildingCountToNextTier(), 0) << "no tier left";
}

// The hard spot of a load: tiers unlock and the territory grows as each saved building registers, the
// sites come after the buildings, and props are cleared on every active tier at the end.
TEST_F(PlayerCityTest, TheLoadRegistersBuildingsThenSitesInTheBootsOrder) {
    // Tiers 2 and 3 both ask for one building, so the single farm in the save unlocks the two of
    // them in one go, while the load is still running.
    tierList = {{1, 0, {}, {}}, {2, 1, {}, {}}, {3, 1, {}, {}}};
    MakeScene();
    auto& save = Make("Save").AddComponent<SaveStandIn>();
    save.journal = &journal;
    save.buildings = {{farm, {3, 2}}};  // level (2, 1) with the border ring
    // The payment entry reads as kind, full cost and amount paid: 1 of 2 stones. The site is
    // therefore restored unfinished.
    save.sites = {{&list->upgradesConstructionDatas[1], {2, 3}, {{Kind::Stone, 2, 1}}}};
    Listen();
    Events::RegisterEvent(Events::LevelInitializationPostEnd, &save, &SaveStandIn::OnDestroy);
    // Looks at a tier 3 cell during each unlock event. Props are hidden after the event, so unlock
    // 2 still sees them shown although it is the unlock that hides them; unlock 3 is the first to
    // see the result.
    city->OnTierUnlock.Add([this](int32_t) {
        journal.push_back(std::string("tier 3 props ") + (PropsShown(At({3, 1})) ? "shown" : "hidden"));
    });
    Step();

    EXPECT_EQ(journal, (std::vector<std::string>{
                           "territory 1", "territory 2",  // the city cells, at boot
                           "unlock 1", "tier 3 props shown", "load",
                           // Each unlock hides the props of the next tier still locked, after its event.
                           "unlock 2", "tier 3 props shown", "unlock 3", "tier 3 props hidden", "site"}))
        << "no upgrade is announced for a restored building; (2, 1) was a city cell already";
    // The farm stands on a city cell, which the territory holds since the boot. Adding it again
    // only warns, and the building is registered all the same.
    EXPECT_EQ(console().Messages(Engine::LogType::Warning),
              (std::vector<std::string>{"The cell is already possessed by the territory"}));
    EXPECT_EQ(city->LastUnlockedTierId(), 3);
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"Health 5"})) << "the bonus is applied silently";
    EXPECT_TRUE(city->IsBuilded(At({2, 1})));
    ASSERT_EQ(city->ConstructionSites().size(), 1u);
    EXPECT_EQ(city->ConstructionSites()[0].cell.get(), At({1, 2}));
    EXPECT_EQ(city->ConstructionSites()[0].site->PaymentContainer()->GetCurrentAmount(Kind::Stone), 1);
    // One cell from each of the three tiers, all of them active by now.
    for (const Vector2Int c : {Vector2Int{1, 1}, {2, 2}, {3, 1}})
        EXPECT_FALSE(PropsShown(At(c))) << c.x << ", " << c.y;
    EXPECT_TRUE(PropsShown(At({4, 2}))) << "cells outside the tiers keep their props";
}

TEST_F(PlayerCityTest, ALoadSkipsWhatItCannotPlaceAndClampsSavedPayments) {
    MakeScene();
    auto& save = Make("Save").AddComponent<SaveStandIn>();
    save.journal = &journal;
    const ConstructionData& quarryData = list->upgradesConstructionDatas[1];
    const ConstructionData& forgeData = list->technologiesConstructionDatas[0];
    // One good entry and two that cannot be placed: coordinates outside the grid and a missing
    // prefab. Each bad entry costs one error and must not stop those after it.
    save.buildings = {{farm, {3, 2}}, {farm, {40, 40}}, {nullptr, {2, 2}}};
    save.sites = {
        {&quarryData, {3, 2}, {}},                      // where a building stands
        {&quarryData, {2, 3}, {{Kind::Stone, 2, 99}}},  // paid beyond its cost: built at once
        {&forgeData, {4, 2}, {{Kind::Stone, 9, -4}, {static_cast<Kind>(42), 1, 1}, {Kind::Topaz, 1, 5}}},
        {nullptr, {3, 3}, {}},
    };
    Step();

    // The errors come in the order of the entries, buildings before sites. The overpaid quarry
    // causes none, since too large an amount is simply cut to the cost.
    EXPECT_EQ(console().Messages(Engine::LogType::Error),
              (std::vector<std::string>{"Unable to retrieve cell (40, 40)",
                                        "Unable to retrieve the building prefab",
                                        "Save Data Incoherency, Should be fixed on relaunch",
                                        "Unknown resource kind 42 in the saved payment of Forge"}));
    // The farm, plus the quarry whose 99 stones were cut to the 2 it costs and completed it.
    EXPECT_EQ(city->BuildingCount(), 2);
    EXPECT_TRUE(city->IsBuilded(At({1, 2}))) << "a complete payment restores the building";
    ASSERT_EQ(city->ConstructionSites().size(), 1u);
    ResourcesContainer* payment = city->ConstructionSites()[0].site->PaymentContainer();
    // The forge's payment shows three repairs in one site: -4 stones become 0, the unknown kind 42
    // is left out with an error, and 5 topaz become 1.
    EXPECT_EQ(payment->GetCurrentAmount(Kind::Stone), 0) << "a negative amount is no payment";
    EXPECT_EQ(payment->GetCurrentAmount(Kind::Topaz), 1) << "clamped to the slot's room";
    // The topaz is paid in full but the stones are not, so the forge stays a site.
    EXPECT_FALSE(city->IsBuilded(At({3, 1})));
}

TEST_F(PlayerCityTest, ConstructibleCellsAreReachableFreeWalkableAndWithoutResource) {
    // Tiers 1 and 2 are open from the start. Tier 3 asks for 9 buildings, so the one built below
    // cannot unlock it.
    tierList = {{1, 0, {}, {}}, {2, 0, {}, {}}, {3, 9, {}, {}}};
    MakeScene();
    Step();
    // The resource is set straight on the cell's state, which turns an otherwise free cell of an
    // open tier into a resource node.
    At({2, 2})->GetComponent<CellState>()->cellResource = Kind::Stone;
    ASSERT_NE(city->CreateConstructionSite(*At({1, 1}), list->upgradesConstructionDatas[0], false), nullptr);
    city->ConstructBuilding(*farm, *At({2, 1}));
    struct Case {
        Vector2Int at;
        bool constructible;
        const char* why;
    };
    // One row for each reason to refuse a cell, next to one that passes. The text is printed when
    // a row fails.
    for (const Case& c :
         {Case{{1, 2}, true, "free cell of an active tier"}, Case{{2, 2}, false, "a resource node"},
          Case{{1, 1}, false, "a site"}, Case{{2, 1}, false, "a building"},
          Case{{3, 1}, false, "a locked tier"}, Case{{4, 2}, false, "no tier"}})
        EXPECT_EQ(city->IsConstructible(At(c.at)), c.constructible) << c.why;
    // Grid (2, 3) is level (1, 2), the one row above that is constructible.
    EXPECT_EQ(Coordinates(city->RetrieveAllConstructibleCells()), (std::vector<Vector2Int>{{2, 3}}));
    // The locked tier is enforced on creation too: the call returns null, so callers have to check
    // the result.
    EXPECT_EQ(city->CreateConstructionSite(*At({3, 1}), list->upgradesConstructionDatas[0], false), nullptr);
    // IsBuiltUpon also counts a site, IsBuilded only a finished building. Use the first to ask
    // whether a cell is occupied.
    EXPECT_TRUE(city->IsBuiltUpon(At({1, 1})));
    EXPECT_FALSE(city->IsBuilded(At({1, 1})));
}

TEST_F(PlayerCityTest, WithoutTiersOnlyTheRingAroundTheTerritoryIsReachable) {
    // With all tier ids at -1 and an empty list the city has no tiers at all, and reach is decided
    // by the territory instead: (3, 1) touches city cell (2, 1), while (5, 3) is too far away.
    for (int i = 0; i < level.GetCellDataSize(); ++i) level.cellData[i].tierId = -1;
    tierList = {};
    MakeScene();
    Step();
    EXPECT_TRUE(city->ActiveTiers().empty());
    EXPECT_FALSE(city->IsCellReachableForConstruction(At({1, 1}))) << "inside the territory";
    EXPECT_TRUE(city->IsCellReachableForConstruction(At({3, 1})));
    EXPECT_FALSE(city->IsCellReachableForConstruction(At({5, 3})));
}

TEST_F(PlayerCityTest, ConstructionDataAreCopiesRepricedByTheirTiersOverride) {
    // Overrides belong to a tier and are looked up by title. The quarry's cell is in this tier, so
    // its price becomes 7 coins; the cell at (2, 2) is in the same tier but its title has no
    // entry, so it keeps its own price.
    tierList[1].costOverrides = {{"Quarry", {{Kind::Coin, 7}}}, {"Mill", {{Kind::Ruby, 1}}}};
    MakeScene();
    Step();
    auto quarryCell = city->GetConstructionData(At({1, 2}));
    EXPECT_EQ(quarryCell->Costs(), (std::vector<Cost>{{Kind::Coin, 7}}));
    EXPECT_EQ(city->GetConstructionData(At({2, 2}))->Costs(), (std::vector<Cost>{{Kind::AppleWood, 3}}))
        << "no override for this title";
    // Emptying the costs of the returned copy must not reach the city's own data, which the next
    // call reads again.
    quarryCell->SetCosts({});
    EXPECT_EQ(city->GetConstructionData(At({1, 2}))->Costs().size(), 1u) << "each call gives a new copy";

    // A record without a building prefab counts as invalid.
    ConstructionData invalid = Record(7, "Nothing", nullptr, {});
    // The reasons add up in one message: (3, 1) is both taken and given invalid data. Null data is
    // reported with an empty title, and a null cell logs no error, which leaves three messages for
    // four calls.
    city->AddConstructionData(&list->upgradesConstructionDatas[0], At({1, 2}));
    city->AddConstructionData(&invalid, At({3, 1}));
    city->AddConstructionData(nullptr, At({4, 1}));
    city->AddConstructionData(&invalid, nullptr);
    EXPECT_EQ(
        console().Messages(Engine::LogType::Error),
        (std::vector<std::string>{"Error on Cell: (2, 3) with data Farm [AlreadyContains]",
                                  "Error on Cell: (4, 2) with data Nothing [AlreadyContains][InvalidData]",
                                  "Error on Cell: (5, 2) with data  [InvalidData]"}));
}

TEST_F(PlayerCityTest, DependenciesAndLinkedTechnologiesGateAConstruction) {
    // The quarry gets two conditions: the farm must stand, and the technology its upgrade is
    // linked to must be owned. Meeting one of them is not enough.
    list->upgradesConstructionDatas[1].constructionDependency = farm;
    quarry->GetComponent<Building>()->upgrade->linkedTechnology = "EquipmentTechnology";
    MakeScene();
    Step();
    EXPECT_TRUE(city->IsUnlocked(At({2, 1})));
    EXPECT_FALSE(city->IsUnlocked(At({1, 2})));
    EXPECT_FALSE(city->IsUnlocked(At({1, 1}))) << "a cell without data";
    city->ConstructBuilding(*farm, *At({2, 1}));
    EXPECT_FALSE(city->IsUnlocked(At({1, 2}))) << "the technology is still missing";
    // A look-alike name made elsewhere is not the dependency.
    GameObject& lookAlike = Make("FarmHouse(Clone)");
    lookAlike.AddComponent<Building>();
    // Building the forge supplies the missing technology, and with the farm already standing the
    // quarry's cell opens.
    city->ConstructBuilding(*forge, *At({3, 1}));
    EXPECT_TRUE(city->IsUnlocked(At({1, 2})));
}

TEST_F(PlayerCityTest, WithoutACatalogueTiersAreSeededWithoutConstructionData) {
    Engine::Resources::UnloadAll();
    Engine::Resources::SetAssetsRoot(dataFolder());  // no authored catalogue either
    MakeScene();
    Step();
    // The assets root is shared by the whole program, so it is put back as soon as the boot is
    // over and before the checks.
    Engine::Resources::SetAssetsRoot({});
    EXPECT_EQ(console().Messages(Engine::LogType::Error),
              (std::vector<std::string>{"There is no construction data loaded"}));
    // Only the construction data depend on the catalogue. Tiers and territory come from the level
    // and are seeded as usual after the one error.
    EXPECT_EQ(city->GetCellTier(At({2, 1})), 1);
    EXPECT_FALSE(city->GetConstructionData(At({2, 1})).has_value());
    EXPECT_EQ(city->Territory().Count(), 2);
}

// What the city saves comes back the same through a load into a freshly booted level.
TEST_F(PlayerCityTest, ASavedCityLoadsBackWithItsBuildingsAndItsPartlyPaidSite) {
    MakeScene();
    Step();
    city->ConstructBuilding(*farm, *At({2, 1}));
    // The quarry's data are put on a cell other than their own, so the save has to record what the
    // site builds; looking it up from the cell would give something else.
    ConstructionSite* site =
        city->CreateConstructionSite(*At({2, 2}), *city->GetConstructionData(At({1, 2})), false);
    ASSERT_NE(site, nullptr);
    site->PaymentContainer()->AddResource(Kind::Stone, 1);
    std::vector<PlayerCity::SavedBuilding> buildings;
    std::vector<PlayerCity::SavedSite> sites;
    city->Save(buildings, sites);
    ASSERT_EQ(buildings.size(), 1u);
    // The saved entry names the prefab, not the instance in the scene, because the instance does
    // not outlive the city.
    EXPECT_EQ(buildings[0].buildingTemplate, farm);
    EXPECT_EQ(buildings[0].coordinates, (Vector2Int{3, 2}));
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].data->Identifier(), kQuarry);
    EXPECT_EQ(sites[0].coordinates, (Vector2Int{3, 3}));
    ASSERT_EQ(sites[0].payment.size(), 1u);
    EXPECT_EQ(sites[0].payment[0].Current(), 1);

    auto& save = Make("Save").AddComponent<SaveStandIn>();
    save.journal = &journal;
    save.buildings = buildings;
    std::vector<PlayerCity::SavedSite> restored;
    // The data are fetched again from the catalogue by identifier, so the restored entries rely on
    // nothing that belonged to the old city.
    for (const PlayerCity::SavedSite& saved : sites)
        restored.push_back(
            {list->RetrieveConstructionData(saved.data->Identifier()), saved.coordinates, saved.payment});
    save.sites = restored;
    // The old city must be gone at once: Load searches for a city by type and could otherwise find
    // this one instead of its successor.
    Engine::DestroyImmediate(&city->gameObject());
    city = &Make("City").AddComponent<PlayerCity>();
    city->prefabConstructionSite = siteTemplate;
    city->tierList = tierList;
    // The boot is repeated by hand, and its order matters: prefab and tier list first, then the
    // seeding from the level, then the load. The end event has already passed, so Load is called
    // directly.
    manager->InitializePlayerCity(city, level, true);
    city->Initialize();
    save.Load();
    EXPECT_EQ(Coordinates({city->RetrieveBuildingOnCell(At({2, 1}))->Cell()}),
              (std::vector<Vector2Int>{{3, 2}}));
    ASSERT_EQ(city->ConstructionSites().size(), 1u);
    EXPECT_EQ(city->ConstructionSites()[0].cell.get(), At({2, 2}));
    EXPECT_EQ(city->ConstructionSites()[0].site->PaymentContainer()->GetCurrentAmount(Kind::Stone), 1);
    // Tier 2 was not saved as such; it unlocks again because the restored farm is registered. The
    // unfinished site does not count as a building.
    EXPECT_EQ(city->ActiveTiers(), (std::vector<int32_t>{1, 2}));
}

TEST(TierOverrides, MatchTheTitleExactly) {
    // "Farm" is the beginning of "FarmHouse" and stands first, so a search by prefix would return
    // the coins. Upper and lower case count too, and an empty result means that no override
    // applies.
    PlayerCity::Tier tier{2, 0, {}, {{"Farm", {{Kind::Coin, 1}}}, {"FarmHouse", {{Kind::Ruby, 2}}}}};
    ConstructionData house;
    house.title = "FarmHouse";
    EXPECT_EQ(tier.GetCostOverride(house), (std::vector<Cost>{{Kind::Ruby, 2}}));
    house.title = "Farmhouse";
    EXPECT_TRUE(tier.GetCostOverride(house).empty());
}

}  // namespace
}  // namespace CityTesting
