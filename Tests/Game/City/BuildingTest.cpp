// Buildings and what they give: every upgrade applied once per registration, technologies, the texts the
// panels show, and which template a building was made from.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Instantiate.h"
#include "Tests/Game/City/CityWorld.h"

namespace CityTesting {
namespace {

// Keeps a log of the upgrades announced during a test. The handler sits in a static event and
// captures this fixture, so the event has to be emptied before the fixture goes away; a handler
// left behind would write into a destroyed vector when a later test applies an upgrade.
class BuildingTest : public CityWorld {
protected:
    void SetUp() override {
        CityWorld::SetUp();
        // Emptying the event before adding the handler means one announcement makes one entry in
        // the log, whatever subscribed earlier in the process.
        BuildingUpgrade::OnApply.Clear();
        BuildingUpgrade::OnApply.Add([this](BuildingUpgrade& u) { applied.push_back(u.TypeName()); });
    }
    void TearDown() override {
        BuildingUpgrade::OnApply.Clear();
        CityWorld::TearDown();
    }

    // Registers a building carrying `upgrade` on the level cell, in play or from a load.
    void Register(std::unique_ptr<BuildingUpgrade> upgrade, Vector2Int at, bool fromLoad) {
        GameObject& made = Make("Building");
        auto& building = made.AddComponent<Building>();
        // The upgrade has to be in place before RegisterBuilding, since the registration is what
        // applies it to the hero. The cell is dereferenced unchecked, so `at` must lie on the
        // level.
        building.upgrade = std::move(upgrade);
        city->RegisterBuilding(building, *At(at), fromLoad);
    }

    // Type names in the order they were announced; tests that register several buildings clear it
    // between cases.
    std::vector<std::string> applied;
};

// Registers each class twice, first in play and then as if loaded. Both ways must give the hero
// the same single bonus and raise the level, but a load stays silent, so a restored city doesn't
// announce its old upgrades again.
TEST_F(BuildingTest, EveryUpgradeGivesItsBonusOnceAndIsAnnouncedOnlyInPlay) {
    struct Case {
        // A factory rather than an upgrade, because Register takes ownership and each case runs
        // once per pass.
        std::function<std::unique_ptr<BuildingUpgrade>()> make;
        const char* typeName;
        const char* heroGets;
    };
    const std::vector<Case> cases = {
        {[] { return std::make_unique<AttackPowerUpgrade>(); }, "AttackPowerUpgrade", "AttackPower 0.125"},
        {[] { return std::make_unique<AttackSpeedUpgrade>(); }, "AttackSpeedUpgrade", "AttackSpeed 0.125"},
        {[] { return std::make_unique<CriticalChanceUpgrade>(); }, "CriticalChanceUpgrade",
         "CriticalChance 0.25"},
        {[] { return std::make_unique<CriticalPowerUpgrade>(); }, "CriticalPowerUpgrade", "Critical 0.3"},
        {[] { return std::make_unique<DefenseUpgrade>(); }, "DefenseUpgrade", "Defense 0.125"},
        {[] { return std::make_unique<HarvestSpeedUpgrade>(); }, "HarvestSpeedUpgrade", "HarvestSpeed 0.15"},
        {[] { return std::make_unique<HealthUpgrade>(); }, "HealthUpgrade", "Health 5"},
        {[] { return std::make_unique<MoveSpeedUpgrade>(); }, "MoveSpeedUpgrade", "MoveSpeed 20"},
        {[] { return std::make_unique<ProjectileSpeedUpgrade>(); }, "ProjectileSpeedUpgrade",
         "ProjectileSpeed 5"},
        {[] { return std::make_unique<CriticalStrikeTechnology>(); }, "CriticalStrikeTechnology",
         "CriticalStrike"},
    };
    MakeScene();
    Step();
    // The in-play pass has to come first. Its buildings stay registered, so a class stands at
    // level 1 after the first pass and at 2 after the second, which is what the level check below
    // expects.
    for (const bool fromLoad : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typeName) + (fromLoad ? " from a load" : " in play"));
            hero->calls.clear();
            applied.clear();
            Register(c.make(), {4, 2}, fromLoad);
            EXPECT_EQ(hero->calls, (std::vector<std::string>{c.heroGets}));
            EXPECT_EQ(applied, fromLoad ? std::vector<std::string>{} : std::vector<std::string>{c.typeName});
            EXPECT_EQ(city->GetUpgradeLevel(c.typeName), fromLoad ? 2 : 1);
        }
    }
    EXPECT_EQ(city->GetUpgradeLevel<HealthUpgrade>(), 2);
    EXPECT_EQ(city->GetBuildingLevel(*city->Buildings().front()), 2) << "counted by the exact class";
    // CriticalStrikeTechnology has been registered twice by now, yet asking for its base class
    // still gives 0: levels are counted per concrete type name, without walking up the hierarchy.
    EXPECT_EQ(city->GetUpgradeLevel("BuildingTechnology"), 0) << "a subclass is not its base";
}

