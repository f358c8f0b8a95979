/*
 * Tests scene-wide saving, in which participants in the scene add their parts to one record that
 * is written to a file and handed back to them on load. Keeper components play the participants
 * and note each save and load in a shared journal, while file contents are compared as exact text.
 * For background saves the scheduler usually holds the task, which separates the stages: the
 * record is gathered during the call, the file is written when the task is released, and the
 * completion event arrives in a later step. The last tests cover how a synchronous save behaves
 * while a background one is still running, and a run on a real worker thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/IO/PersistentFiles.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Tests/Framework/Save/SaveTestRecords.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace SaveTests {

// Saves the level synchronously when the application pauses, as the game's save manager does.
class PauseSaver : public Engine::Behaviour {
public:
    // Starts as Unknown, so a pause that never reached the save cannot pass for a success.
    Quorvel::Save::SaveSystem::DataOperation result = Quorvel::Save::SaveSystem::DataOperation::Unknown;
    void OnApplicationPause(bool paused) override {
        // Acts on pausing and not on resuming. The save is synchronous, so its result is already
        // stored when the pause notification returns.
        if (paused) result = Quorvel::Save::SaveSystem::SavePersistent<LevelData>("Level", 2, true);
    }
};

}  // namespace SaveTests

namespace Engine::Testing {
namespace {

using Quorvel::Save::SaveSystem;
using SaveTests::Keeper;
using SaveTests::LevelData;
using SaveTests::SlotData;
using Op = SaveSystem::DataOperation;

class PersistentSaveTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Application::Start();
    }
    void TearDown() override {
        // Runs tasks a test left held before the world goes down. The refusal test, for one, ends
        // with a second save still waiting.
        TaskScheduler::ReleaseAll();
        World::TearDown();
    }
    // Adds a participant that contributes one "id=value" part: id "a" with value 1 is saved as
    // "a=1". All keepers write to the same journal, so it shows the order of calls across objects.
    Keeper& AddKeeper(const std::string& id, int value) {
        auto& keeper = Make(id).AddComponent<Keeper>();
        keeper.id = id;
        keeper.value = value;
        keeper.journal = &journal;
        return keeper;
    }
    // Returns the whole file, or a marker when it is absent or cannot be read, so that a failed
    // comparison prints something useful instead of dereferencing an empty optional.
    std::string Text(const std::string& name) {
        auto text = PersistentFiles::Exists(name) ? PersistentFiles::ReadAllText(name) : std::nullopt;
        return text ? *text : "<missing>";
    }
    std::vector<std::string> journal;
};

TEST_F(PersistentSaveTest, SceneWideSaveAndLoadPassOverDestroyedAndDeactivatedParticipants) {
    Keeper& a = AddKeeper("a", 1);
    Keeper& b = AddKeeper("b", 2);
    Keeper& c = AddKeeper("c", 3);
    Step();
    ASSERT_EQ(SaveSystem::SavePersistent<LevelData>("Level", 2, true), Op::Success);
    // The version comes from the call's argument, and the parts stand in the order the keepers
    // were created.
    EXPECT_EQ(Text("Level.qvd"), R"({"dataVersion":2,"parts":["a=1","b=2","c=3"]})");
    EXPECT_TRUE(SaveSystem::IsPersistentCacheValid());

    // The cache was filled with all three; since then one went inactive and one was destroyed.
    b.gameObject().SetActive(false);
    Destroy(c.gameObject());
    Step();
    journal.clear();
    a.value = 10;
    ASSERT_EQ(SaveSystem::SavePersistent<LevelData>("Level", 2, true), Op::Success);
    EXPECT_EQ(Text("Level.qvd"), R"({"dataVersion":2,"parts":["a=10"]})");
    // The second save moved the first file to the backup unchanged, so the backup still lists all
    // three parts although two of the participants no longer take part.
    EXPECT_EQ(Text("Level_bak.qvd"), R"({"dataVersion":2,"parts":["a=1","b=2","c=3"]})");
    ASSERT_EQ(SaveSystem::LoadPersistent<LevelData>("Level", true), Op::Success);
    // The journal was emptied before the second save. Any line from "b" or "c" would mean that a
    // cached participant was called while inactive or after its destruction.
    EXPECT_EQ(journal, (std::vector<std::string>{"save a", "load a"}));
    EXPECT_EQ(a.loadedParts, std::vector<std::string>{"a=10"});
    EXPECT_EQ(b.loads, 0);

    // Back in play, it takes part again in the same order.
    b.gameObject().SetActive(true);
    journal.clear();
    ASSERT_EQ(SaveSystem::SavePersistent<LevelData>("Level", 2, true), Op::Success);
    ASSERT_EQ(SaveSystem::LoadPersistent<LevelData>("Level", true), Op::Success);
    // "b" was in the cache all along and was merely skipped while inactive, so no refresh is
    // needed to bring it back.
    EXPECT_EQ(journal, (std::vector<std::string>{"save a", "save b", "load a", "load b"}));
}

TEST_F(PersistentSaveTest, ScanTakesActiveParticipantsOnlyUntilTheCacheIsRefreshed) {
    AddKeeper("a", 1);
    Keeper& late = AddKeeper("late", 2);
    late.gameObject().SetActive(false);
    Step();
    // This call fills the cache. "late" is inactive at that moment and is left out altogether,
    // unlike a participant that is deactivated after the scan.
    EXPECT_EQ(SaveSystem::RetrieveAllPersistentObjects().size(), 1u);
    late.gameObject().SetActive(true);
    EXPECT_EQ(SaveSystem::RetrieveAllPersistentObjects().size(), 1u) << "not scanned again while filled";
    Keeper& added = AddKeeper("added", 3);
    (void)added;
    ASSERT_EQ(SaveSystem::SavePersistent<LevelData>("Level", 2, false), Op::Success);
    // Neither the reactivated keeper nor the new one is saved, because the save walks the cache
    // and does not search the scene again.
    EXPECT_EQ(Text("Level.qvd"), R"({"dataVersion":2,"parts":["a=1"]})");

    // The refresh only marks the cache invalid; the scan itself happens in the next save. Code
    // that adds participants after the first scan has to call this, or their data stays out of the
    // file.
    SaveSystem::ForceRefreshPersistentCache();
    EXPECT_FALSE(SaveSystem::IsPersistentCacheValid());
    ASSERT_EQ(SaveSystem::SavePersistent<LevelData>("Level", 2, false), Op::Success);
    EXPECT_EQ(Text("Level.qvd"), R"({"dataVersion":2,"parts":["a=1","late=2","added=3"]})");
}

TEST_F(PersistentSaveTest, SceneWithoutParticipantsSavesTheBareRecordAndLoadsIt) {
    Step();
    ASSERT_EQ(SaveSystem::SavePersistent<LevelData>("Level", 7, false), Op::Success);
    EXPECT_EQ(Text("Level.qvd"), R"({"dataVersion":7,"parts":[]})");
    // A scan that finds nobody does not count as a filled cache, even though the save itself
    // succeeded.
    EXPECT_FALSE(SaveSystem::IsPersistentCacheValid());
    EXPECT_EQ(SaveSystem::LoadPersistent<LevelData>("Level", false), Op::Success);
    // Backup is allowed here, but "Other" has neither file, so the result is NoFile and not
    // InvalidData.
    EXPECT_EQ(SaveSystem::LoadPersistent<LevelData>("Other", true), Op::NoFile);
}

TEST_F(PersistentSaveTest, FailingParticipantStopsTheSaveButNotTheOthersLoads) {
    AddKeeper("a", 1);
    Keeper& bad = AddKeeper("bad", 2);
    Keeper& c = AddKeeper("c", 3);
    Step();
    ASSERT_EQ(SaveSystem::SavePersistent<LevelData>("Level", 2, true), Op::Success);
    const std::string saved = Text("Level.qvd");

    bad.throwOnSave = true;
    // The exception is caught and turned into InvalidData before any file is touched: the main
    // file keeps its text, and no backup appears although one was asked for.
    EXPECT_EQ(SaveSystem::SavePersistent<LevelData>("Level", 2, true), Op::InvalidData);
    EXPECT_EQ(Text("Level.qvd"), saved);
    EXPECT_FALSE(PersistentFiles::Exists("Level_bak.qvd"));
    // The single save dates from the first, successful call. In the second, "bad" threw before "c"
    // had its turn.
    EXPECT_EQ(c.saves, 1) << "the walk ends at the failure";
    EXPECT_TRUE(console().Contains(LogType::Error, "keeper cannot save"));

    bad.throwOnLoad = true;
    // Loading treats a failure differently: the remaining participants still get the record, and
    // the call as a whole returns Unknown.
    EXPECT_EQ(SaveSystem::LoadPersistent<LevelData>("Level", true), Op::Unknown);
    EXPECT_EQ(c.loads, 1);
    EXPECT_TRUE(console().Contains(LogType::Error, "keeper cannot load"));
}

TEST_F(PersistentSaveTest, AsyncSaveIsRefusedWhileOneRunsAndCompletesOnTheMainLoopTheFrameAfter) {
    Keeper& a = AddKeeper("a", 1);
    Step();
    // A held task stays pending until the test releases it, so the state in the middle of a save
    // can be checked without racing a worker thread.
    TaskScheduler::SetMode(TaskMode::Held);
    int started = 0;
    SaveSystem::OnPersistentSaveAsync.Add(&a, [&](SaveSystem::SaveOperationPtr) { ++started; });

    auto op = SaveSystem::SavePersistentAsync<LevelData>("Level", 2, true);
    ASSERT_TRUE(op);
    // A refused call returns null and does not raise the start event, which is why `started` is
    // still 1 below. Callers have to check the pointer before using it.
    EXPECT_EQ(SaveSystem::SavePersistentAsync<LevelData>("Level", 2, true), nullptr);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(console().Messages(LogType::Warning),
              std::vector<std::string>{
                  "<SaveSystem>Unable to save async (A save operation is already performing)"});
    EXPECT_TRUE(SaveSystem::IsPerformingAsyncSaveOperation());

    a.value = 99;  // the record was taken when the save was asked for
    int completions = 0;
    Op result = Op::Unknown;
    op->OnCompleted.Add([&](SaveSystem::SaveOperation& done) {
        ++completions;
        result = done.Result();
    });
    // Frames alone do not move the save forward: while the task is held there is no file and no
    // completion.
    Step(2);
    EXPECT_FALSE(PersistentFiles::Exists("Level.qvd"));
    EXPECT_EQ(completions, 0);

    // The release runs the task that writes the file and ends the "performing" state. Listeners
    // are not called from here but in the next step, on the main loop.
    ASSERT_TRUE(TaskScheduler::ReleaseNext());
    EXPECT_FALSE(SaveSystem::IsPerformingAsyncSaveOperation()) << "ends with the task, before the event";
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(result, Op::Success);
    EXPECT_EQ(Text("Level.qvd"), R"({"dataVersion":2,"parts":["a=1"]})");
    // One more frame shows that the completion event is raised once and not on every later frame.
    Step();
    EXPECT_EQ(completions, 1);

    EXPECT_TRUE(SaveSystem::SavePersistentAsync<LevelData>("Level", 2, true))
        << "accepted again once finished";
    EXPECT_EQ(started, 2);
}

TEST_F(PersistentSaveTest, AsyncSaveWithAFailingParticipantCompletesWithInvalidDataAndWritesNothing) {
    AddKeeper("bad", 1).throwOnSave = true;
    Step();
    TaskScheduler::SetMode(TaskMode::Inline);
    auto op = SaveSystem::SavePersistentAsync<LevelData>("Level", 2, true);
    ASSERT_TRUE(op);
    // No release is needed in this mode: a single step after the call, the operation is finished.
    Step();
    ASSERT_TRUE(op->IsFinished());
    EXPECT_EQ(op->Result(), Op::InvalidData);
    EXPECT_TRUE(op->TaskSucceed()) << "the worker ended normally; the result tells the failure";
    EXPECT_FALSE(PersistentFiles::Exists("Level.qvd"));
}

TEST_F(PersistentSaveTest, PlainAsyncSaveHasItsOwnEventAndRunsBesideTheSceneWideOne) {
    auto& host = Make("Host");
    Step();
    TaskScheduler::SetMode(TaskMode::Held);
    std::vector<SaveSystem::SaveOperationPtr> plainStarts, sceneStarts;
    // The listeners keep the operations themselves, so the checks can compare them with the
    // pointers the calls returned and tell the two events apart.
    SaveSystem::OnDataSaveAsync.Add(&host,
                                    [&](SaveSystem::SaveOperationPtr op) { plainStarts.push_back(op); });
    SaveSystem::OnPersistentSaveAsync.Add(
        &host, [&](SaveSystem::SaveOperationPtr op) { sceneStarts.push_back(op); });

    SlotData record;
    record.SetVersion(1);
    record.hero = "async";
    auto plain = SaveSystem::SaveDataAsync(&record, "Slot", false);
    ASSERT_TRUE(plain);
    // The save must have taken its own copy of the data by now, since "async" is what is read back
    // later.
    record.hero = "changed after the call";
    auto scene = SaveSystem::SavePersistentAsync<LevelData>("Level", 2, false);
    ASSERT_TRUE(scene);
    // The limit of one running save applies to each kind separately: a second plain save is
    // refused, though the scene-wide one was accepted beside the first.
    EXPECT_EQ(SaveSystem::SaveDataAsync(&record, "Slot", false), nullptr);
    ASSERT_EQ(plainStarts.size(), 1u);
    EXPECT_EQ(plainStarts[0], plain);
    ASSERT_EQ(sceneStarts.size(), 1u);
    EXPECT_EQ(sceneStarts[0], scene);

    // A plain synchronous save is never refused.
    SlotData other;
    other.hero = "sync";
    EXPECT_EQ(SaveSystem::SaveData(&other, "Other", false), Op::Success);

    // Two tasks are released, the plain and the scene-wide one. The refused call queued nothing,
    // and the synchronous save was already done.
    EXPECT_EQ(TaskScheduler::ReleaseAll(), 2);
    Step();
    EXPECT_EQ(plain->Result(), Op::Success);
    EXPECT_EQ(SaveSystem::LoadData<SlotData>("Slot", false)->hero, "async");
    EXPECT_EQ(SaveSystem::LoadData<SlotData>("Other", false)->hero, "sync");
    // A null record is not refused like a second save: an operation comes back, but its task
    // leaves the file alone. A non-null result therefore does not mean that data will be written.
    EXPECT_EQ(SaveSystem::SaveDataAsync<SlotData>(nullptr, "Slot", false) ? 1 : 0, 1);
    TaskScheduler::ReleaseAll();
    Step();
    EXPECT_EQ(SaveSystem::LoadData<SlotData>("Slot", false)->hero, "async") << "no record, nothing written";
}

TEST_F(PersistentSaveTest, PauseSaveWaitsForTheRunningAutosaveThenWritesAfterIt) {
    Keeper& a = AddKeeper("a", 1);
    auto& saver = Make("SaveManager").AddComponent<SaveTests::PauseSaver>();
    Step();
    TaskScheduler::SetMode(TaskMode::Held);
    auto autosave = SaveSystem::SavePersistentAsync<LevelData>("Level", 2, true);
    ASSERT_TRUE(autosave);
    // The held autosave already contains "a=1", so this change can reach the disk only through the
    // pause save.
    a.value = 2;

    // The worker finishes a little later on another thread while the pause save waits for it.
    std::thread worker([] {
        // The delay gives the main thread time to enter the pause save and start waiting. If the
        // release came first, the files would look the same, but the waiting would not be tested.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        TaskScheduler::ReleaseNext();
    });
    // Blocks the main thread, which is why the release has to come from another one. Without it
    // the save would wait until it gave up, as in the next test.
    Application::NotifyPause(true);
    // Has to run before the thread object goes out of scope, since destroying a joinable
    // std::thread ends the program.
    worker.join();

    EXPECT_EQ(saver.result, Op::Success);
    // The autosave found no earlier file and wrote "a=1". The pause save then moved that file to
    // the backup and wrote "a=2".
    EXPECT_EQ(Text("Level.qvd"), R"({"dataVersion":2,"parts":["a=2"]})");
    EXPECT_EQ(Text("Level_bak.qvd"), R"({"dataVersion":2,"parts":["a=1"]})") << "the autosave wrote first";
    EXPECT_EQ(console().Count(LogType::Warning), 0);
}

TEST_F(PersistentSaveTest, PauseSaveGivesUpWithAbortedWhenTheAutosaveDoesNotFinishInTime) {
    Keeper& a = AddKeeper("a", 1);
    Step();
    ASSERT_EQ(SaveSystem::SavePersistent<LevelData>("Level", 2, false), Op::Success);
    TaskScheduler::SetMode(TaskMode::Held);
    ASSERT_TRUE(SaveSystem::SavePersistentAsync<LevelData>("Level", 2, false));
    a.value = 2;

    // Nobody releases the task this time, so the call blocks until its waiting time is over and
    // returns Aborted without writing.
    EXPECT_EQ(SaveSystem::SavePersistent<LevelData>("Level", 2, false), Op::Aborted);
    EXPECT_TRUE(console().Contains(LogType::Warning,
                                   "<SaveSystem>There is already an operation running on SaveSystem, will "
                                   "save next call to SavePersistent()"));
    EXPECT_EQ(Text("Level.qvd"), R"({"dataVersion":2,"parts":["a=1"]})");

    // The released autosave writes the "a=1" it gathered earlier. The value 2 reaches the file
    // only because the save is called again; an aborted call is not made up for later.
    TaskScheduler::ReleaseAll();
    EXPECT_EQ(SaveSystem::SavePersistent<LevelData>("Level", 2, false), Op::Success) << "nothing was queued";
    EXPECT_EQ(Text("Level.qvd"), R"({"dataVersion":2,"parts":["a=2"]})");
}

TEST_F(PersistentSaveTest, PoolWorkerWritesTheSaveOffTheMainThread) {
    AddKeeper("a", 5);
    Step();
    auto op = SaveSystem::SavePersistentAsync<LevelData>("Level", 2, true);
    ASSERT_TRUE(op);
    // No mode is set, so the task runs on its own thread and the test has to wait in real time.
    // The 1 ms sleeps give the worker room, and 600 rounds put an end to the loop if the task
    // never succeeds; a normal run leaves it much earlier.
    for (int frame = 0; frame < 600 && !op->TaskSucceed(); ++frame) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->TaskSucceed());
    EXPECT_EQ(op->Result(), Op::Success);
    EXPECT_EQ(Text("Level.qvd"), R"({"dataVersion":2,"parts":["a=5"]})");
}

}  // namespace
}  // namespace Engine::Testing
