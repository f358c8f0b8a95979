// Construction records and the catalogue's lookups.
#include <gtest/gtest.h>

#include <set>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Game/City/ConstructionData.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/City/UpgradeDataList.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::GameObject;
using Kind = Resource::ResourceType;

// Checks how construction records are found by key, name and building, and how single records
// copy, compare and validate themselves. SetUp fills a catalogue of two upgrade and three
// technology records, with one key used twice and one record lacking a building, so that search
// order and null handling show in the results. Buildings are templates, and the lookups work from
// a template, from a spawned instance or from its name. The last two tests use fresh records and a
// separate list of upgrade names instead of the catalogue.
class ConstructionDataTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        farm = &GameObject::CreateTemplate("Farm");
        forge = &GameObject::CreateTemplate("Forge");
        farmhouse = &GameObject::CreateTemplate("FarmHouse");
        list.upgradesConstructionDatas = {Record(11, "Farm", farm), Record(12, "Farmhouse", farmhouse)};
        // A record present in both lists, and a record without a building.
        list.technologiesConstructionDatas = {Record(21, "Forge", forge), Record(11, "Farm again", farm),
                                              Record(22, "Plan", nullptr)};
    }

    // Each record gets a cost of 3 stone, so a record made here without a building is invalid for
    // that reason alone.
    static ConstructionData Record(int id, const char* title, GameObject* building) {
        ConstructionData data;
        data.identifier = id;
        data.title = title;
        data.prefabBuilding = building;
        data.costs = {{Kind::Stone, 3}};
        return data;
    }

    ConstructionDataList list;
    GameObject* farm = nullptr;
    GameObject* forge = nullptr;
    GameObject* farmhouse = nullptr;
};

TEST_F(ConstructionDataTest, KeysAndNamesResolveUpgradesFirst) {
    ASSERT_NE(list.RetrieveConstructionData(11), nullptr);
    EXPECT_EQ(list.RetrieveConstructionData(11)->Title(), "Farm") << "the upgrade list is searched first";
    EXPECT_EQ(list.RetrieveConstructionData(21)->Title(), "Forge");
    EXPECT_EQ(list.RetrieveConstructionData(99), nullptr);
    EXPECT_TRUE(list.KeyExist(22));
    EXPECT_FALSE(list.KeyExist(0));

    struct NameCase {
        int key;
        const char* name;
    };
    // A key that no record holds, such as 404, still yields a name that can be shown.
    for (const NameCase& c : {NameCase{0, ""}, NameCase{12, "Farmhouse"}, NameCase{404, "Unknown"}})
        EXPECT_EQ(list.GetNameFromKey(c.key), c.name) << c.key;
    EXPECT_EQ(list.GetKeyFromName("Forge"), 21);
    // A failed search returns 0, which works as "no key" because KeyExist(0) is false and new
    // records do not draw 0.
    EXPECT_EQ(list.GetKeyFromName("Nothing"), 0);

    const auto all = list.AllConstructionsData();
    // The two lists are joined without removing duplicates: 2 upgrades and 3 technologies give 5
    // entries, with key 11 among them twice.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0]->Identifier(), 11);
    EXPECT_EQ(all[2]->Identifier(), 21) << "upgrades, then technologies";
}