TEST_F(BuildingTest, UpgradeTextsShowTheirValuesInTheShortestForm) {
    auto attack = std::make_unique<AttackPowerUpgrade>();
    auto harvest = std::make_unique<HarvestSpeedUpgrade>();
    auto health = std::make_unique<HealthUpgrade>();
    auto critical = std::make_unique<CriticalPowerUpgrade>();
    auto move = std::make_unique<MoveSpeedUpgrade>();
    auto projectile = std::make_unique<ProjectileSpeedUpgrade>();
    auto defense = std::make_unique<DefenseUpgrade>();
    // A third has no finite decimal form, so this case pins the rounding: 33.3333 keeps six
    // significant digits.
    defense->defenseUpgrade = 1.f / 3.f;
    auto chance = std::make_unique<CriticalChanceUpgrade>();
    auto speed = std::make_unique<AttackSpeedUpgrade>();
    speed->attackSpeedUpgrade = 2.5f;
    auto equipment = std::make_unique<EquipmentTechnology>();
    equipment->displayString = "Bow Unlocked";
    equipment->equipment = swordTemplate;
    // Upgrades are held by reference, and two cases bind temporaries. Those live as long as the
    // list because Case is an aggregate initialised with braces; giving it a constructor would
    // leave the references dangling.
    struct Case {
        const BuildingUpgrade& upgrade;
        const char* text;
        const char* value;
    };
    // Fractions are multiplied by 100 before the percent sign, so 0.125 reads 12.5% and 2.5 reads
    // 250%, while the move speed of 20 is shown as it is stored. A plain technology repeats its
    // text as its value, and an equipment technology gives the name of its template instead.
    for (const Case& c :
         {Case{*attack, "Attack Power + 12.5%", "12.5%"},
          Case{*harvest, "Harvest Speed + 15%", "15%"},  // 0.15f x 100 is 15.000001
          Case{*health, "Health + 5", "5"}, Case{*critical, "Critical Bonus Damage + 0.3%", "0.3%"},
          Case{*move, "Move Speed + 20%", "20%"}, Case{*projectile, "Projectile Speed +5", "5"},
          Case{*defense, "Defense + 33.3333%", "33.3333%"}, Case{*chance, "Critical Chance + 25%", "25%"},
          Case{*speed, "Attack Speed + 250%", "250%"},
          Case{BuildingTechnology(), "Empty Technology", "Empty Technology"},
          Case{CriticalStrikeTechnology(), "Critical Hits Unlocked!", ""},
          Case{*equipment, "Bow Unlocked", "Sword"}}) {
        EXPECT_EQ(c.upgrade.ToString(), c.text);
        EXPECT_EQ(c.upgrade.GetDisplayValue(), c.value) << c.text;
    }
}

TEST_F(BuildingTest, AClonedUpgradeIsAnIndependentCopyOfTheSameClass) {
    HealthUpgrade original;
    original.healthUpgrade = 8.f;
    original.linkedTechnology = "EquipmentTechnology";
    // Clone returns the base type, so the cast that follows proves the copy kept its concrete
    // class instead of being sliced down to BuildingUpgrade.
    std::unique_ptr<BuildingUpgrade> copy = original.Clone();
    ASSERT_NE(dynamic_cast<HealthUpgrade*>(copy.get()), nullptr);
    EXPECT_EQ(copy->ToString(), "Health + 8");
    EXPECT_EQ(copy->LinkedTechnology(), "EquipmentTechnology");
    // Changing the original after the copy was made would show through if the two shared their
    // value: the copy must still read 8, not 1.
    original.healthUpgrade = 1.f;
    EXPECT_EQ(copy->ToString(), "Health + 8");
    EXPECT_TRUE(copy->IsSameType("HealthUpgrade"));
    EXPECT_FALSE(copy->IsSameType("Health"));
}

