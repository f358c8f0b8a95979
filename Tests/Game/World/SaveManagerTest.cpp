// When the level slot is written: the trigger flags of each moment, the looping autosave timer on scaled
// time and what restarts it, loads muting gameplay requests, the "<SAVE>" errors, completions on the main
// loop, a pause save while a background one is in flight, and saves cut short by a killed process.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/SaveManager.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace {

using Quorvel::Save::SaveSystem;
using Trigger = SaveManager::TriggerSave;
using Operation = SaveSystem::DataOperation;

// Combines flags through their integer values, so a test can pass a set such as pause | external
// where a single trigger is expected.
Trigger operator|(Trigger a, Trigger b) {
    return static_cast<Trigger>(static_cast<int>(a) | static_cast<int>(b));
}

// Writes its number as the tutorial step; at load takes it back, and may ask for a gameplay save meanwhile.
class Ledger : public Engine::Behaviour, public Quorvel::Save::IPersistent {
public:
    int value = 0;
    int loads = 0;
    // When set, Load asks for a gameplay save while the manager is still inside its own load.
    bool requestSaveOnLoad = false;

    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override {
        // Data without a level record is left untouched.
        if (auto* level = data->Get<PersistentLevelData>()) level->SetTutorialState(value);
    }
    void Load(Quorvel::Save::PersistentData& data) override {
        // Without a level record the old value stays, yet the load is still counted: `loads` tells
        // how often Load ran, not how often it found something.
        if (const auto* level = data.Get<PersistentLevelData>()) value = level->CurrentIntroductionState();
        ++loads;
        if (requestSaveOnLoad) SaveManager::TriggerGameplaySave();
    }
};

class SaveManagerTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        ledger = &Make("Ledger").AddComponent<Ledger>();
        manager = &Make("SaveManager").AddComponent<SaveManager>();
        // The refresh runs once the Ledger exists, so that a cache from before this test cannot
        // leave it out of the saves.
        SaveSystem::ForceRefreshPersistentCache();
        // Only asynchronous saves raise this event, so `started` stays at 0 for synchronous ones.
        // The handler captures the fixture, which is why its token is kept for TearDown.
        counting =
            SaveSystem::OnPersistentSaveAsync.Add([this](const SaveSystem::SaveOperationPtr&) { ++started; });
    }
    void TearDown() override {
        SaveSystem::OnPersistentSaveAsync.Remove(counting);
        // Order matters here: held tasks are let go and the pool mode restored before the wait for
        // idle, and the base class removes the data folder last, when no background save is still
        // writing into it.
        Engine::TaskScheduler::ReleaseAll();
        Engine::TaskScheduler::SetMode(Engine::TaskMode::Pool);
        Engine::TaskScheduler::WaitForIdle();
        // The timer test ends at half speed, and the next test must not inherit that.
        Engine::Time::SetTimeScale(1.f);
        World::TearDown();
    }

    std::string Slot() const { return manager->GetCurrentPersistentDataSaveName(); }
    // Any state other than Exist counts as not written.
    bool Written() const { return SaveSystem::SaveState(Slot(), false) == SaveSystem::FileState::Exist; }
    void Clear() { SaveSystem::ClearSaveData(Slot(), true); }
    // The number the slot holds; -1 when it does not load.
    int Saved() {
        // Reads the slot rather than the ledger, so the answer is what reached the disk.
        const auto record =
            SaveSystem::LoadData<PersistentLevelData>(Slot(), manager->backupManagementEnabled);
        return record ? record->CurrentIntroductionState() : -1;
    }
    // Waiting finishes the background work, but completions are handed over on the main loop, so
    // frames have to be stepped afterwards.
    void Settle() {
        Engine::TaskScheduler::WaitForIdle();
        Step(2);
    }

    Ledger* ledger = nullptr;
    SaveManager* manager = nullptr;
    int started = 0;
    Engine::EventToken counting;
};

TEST_F(SaveManagerTest, TheSlotIsNamedAfterTheLevel) {
    EXPECT_EQ(manager->GetLevelPersistentSaveName(0), "PersistentLevel0");
    EXPECT_EQ(manager->GetLevelPersistentSaveName(12), "PersistentLevel12");
    EXPECT_EQ(Slot(), "PersistentLevel1") << "level 1 without a game manager";
    // The tag appears twice to show that each occurrence is replaced: level 3 turns "L<n>-<n>"
    // into "L3-3".
    manager->persistentLevelName = "L<n>-<n>";
    manager->numberTag = "<n>";
    EXPECT_EQ(manager->GetLevelPersistentSaveName(3), "L3-3");
}