TEST_F(ConstructionDataTest, SpawnedBuildingsFindTheirRecord) {
    GameObject& spawned = Engine::Instantiate(*forge);
    ASSERT_EQ(spawned.name(), "Forge(Clone)");
    // The flag makes the lookup ignore the "(Clone)" suffix that instantiating adds. Without it
    // the full name "Forge(Clone)" is compared and matches no building.
    EXPECT_EQ(list.GetKeyFromPrefabBuildingName(spawned.name(), true), 21);
    EXPECT_EQ(list.GetKeyFromPrefabBuildingName(spawned.name(), false), 0);
    // A copy of a copy carries the suffix twice, so removing it only once would leave
    // "Farm(Clone)" and miss the record.
    EXPECT_EQ(list.GetKeyFromPrefabBuildingName("Farm(Clone)(Clone)", true), 11);
    // "Plan" is the title of record 22, not the name of a building, and titles play no part in
    // this search.
    EXPECT_EQ(list.GetKeyFromPrefabBuildingName("Plan", true), 0) << "records without a building are skipped";

    EXPECT_EQ(list.GetConstructionFromBuildingPrefab(forge)->Identifier(), 21);
    // Record 22 holds a null building, yet a null argument must not match it.
    EXPECT_EQ(list.GetConstructionFromBuildingPrefab(nullptr), nullptr);
    EXPECT_EQ(list.GetConstructionFromBuildingInstance(spawned)->Identifier(), 21);
    // A name that begins with another template's name is not that template's building.
    GameObject& farmhouseCopy = Engine::Instantiate(*farmhouse);
    EXPECT_EQ(list.GetConstructionFromBuildingInstance(farmhouseCopy)->Identifier(), 12);
}

TEST_F(ConstructionDataTest, RecordsCopyTheirCostsAndJudgeTheirValidity) {
    ConstructionData original = Record(5, "Mill", farm);
    original.SetCosts({{Kind::AppleWood, 4}, {Kind::Coin, 2}});
    auto costs = original.Costs();
    // The change is made to the returned list; if that list were shared, the record's own price
    // would rise from 4 to 100.
    costs[0].amount = 100;
    EXPECT_EQ(original.Costs()[0].amount, 4) << "Costs hands out a copy";

    const ConstructionData copy(original);
    EXPECT_EQ(copy.Identifier(), 5);
    EXPECT_EQ(copy.Costs(), original.Costs());
    EXPECT_TRUE(copy.IsSame(original));
    EXPECT_TRUE(ConstructionData::IsValid(&copy));

    ConstructionData noCost = Record(6, "Free", farm);
    noCost.SetCosts({});
    EXPECT_FALSE(ConstructionData::IsValid(&noCost));
    EXPECT_FALSE(ConstructionData::IsValid(&list.technologiesConstructionDatas[2])) << "no building";
    EXPECT_FALSE(ConstructionData::IsValid(nullptr));
    // Key and title agree with the original here, while building and costs differ, so a matching
    // key is not enough to be the same record.
    EXPECT_FALSE(Record(5, "Mill", forge).IsSame(original));
}

TEST_F(ConstructionDataTest, NewRecordsDrawNonZeroKeysAndDefaults) {
    std::set<int> keys;
    for (int i = 0; i < 50; ++i) {
        ConstructionData fresh;
        EXPECT_NE(fresh.Identifier(), 0);
        keys.insert(fresh.Identifier());
    }
    // Keys are drawn without checking earlier ones, so a few repeats are tolerated: at least 41 of
    // the 50 must differ.
    EXPECT_GT(keys.size(), 40u);
    const ConstructionData fresh;
    EXPECT_EQ(fresh.Title(), "New Construction Data");
    EXPECT_EQ(fresh.ConstructionEffectColor(), Engine::Color::white());
    EXPECT_TRUE(fresh.Costs().empty());
    EXPECT_NE(ConstructionDataList().Key(), 0);
}

TEST_F(ConstructionDataTest, UpgradeDisplayNamesAreLookedUpByTypeName) {
    UpgradeDataList upgrades;
    upgrades.upgradeList = {{"HealthUpgrade", "Health"}, {"SpeedUpgrade", "Speed"}};
    EXPECT_EQ(upgrades.GetUpgradeDisplayNameFromTypeName("SpeedUpgrade"), "Speed");
    // An unknown type name gives an empty optional as well as an error in the log, so a caller can
    // tell it from a real name.
    EXPECT_EQ(upgrades.GetUpgradeDisplayNameFromTypeName("Nothing"), std::nullopt);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error,
                                   "No matching upgrade display name found for type name \"Nothing\""));
}

}  // namespace
