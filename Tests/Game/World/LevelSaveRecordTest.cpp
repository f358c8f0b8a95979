// The level slot's record: its exact text for a new level and a played one, every nested record read back
// as written, the refusals of its writers, the empty entries of its readers and what a hostile file gives.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Serialization/JsonSerializer.h"
#include "Game/City/Inventory.h"
#include "Game/City/InventoryItem.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/SaveManager.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace {

using Engine::GameObject;
using Quorvel::Save::SaveSystem;
using Record = PersistentLevelData;
using Kind = Resource::ResourceType;

// Checks the level save record by writing it as JSON, reading it back and comparing whole texts,
// which pins member names, their order and the numbers behind the enums. Played fills each list
// with its own kind of entry, Text writes a record out, and Read parses a text and then calls
// OnRead before anything is checked. The tests in between call the record's writers and readers
// directly, to see what they refuse and what they give for unknown ids. The last test goes through
// slot files on disk, where a text that cannot be read must not count as loaded.
constexpr const char* kNewLevel =
    R"({"dataVersion":2,"constructedBuildings":[],"currentConstruction":[],"playerInventory":null,)"
    R"("battlesData":[],"levelInventory":null,"mortalOpponentsState":[],"currentIntroductionState":0,)"
    R"("doorsState":[],"chestsState":[],"shortcutsState":[]})";

class LevelSaveRecordTest : public Engine::Testing::World {
protected:
    // A slot is given as type, maximum, current, while the saved text puts current before max:
    // {Stone, 6, 2} is written as "current":2,"max":6.
    ResourcesContainer& Container(const std::string& name, std::vector<ResourceValue> slots) {
        auto& container = Make(name).AddComponent<ResourcesContainer>();
        container.initializeExternally = true;
        for (const ResourceValue& slot : slots)
            container.AddResourceSlot(slot.type, slot.maximum, slot.current);
        return container;
    }

    // A record with one entry or more in every list.
    Record Played() {
        // The exact text test spells out this record in full, so a change to a value or to the
        // order of calls here needs the same change there.
        Record record;
        record.SetVersion(SaveManager::saveVersion);
        record.AddBuildingData(3, {4, 7});
        // Key 0 and a negative coordinate are included to show that both survive being written and
        // read, even though key 0 leads to no building prefab.
        record.AddBuildingData(0, {-2, 5});
        Record::ConstructionStateData site;
        site.constructionKey = 5;
        site.cell = {1, 2};
        // Stone has 2 of 6 and Topaz 3 of 3, so one slot is paid and one is not; the site must
        // therefore count as unfinished after loading.
        site.container =
            ResourcesContainerData(Container("Site", {{Kind::Stone, 6, 2}, {Kind::Topaz, 3, 3}}));
        record.currentConstruction.push_back(site);
        record.SavePlayerInventory(Container("Wallet", {{Kind::AppleWood, 40, 12}}));
        // Battles carry no id and are told apart by their place in the list, so the order of these
        // two calls matters.
        record.AddBattleData(Record::BattleData::BattleState::Finished);
        record.AddBattleData(Record::BattleData::BattleState::None);
        Inventory keys;
        keys.AddItem(*ItemKey::CreateItemKey("Forest", ItemKey::KeyColor::Red));
        record.SaveLevelInventory(keys);
        record.AddMortalCharacterState("Ogre", Record::OpponentState::CharacterState::Dead);
        record.SetTutorialState(4);
        record.AddDoorData("ForestDoor", "Forest", true);
        record.AddChestData("KeyChest", true);
        // The two forms of a shortcut: this one has a price and stores what has been paid so far,
        // while the next has no container and is written with null.
        record.AddShortcutState("Bridge", Container("Toll", {{Kind::Stone, 5, 1}}), false);
        record.AddShortcutState("Lever", true);
        return record;
    }

    static std::string Text(const Record& record) { return Engine::JsonSerializer::ToJson(record); }