// Pins that a building is matched to its template by object name, with the "(Clone)" suffix
// removed. An unrelated object called "Farm(Clone)" therefore counts as a farm, and a real copy
// stops counting once it is renamed.
TEST_F(BuildingTest, ABuildingIsInstancedFromItsOwnTemplateOnly) {
    // The name starts with "Farm" on purpose: a comparison by prefix would take this building for
    // a farm.
    GameObject& farmHouse = BuildingTemplate("FarmHouse", std::make_unique<HealthUpgrade>());
    Building& farmTemplate = *farm->GetComponent<Building>();
    Building* spawned = BuildingFactory::Create(farmHouse, {});
    ASSERT_NE(spawned, nullptr);
    Building* farmCopy = BuildingFactory::Create(*farm, {});
    GameObject& renamed = Engine::Instantiate(*farm);
    renamed.SetName("Farm Ruins");
    struct Case {
        const Building& instance;
        bool fromFarm;
        const char* why;
    };
    GameObject& madeElsewhere = Make("Farm(Clone)");
    GameObject& lookAlike = Make("FarmHouse(Clone)");
    for (const Case& c :
         {Case{*spawned, false, "FarmHouse is not Farm"}, Case{*farmCopy, true, "its template"},
          Case{*renamed.GetComponent<Building>(), false, "copied without the factory, renamed"},
          Case{madeElsewhere.AddComponent<Building>(), true, "the name without (Clone)"},
          Case{lookAlike.AddComponent<Building>(), false, "a longer name"}})
        EXPECT_EQ(farmTemplate.IsInstancedFrom(c.instance), c.fromFarm) << c.why;
    // The construction list offers no FarmHouse, so looking up its instance gives null, while the
    // farm's instance leads back to the farm's entry.
    EXPECT_EQ(list->GetConstructionFromBuildingInstance(spawned->gameObject()), nullptr);
    EXPECT_EQ(list->GetConstructionFromBuildingInstance(farmCopy->gameObject())->Identifier(), kFarm);

    // The question has to be put to a template. Put to an object in the scene it gives false, even
    // about itself, and logs a warning. The exact list below also proves that the earlier calls on
    // the template logged none.
    EXPECT_FALSE(farmCopy->IsInstancedFrom(*farmCopy));
    EXPECT_EQ(console().Messages(Engine::LogType::Warning),
              (std::vector<std::string>{"Trying to check instance from a non prefab object"}));
}

// What an equipment technology grants, and when it is put on.
TEST_F(BuildingTest, EquipmentTechnologiesJoinTheSwitcherAndAreWornWhenTheSequenceEnds) {
    GameObject& armor = GameObject::CreateTemplate("Armor");
    GameObject& pickaxe = GameObject::CreateTemplate("Pickaxe");
    // The expected calls are cumulative: afterSequence repeats what atApply already held and adds
    // what the end of the sequence brings.
    struct Case {
        GameObject* equipment;
        bool fromLoad;
        bool withDirector;
        std::vector<std::string> atApply;
        std::vector<std::string> afterSequence;
    };
    // The sword joins the switcher at once in both modes, but is put on at the sequence's end only
    // when built in play. Armor skips the switcher: a load puts it on immediately, and in play it
    // waits for the sequence. The pickaxe joins the switcher and is not put on.
    const std::vector<Case> cases = {
        {swordTemplate, false, true, {"Switcher Sword"}, {"Switcher Sword", "Equip Sword"}},
        {swordTemplate, true, true, {"Switcher Sword"}, {"Switcher Sword"}},
        {&armor, true, true, {"Equip Armor"}, {"Equip Armor"}},
        {&armor, false, true, {}, {"Equip Armor"}},
        {&armor, false, false, {"Equip Armor"}, {"Equip Armor"}},  // no sequence will come
        {&pickaxe, false, true, {"Switcher Pickaxe"}, {"Switcher Pickaxe"}},
    };
    MakeScene();
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equipment->name() + (c.fromLoad ? " from a load" : " in play") +
                     (c.withDirector ? "" : " without a director"));
        // Switching the director's object off stands for a city without a director. It is switched
        // on again below so that the finishing signals are sent in this case too and would expose
        // a second equip.
        director->gameObject().SetActive(c.withDirector);
        hero->calls.clear();
        auto technology = std::make_unique<EquipmentTechnology>();
        technology->equipment = c.equipment;
        Register(std::move(technology), {4, 2}, c.fromLoad);
        EXPECT_EQ(hero->calls, c.atApply);
        director->gameObject().SetActive(true);
        director->ConstructionTimelineFinished();
        // The second signal checks that the technology stopped listening after the first one;
        // otherwise the equipment would be put on again after each later construction.
        director->ConstructionTimelineFinished();
        EXPECT_EQ(hero->calls, c.afterSequence) << "worn once";
    }
    // Without equipment the registration itself goes through; the missing template is noticed when
    // the sequence ends and the technology tries to put it on.
    auto empty = std::make_unique<EquipmentTechnology>();
    Register(std::move(empty), {4, 2}, false);
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0) << "reported when the sequence ends";
    director->ConstructionTimelineFinished();
    EXPECT_EQ(console().Messages(Engine::LogType::Error),
              (std::vector<std::string>{"Equipment Technology doesn't have an equipment."}));
}

}  // namespace
}  // namespace CityTesting
