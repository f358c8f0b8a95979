// The hero's levelled stats: adding by class, levels and their effects on the hero, the critical strike
// prerequisite, and the saved list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Serialization/JsonSerializer.h"
#include "Game/City/CharacterStat.h"
#include "Tests/Game/City/CityWorld.h"

namespace CityTesting {
namespace {

using namespace PlayerStats;

// A bare world with a recording hero and no city: the stats need nothing but the hero their
// bonuses go to.
class CharacterStatTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        hero = &Make("Hero").AddComponent<FakeHero>();
    }
    // Not owned: the component lives on the scene object made in SetUp.
    FakeHero* hero = nullptr;
};

TEST_F(CharacterStatTest, EachStatRaisesItsBonusByItsSettingPerLevel) {
    // AddStat and GetLevel choose the stat by template argument, so the table wraps them in
    // functions to let one loop run over different classes.
    struct Case {
        std::function<void(StatsList&)> add;
        std::function<int(const StatsList&)> level;
        std::vector<std::string> calls;  // three additions
    };
    const std::vector<Case> cases = {
        {[](StatsList& s) { s.AddStat<HealthStat>(); },
         [](const StatsList& s) { return s.GetLevel<HealthStat>(); },
         {"Health 1.5", "Health 1.5", "Health 1.5"}},
        {[](StatsList& s) { s.AddStat<MoveSpeedStat>(); },
         [](const StatsList& s) { return s.GetLevel<MoveSpeedStat>(); },
         {"MoveSpeed 15", "MoveSpeed 15", "MoveSpeed 15"}},
        {[](StatsList& s) { s.AddStat<HarvestSpeedStat>(); },
         [](const StatsList& s) { return s.GetLevel<HarvestSpeedStat>(); },
         {"HarvestSpeed 0.15", "HarvestSpeed 0.15", "HarvestSpeed 0.15"}},
        {[](StatsList& s) { s.AddStat<AttackPowerStat>(); },
         [](const StatsList& s) { return s.GetLevel<AttackPowerStat>(); },
         {"AttackPower 1.5", "AttackPower 1.5", "AttackPower 1.5"}},
        {[](StatsList& s) { s.AddStat<AttackSpeedStat>(); },
         [](const StatsList& s) { return s.GetLevel<AttackSpeedStat>(); },
         {"AttackSpeed 0.15", "AttackSpeed 0.15", "AttackSpeed 0.15"}},
        {[](StatsList& s) { s.AddStat<DefenseStat>(); },
         [](const StatsList& s) { return s.GetLevel<DefenseStat>(); },
         {"Defense 0.1", "Defense 0.1", "Defense 0.1"}},
        // Unique: applied once, never levelled.
        {[](StatsList& s) { s.AddStat<CriticalStrikeStat>(); },
         [](const StatsList& s) { return s.GetLevel<CriticalStrikeStat>(); },
         {"CriticalStrike"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        hero->calls.clear();
        // A fresh list per case keeps the levels apart, although the hero is shared and has to be
        // cleared by hand.
        StatsList stats(hero);
        for (int added = 0; added < 3; ++added) cases[i].add(stats);
        EXPECT_EQ(stats.Stats().size(), 1u) << "case " << i;
        // The number of expected calls doubles as the marker for a unique stat: one call means
        // level 1 after three additions, three calls mean level 3. Either way the list holds a
        // single entry.
        EXPECT_EQ(cases[i].level(stats), cases[i].calls.size() == 1 ? 1 : 3) << "case " << i;
        EXPECT_EQ(hero->calls, cases[i].calls) << "case " << i;
    }
    CriticalStrikeStat strike;
    // Goes round the list and raises the unique stat directly. The stat refuses by itself, so its
    // count stays at the 1 it starts with.
    strike.IncrementStat(hero);
    EXPECT_TRUE(console().Contains("Unable to increment a PlayerStat [IsUnique] CriticalStrikeStat"));
    EXPECT_EQ(strike.count, 1);
}

// A refused stat must leave no trace: neither an entry in the list nor a call to the hero. The
// same two additions then succeed once the critical strike is in the list, starting from level 1.
TEST_F(CharacterStatTest, CriticalChanceAndPowerNeedTheCriticalStrike) {
    StatsList stats(hero);
    stats.AddStat<CriticalPowerStat>();
    stats.AddStat<CriticalChanceStat>();
    EXPECT_TRUE(console().Contains(
        Engine::LogType::Warning,
        "Unable to add the stat CriticalPowerStat (Locked by specific Valid implementation)"));
    EXPECT_TRUE(console().Contains(Engine::LogType::Warning, "Unable to add the stat CriticalChanceStat"));
    EXPECT_TRUE(stats.Stats().empty());
    EXPECT_TRUE(hero->calls.empty());

    stats.AddStat<CriticalStrikeStat>();
    stats.AddStat<CriticalPowerStat>();
    stats.AddStat<CriticalChanceStat>();
    EXPECT_EQ(hero->calls,
              (std::vector<std::string>{"CriticalStrike", "Critical 0.3", "CriticalChance 0.15"}));
    EXPECT_EQ(stats.GetLevel<CriticalPowerStat>(), 1);
    // A stat that was not added reads as level 0 instead of failing.
    EXPECT_EQ(stats.GetLevel<HealthStat>(), 0);
    EXPECT_FALSE(stats.CheckStat<HealthStat>());
}

TEST_F(CharacterStatTest, ASavedListLoadsAndAppliesEveryLevel) {
    StatsList stats(hero);
    stats.AddStat<CriticalStrikeStat>();
    stats.AddStat<HealthStat>();
    stats.AddStat<HealthStat>();
    stats.AddStat<CriticalChanceStat>();
    // Entries are written in the order they were added, each with its class name and level; the
    // bonus values are left out, since the classes supply them again on loading.
    const std::string text = Engine::JsonSerializer::ToJson(stats.GenerateSaveData());
    EXPECT_EQ(
        text,
        R"({"stats":[{"$type":"PlayerStats.CriticalStrikeStat","count":1},)"
        R"({"$type":"PlayerStats.HealthStat","count":2},{"$type":"PlayerStats.CriticalChanceStat","count":1}]})");

    StatsSaveData read;
    ASSERT_TRUE(Engine::JsonSerializer::FromJson(text, read).ok());
    // Both lists act on the same hero, so the calls of the first one have to go before the
    // restored list is checked.
    hero->calls.clear();
    StatsList restored(hero);
    restored.Load(read);
    EXPECT_EQ(restored.GetLevel<HealthStat>(), 2);
    // A load applies a levelled stat in one call with the total: two levels of 1.5 arrive as
    // "Health 3", not as two calls of 1.5.
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"CriticalStrike", "Health 3", "CriticalChance 0.15"}));

    // A second load is turned down as a whole; merging it would give the hero his bonuses twice.
    restored.Load(read);
    EXPECT_TRUE(console().Contains(Engine::LogType::Warning, "Trying to load an already loaded stats list"));
    EXPECT_EQ(restored.Stats().size(), 3u);
}

// Two barriers in turn: reading drops the class it doesn't know, reports it and still succeeds,
// then loading refuses the critical chance because the list has no critical strike to go with it.
TEST_F(CharacterStatTest, AnIncoherentOrForeignSavedListIsRefused) {
    StatsSaveData read;
    ASSERT_TRUE(
        Engine::JsonSerializer::FromJson(
            R"({"stats":[{"$type":"PlayerStats.CriticalChanceStat","count":2},{"$type":"Rocket","count":9}]})",
            read)
            .ok());
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "'Rocket'"));
    ASSERT_EQ(read.Stats().size(), 1u);
    StatsList stats(hero);
    stats.Load(read);
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Error, "Load incoherency : CriticalChanceStat Is not valid"));
    EXPECT_TRUE(stats.Stats().empty());
    EXPECT_TRUE(hero->calls.empty());
}

}  // namespace
}  // namespace CityTesting