TEST_F(SaveManagerTest, EachApplicationMomentSavesOnlyWithItsFlags) {
    struct Case {
        const char* moment;
        Trigger triggers;
        bool saves;
    };
    const Trigger pause = Trigger::OnApplicationPause, external = Trigger::OnExternalCall;
    // Losing focus needs the pause and the external flag together; either one alone is refused.
    // Resuming and regaining focus do not save even with every flag set.
    const std::vector<Case> cases = {
        {"pause", pause, true},
        {"pause", external, false},
        {"pause", Trigger::None, false},
        {"focus", pause, false},
        {"focus", external, false},
        {"focus", pause | external, true},
        {"focus", Trigger::All, true},
        {"quit", Trigger::OnApplicationQuit, true},
        {"quit", pause, false},
        {"resume", Trigger::All, false},
        {"focus gained", Trigger::All, false},
    };
    for (const Case& c : cases) {
        // Emptying the slot first makes Written() speak for this case alone, not for a file left
        // by the one before.
        Clear();
        manager->SetTriggerSave(c.triggers);
        const std::string moment = c.moment;
        if (moment == "pause") manager->OnApplicationPause(true);
        if (moment == "resume") manager->OnApplicationPause(false);
        if (moment == "focus") manager->OnApplicationFocus(false);
        if (moment == "focus gained") manager->OnApplicationFocus(true);
        if (moment == "quit") manager->OnApplicationQuit();
        EXPECT_EQ(Written(), c.saves) << c.moment << " with " << static_cast<int>(c.triggers);
    }
    EXPECT_EQ(started, 0) << "these saves are synchronous";
}

TEST_F(SaveManagerTest, TheTimerSavesWithBothFlagsAndLoopsOnScaledTime) {
    for (const Trigger triggers : {Trigger::OnExternalCall, Trigger::OnTimerTick}) {
        manager->SetTriggerSave(triggers);
        // Slightly more than the 15 s period, so rounding in the summed frame times cannot leave
        // the timer just short of its tick.
        StepSeconds(15.2f);
        EXPECT_EQ(started, 0) << static_cast<int>(triggers);
    }
    manager->SetTriggerSave(Trigger::OnExternalCall | Trigger::OnTimerTick);
    StepSeconds(15.2f);
    EXPECT_EQ(started, 1);
    Settle();
    EXPECT_TRUE(Written());
    StepSeconds(15.f);
    EXPECT_EQ(started, 2) << "the timer loops";
    Settle();

    Engine::Time::SetTimeScale(0.5f);
    StepSeconds(20.f);
    EXPECT_EQ(started, 2) << "half speed: 10 s of game time";
    // 31 s at half speed make 15.5 s of game time since the change, which is past one full period.
    StepSeconds(11.f);
    EXPECT_EQ(started, 3);
}

TEST_F(SaveManagerTest, GameplayRequestsAlwaysRestartTheTimerButARefusedSaveAloneDoesNot) {
    manager->SetTriggerSave(Trigger::None);
    // About 5 s are left on the timer now, so a reading of 15 afterwards can only come from a
    // restart.
    StepSeconds(10.f);
    SaveManager::TriggerGameplaySave();
    EXPECT_FLOAT_EQ(manager->RemainingTimeBeforeSave(), 15.f) << "a refused request restarts it";
    EXPECT_EQ(started, 0);

    manager->SetTriggerSave(Trigger::All);
    // Held tasks keep the first save unfinished, so the second is refused every time and not just
    // when the timing happens to fit.
    Engine::TaskScheduler::SetMode(Engine::TaskMode::Held);
    SaveManager::TriggerGameplaySave();
    EXPECT_EQ(started, 1);
    StepSeconds(5.f);
    // No frame is stepped between this reading and the comparison, so a difference could only come
    // from the refused call.
    const float remaining = manager->RemainingTimeBeforeSave();
    manager->ForceSaveLevelDataAsync();
    EXPECT_EQ(started, 1) << "refused while the first one runs";
    EXPECT_FLOAT_EQ(manager->RemainingTimeBeforeSave(), remaining);
    SaveManager::TriggerGameplaySave();
    EXPECT_FLOAT_EQ(manager->RemainingTimeBeforeSave(), 15.f) << "a gameplay request restarts it even so";
    Engine::TaskScheduler::ReleaseAll();
    Settle();
    EXPECT_TRUE(Written());
}

