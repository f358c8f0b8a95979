// The opponents that stay dead, through the level slot: which are written and how, that a dead one stays down
// when the level is loaded again, and what a slot naming the wrong opponents or holding bad entries gives.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Game/World/OpponentStateSaver.h"
#include "Game/World/PersistentLevelData.h"
#include "Tests/Game/Characters/OpponentWorld.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace {

using namespace CharacterTesting;
using Quorvel::Save::SaveSystem;
using Record = PersistentLevelData;
using CharacterState = Record::OpponentState::CharacterState;
using Respawn = OpponentCharacter::RespawnType;

constexpr const char* kSlot = "PersistentLevel1";

class OpponentStateSaverTest : public OpponentWorld {
protected:
    // The level's opponents, in scene order: two that stay dead, one that comes back, one asleep that stays
    // dead, and one that stays dead by itself but whose group revives nobody, so it comes back anyway.
    struct Level {
        std::vector<GameObject*> objects;
        OpponentCharacter* guard = nullptr;
        OpponentCharacter* fallen = nullptr;
        OpponentCharacter* wanderer = nullptr;
        OpponentCharacter* sleeper = nullptr;
        OpponentCharacter* grouped = nullptr;
    };

    Level MakeLevel() {
        Level level;
        auto mortal = [this](const std::string& name, Respawn respawn = Respawn::Never) {
            return MakeOpponentParts(name, {static_cast<float>(10 * made++), 0.f, 20.f}, false, respawn)
                .character;
        };
        level.guard = mortal("Guard");
        level.fallen = mortal("Fallen");
        level.wanderer = mortal("Wanderer", Respawn::Default);
        level.sleeper = mortal("Sleeper");
        level.sleeper->gameObject().SetActive(false);
        level.grouped = mortal("Grouped");
        OpponentGroupController& pack =
            MakeGroup("Pack", {level.grouped}, OpponentGroupController::GroupRespawnType::HealManagedByGroup);
        GameObject& saver = Make("OpponentStateSaver");
        saver.AddComponent<OpponentStateSaver>();
        for (OpponentCharacter* opponent :
             {level.guard, level.fallen, level.wanderer, level.sleeper, level.grouped})
            level.objects.push_back(&opponent->gameObject());
        level.objects.push_back(&pack.gameObject());
        level.objects.push_back(&saver);
        SaveSystem::ForceRefreshPersistentCache();
        return level;
    }

    void WriteSlot(const std::string& text) {
        std::ofstream(SaveSystem::GetSavepath(kSlot), std::ios::binary) << text;
    }

    static SaveSystem::DataOperation Load() { return SaveSystem::LoadPersistent<Record>(kSlot, false); }

    static bool Disabled(const OpponentCharacter* opponent) {
        return opponent->IsDead() && !opponent->gameObject().activeSelf();
    }

    int made = 0;
};

TEST_F(OpponentStateSaverTest, OnlyOpponentsThatStayDeadAreWrittenDeadOrAliveAsleepOrNot) {
    Level level = MakeLevel();
    Step();
    level.fallen->Die(Damage(100.f, nullptr));
    Step();
    console().Clear();  // a death outside any fight is the combat manager's to complain about
    ASSERT_EQ(SaveSystem::SavePersistent<Record>(kSlot, 2, false), SaveSystem::DataOperation::Success);
    const auto record = SaveSystem::LoadData<Record>(kSlot, false);
    ASSERT_TRUE(record);
    std::vector<std::pair<std::string, CharacterState>> written;
    for (const Record::OpponentState& entry : record->mortalOpponentsState)
        written.emplace_back(entry.KeyId(), entry.State());
    EXPECT_EQ(written,
              (std::vector<std::pair<std::string, CharacterState>>{{"Guard", CharacterState::Alive},
                                                                   {"Fallen", CharacterState::Dead},
                                                                   {"Sleeper", CharacterState::Alive}}));
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
}

// The level booted again from its slot: the opponent that died is put away, the others are as generated.
TEST_F(OpponentStateSaverTest, ADeadOpponentStaysDownWhenTheLevelIsLoadedAgain) {
    {
        Level played = MakeLevel();
        Step();
        played.fallen->Die(Damage(100.f, nullptr));
        Step();
        console().Clear();
        ASSERT_EQ(SaveSystem::SavePersistent<Record>(kSlot, 2, false), SaveSystem::DataOperation::Success);
        for (GameObject* object : played.objects) Engine::DestroyImmediate(*object);
    }
    Level again = MakeLevel();
    Step();
    ASSERT_EQ(Load(), SaveSystem::DataOperation::Success);
    EXPECT_TRUE(Disabled(again.fallen));
    for (const OpponentCharacter* untouched : {again.guard, again.wanderer, again.grouped})
        EXPECT_FALSE(untouched->IsDead()) << untouched->gameObject().name();
    EXPECT_TRUE(again.guard->gameObject().activeSelf());
    EXPECT_FALSE(again.sleeper->IsDead()) << "alive in the slot: left asleep as it was";
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
}

// Entries of a slot that no longer matches the level, or that was tampered with: each bad entry is skipped
// with an error naming it, the good ones still apply, and nothing breaks.
TEST_F(OpponentStateSaverTest, EntriesNamingNoOpponentThatStaysDeadOrHoldingBadStatesAreSkippedAndNamed) {
    Level level = MakeLevel();
    Step();
    // Wrong types: the slot does not read at all, and nobody is touched.
    WriteSlot(R"({"mortalOpponentsState":[{"state":"dead","keyId":3}]})");
    EXPECT_EQ(Load(), SaveSystem::DataOperation::InvalidData);
    EXPECT_FALSE(level.guard->IsDead());
    console().Clear();

    WriteSlot(R"({"dataVersion":2,"mortalOpponentsState":[)"
              R"({"state":1,"keyId":"Ghost"},{"state":2,"keyId":"Sleeper"},{"state":1,"keyId":"Wanderer"},)"
              R"({"state":1,"keyId":"Grouped"},{"state":1,"keyId":""},{"state":7,"keyId":"Sleeper"},)"
              R"({"keyId":"Sleeper"},{"state":1,"keyId":"Guard"},{"state":2,"keyId":"Guard"}]})");
    ASSERT_EQ(Load(), SaveSystem::DataOperation::Success);
    EXPECT_TRUE(Disabled(level.guard)) << "the first entry of a name counts";
    EXPECT_FALSE(level.sleeper->IsDead());
    for (const OpponentCharacter* comesBack : {level.wanderer, level.grouped}) {
        EXPECT_FALSE(comesBack->IsDead()) << comesBack->gameObject().name();
        EXPECT_TRUE(comesBack->gameObject().activeSelf()) << comesBack->gameObject().name();
    }
    const std::vector<std::string> errors = console().Messages(Engine::LogType::Error);
    for (const char* named : {"\"Ghost\"", "\"Wanderer\"", "\"Grouped\"", "\"\"", "mortalOpponentsState[5]",
                              "mortalOpponentsState[6]"})
        EXPECT_TRUE(console().Contains(Engine::LogType::Error, named)) << named;
    EXPECT_EQ(errors.size(), 6u);
}

}  // namespace
