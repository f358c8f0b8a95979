/*
 * Checks a key-value preference store that works in memory, reads its file at first use and writes
 * it only on Save. Tests set values, save, make the store forget its memory and read again, so the
 * second read shows what the file really holds. Others write the file by hand to see how damaged
 * text, bad entries and leftover temporaries are handled. Errors are read from the console, which
 * loops clear between cases so that each one is judged alone.
 */
#include "Engine/Prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "Engine/IO/PersistentFiles.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public World {
protected:
    const std::string file{PreferenceStore::kFileName};
    // Where a file that cannot be read as a whole ends up: the same name with a suffix added.
    const std::string aside = file + std::string(PreferenceStore::kDamagedSuffix);
};

TEST_F(PreferenceStoreTest, SavedEntriesSurviveARestartWithTheirExactTypes) {
    // Values that a careless text round trip would change: 0.1f has no exact binary form, 16777217
    // is 2^24 + 1 and already rounds to 16777216 as a float, and then come the largest float, the
    // smallest positive one and a negative zero.
    const float awkward[] = {0.1f,
                             -3.25e-8f,
                             16777217.f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(),
                             -0.f};
    for (std::size_t i = 0; i < std::size(awkward); ++i)
        PreferenceStore::SetFloat("Audio_Mixer_" + std::to_string(i), awkward[i]);
    PreferenceStore::SetInt("QVX_TotalGameplayDuration", std::numeric_limits<int>::min());
    // A stored zero must stay distinct from a missing key, which is why it is read back later with
    // a default of 1.
    PreferenceStore::SetInt("HapticsEnabled", 0);
    PreferenceStore::SetString("VD_AreaVisited", "North|South|");
    // The two escaped bytes are one accented letter in UTF-8. The quotes and the newline have to
    // be escaped in JSON and restored on reading.
    PreferenceStore::SetString("Greeting", "caf\xC3\xA9 \"quoted\"\n");
    PreferenceStore::SetString("Empty", "");
    ASSERT_TRUE(PreferenceStore::Save());

    // Drops what is in memory, so the reads below have to come from the file.
    PreferenceStore::ReloadForTests();

    for (std::size_t i = 0; i < std::size(awkward); ++i) {
        const std::string key = "Audio_Mixer_" + std::to_string(i);
        SCOPED_TRACE(key);
        // Compares bits because -0.f == 0.f is true and a lost sign would go unnoticed. The
        // default of 99 is none of the stored values, so a missing entry shows too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(PreferenceStore::GetFloat(key, 99.f)),
                  std::bit_cast<std::uint32_t>(awkward[i]));
        EXPECT_EQ(PreferenceStore::GetInt(key, -7), -7);  // a float entry is never read as an int
    }
    EXPECT_EQ(PreferenceStore::GetInt("QVX_TotalGameplayDuration"), std::numeric_limits<int>::min());
    EXPECT_TRUE(PreferenceStore::HasKey("HapticsEnabled"));
    EXPECT_EQ(PreferenceStore::GetInt("HapticsEnabled", 1), 0);
    EXPECT_EQ(PreferenceStore::GetFloat("HapticsEnabled", 2.5f), 2.5f);  // nor an int entry as a float
    EXPECT_EQ(PreferenceStore::GetString("VD_AreaVisited"), "North|South|");
    EXPECT_EQ(PreferenceStore::GetString("Greeting"), "caf\xC3\xA9 \"quoted\"\n");
    EXPECT_TRUE(PreferenceStore::HasKey("Empty"));
    EXPECT_EQ(PreferenceStore::GetString("Empty", "default"), "");
    EXPECT_EQ(PreferenceStore::GetString("HapticsEnabled", "default"), "default");
    // Covers the reads with the wrong type as well: they return the default quietly and are not
    // reported.
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(PreferenceStoreTest, ApplicationResetIsARestartThatKeepsTheFileButNotUnsavedChanges) {
    PreferenceStore::SetInt("SampleCurrentLevel", 4);
    PreferenceStore::Save();
    PreferenceStore::SetInt("SampleCurrentLevel", 9);
    PreferenceStore::SetString("Unsaved", "lost");

    Application::Reset();

    // The three numbers tell the outcomes apart: 4 came from the file, 9 would be leftover memory
    // and 1 would mean that nothing was read.
    EXPECT_EQ(PreferenceStore::GetInt("SampleCurrentLevel", 1), 4);
    EXPECT_FALSE(PreferenceStore::HasKey("Unsaved"));
}