    // Gives back the record even when parsing failed, since a function that returns a value can
    // use EXPECT but not ASSERT; the parser's message is then printed.
    static Record Read(const std::string& text) {
        Record record;
        const Engine::JsonResult read = Engine::JsonSerializer::FromJson(text, record);
        EXPECT_TRUE(read) << read.error;
        // Called here by hand after the parse, so the checks see the record in the state that
        // OnRead leaves it in.
        record.OnRead();
        return record;
    }

    void WriteSlot(const std::string& name, const std::string& text) {
        // Goes round the save system to put arbitrary text into a slot. The stream is a temporary,
        // so the file is written out and closed by the end of this statement, before a load can
        // follow. Binary mode keeps the bytes as given.
        std::ofstream(SaveSystem::GetSavepath(name), std::ios::binary) << text;
    }
};

TEST_F(LevelSaveRecordTest, ANewLevelAndAPlayedOneHaveTheirExactTexts) {
    Record fresh;
    fresh.SetVersion(SaveManager::saveVersion);
    // Empty lists are written as [] and absent inventories as null, so a new level still names all
    // its members.
    EXPECT_EQ(Text(fresh), kNewLevel);

    // The enum numbers are part of the format: Stone is 1, Topaz 2, a finished battle 64, a dead
    // opponent 1. Renumbering an enum would fail here, and would also change what existing saves
    // mean.
    EXPECT_EQ(
        Text(Played()),
        R"({"dataVersion":2,"constructedBuildings":[{"buildingConstructionKey":3,"cell":{"x":4,"y":7}},)"
        R"({"buildingConstructionKey":0,"cell":{"x":-2,"y":5}}],"currentConstruction":[{"constructionKey":5,)"
        R"("cell":{"x":1,"y":2},"container":{"resources":[{"type":1,"current":2,"max":6},)"
        R"({"type":2,"current":3,"max":3}]}}],"playerInventory":{"resources":[{"type":0,"current":12,"max":40}]},)"
        R"("battlesData":[{"state":64},{"state":0}],"levelInventory":{"items":[{"$type":"ItemKey",)"
        R"("stackCount":1,"keyId":"Forest","keyType":0}]},"mortalOpponentsState":[{"state":1,"keyId":"Ogre"}],)"
        R"("currentIntroductionState":4,"doorsState":[{"state":1,"doorId":"ForestDoor","unlockId":"Forest"}],)"
        R"("chestsState":[{"state":1,"chestId":"KeyChest"}],"shortcutsState":[{"container":{"resources":)"
        R"([{"type":1,"current":1,"max":5}]},"currentState":0,"keyId":"Bridge"},{"container":null,)"
        R"("currentState":1,"keyId":"Lever"}]})");
}