TEST_F(SaveManagerTest, ExternalCallsSaveOnlyWithTheirFlagAndTheForcedSaveAlways) {
    // With only the pause flag set, the synchronous, the asynchronous and the gameplay request
    // must all leave the slot empty; the forced save below ignores the flags.
    manager->SetTriggerSave(Trigger::OnApplicationPause);
    manager->SaveCurrentLevelData();
    manager->SaveCurrentLevelDataAsync();
    SaveManager::TriggerGameplaySave();
    Settle();
    EXPECT_FALSE(Written());
    manager->ForceSaveLevelDataAsync();
    Settle();
    EXPECT_TRUE(Written());
    Clear();
    manager->SetTriggerSave(Trigger::OnExternalCall);
    manager->SaveCurrentLevelData();
    EXPECT_TRUE(Written()) << "synchronous";
}

TEST_F(SaveManagerTest, TheTutorialAndChestsSwitchAutomaticSaves) {
    SaveManager::SetAutomaticSaveEnabled(false);
    EXPECT_EQ(manager->PersistentDataAutoSave(), Trigger::None);
    SaveManager::SetAutomaticSaveEnabled(true);
    EXPECT_EQ(manager->PersistentDataAutoSave(), Trigger::All);
    manager->SetTutorialModeEnabed(true);
    EXPECT_EQ(manager->PersistentDataAutoSave(), Trigger::None);
    // Enabling automatic saves during the tutorial leaves the flags at None; they return to All
    // when the tutorial mode ends.
    SaveManager::SetAutomaticSaveEnabled(true);
    EXPECT_EQ(manager->PersistentDataAutoSave(), Trigger::None) << "the tutorial holds the switch";
    manager->OnApplicationPause(true);
    EXPECT_FALSE(Written());
    manager->SetTutorialModeEnabed(false);
    EXPECT_EQ(manager->PersistentDataAutoSave(), Trigger::All);
}

TEST_F(SaveManagerTest, TheLevelEventLoadsTheSlotWithGameplayRequestsMuted) {
    Vandrel::Events::DispatchEvent(Vandrel::Events::LevelInitializationEnd, nullptr);
    EXPECT_EQ(ledger->loads, 0) << "no file: nothing happens";
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);

    ledger->value = 7;
    ASSERT_EQ(manager->SaveCurrentLevelPersistentData(), Operation::Success);
    // The ledger is reset after saving 7, so finding 7 again proves that it came from the slot.
    ledger->value = 0;
    ledger->requestSaveOnLoad = true;
    // With every flag set, the request made during the load would start a save if it were not
    // muted.
    manager->SetTriggerSave(Trigger::All);
    // Leaves about 10 s on the timer. A restart would show 15, and the limit of 10.1 below allows
    // for frame rounding.
    StepSeconds(5.f);
    Vandrel::Events::DispatchEvent(Vandrel::Events::LevelInitializationEnd, nullptr);
    EXPECT_EQ(ledger->loads, 1);
    EXPECT_EQ(ledger->value, 7);
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_EQ(started, 0) << "requests made while loading are ignored";
    EXPECT_LT(manager->RemainingTimeBeforeSave(), 10.1f) << "and do not restart the timer";
}

TEST_F(SaveManagerTest, FailuresAreLoggedWithTheirResults) {
    // A JSON object cut off after its first key: the file exists but cannot be parsed, so the
    // result is InvalidData and not NoFile.
    std::ofstream(SaveSystem::GetSavepath(Slot()), std::ios::binary) << "{\"dataVersion\":";
    manager->LoadPersistentLevelData();
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "<SAVE> Loading error : InvalidData"));

    // A folder where the file should be: the write cannot take its place.
    Clear();
    std::filesystem::create_directories(SaveSystem::GetSavepath(Slot()));
    // The inner folder keeps the outer one from being empty, since a plain remove could delete an
    // empty folder and clear the way for the write.
    std::filesystem::create_directories(std::filesystem::path(SaveSystem::GetSavepath(Slot())) / "inside");
    manager->ForceSaveLevelDataAsync();
    EXPECT_FALSE(console().Contains("<SAVE> Unable to save")) << "reported once back on the main loop";
    Engine::TaskScheduler::WaitForIdle();
    EXPECT_FALSE(console().Contains("<SAVE> Unable to save"));
    Step(2);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "<SAVE> Unable to save ["));
    std::filesystem::remove_all(SaveSystem::GetSavepath(Slot()));
}