TEST_F(PreferenceStoreTest, NothingReachesDiskBeforeSaveWhichWritesOneCompactFile) {
    EXPECT_FALSE(PreferenceStore::HasKey("HapticsEnabled"));
    // Asking with a default stores nothing; neither this nor the later set creates the file.
    EXPECT_EQ(PreferenceStore::GetInt("HapticsEnabled", 1), 1);
    PreferenceStore::SetInt("HapticsEnabled", 0);
    EXPECT_FALSE(PersistentFiles::Exists(file));
    PreferenceStore::SetFloat("Volume", 0.15f);
    PreferenceStore::SetString("Area", "North|");
    PreferenceStore::Save();
    // Entries come out sorted by key, not in the order they were set. Each value is wrapped in an
    // object that names its type, which is how an int and a float stay apart on reading. The float
    // is written in its short form, 0.15, without the digits a conversion to double would add.
    EXPECT_EQ(PersistentFiles::ReadAllText(file).value_or(""),
              R"({"Area":{"string":"North|"},"HapticsEnabled":{"int":0},"Volume":{"float":0.15}})");
    // The temporary used while writing must not be left behind after a successful save.
    EXPECT_FALSE(PersistentFiles::Exists(file + std::string(PersistentFiles::kTempSuffix)));
}

TEST_F(PreferenceStoreTest, TheFileIsReadAtFirstUseNotBefore) {
    // Written by hand before anything asked the store: a previous run's file.
    PersistentFiles::WriteAllText(file,
                                  R"({"Level":{"int":3},"Volume":{"float":0.5},"Name":{"string":"Ana"}})");
    // This first call is what loads the file. Had the store been loaded earlier, the hand-written
    // values would be missed and the defaults returned.
    EXPECT_EQ(PreferenceStore::GetInt("Level"), 3);
    EXPECT_EQ(PreferenceStore::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(PreferenceStore::GetString("Name"), "Ana");
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheEntry) {
    PreferenceStore::SetInt("k", 1);
    PreferenceStore::SetString("k", "text");
    PreferenceStore::Save();
    PreferenceStore::ReloadForTests();
    // A key holds one entry of one type, so the old int is gone and the default is returned.
    EXPECT_EQ(PreferenceStore::GetInt("k", -1), -1);
    EXPECT_EQ(PreferenceStore::GetString("k"), "text");
}

TEST_F(PreferenceStoreTest, DeletionsReachTheFileAtSave) {
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::SetInt("b", 2);
    PreferenceStore::SetInt("c", 3);
    PreferenceStore::Save();

    PreferenceStore::DeleteKey("b");
    // Deleting an unknown key is accepted and leaves the other entries as they were.
    PreferenceStore::DeleteKey("never-there");
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
    PreferenceStore::Save();
    PreferenceStore::ReloadForTests();
    EXPECT_TRUE(PreferenceStore::HasKey("a"));
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
    EXPECT_TRUE(PreferenceStore::HasKey("c"));

    // Like a single deletion, this touches memory only. The reload without a save brings the
    // entries back; the second round saves first and they stay gone.
    PreferenceStore::DeleteAll();
    PreferenceStore::ReloadForTests();  // not saved: the file still has them
    EXPECT_TRUE(PreferenceStore::HasKey("a"));
    PreferenceStore::DeleteAll();
    PreferenceStore::Save();
    PreferenceStore::ReloadForTests();
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_FALSE(PreferenceStore::HasKey("c"));
}

TEST_F(PreferenceStoreTest, ADamagedFileIsReportedSetAsideAndReplaced) {
    // Texts that fail as a whole. The array is valid JSON, but the top level has to be an object
    // of entries.
    const char* damaged[] = {
        "",
        "{\"a\":{\"int\":1}",  // cut short
        "not json at all",
        "[1,2,3]",
        "{\"a\":{\"string\":\"\xFF\xFE\"}}",  // not UTF-8
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(std::string("file text: ") + text);
        // Forgets the previous round, so the next access reads the text written below. Removing
        // the set-aside file keeps an earlier copy from passing the check.
        PreferenceStore::ReloadForTests();
        PersistentFiles::Delete(aside);
        console().Clear();
        ASSERT_TRUE(PersistentFiles::WriteAllText(file, text));

        // This query triggers the read, so the error and the move to the other name have happened
        // by the time the next lines look for them.
        EXPECT_FALSE(PreferenceStore::HasKey("a"));
        EXPECT_TRUE(console().Contains(LogType::Error, (dataFolder() / file).string()));
        EXPECT_TRUE(console().Contains(LogType::Error, "damaged"));
        EXPECT_FALSE(PersistentFiles::Exists(file));
        // The damaged text is kept unchanged under the other name, so nothing of the original is
        // lost.
        EXPECT_EQ(PersistentFiles::ReadAllText(aside).value_or("<missing>"), text);

        // With the old file out of the way, a normal save must produce one that loads again.
        PreferenceStore::SetInt("a", 5);
        ASSERT_TRUE(PreferenceStore::Save());
        PreferenceStore::ReloadForTests();
        EXPECT_EQ(PreferenceStore::GetInt("a"), 5);
    }
}

// In a file that reads as JSON, each entry stands alone: a bad one is reported by key and dropped, the rest
// of the player's preferences are kept and the file is not set aside.
TEST_F(PreferenceStoreTest, ABadEntryIsDroppedAloneAndEveryGoodEntryIsKept) {
    // Entries with a wrong shape, a wrong value type, two types at once or an unknown type, and
    // ints out of range. -2147483649 is one below the smallest 32-bit int and 9223372036854775808
    // is one above the largest signed 64-bit value, so both the narrowing and the wider parse are
    // tested.
    const char* badEntries[] = {
        "3",
        "null",
        "{\"int\":\"seven\"}",
        "{\"int\":1.5}",
        "{\"int\":99999999999}",
        "{\"int\":-2147483649}",
        "{\"int\":9223372036854775808}",
        "{\"int\":18446744073709551615}",  // must never read back as -1
        "{\"int\":1,\"float\":2}",
        "{\"colour\":1}",
        "{\"float\":\"x\"}",
        "[[[[[]]]]]",
    };
    for (const char* bad : badEntries) {
        SCOPED_TRACE(std::string("bad entry: ") + bad);
        PreferenceStore::ReloadForTests();
        console().Clear();
        // The bad entry sits between good ones, so the checks cover entries read before it and
        // after it.
        const std::string text = std::string(R"({"Level":{"int":7},"bad":)") + bad +
                                 R"(,"Name":{"string":"Ana"},"Volume":{"float":0.5}})";
        ASSERT_TRUE(PersistentFiles::WriteAllText(file, text));

        EXPECT_FALSE(PreferenceStore::HasKey("bad"));
        EXPECT_EQ(PreferenceStore::GetInt("bad", 42), 42);
        EXPECT_EQ(PreferenceStore::GetInt("Level"), 7);
        EXPECT_EQ(PreferenceStore::GetString("Name"), "Ana");
        EXPECT_EQ(PreferenceStore::GetFloat("Volume"), 0.5f);
        const auto errors = console().Messages(LogType::Error);
        // Exactly one error although five reads came before: the entry is reported when the file
        // is loaded, not each time a key is asked for.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find((dataFolder() / file).string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("'bad'"), std::string::npos) << errors[0];
        EXPECT_TRUE(PersistentFiles::Exists(file)) << "a readable file is not set aside";
        EXPECT_FALSE(PersistentFiles::Exists(aside));

        // Nothing was set since the load, yet this save still has to rewrite the file without the
        // dropped entry.
        ASSERT_TRUE(PreferenceStore::Save());
        PreferenceStore::ReloadForTests();
        // The read happens at the next access, so clearing here leaves only errors from the
        // rewritten file to be counted.
        console().Clear();
        EXPECT_EQ(PreferenceStore::GetInt("Level"), 7);
        EXPECT_FALSE(PreferenceStore::HasKey("bad"));
        EXPECT_EQ(console().Count(LogType::Error), 0) << "the next save writes only what reads back";
    }
}

// Infinity and NaN have no form in the file: they are refused where they come in, so that a save can never
// write a file the next start would have to set aside.
TEST_F(PreferenceStoreTest, NonFiniteFloatsAreRefusedAndTheStoredValueStays) {
    PreferenceStore::SetFloat("Volume", 0.5f);
    PreferenceStore::SetInt("Level", 3);
    const float nonFinite[] = {std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
    for (float value : nonFinite) {
        SCOPED_TRACE(value);
        console().Clear();
        PreferenceStore::SetFloat("Volume", value);
        PreferenceStore::SetFloat("Fresh", value);
        EXPECT_EQ(PreferenceStore::GetFloat("Volume"), 0.5f);
        EXPECT_FALSE(PreferenceStore::HasKey("Fresh"));
        // One error for each refused call, whether the key already had a value or not.
        EXPECT_EQ(console().Count(LogType::Error), 2);
        EXPECT_TRUE(console().Contains(LogType::Error, "'Volume'"));
    }
    ASSERT_TRUE(PreferenceStore::Save());
    PreferenceStore::ReloadForTests();
    console().Clear();
    EXPECT_EQ(PreferenceStore::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(PreferenceStore::GetInt("Level"), 3);
    EXPECT_FALSE(PersistentFiles::Exists(aside));
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(PreferenceStoreTest, AStaleTemporaryFromACrashedSaveIsIgnored) {
    PreferenceStore::SetInt("Level", 2);
    PreferenceStore::Save();
    // Cut off in the middle of an entry, as an interrupted write would leave it. Reading it would
    // log an error or lose the level.
    PersistentFiles::WriteAllText(file + std::string(PersistentFiles::kTempSuffix), "{\"Level\":{\"int\":");
    PreferenceStore::ReloadForTests();
    EXPECT_EQ(PreferenceStore::GetInt("Level"), 2);
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(PreferenceStoreTest, AFailedSaveIsReportedAndKeepsTheValuesInMemory) {
    // The data folder cannot be created beneath a regular file.
    const fs::path blocker = dataFolder() / "blocker";
    PersistentFiles::WriteAllText("blocker", "x");
    // Points the data folder below a regular file, so creating it must fail. The variable holds
    // for the whole process and is therefore set back further down.
    setenv("VANDREL_DATA_DIR", (blocker / "prefs").c_str(), 1);

    PreferenceStore::SetFloat("Volume", 0.25f);
    EXPECT_FALSE(PreferenceStore::Save());
    EXPECT_TRUE(console().Contains(LogType::Error, "preferences were not saved"));
    EXPECT_EQ(PreferenceStore::GetFloat("Volume"), 0.25f);

    setenv("VANDREL_DATA_DIR", dataFolder().c_str(), 1);
    // Succeeds without setting the value again, which shows that the failed attempt did not mark
    // it as saved.
    EXPECT_TRUE(PreferenceStore::Save());
    PreferenceStore::ReloadForTests();
    EXPECT_EQ(PreferenceStore::GetFloat("Volume"), 0.25f);
}

}  // namespace
}  // namespace Engine::Testing