TEST_F(LevelSaveRecordTest, EveryNestedRecordReadsBackAsWritten) {
    const Record saved = Played();
    const Record loaded = Read(Text(saved));
    // Equal texts show that no written value was lost; the checks below then go through the
    // getters, which the text comparison does not exercise.
    EXPECT_EQ(Text(loaded), Text(saved));
    EXPECT_EQ(loaded.Version(), 2);

    ASSERT_EQ(loaded.ConstructedBuildings().size(), 2u);
    EXPECT_EQ(loaded.ConstructedBuildings()[0].BuildingConstructionKey(), 3);
    EXPECT_EQ(loaded.ConstructedBuildings()[1].Cell(), (Engine::Vector2Int{-2, 5}));
    ASSERT_EQ(loaded.CurrentConstructions().size(), 1u);
    const Record::ConstructionStateData& site = loaded.CurrentConstructions()[0];
    EXPECT_EQ(site.ConstructionKey(), 5);
    // Stone still lacks 4 of its 6, and one unpaid slot is enough to keep the site open.
    EXPECT_FALSE(site.Completed());
    ASSERT_EQ(site.GetCurrentPaymentState().size(), 2u);
    EXPECT_EQ(site.GetCurrentPaymentState()[0].current, 2);
    EXPECT_EQ(site.GetCurrentPaymentState()[1].maximum, 3);
    EXPECT_EQ(loaded.PlayerInventory().GetResourceValues()[0].current, 12);
    ASSERT_EQ(loaded.BattlesData().size(), 2u);
    EXPECT_EQ(loaded.BattlesData()[0].State(), Record::BattleData::BattleState::Finished);
    ASSERT_EQ(loaded.LevelInventory().Items().size(), 1u);
    // The cast is unchecked and relies on the "$type" entry having brought the item back as an
    // ItemKey.
    EXPECT_EQ(static_cast<const ItemKey*>(loaded.LevelInventory().Items()[0])->KeyId(), "Forest");
    EXPECT_EQ(loaded.RetrieveMortalOpponentState("Ogre").State(),
              Record::OpponentState::CharacterState::Dead);
    EXPECT_EQ(loaded.CurrentIntroductionState(), 4);
    EXPECT_EQ(loaded.GetDoorData("ForestDoor", "Forest").CurrentState(), Record::DoorState::State::Opened);
    EXPECT_EQ(loaded.GetChestData("KeyChest").CurrentState(), Record::ChestState::State::Opened);
    const Record::ShortcutState toll = loaded.RetrieveShortcutState("Bridge");
    EXPECT_EQ(toll.CurrentState(), Record::ShortcutState::State::Closed);
    ASSERT_EQ(toll.GetCurrentPaymentState().size(), 1u);
    EXPECT_EQ(toll.GetCurrentPaymentState()[0].current, 1);
    // The null container stays absent and does not turn into an empty one, so writing the record
    // again gives the same text.
    EXPECT_FALSE(loaded.RetrieveShortcutState("Lever").container);
}

TEST_F(LevelSaveRecordTest, MissingMembersKeepTheirFreshValuesAndAbsentSnapshotsReadEmpty) {
    // The version is taken from the text as it stands, so 1 is not raised to the current 2; the
    // other members keep the values of a new record.
    const Record bare = Read(R"({"dataVersion":1})");
    EXPECT_EQ(bare.Version(), 1);
    EXPECT_TRUE(bare.PlayerInventory().GetResourceValues().empty());
    EXPECT_TRUE(bare.LevelInventory().Items().empty());
    EXPECT_EQ(bare.CurrentIntroductionState(), 0);

    // Three ways for a shortcut to have no payments: A has a null container, B leaves the member
    // out and C has a container without resources. Readers must not be able to tell them apart by
    // their payment lists.
    const Record nulls =
        Read(R"({"playerInventory":null,"levelInventory":null,"shortcutsState":[)"
             R"({"container":null,"currentState":1,"keyId":"A"},{"currentState":1,"keyId":"B"},)"
             R"({"container":{},"currentState":1,"keyId":"C"}]})");
    EXPECT_TRUE(nulls.PlayerInventory().GetResourceValues().empty());
    EXPECT_TRUE(nulls.LevelInventory().Items().empty());
    for (const char* id : {"A", "B", "C"}) {
        EXPECT_EQ(nulls.RetrieveShortcutState(id).CurrentState(), Record::ShortcutState::State::Opened) << id;
        EXPECT_TRUE(nulls.RetrieveShortcutState(id).GetCurrentPaymentState().empty()) << id;
    }
}

