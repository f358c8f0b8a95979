/*
 * Tests how single records are stored on disk: the exact JSON text, the rotation of the previous
 * file into a backup, the fallback to that backup on load, and the clearing of files. Most tests
 * use the name "Slot", with Slot.qvd as the main file, Slot_bak.qvd as the backup, Slot.qvd.tmp
 * during a write and Slot_corrupt.qvd for an unreadable main file that was set aside. They either
 * save through the save system and look at the raw files, or plant raw text and see what a load
 * makes of it. Table-driven tests clear the slot before each case, so no case reads files left by
 * the one before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "Engine/IO/PersistentFiles.h"
#include "Tests/Framework/Save/SaveTestRecords.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace Engine::Testing {
namespace {

using Quorvel::Save::SaveSystem;
using Quorvel::Save::SerializedData;
using SaveTests::LevelData;
using SaveTests::SlotData;
using Op = SaveSystem::DataOperation;
using State = SaveSystem::FileState;
namespace fs = std::filesystem;

class SaveFileTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Application::Start();
    }
    // A version can be set just once on a record, so a test that needs another one passes it here
    // instead of changing it afterwards.
    static SlotData Record(const std::string& hero, int version = 2) {
        SlotData record;
        record.SetVersion(version);
        record.hero = hero;
        return record;
    }
    // Saves a version 2 record in which the hero tells the saves apart, with backup rotation on
    // unless the caller turns it off.
    static Op Save(const std::string& hero, bool useBackup = true) {
        SlotData record = Record(hero);
        return SaveSystem::SaveData(&record, "Slot", useBackup);
    }
    // The hero of the record a load finds, or "none".
    static std::string LoadedHero(bool useBackup = true) {
        auto loaded = SaveSystem::LoadData<SlotData>("Slot", useBackup);
        return loaded ? loaded->hero : "none";
    }
    std::string Text(const std::string& name) {
        auto text = PersistentFiles::ReadAllText(name);
        return text ? *text : "<missing>";
    }
    // The assertion ends only this helper when a write fails; the calling test is marked as failed
    // but runs on.
    void Write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(PersistentFiles::WriteAllText(name, text));
    }
};

TEST_F(SaveFileTest, SaveFileHoldsCompactJsonWithTheVersionFirst) {
    SlotData record = Record("Bren");
    record.speed = 0.15f;
    record.mode = SlotData::Mode::Hard;
    record.spot = {1.5f, -2.f, 0.25f};
    record.levels = {3, 1};
    record.pouch.gold = 40;
    record.pouch.keys = {"iron", "bone"};
    ASSERT_EQ(SaveSystem::SaveData(&record, "Slot", false), Op::Success);

    // Fixes the file format: no spaces, the version first, the enum as its number, 0.15f in its
    // short form and not as 0.150000006, and whole floats with a decimal, so -2.f becomes -2.0.
    EXPECT_EQ(Text("Slot.qvd"),
              R"({"dataVersion":2,"hero":"Bren","speed":0.15,"mode":1,"spot":{"x":1.5,"y":-2.0,"z":0.25},)"
              R"("levels":[3,1],"pouch":{"gold":40,"keys":["iron","bone"]}})");
    EXPECT_EQ(SaveSystem::GetSavepath("Slot"), (dataFolder() / "Slot.qvd").string());
    // The backup's suffix goes before the extension, so it is itself a .qvd file.
    EXPECT_EQ(SaveSystem::GetBackupPath("Slot"), (dataFolder() / "Slot_bak.qvd").string());

    auto loaded = SaveSystem::LoadData<SlotData>("Slot", false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Version(), 2);
    EXPECT_EQ(loaded->pouch.keys, record.pouch.keys);
    EXPECT_EQ(loaded->spot, record.spot);
    // The version was already filled from the file, so this attempt logs an error and the record
    // keeps 2.
    loaded->SetVersion(3);
    EXPECT_EQ(loaded->Version(), 2);
    EXPECT_TRUE(
        console().Contains(LogType::Error, "<PersistentData>Trying to change an already setted version"));
}

TEST_F(SaveFileTest, ReadingKeepsDefaultsForMissingMembersAndIgnoresUnknownOnes) {
    Write("Slot.qvd", R"({"hero":"Cato","unknown":[1,2],"pouch":{"gold":7}})");
    auto loaded = SaveSystem::LoadData<SlotData>("Slot", false);
    ASSERT_TRUE(loaded);
    // Without a dataVersion in the file, the record keeps the unset value -1.
    EXPECT_EQ(loaded->Version(), -1);
    EXPECT_EQ(loaded->hero, "Cato");
    EXPECT_EQ(loaded->speed, 0.15f);
    // The nested object is read member by member too: "gold" is taken although "keys" is not
    // given.
    EXPECT_EQ(loaded->pouch.gold, 7);
}

TEST_F(SaveFileTest, BackupRotatesOverThreeSavesAndStaysAloneWithBackupOff) {
    // The first save has nothing to rotate, the second moves "first" to the backup, and the third
    // replaces that with "second". Only one earlier generation is kept.
    for (const char* hero : {"first", "second", "third"}) ASSERT_EQ(Save(hero), Op::Success);
    EXPECT_EQ(SaveSystem::LoadData<SlotData>("Slot", true)->hero, "third");
    EXPECT_NE(Text("Slot.qvd").find("\"third\""), std::string::npos);
    EXPECT_NE(Text("Slot_bak.qvd").find("\"second\""), std::string::npos);

    ASSERT_EQ(Save("fourth", false), Op::Success);
    EXPECT_NE(Text("Slot.qvd").find("\"fourth\""), std::string::npos);
    EXPECT_NE(Text("Slot_bak.qvd").find("\"second\""), std::string::npos) << "backup off leaves it alone";
    // The temporary used for writing must be gone once a save has succeeded.
    EXPECT_FALSE(PersistentFiles::Exists("Slot.qvd.tmp"));
}

TEST_F(SaveFileTest, LoadFallsBackToTheBackupOnlyWhenTheMainFileIsUnusable) {
    // Real file texts for the table below, where the words "good" and "backup" merely stand for
    // them. The record behind "good" has the hero "main", so the hero that is read back tells
    // which file it came from.
    const std::string good = SerializedData(Record("main")).serializedData;
    const std::string backup = SerializedData(Record("backup")).serializedData;
    struct Case {
        const char* what;
        const char* main;  // nullptr: no main file
        const char* bak;   // nullptr: no backup file
        bool useBackup;
        const char* hero;  // what the plain load finds
        Op sceneLoad;      // what a scene-wide load of the same files returns
    };
    // An absent or empty file counts as NoFile, while one with text that cannot be read counts as
    // InvalidData. The backup is used in either case, but only if the call allows it. The last row
    // gives both "hero" and "parts" the wrong type, so it fails for the plain record and for the
    // scene-wide one.
    const Case cases[] = {
        {"main ok", "good", "backup", true, "main", Op::Success},
        {"main missing", nullptr, "backup", true, "backup", Op::Success},
        {"main empty", "", "backup", true, "backup", Op::Success},
        {"main cut short", R"({"dataVersion":2,"hero":"ma)", "backup", true, "backup", Op::Success},
        {"main not an object", "42", "backup", true, "backup", Op::Success},
        {"main corrupt, no backup", R"({"dataVersion":2,)", nullptr, true, "none", Op::InvalidData},
        {"main corrupt, backup off", R"({"dataVersion":2,)", "backup", false, "none", Op::InvalidData},
        {"main missing, backup off", nullptr, "backup", false, "none", Op::NoFile},
        {"nothing at all", nullptr, nullptr, true, "none", Op::NoFile},
        {"both empty", "", "", true, "none", Op::NoFile},
        {"main of the wrong kind", R"({"hero":12,"parts":12})", nullptr, true, "none", Op::InvalidData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the backup as well, or a case with no backup file would find the one from the
        // case before.
        SaveSystem::ClearSaveData("Slot", true);
        // Swaps the two marker words for the real texts and passes other strings through as they
        // are, including the empty one.
        auto text = [&](const char* t) {
            return std::string(t) == "good" ? good : std::string(t) == "backup" ? backup : std::string(t);
        };
        // A null pointer writes no file at all, whereas "" creates an empty one; the table tells
        // these two apart.
        if (c.main) Write("Slot.qvd", text(c.main));
        if (c.bak) Write("Slot_bak.qvd", text(c.bak));
        EXPECT_EQ(LoadedHero(c.useBackup), c.hero);
        // The same text is read as another record type. This succeeds because the unknown "hero"
        // is ignored and the absent "parts" keeps its default.
        EXPECT_EQ(SaveSystem::LoadPersistent<LevelData>("Slot", c.useBackup), c.sceneLoad);
    }
    EXPECT_TRUE(console().Contains(
        LogType::Warning,
        "<SaveSystem>The save file Slot.qvd is unreadable, loading its backup Slot_bak.qvd"));
    EXPECT_TRUE(console().Contains(LogType::Error, "<SerializedData>Unable to read a "));
}

TEST_F(SaveFileTest, CrashBetweenTheTemporaryWriteAndTheRenameLeavesThePreviousSaveLoadable) {
    ASSERT_EQ(Save("older"), Op::Success);
    ASSERT_EQ(Save("previous"), Op::Success);
    const std::string partial = R"({"dataVersion":2,"hero":"ne)";

    // Crash after the temporary was written, before anything moved.
    Write("Slot.qvd.tmp", partial);
    // A load does not look at the temporary, so the half-written text in it does no harm.
    EXPECT_EQ(LoadedHero(), "previous");

    // Crash after the rotation, before the rename: no main file, the previous save is the backup.
    ASSERT_TRUE(PersistentFiles::Rename("Slot.qvd", "Slot_bak.qvd"));
    // The rename above replaced the backup that held "older", leaving "previous" as the only
    // complete save. Whether the slot counts as present now depends on the backup being
    // considered.
    EXPECT_EQ(SaveSystem::SaveState("Slot", false), State::Missing);
    EXPECT_EQ(SaveSystem::SaveState("Slot", true), State::BackupOnly);
    EXPECT_EQ(LoadedHero(), "previous");

    // The next save from the backup-only state keeps that backup and clears the stale temporary.
    ASSERT_EQ(Save("next"), Op::Success);
    EXPECT_EQ(LoadedHero(), "next");
    EXPECT_NE(Text("Slot_bak.qvd").find("\"previous\""), std::string::npos);
    EXPECT_FALSE(PersistentFiles::Exists("Slot.qvd.tmp"));
}

TEST_F(SaveFileTest, UnreadableMainFileIsSetAsideAndNeverRotatedOverAGoodBackup) {
    ASSERT_EQ(Save("good"), Op::Success);
    ASSERT_EQ(Save("good too"), Op::Success);
    // At this point the backup holds "good". An ordinary rotation would move the garbage over it
    // and lose the last readable copy.
    Write("Slot.qvd", "garbage");
    ASSERT_EQ(Save("fresh"), Op::Success);
    EXPECT_EQ(LoadedHero(), "fresh");
    // The closing quote matters in the search: "good too" would match a plain good, but not the
    // quoted word.
    EXPECT_NE(Text("Slot_bak.qvd").find("\"good\""), std::string::npos);
    EXPECT_EQ(Text("Slot_corrupt.qvd"), "garbage");
    EXPECT_TRUE(console().Contains(LogType::Warning,
                                   "<SaveSystem>The save file Slot.qvd is unreadable: it is kept as "
                                   "Slot_corrupt.qvd and Slot_bak.qvd is left as it is"));
}

// A record with a value JSON cannot hold would save as text that never reads back; such a save fails and
// leaves both files alone. A main file that parses but does not read as the record (what such a save once
// wrote) gives way to its backup just like an unparsable one.
TEST_F(SaveFileTest, ARecordThatWouldNotReadBackIsNotSavedAndAMainFileThatDoesNotReadGivesWayToTheBackup) {
    // One way to make a record unsaveable. `spoil` is a plain function pointer, so its lambdas
    // cannot capture anything, and `field` is text the logged error has to contain.
    struct Bad {
        const char* what;
        void (*spoil)(SlotData&);
        const char* field;
    };
    // The last row puts the bad value inside a nested struct, and the error must give the path
    // "spot.y" rather than just the outer field.
    const Bad bad[] = {
        {"NaN", [](SlotData& r) { r.speed = std::numeric_limits<float>::quiet_NaN(); }, "field 'speed'"},
        {"infinity", [](SlotData& r) { r.speed = std::numeric_limits<float>::infinity(); }, "field 'speed'"},
        {"minus infinity in a value type",
         [](SlotData& r) { r.spot.y = -std::numeric_limits<float>::infinity(); }, "field 'spot.y'"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.what);
        SaveSystem::ClearSaveData("Slot", true);
        // Two saves, so that both the main file and the backup exist and can be compared after the
        // failed one.
        ASSERT_EQ(Save("older"), Op::Success);
        ASSERT_EQ(Save("kept"), Op::Success);
        const std::string main = Text("Slot.qvd");
        const std::string backup = Text("Slot_bak.qvd");
        // Errors of earlier cases would otherwise satisfy the search below.
        console().Clear();

        SlotData record = Record("lost");
        c.spoil(record);
        // The record is rejected before anything is rotated or replaced: both files keep their
        // text and no temporary is left behind.
        EXPECT_EQ(SaveSystem::SaveData(&record, "Slot", true), Op::InvalidData);
        EXPECT_EQ(Text("Slot.qvd"), main);
        EXPECT_EQ(Text("Slot_bak.qvd"), backup);
        EXPECT_FALSE(PersistentFiles::Exists("Slot.qvd.tmp"));
        EXPECT_TRUE(console().Contains(LogType::Error, c.field))
            << ::testing::PrintToString(console().Messages(LogType::Error));
        EXPECT_EQ(LoadedHero(), "kept");
    }

    struct Unreadable {
        const char* what;
        const char* main;
    };
    // These texts are all valid JSON, so parsing alone does not reject them; reading them into the
    // record does. 1e30 is far beyond what an int can hold. In the last row "levels" is what fails
    // for a SlotData, which ignores "parts" as unknown.
    const Unreadable unreadable[] = {
        {"a null where a number belongs", R"({"dataVersion":2,"hero":"ma","speed":null})"},
        {"a number where a string belongs", R"({"dataVersion":2,"hero":12})"},
        {"an integer out of its range", R"({"dataVersion":1e30,"hero":"ma"})"},
        {"a list of the wrong kind", R"({"dataVersion":2,"parts":12,"levels":{}})"},
    };
    for (const Unreadable& c : unreadable) {
        SCOPED_TRACE(c.what);
        SaveSystem::ClearSaveData("Slot", true);
        Write("Slot.qvd", c.main);
        Write("Slot_bak.qvd", R"({"dataVersion":2,"hero":"backup","parts":["a=1"]})");
        // Makes sure that the warning found below was logged for this case.
        console().Clear();
        EXPECT_EQ(LoadedHero(true), "backup");
        EXPECT_EQ(LoadedHero(false), "none") << "without the backup there is nothing to read";
        EXPECT_TRUE(console().Contains(
            LogType::Warning,
            "<SaveSystem>The save file Slot.qvd is unreadable, loading its backup Slot_bak.qvd"));
    }
    // Scene-wide records fall back the same way.
    Write("Slot.qvd", R"({"dataVersion":2,"parts":12})");
    Write("Slot_bak.qvd", R"({"dataVersion":2,"parts":["a=1"]})");
    EXPECT_EQ(SaveSystem::LoadPersistent<LevelData>("Slot", true), Op::Success);
    // With the backup ruled out, the same main file makes the load fail as InvalidData, not
    // NoFile, because the file is there.
    EXPECT_EQ(SaveSystem::LoadPersistent<LevelData>("Slot", false), Op::InvalidData);
}

TEST_F(SaveFileTest, NoRecordIsInvalidDataAndTouchesNothing) {
    ASSERT_EQ(Save("kept"), Op::Success);
    // Backup is requested, yet none exists afterwards: the null record is turned down before the
    // rotation.
    EXPECT_EQ(SaveSystem::SaveData<SlotData>(nullptr, "Slot", true), Op::InvalidData);
    EXPECT_EQ(LoadedHero(false), "kept");
    EXPECT_EQ(SaveSystem::SaveState("Slot", true), State::Exist);
    EXPECT_FALSE(PersistentFiles::Exists("Slot_bak.qvd"));
}

TEST_F(SaveFileTest, RefusedSaveNameWritesNothingOutsideTheFolder) {
    SlotData record = Record("escape");
    // The name would lead to the parent of the data folder. The write fails with an exception that
    // is caught and logged, and the caller gets Unknown.
    EXPECT_EQ(SaveSystem::SaveData(&record, "../Slot", false), Op::Unknown);
    EXPECT_FALSE(fs::exists(dataFolder().parent_path() / "Slot.qvd"));
    // Only the beginning of the message is compared, up to the bracket after the file name.
    EXPECT_TRUE(console().Contains(LogType::Error,
                                   "<SerializedData>Exception while writting to the file ../Slot.qvd["));
}

TEST_F(SaveFileTest, PersistentRecordsThroughThePlainCallsAreWarnedAboutButCarriedOut) {
    LevelData record;
    record.SetVersion(1);
    record.parts = {"a=1"};
    // The warning does not change the result: the file is written and can be read back. The
    // difference is that no participant is asked for its data or told about the load.
    EXPECT_EQ(SaveSystem::SaveData(&record, "Level", false), Op::Success);
    auto loaded = SaveSystem::LoadData<LevelData>("Level", false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->parts, record.parts);
    EXPECT_TRUE(console().Contains(
        LogType::Warning,
        "<SaveSystem>Trying to save Persistent data through SaveData, use SavePersistent instead"));
    EXPECT_TRUE(console().Contains(
        LogType::Warning,
        "<SaveSystem>Trying to load Persistent data through LoadData, this will return the "
        "data but not notify the IPersistent objects"));
}

TEST_F(SaveFileTest, ClearingRemovesSaveFilesOnly) {
    ASSERT_EQ(Save("one"), Op::Success);
    ASSERT_EQ(Save("two"), Op::Success);
    // Without the backup flag only the main file goes, so a load that allows the backup would
    // still find the first save.
    SaveSystem::ClearSaveData("Slot", false);
    EXPECT_EQ(SaveSystem::SaveState("Slot", true), State::BackupOnly);
    SaveSystem::ClearSaveData("Slot", true);
    EXPECT_EQ(SaveSystem::SaveState("Slot", true), State::Missing);
    EXPECT_FALSE(SaveSystem::Exist(SaveSystem::SaveState("Slot", true)));

    // Clearing goes by file extension and not by content: "x" is no valid save, yet both .qvd
    // files are removed while notes.txt stays.
    for (const char* name : {"A.qvd", "A_bak.qvd", "notes.txt"}) Write(name, "x");
    fs::create_directories(dataFolder() / "old");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the clearing starts. It also shows that subfolders are covered.
    std::ofstream(dataFolder() / "old" / "B.qvd") << "x";
    SaveSystem::ClearAllData();
    EXPECT_EQ(PersistentFiles::EnumerateByExtension("qvd"), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dataFolder() / "old" / "B.qvd"));
    EXPECT_TRUE(PersistentFiles::Exists("notes.txt"));
}

TEST_F(SaveFileTest, CloneCopiesTheRecordAndResetsTheVersionUnlessAskedToKeepIt) {
    SlotData record = Record("Dara", 4);
    record.levels = {9};
    // Called without a type or argument, Clone keeps the version; it goes back to -1 when false is
    // passed.
    auto copy = record.Clone();
    EXPECT_EQ(copy->Version(), 4);
    auto typed = record.Clone<SlotData>(false);
    ASSERT_TRUE(typed);
    // Since -1 means unset, such a copy can be given a new version, which a copy that kept 4 would
    // refuse.
    EXPECT_EQ(typed->Version(), -1);
    EXPECT_EQ(typed->levels, record.levels);
    EXPECT_EQ(record.Clone<SlotData>(true)->Version(), 4);
    // Asking for a type the record does not have gives null instead of a converted copy, so
    // callers have to check the result.
    EXPECT_EQ(record.Clone<LevelData>(true), nullptr);
    EXPECT_TRUE(SaveSystem::IsFailure(Op::Aborted));
    EXPECT_FALSE(SaveSystem::IsFailure(Op::Success));
}

}  // namespace
}  // namespace Engine::Testing