TEST_F(SaveManagerTest, APauseSaveWaitsForTheBackgroundSaveInFlight) {
    manager->SetTriggerSave(Trigger::All);
    // Keeps the save of value 1 in flight until the worker releases it.
    Engine::TaskScheduler::SetMode(Engine::TaskMode::Held);
    ledger->value = 1;
    manager->ForceSaveLevelDataAsync();
    ledger->value = 2;
    // The release has to come from another thread, because this one is busy inside the pause save.
    // The 50 ms give that save time to meet the unfinished one.
    std::thread worker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Engine::TaskScheduler::ReleaseAll();
    });
    manager->OnApplicationPause(true);
    worker.join();
    Settle();
    // A result of 1 would mean that the older background save had landed on top of the newer pause
    // save.
    EXPECT_EQ(Saved(), 2) << "the pause save is the last written";
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
}

TEST_F(SaveManagerTest, ClearingRemovesEveryLevelSlotAndTheMetadataSave) {
    manager->backupManagementEnabled = true;
    std::vector<std::string> names = {manager->metadataSaveName};
    // Creates levels 0 to 6. The last lies beyond the range that is cleared, so the check below
    // expects levels 0 to 5 and the metadata to be gone and level 6 to remain.
    for (int level = 0; level < 7; ++level) names.push_back(manager->GetLevelPersistentSaveName(level));
    for (const std::string& name : names)
        for (const std::string& path : {SaveSystem::GetSavepath(name), SaveSystem::GetBackupPath(name)})
            std::ofstream(path) << "{}";
    manager->ClearData();
    for (const std::string& name : names)
        EXPECT_EQ(SaveSystem::Exist(SaveSystem::SaveState(name, true)), name == "PersistentLevel6") << name;
}

// A process killed at any moment of a save leaves the last or the previous completed state, never an
// unreadable slot once one save has completed.
TEST_F(SaveManagerTest, SavesCutShortByAKilledProcessLeaveTheLastOrPreviousState) {
    manager->backupManagementEnabled = true;
    // A fixed seed gives the same sequence of delays on each run.
    std::mt19937 random(1234);
    int next = 1;
    for (int round = 0; round < 200; ++round) {
        // The child reports each completed value through this pipe; what it wrote can still be
        // read after it has been killed.
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const int first = next;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            // Saves rising numbers until it is killed. On failure it leaves with _exit, which
            // skips the exit handlers and buffers inherited from the test program.
            for (int value = first;; ++value) {
                ledger->value = value;
                if (manager->SaveCurrentLevelPersistentData() != Operation::Success) _exit(3);
                // Reported only after the save has succeeded, so a kill between the two leaves the
                // file one number ahead of the pipe.
                if (write(channel[1], &value, sizeof value) != sizeof value) _exit(4);
            }
        }
        // While the parent held this end open, the reading loop below would never see the end of
        // the data.
        close(channel[1]);
        // A delay of 0 to 3999 microseconds lets the kill fall before, during or between saves.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        int completed = 0;
        // Keeps the last number reported, or 0 when the child was killed before reporting one.
        for (int value = 0; read(channel[0], &value, sizeof value) == sizeof value;) completed = value;
        close(channel[0]);
        // Fails when the child left through exit code 3 or 4, as its numbers would then say
        // nothing about a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child stopped by itself";

        const int loaded = Saved();
        // No save is known to have completed yet, so the slot may be missing or may already hold
        // the unreported value 1.
        if (completed == 0 && first == 1) {
            EXPECT_TRUE(loaded == -1 || loaded == 1) << "round " << round;
        } else {
            // With first = 8 and nothing reported, the last state is 7 and the slot may hold 7 or
            // 8. With 9 reported, it may hold 9 or 10.
            const int last = completed ? completed : first - 1;
            EXPECT_TRUE(loaded == last || loaded == last + 1)
                << "round " << round << ": loaded " << loaded << ", last completed " << last;
        }
        // Counting goes on from what the disk holds, so that first - 1 is the stored state when
        // the next child starts.
        if (loaded > 0) next = loaded + 1;
        ledger->value = 0;
        // The manager's own load must agree with the direct read: a slot that gave no value has to
        // be absent, not damaged.
        ASSERT_EQ(manager->LoadCurrentLevelPersistentData(),
                  loaded > 0 ? Operation::Success : Operation::NoFile);
        if (loaded > 0) EXPECT_EQ(ledger->value, loaded);
    }
}

}  // namespace