TEST_F(LevelSaveRecordTest, WritersRefuseASecondEntryOfOneIdAndKeepTheFirst) {
    Record record;
    record.AddChestData("Twin", true);
    // Refused although its state differs: the id alone decides, so the chest stays opened as first
    // written.
    record.AddChestData("Twin", false);
    record.AddDoorData("Door", "Forest", false);
    // Accepted, since a door is known by its name and unlock name together. The next call repeats
    // the pair Door and Forest and is refused, which leaves two doors.
    record.AddDoorData("Door", "Desert", true);
    record.AddDoorData("Door", "Forest", true);
    record.AddShortcutState("Bridge", true);
    // Refused as a whole: the container is not added to the existing entry either, which is
    // checked below.
    record.AddShortcutState("Bridge", Container("Toll", {{Kind::Stone, 5, 5}}), true);
    record.AddMortalCharacterState("Ogre", Record::OpponentState::CharacterState::Alive);
    record.AddMortalCharacterState("Ogre", Record::OpponentState::CharacterState::Dead);
    // No earlier entry stands in the way here; Unknown itself is refused, because it is what
    // readers give for an opponent that was not written.
    record.AddMortalCharacterState("Wolf", Record::OpponentState::CharacterState::Unknown);

    ASSERT_EQ(record.chestsState.size(), 1u);
    EXPECT_EQ(record.chestsState[0].CurrentState(), Record::ChestState::State::Opened);
    EXPECT_EQ(record.doorsState.size(), 2u) << "one name with two unlock names is two doors";
    EXPECT_EQ(record.GetDoorData("Door", "Forest").CurrentState(), Record::DoorState::State::Closed);
    ASSERT_EQ(record.shortcutsState.size(), 1u);
    EXPECT_FALSE(record.shortcutsState[0].container);
    ASSERT_EQ(record.mortalOpponentsState.size(), 1u);
    EXPECT_EQ(record.mortalOpponentsState[0].State(), Record::OpponentState::CharacterState::Alive);
    // Each refusal is logged with the id concerned. For the repeated Ogre only the name is looked
    // for, not the wording.
    for (const char* error : {"There is multiple chests with the unique id Twin",
                              "There is multiple door with the combo UnlockId and name :Door, Id:Forest",
                              "There is multiple shortcuts with the unique id Bridge", "Ogre",
                              "Unable to save the state of the character Wolf"})
        EXPECT_TRUE(console().Contains(Engine::LogType::Error, error)) << error;
}

TEST_F(LevelSaveRecordTest, ReadersGiveTheEmptyEntryForWhatWasNotWritten) {
    Record record;
    record.AddDoorData("A", "Forest", true);
    record.AddDoorData("B", "Forest", false);
    record.AddDoorData("C", "Desert", false);
    // Finds doors by unlock name alone, so A and B count and C, which belongs to Desert, does not.
    EXPECT_EQ(record.GetDoorsData("Forest").size(), 2u);
    // Door A exists, but under Forest; a match on one half of the pair is not enough.
    const Record::DoorState none = record.GetDoorData("A", "Desert");
    EXPECT_FALSE(none.IsValid());
    // The empty entry also reads as Closed, so callers need IsValid to tell a door that was not
    // written from one saved as closed.
    EXPECT_EQ(none.CurrentState(), Record::DoorState::State::Closed);
    EXPECT_TRUE(record.GetChestData("Nowhere").ChestId().empty());
    EXPECT_TRUE(record.RetrieveShortcutState("Nowhere").KeyId().empty());
    EXPECT_EQ(record.RetrieveMortalOpponentState("Respawner").State(),
              Record::OpponentState::CharacterState::Unknown);
    // Completed finds no unpaid slot when there are no slots, so a default entry must not be taken
    // for a site still waiting for resources.
    EXPECT_TRUE(Record::ConstructionStateData{}.Completed()) << "a snapshot without slots is paid";

    // A building with key 0 can be stored and read back, but it leads to no prefab: the result is
    // null and an error is logged, so callers have to check for it.
    EXPECT_EQ(record.RetrieveBuildingPrefab(Record::BuildingData(0, {})), nullptr);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Invalid Key 0"));
    EXPECT_EQ(record.RetrieveConstructionData(Record::ConstructionStateData{}), nullptr);
}

