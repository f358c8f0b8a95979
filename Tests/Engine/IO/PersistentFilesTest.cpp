/*
 * Checks file operations that are confined to one data folder: where the folder is, which names
 * are accepted, and how files are read, written, renamed, listed and deleted. Failures come back
 * as false or an empty optional, and the tests read the world's console to see which of them also
 * log an error. Atomic writes go to a temporary file first, then through an optional hook, then by
 * rename onto the target, and several tests look at the state between those steps. The fixture can
 * change environment variables and puts them back afterwards.
 */
#include "Engine/IO/PersistentFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;

class PersistentFilesTest : public World {
protected:
    // Sets (or, with nullopt, unsets) an environment variable for this test only.
    void SetEnv(const char* name, std::optional<std::string> value) {
        // Only the first call for a name saves the old value. A later call would save what the
        // test itself had set, and TearDown would then restore that.
        if (!saved.contains(name)) {
            const char* old = std::getenv(name);
            // The text is copied because the pointer from getenv may become invalid once setenv
            // changes the variable. nullopt records that it was unset, which is not the same as
            // set to an empty text.
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    // Restores the variables before the base class cleans up, so World::TearDown runs in the
    // environment that World::SetUp left.
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        World::TearDown();
    }

    std::string Read(const std::string& name) {
        // The placeholder keeps a missing file apart from an empty one, which reads as "".
        return PersistentFiles::ReadAllText(name).value_or("<missing>");
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(PersistentFilesTest, FolderComesFromTheFirstVariableThatIsSetAndIsCreated) {
    const fs::path root = dataFolder() / "roots";
    struct Case {
        const char* label;
        std::optional<std::string> dataDir, xdg, home;
        fs::path expected;
    };
    // The first variable is used as the folder itself, while the other two get subfolders added.
    // In the third row two variables are set but empty, and they count as unset.
    const Case cases[] = {
        {"data dir wins", (root / "a").string(), (root / "x").string(), (root / "h").string(), root / "a"},
        {"xdg next", std::nullopt, (root / "x").string(), (root / "h").string(), root / "x" / "vandrel"},
        {"empty values are skipped", "", "", (root / "h").string(),
         root / "h" / ".local" / "share" / "vandrel"},
        {"home last", std::nullopt, std::nullopt, (root / "h").string(),
         root / "h" / ".local" / "share" / "vandrel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetEnv("VANDREL_DATA_DIR", c.dataDir);
        SetEnv("XDG_DATA_HOME", c.xdg);
        SetEnv("HOME", c.home);
        // The variables change with each row and the result changes with them, so the folder is
        // worked out anew and not kept from the first call.
        EXPECT_EQ(PersistentFiles::folder(), c.expected);
        // Checked before anything is written, so asking for the folder is enough to create it.
        EXPECT_TRUE(fs::is_directory(c.expected));
        ASSERT_TRUE(PersistentFiles::WriteAllText("probe.txt", c.label));
        EXPECT_TRUE(fs::exists(c.expected / "probe.txt"));
    }
}

TEST_F(PersistentFilesTest, NamesThatWouldLeaveTheFolderAreRefusedByEveryOperation) {
    // A file beside the data folder that an escaping name could reach.
    const fs::path outside = dataFolder().parent_path() / ("outside-" + dataFolder().filename().string());
    // Serves as the valid side of both Rename calls below, and its content is checked at the end
    // to show that no refused call touched it.
    PersistentFiles::WriteAllText("inside.txt", "kept");
    // Escaping names point at a file unique to this test, so parallel runs cannot make it appear.
    const std::string escape = dataFolder().filename().string() + "-escape";
    // Covers climbing out, subfolders, an absolute path, the empty name and the two special dot
    // names. The backslash is refused too, although it is an ordinary character in a Linux file
    // name.
    const std::string names[] = {"../" + escape, "a/b", "/etc/passwd", "",
                                 "..",           ".",   "a\\b",        "sub/../" + escape};
    for (const std::string& name : names) {
        SCOPED_TRACE(std::string("name '") + name + "'");
        // Cleared for each name so that the error found at the end of the pass comes from this
        // name.
        console().Clear();
        EXPECT_FALSE(PersistentFiles::IsValidName(name));
        EXPECT_FALSE(PersistentFiles::FullPath(name).has_value());
        EXPECT_FALSE(PersistentFiles::Exists(name));
        EXPECT_FALSE(PersistentFiles::ReadAllText(name).has_value());
        EXPECT_FALSE(PersistentFiles::ReadAllBytes(name).has_value());
        EXPECT_FALSE(PersistentFiles::WriteAllText(name, "x"));
        EXPECT_FALSE(PersistentFiles::WriteAtomic(name, "x"));
        EXPECT_FALSE(PersistentFiles::Rename("inside.txt", name));
        EXPECT_FALSE(PersistentFiles::Rename(name, "inside.txt"));
        EXPECT_FALSE(PersistentFiles::Delete(name));
        EXPECT_TRUE(console().Contains(LogType::Error, "refused file name '" + name + "'"));
    }
    EXPECT_EQ(Read("inside.txt"), "kept");
    EXPECT_FALSE(fs::exists(dataFolder().parent_path() / escape));
    EXPECT_FALSE(fs::exists(outside));
}

TEST_F(PersistentFilesTest, PlainNamesWithDotsAreAccepted) {
    // Two dots are harmless as part of a longer name; "..hidden" and "a..b" must not be taken for
    // the parent folder.
    for (const char* name : {"Slot.qvd", "Slot_bak.qvd", "..hidden", "a..b", ".prefs"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(PersistentFiles::IsValidName(name));
        EXPECT_TRUE(PersistentFiles::WriteAllText(name, name));
        EXPECT_EQ(Read(name), name);
    }
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(PersistentFilesTest, WriteCreatesAndTruncatesAndBytesRoundTrip) {
    EXPECT_FALSE(PersistentFiles::Exists("data.bin"));
    // Holds zeros, a byte above 0x7F and both line-end characters, so stopping at a zero or
    // translating line ends would change the result.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 0xFF, 0, 0x80, '\n', '\r'};
    ASSERT_TRUE(PersistentFiles::WriteAllBytes("data.bin", bytes));
    EXPECT_TRUE(PersistentFiles::Exists("data.bin"));
    EXPECT_EQ(PersistentFiles::ReadAllBytes("data.bin"), bytes);

    ASSERT_TRUE(PersistentFiles::WriteAllText("data.bin", "a much longer text than before"));
    // The shorter text follows a longer one, because a write that did not truncate would leave the
    // old tail behind "short".
    ASSERT_TRUE(PersistentFiles::WriteAllText("data.bin", "short"));
    EXPECT_EQ(Read("data.bin"), "short");
    ASSERT_TRUE(PersistentFiles::WriteAllText("data.bin", ""));
    EXPECT_EQ(Read("data.bin"), "");
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(PersistentFilesTest, ReadingAMissingFileGivesNothingAndNamesIt) {
    EXPECT_FALSE(PersistentFiles::ReadAllText("nowhere.qvd").has_value());
    EXPECT_TRUE(console().Contains(LogType::Error, (dataFolder() / "nowhere.qvd").string()));
}

TEST_F(PersistentFilesTest, RenameReplacesTheTargetAndDeleteIsQuietWhenMissing) {
    PersistentFiles::WriteAllText("Slot.qvd", "new");
    PersistentFiles::WriteAllText("Slot_bak.qvd", "old");
    ASSERT_TRUE(PersistentFiles::Rename("Slot.qvd", "Slot_bak.qvd"));
    EXPECT_FALSE(PersistentFiles::Exists("Slot.qvd"));
    EXPECT_EQ(Read("Slot_bak.qvd"), "new");

    // Slot.qvd was moved away just above, so this rename has no source and must fail with an
    // error.
    EXPECT_FALSE(PersistentFiles::Rename("Slot.qvd", "Other.qvd"));
    EXPECT_TRUE(console().Contains(LogType::Error, "cannot rename"));

    // Emptied so that the count below covers the two deletes alone; the second finds no file and
    // returns false without logging.
    console().Clear();
    EXPECT_TRUE(PersistentFiles::Delete("Slot_bak.qvd"));
    EXPECT_FALSE(PersistentFiles::Exists("Slot_bak.qvd"));
    EXPECT_FALSE(PersistentFiles::Delete("Slot_bak.qvd"));
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(PersistentFilesTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    ASSERT_TRUE(PersistentFiles::WriteAtomic("Slot.qvd", "first"));
    // The second write finds the target already there, so the final rename has to replace it.
    ASSERT_TRUE(PersistentFiles::WriteAtomic("Slot.qvd", "second"));
    EXPECT_EQ(Read("Slot.qvd"), "second");
    EXPECT_FALSE(PersistentFiles::Exists("Slot.qvd" + std::string(PersistentFiles::kTempSuffix)));
}

TEST_F(PersistentFilesTest, CrashBetweenTemporaryWriteAndRenameKeepsTheOldFile) {
    ASSERT_TRUE(PersistentFiles::WriteAtomic("Slot.qvd", R"({"dataVersion":2,"x":1})"));
    // What a crash leaves behind: the temporary half-written, the rename never done.
    const std::string temp = "Slot.qvd" + std::string(PersistentFiles::kTempSuffix);
    ASSERT_TRUE(PersistentFiles::WriteAllText(temp, R"({"dataVersion":2,"x":)"));

    EXPECT_EQ(Read("Slot.qvd"), R"({"dataVersion":2,"x":1})");
    // The temporary's name ends in the temporary suffix and not in .qvd, so a half-written save
    // never appears in the list.
    EXPECT_EQ(PersistentFiles::EnumerateByExtension("qvd"), std::vector<std::string>{"Slot.qvd"});

    // The next save goes through the stale temporary and cleans it up.
    ASSERT_TRUE(PersistentFiles::WriteAtomic("Slot.qvd", R"({"dataVersion":2,"x":3})"));
    EXPECT_EQ(Read("Slot.qvd"), R"({"dataVersion":2,"x":3})");
    EXPECT_FALSE(PersistentFiles::Exists(temp));
}

TEST_F(PersistentFilesTest, EnumerateListsRegularFilesOfTheExtensionSorted) {
    // Near misses stand among the matches: "qvd" has no dot, ".qvd" has nothing before it, and
    // "d.qvd.tmp" and "e.qvdx" end differently.
    for (const char* name : {"b.qvd", "a.qvd", "A_bak.qvd", "c.json", "qvd", "d.qvd.tmp", "e.qvdx", ".qvd"})
        PersistentFiles::WriteAllText(name, "x");
    // A folder with a matching name is not a regular file, and the file in "sub" lies a level too
    // deep, so neither is listed.
    fs::create_directories(dataFolder() / "folder.qvd");
    fs::create_directories(dataFolder() / "sub");
    std::ofstream(dataFolder() / "sub" / "deep.qvd") << "x";

    // Sorted by character code, which puts the capital A of "A_bak.qvd" before "a.qvd".
    const std::vector<std::string> expected = {"A_bak.qvd", "a.qvd", "b.qvd"};
    EXPECT_EQ(PersistentFiles::EnumerateByExtension("qvd"), expected);
    // The extension may be given with or without its dot.
    EXPECT_EQ(PersistentFiles::EnumerateByExtension(".qvd"), expected);
    EXPECT_EQ(PersistentFiles::EnumerateByExtension("json"), std::vector<std::string>{"c.json"});
    EXPECT_TRUE(PersistentFiles::EnumerateByExtension("png").empty());
}

TEST_F(PersistentFilesTest, HookBeforeTheRenameSeesTheNewFileOnDiskAndCanCallItOff) {
    ASSERT_TRUE(PersistentFiles::WriteAtomic("Slot.qvd", "old"));
    const std::string temp = "Slot.qvd" + std::string(PersistentFiles::kTempSuffix);
    std::string seenTemp, seenTarget;
    ASSERT_TRUE(PersistentFiles::WriteAtomic("Slot.qvd", "new", [&] {
        seenTemp = Read(temp);
        seenTarget = Read("Slot.qvd");
        // Moves the old file to the backup name while the new content already lies complete in the
        // temporary. The target is absent for a moment, until WriteAtomic renames the temporary
        // into place.
        return PersistentFiles::Rename("Slot.qvd", "Slot_bak.qvd");
    }));
    EXPECT_EQ(seenTemp, "new");
    EXPECT_EQ(seenTarget, "old") << "the hook runs before the replacement";
    EXPECT_EQ(Read("Slot.qvd"), "new");
    EXPECT_EQ(Read("Slot_bak.qvd"), "old");

    // A hook that returns false makes WriteAtomic fail; the target keeps its content and the
    // temporary is removed.
    EXPECT_FALSE(PersistentFiles::WriteAtomic("Slot.qvd", "refused", [] { return false; }));
    EXPECT_EQ(Read("Slot.qvd"), "new");
    EXPECT_FALSE(PersistentFiles::Exists(temp));
}

TEST_F(PersistentFilesTest, DeleteAllByExtensionReachesSubFoldersButNotOutside) {
    for (const char* name : {"A.qvd", "A_bak.qvd", "keep.json", "keep.qvd.tmp"})
        PersistentFiles::WriteAllText(name, "x");
    fs::create_directories(dataFolder() / "sub" / "deeper");
    std::ofstream(dataFolder() / "sub" / "B.qvd") << "x";
    std::ofstream(dataFolder() / "sub" / "deeper" / "C.qvd") << "x";
    std::ofstream(dataFolder() / "sub" / "keep.txt") << "x";
    // A folder outside, reachable only through a link: its files must survive.
    const fs::path outside = dataFolder().parent_path() / (dataFolder().filename().string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "Other.qvd") << "x";
    fs::create_directory_symlink(outside, dataFolder() / "link");

    // Counts A, A_bak, B and C. The search goes down into subfolders, unlike EnumerateByExtension,
    // but does not follow the link.
    EXPECT_EQ(PersistentFiles::DeleteAllByExtension("qvd"), 4);
    EXPECT_TRUE(fs::exists(outside / "Other.qvd"));
    EXPECT_TRUE(PersistentFiles::Exists("keep.json"));
    EXPECT_TRUE(PersistentFiles::Exists("keep.qvd.tmp"));
    EXPECT_TRUE(fs::exists(dataFolder() / "sub" / "keep.txt"));
    EXPECT_FALSE(fs::exists(dataFolder() / "sub" / "deeper" / "C.qvd"));
    // This folder lies beside the data folder and not in it, so the test removes it itself.
    fs::remove_all(outside);
}

TEST_F(PersistentFilesTest, WorkerThreadsWriteAndReportAtTheSameTime) {
    constexpr int kThreads = 8;
    constexpr int kFilesEach = 20;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, since the loop changes it while earlier threads are still
        // running.
        threads.emplace_back([t] {
            for (int i = 0; i < kFilesEach; ++i) {
                const std::string name = "w" + std::to_string(t) + "_" + std::to_string(i) + ".qvd";
                PersistentFiles::WriteAtomic(name, name);
                PersistentFiles::WriteAtomic("shared.qvd", name);  // every writer on one name
                // Refused because of its name, so each pass logs one error while other threads are
                // writing and logging.
                PersistentFiles::WriteAllText("../escape" + std::to_string(t), "x");
            }
        });
    }
    // Joined before any check, so the files and the console are read when no writer is left.
    for (auto& th : threads) th.join();

    // 8 * 20 = 160 files of their own plus the shared one give 161.
    EXPECT_EQ(PersistentFiles::EnumerateByExtension("qvd").size(), std::size_t(kThreads * kFilesEach + 1));
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kFilesEach; ++i) {
            const std::string name = "w" + std::to_string(t) + "_" + std::to_string(i) + ".qvd";
            EXPECT_EQ(Read(name), name);
        }
    // One of the writers won; the file is whole, never a mix.
    EXPECT_TRUE(Read("shared.qvd").starts_with("w"));
    // The 160 refused names account for every error, so no report was lost between threads and no
    // write to the shared file logged one.
    EXPECT_EQ(console().Count(LogType::Error), kThreads * kFilesEach);
}

}  // namespace
}  // namespace Engine::Testing