TEST_F(LevelSaveRecordTest, EntriesWithUnknownStatesAreSkippedAndNamed) {
    // Good and bad entries are mixed: battle state 3, opponent state 0, door state 9, chest state
    // -1 and shortcut state 2 are refused, while opponent D and chest E are valid and must come
    // through.
    const Record read =
        Read(R"({"battlesData":[{"state":64},{"state":3}],"mortalOpponentsState":[{"state":0,"keyId":"R"},)"
             R"({"state":1,"keyId":"D"}],"doorsState":[{"state":9,"doorId":"X","unlockId":"Y"}],)"
             R"("chestsState":[{"state":-1,"chestId":"C"},{"state":1,"chestId":"E"}],)"
             R"("shortcutsState":[{"currentState":2,"keyId":"S"}]})");
    // Removing the bad battle would shift those after it onto the wrong fights, so it stays in its
    // place with the state None. In the other lists the bad entry is dropped.
    ASSERT_EQ(read.BattlesData().size(), 2u) << "battles are matched by position";
    EXPECT_EQ(read.BattlesData()[1].State(), Record::BattleData::BattleState::None);
    ASSERT_EQ(read.mortalOpponentsState.size(), 1u);
    EXPECT_EQ(read.mortalOpponentsState[0].KeyId(), "D");
    EXPECT_TRUE(read.doorsState.empty());
    ASSERT_EQ(read.chestsState.size(), 1u);
    // E was second in the text and has moved up to the front, because entries of this list are
    // found by id and not by position.
    EXPECT_EQ(read.chestsState[0].ChestId(), "E");
    EXPECT_TRUE(read.shortcutsState.empty());
    // The index in the message is the place in the text as read, not in the shortened list:
    // chestsState[0] means the dropped C, although E stands there afterwards.
    for (const char* member : {"battlesData[1]", "mortalOpponentsState[0]", "doorsState[0]", "chestsState[0]",
                               "shortcutsState[0]"})
        EXPECT_TRUE(console().Contains(Engine::LogType::Error, member)) << member;
}

TEST_F(LevelSaveRecordTest, AFileOfWrongTypesIsInvalidAndItsBackupIsUsedWhenThereIsOne) {
    // From broken syntax and a wrong outermost type down to faults deep inside: a number too large
    // for a cell coordinate, an item type that does not exist, and a chest id that is a number.
    const std::vector<std::string> hostile = {
        "",
        "{",
        "[1,2]",
        R"({"dataVersion":"two"})",
        R"({"constructedBuildings":{"cell":1}})",
        R"({"currentConstruction":[{"cell":{"x":1e40,"y":0}}]})",
        R"({"levelInventory":{"items":[{"$type":"NoSuchItem"}]},"chestsState":[{"state":1,"chestId":7}]})",
        R"({"shortcutsState":[{"container":[1],"keyId":"A"}]})",
    };
    for (const std::string& text : hostile) {
        WriteSlot("Slot", text);
        const SaveSystem::DataOperation result = SaveSystem::LoadPersistent<Record>("Slot", false);
        // Either answer will do; what counts is that none of these texts is reported as a success.
        EXPECT_TRUE(result == SaveSystem::DataOperation::InvalidData ||
                    result == SaveSystem::DataOperation::NoFile)
            << text;
    }

    Record good = Played();
    ASSERT_EQ(SaveSystem::SaveData(&good, "Backed", true), SaveSystem::DataOperation::Success);
    // Saved twice so that an earlier good copy exists when the current file is spoiled.
    ASSERT_EQ(SaveSystem::SaveData(&good, "Backed", true), SaveSystem::DataOperation::Success);
    // Valid JSON with a string where a list belongs, so it is the type that fails here and not the
    // syntax.
    WriteSlot("Backed", R"({"chestsState":"broken"})");
    const auto loaded = SaveSystem::LoadData<Record>("Backed", true);
    ASSERT_TRUE(loaded);
    // The whole text is compared, so the record must come entirely from the good copy and not be
    // mixed with the spoiled file.
    EXPECT_EQ(Text(*loaded), Text(good)) << "the previous good copy";
}

}  // namespace
