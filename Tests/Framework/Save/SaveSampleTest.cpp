/*
 * Drives the save sample scene through its components and judges the results by the persistent
 * files, the console and the objects in the scene. The tests that need the scene build it, adjust
 * the manager's fields and then step once, so the components start with those settings. Saves go
 * to PersistentLevelData.qvd, with the file before it kept as PersistentLevelData_bak.qvd, and
 * loads put the poses and the shot count back. Background saves can be held in TaskScheduler and
 * released by hand, which lets a test inspect the time while a save is still running.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/IO/PersistentFiles.h"
#include "Engine/Input/InputScript.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Engine/UI/UIText.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Sample/Save/PersistentLevelData.h"
#include "Z_External/QuorvelFramework/Sample/Save/SaveManager.h"
#include "Z_External/QuorvelFramework/Sample/Save/SaveSampleComponents.h"

namespace Engine::Testing {
namespace {

using namespace Quorvel::Sample::Save;
using Quorvel::Save::SaveSystem;
using Op = SaveSystem::DataOperation;

// One crate to place: the id its pose is saved under, and the authored position that tests compare
// with after a load or a reset.
struct Crate {
    int id;
    Vector3 start;
};

// The demonstration scene: a camera that shoots, three crates, the save manager and the reset manager.
class SaveSampleTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Application::Start();
        // Shots are fired with scripted touches, so no mouse is present to add input of its own.
        InputScript::SetMousePresent(false);
    }
    void TearDown() override {
        // A failed ASSERT leaves a test early, perhaps with a background save still held, so held
        // tasks are let go before the world comes down.
        TaskScheduler::ReleaseAll();
        World::TearDown();
    }

    // Makes the objects but runs no frame, so a test can still set fields before the components
    // start. The member pointers refer to the newest scene only. Passing false for withTemplate
    // leaves the player's projectilePrefab unset.
    void BuildScene(const std::vector<Crate>& crates, bool withTemplate = true) {
        // Some tests build a scene again after Application::Reset; without this, index 0 would
        // still be a crate of the old engine.
        objects.clear();
        auto& eye = Make("Main Camera");
        eye.transform().SetPosition({0, 2, -10});
        eye.AddComponent<Camera>();
        label = &Make("ShotLabel").AddComponent<UIText>();
        player = &eye.AddComponent<PlayerController>();
        player->interfaceShotFired = label;
        if (withTemplate) {
            GameObject& projectile = GameObject::CreateTemplate("Projectile");
            player->projectilePrefab = &projectile;
        }
        for (const Crate& c : crates) {
            auto& crate = Make("Crate");
            crate.transform().SetPosition(c.start);
            // Positions are compared exactly after frames have run, and falling crates would not
            // match.
            crate.AddComponent<Rigidbody>().SetUseGravity(false);
            auto& persistent = crate.AddComponent<PersistentPhysicsObject>();
            // Replaces the id the component drew for itself. A fixed id lets an entry saved in one
            // scene find its crate in the next one.
            persistent.objectId = c.id;
            objects.push_back(&persistent);
        }
        auto& managers = Make("Managers");
        manager = &managers.AddComponent<SaveManager>();
        resetter = &managers.AddComponent<SaveGameManager>();
    }
    // A tap of finger 0 at the screen centre, held for one frame.
    void Tap() {
        InputScript::Touch(0, {Screen::width() * 0.5f, Screen::height() * 0.5f});
        Step();
        InputScript::Release(0);
        // This second frame runs with the finger up, so taps made one after the other count as
        // separate touches.
        Step();
    }
    // Gives "<missing>" both for a file that does not exist and for one that cannot be read, so a
    // failed comparison prints something telling.
    std::string Text(const std::string& name) {
        auto text = PersistentFiles::Exists(name) ? PersistentFiles::ReadAllText(name) : std::nullopt;
        return text ? *text : "<missing>";
    }

    // The ids differ and none is 0, because shared ids save one entry and id 0 is not applied on
    // load.
    const std::vector<Crate> crates = {{11, {1, 1, 1}}, {22, {2, 1, 2}}, {33, {3, 1, 3}}};
    std::vector<PersistentPhysicsObject*> objects;
    PlayerController* player = nullptr;
    UIText* label = nullptr;
    SaveManager* manager = nullptr;
    SaveGameManager* resetter = nullptr;
};

TEST_F(SaveSampleTest, ShotsAndPosesComeBackInANewEngineAfterABackgroundSave) {
    BuildScene(crates);
    manager->autosave = false;
    manager->saveOperationType = SaveManager::OperationType::Async;
    auto& icon = Make("SaveIcon");
    manager->saveIconDisplay = &icon.transform();
    Step();
    EXPECT_FALSE(icon.activeSelf()) << "hidden at start";

    for (int i = 0; i < 3; ++i) Tap();
    ASSERT_EQ(player->ProjectileInstances().size(), 3u);
    EXPECT_EQ(player->shotFired, 3);
    EXPECT_EQ(label->text, "Shot Count : 3");
    const Camera& camera = *player->GetComponent<Camera>();
    for (const auto& projectile : player->ProjectileInstances()) {
        ASSERT_TRUE(projectile);
        auto* body = projectile->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr) << "given a rigid body";
        // The tap is at the screen centre, so its ray runs along the camera's forward axis, and
        // the dot product is the part of the velocity that points that way.
        EXPECT_GT(Vector3::Dot(body->velocity(), camera.transform().forward()), 50.f) << "shot along the ray";
    }

    // Two crates are knocked about, one of them onto the world origin.
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    objects[0]->transform().SetPosition({5, 0.5f, -4});
    objects[0]->transform().SetRotation(turned);
    // A position of all zeros is a valid pose and must not be taken for a crate without saved
    // data.
    objects[2]->transform().SetPosition(Vector3::zero());

    // From here the background save stays queued until it is released, so the state during a save
    // lasts as long as the checks need.
    TaskScheduler::SetMode(TaskMode::Held);
    manager->SavePersistentScene();
    EXPECT_TRUE(icon.activeSelf());
    // The first save is still held, so this one is refused with a warning. The release further
    // down finds one task and no second.
    manager->SavePersistentScene();
    EXPECT_TRUE(console().Contains(LogType::Warning, "Unable to save async"));
    const Quaternion iconBefore = icon.transform().rotation();
    // Thirty frames are half a second, and at 180 degrees a second that is a quarter turn.
    Step(30);
    EXPECT_NEAR(Quaternion::Angle(icon.transform().rotation(), iconBefore), 90.f, 1.f)
        << "180 degrees a second";
    EXPECT_FLOAT_EQ(manager->AutosaveTimer().Remaining(), manager->AutosaveTimer().Duration());
    ASSERT_TRUE(TaskScheduler::ReleaseNext());
    EXPECT_FALSE(TaskScheduler::ReleaseNext()) << "the refused save queued nothing";
    // Gives the manager frames in which to notice the finished task, log it and hide the icon.
    Step(2);
    EXPECT_FALSE(icon.activeSelf());
    const std::vector<std::string> messages = console().Messages(LogType::Log);
    // The duration differs from run to run, so the pattern fixes just its form, with two decimals.
    // regex_match needs the whole message to fit.
    const std::regex finished(R"(<SaveManager>Async Save Operation finished \(Duration: \d+\.\d\d ms\))");
    int finishedLines = 0;
    for (const std::string& m : messages) finishedLines += std::regex_match(m, finished) ? 1 : 0;
    EXPECT_EQ(finishedLines, 1);
    const std::string saved = Text("PersistentLevelData.qvd");
    // With start position 0, rfind can match nowhere but at the beginning. The rest of the text
    // holds the poses, which the reload below checks.
    EXPECT_EQ(saved.rfind(R"({"dataVersion":1,"shotFired":3,"physicObjectsData":[{"position":)", 0), 0u)
        << saved;

    // A fresh engine with the scene as authored reads it all back when the manager starts.
    Application::Reset();
    Application::Start();
    TaskScheduler::SetMode(TaskMode::Inline);
    BuildScene(crates);
    // No load is called by hand: the manager reads the file while it starts, in this frame.
    Step();
    EXPECT_EQ(objects[0]->transform().position(), Vector3(5, 0.5f, -4));
    EXPECT_LT(Quaternion::Angle(objects[0]->transform().rotation(), turned), 1e-3f);
    EXPECT_EQ(objects[1]->transform().position(), crates[1].start);
    EXPECT_EQ(objects[2]->transform().position(), Vector3::zero())
        << "a crate saved at the origin is restored";
    // The default pose has to be taken before the load moves the crate. Otherwise a later reset
    // would send this one to (5, 0.5, -4) and not to (1, 1, 1).
    EXPECT_EQ(objects[0]->defaultPosition, crates[0].start) << "the reset pose is the authored one";
    EXPECT_EQ(player->shotFired, 3);
    // The count is back already; one more frame lets the player write it to the label.
    Step();
    EXPECT_EQ(label->text, "Shot Count : 3");
    EXPECT_TRUE(player->ProjectileInstances().empty()) << "projectiles are not saved";
}

// Two saves with the counts 1 and 2 must leave 2 in the main file and 1 in the backup. The counts
// tell which file a later load has read.
TEST_F(SaveSampleTest, EachSaveRotatesThePreviousFileIntoTheBackupWhichLoadsWhenTheMainFileIsBroken) {
    BuildScene(crates);
    manager->autosave = false;
    Step();
    player->shotFired = 1;
    ASSERT_EQ(manager->SavePersistentSceneSynchronous(), Op::Success);
    player->shotFired = 2;
    ASSERT_EQ(manager->SavePersistentSceneSynchronous(), Op::Success);
    EXPECT_NE(Text("PersistentLevelData.qvd").find(R"("shotFired":2)"), std::string::npos);
    EXPECT_NE(Text("PersistentLevelData_bak.qvd").find(R"("shotFired":1)"), std::string::npos);

    // JSON cut off in the middle of a key cannot be parsed, so the load has to turn to the backup.
    // The count is set to 0 first, so the 1 found afterwards can have come from that file alone.
    ASSERT_TRUE(PersistentFiles::WriteAllText("PersistentLevelData.qvd", "{\"dataVers"));
    player->shotFired = 0;
    manager->LoadPersistentScene();
    EXPECT_EQ(player->shotFired, 1);

    // Both files must go: a backup left behind would be loaded in place of the missing main file
    // and change the 7 set below.
    manager->ClearSavedData();
    EXPECT_FALSE(PersistentFiles::Exists("PersistentLevelData.qvd"));
    EXPECT_FALSE(PersistentFiles::Exists("PersistentLevelData_bak.qvd"));
    player->shotFired = 7;
    manager->LoadPersistentScene();
    EXPECT_EQ(player->shotFired, 7) << "nothing to load";
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(SaveSampleTest, PauseDuringABackgroundSaveWaitsForItAndReportsWhenItGivesUp) {
    BuildScene(crates);
    manager->autosave = false;
    manager->saveOperationType = SaveManager::OperationType::Async;
    Step();
    TaskScheduler::SetMode(TaskMode::Held);
    player->shotFired = 1;
    manager->SavePersistentScene();
    // Changed after the save was queued. The backup must still hold 1, which shows that the record
    // was filled at the time of the call and not when the task ran.
    player->shotFired = 2;
    // NotifyPause blocks this thread while it waits for the held save, so the release has to come
    // from another one. Once the first save has written 1, the pause save writes 2 and moves the 1
    // into the backup.
    std::thread worker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        TaskScheduler::ReleaseNext();
    });
    Application::NotifyPause(true);
    worker.join();
    EXPECT_NE(Text("PersistentLevelData.qvd").find(R"("shotFired":2)"), std::string::npos);
    EXPECT_NE(Text("PersistentLevelData_bak.qvd").find(R"("shotFired":1)"), std::string::npos);
    Step();

    // A background save that never ends: the pause save gives up and says so.
    player->shotFired = 3;
    manager->SavePersistentScene();
    player->shotFired = 4;
    // Nothing releases the held task this time, so the call returns only because its wait has a
    // limit. The count 4 is not written, and the held save still stores its 3 when it is released.
    Application::NotifyPause(true);
    EXPECT_TRUE(console().Contains(LogType::Warning, "<SaveManager>Save of PersistentLevelData aborted"));
    TaskScheduler::ReleaseAll();
    EXPECT_NE(Text("PersistentLevelData.qvd").find(R"("shotFired":3)"), std::string::npos);
}

TEST_F(SaveSampleTest, TriggersChooseWhichEventsSave) {
    struct Case {
        const char* name;
        int trigger;
        bool autosaves;
        bool pauseSaves;
        bool quitSaves;
    };
    // The trigger is a bit mask. Taking out the OnAutoSave bit leaves pausing and quitting as they
    // were, that bit alone leaves neither, and 0 turns all three off.
    const std::vector<Case> cases = {
        {"default", 0x7fffffff, true, true, true},
        {"no autosave", 0x7fffffff & ~static_cast<int>(SaveManager::SaveTrigger::OnAutoSave), false, true,
         true},
        {"autosave only", static_cast<int>(SaveManager::SaveTrigger::OnAutoSave), true, false, false},
        {"none", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::Reset();
        Application::Start();
        BuildScene(crates);
        manager->saveTrigger = c.trigger;
        manager->saveTimer = 1.f;
        Step();
        // Files outlive Application::Reset, so the quit save of the case before may still be
        // there. Clearing it makes the checks below answer for this case alone.
        SaveSystem::ClearSaveData("PersistentLevelData", true);
        // Together with the first frame this is about 0.92 s of the 1 s timer, and the next 0.2 s
        // take it to about 1.12 s. The timer has then restarted with roughly 0.88 s left, whether
        // or not a save was made.
        StepSeconds(0.9f);
        EXPECT_FALSE(PersistentFiles::Exists("PersistentLevelData.qvd"));
        StepSeconds(0.2f);
        EXPECT_EQ(PersistentFiles::Exists("PersistentLevelData.qvd"), c.autosaves);
        EXPECT_GT(manager->AutosaveTimer().Remaining(), 0.5f) << "the timer runs either way";

        // Keeps the timer out of the checks that follow, so a new file can come only from pausing
        // or quitting.
        manager->autosave = false;
        SaveSystem::ClearSaveData("PersistentLevelData", true);
        Application::NotifyPause(false);
        EXPECT_FALSE(PersistentFiles::Exists("PersistentLevelData.qvd")) << "resuming never saves";
        Application::NotifyPause(true);
        EXPECT_EQ(PersistentFiles::Exists("PersistentLevelData.qvd"), c.pauseSaves);
        SaveSystem::ClearSaveData("PersistentLevelData", true);
        Application::Quit();
        EXPECT_EQ(PersistentFiles::Exists("PersistentLevelData.qvd"), c.quitSaves);
    }
}

TEST_F(SaveSampleTest, SharedIdsSaveTheFirstCrateOnlyAndUnknownOrZeroIdsAreLeftAlone) {
    // The two crates with id 5 share one entry, filled from the first, and the crate with id 0
    // gets an entry that is later ignored.
    BuildScene({{5, {1, 1, 1}}, {5, {9, 9, 9}}, {0, {4, 4, 4}}, {6, {7, 7, 7}}});
    manager->autosave = false;
    Step();
    ASSERT_EQ(manager->SavePersistentSceneSynchronous(), Op::Success);
    EXPECT_TRUE(console().Contains(LogType::Warning, "share the id 5"));
    auto record = SaveSystem::LoadData<PersistentLevelData>("PersistentLevelData", false);
    ASSERT_TRUE(record);
    std::vector<int> ids;
    for (const auto& entry : record->physicObjectsData) ids.push_back(entry.objectId);
    EXPECT_EQ(ids, (std::vector<int>{5, 0, 6}));
    EXPECT_EQ(record->physicObjectsData[0].position, Vector3(1, 1, 1));

    // Every crate is moved to a place that no entry holds, so a crate found elsewhere afterwards
    // was moved by the load.
    for (auto* object : objects) object->transform().SetPosition({-1, -1, -1});
    objects[3]->objectId = 8;  // no entry for it any more
    manager->LoadPersistentScene();
    EXPECT_EQ(objects[0]->transform().position(), Vector3(1, 1, 1));
    EXPECT_EQ(objects[1]->transform().position(), Vector3(1, 1, 1)) << "both take the first one's pose";
    EXPECT_EQ(objects[2]->transform().position(), Vector3(-1, -1, -1)) << "id 0 is never applied";
    EXPECT_EQ(objects[3]->transform().position(), Vector3(-1, -1, -1));
}

TEST_F(SaveSampleTest, ResetPutsTheSceneBackAsAuthoredWithoutTouchingTheSave) {
    BuildScene(crates);
    manager->autosave = false;
    Step();
    Tap();
    Tap();
    objects[1]->transform().SetPosition({0, 9, 0});
    objects[1]->transform().SetRotation(Quaternion::Euler(10, 20, 30));
    ASSERT_EQ(manager->SavePersistentSceneSynchronous(), Op::Success);
    const std::string saved = Text("PersistentLevelData.qvd");
    // Copied out before the reset empties the list. The Ref turns false at the end of the frame,
    // which shows that the projectile is destroyed and not merely forgotten.
    const Ref<GameObject> first = player->ProjectileInstances().front();

    resetter->ResetGame();
    EXPECT_EQ(player->shotFired, 0);
    EXPECT_TRUE(player->ProjectileInstances().empty());
    EXPECT_TRUE(first) << "destroyed at the end of the frame";
    EXPECT_EQ(objects[1]->transform().position(), crates[1].start);
    // BuildScene sets no rotation, so the authored one is the identity.
    EXPECT_LT(Quaternion::Angle(objects[1]->transform().rotation(), Quaternion::identity()), 1e-3f);
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(Text("PersistentLevelData.qvd"), saved);
}

TEST_F(SaveSampleTest, TapWithoutAProjectileTemplateCountsNothing) {
    BuildScene(crates, false);
    manager->autosave = false;
    Step();
    Tap();
    EXPECT_EQ(player->shotFired, 0);
    EXPECT_TRUE(player->ProjectileInstances().empty());
    // The player writes the label even when no shot was counted.
    EXPECT_EQ(label->text, "Shot Count : 0");
}

TEST_F(SaveSampleTest, NewCratesDrawFreshIdsAndRegenerationRenewsEveryActiveOne) {
    // No frame runs in this test, so the ids must be drawn while the components are being added.
    auto& a = Make("A").AddComponent<PersistentPhysicsObject>();
    auto& b = Make("B").AddComponent<PersistentPhysicsObject>();
    auto& off = Make("Off").AddComponent<PersistentPhysicsObject>();
    // Switched off after it has drawn its id, so there is a value that the regeneration must leave
    // alone.
    off.gameObject().SetActive(false);
    EXPECT_NE(a.objectId, 0);
    EXPECT_NE(a.objectId, b.objectId);
    const int offId = off.objectId;
    const int aId = a.objectId;
    a.RegenerateUniqueId();
    EXPECT_NE(a.objectId, aId);
    EXPECT_EQ(off.objectId, offId) << "inactive objects keep theirs";
}

}  // namespace
}  // namespace Engine::Testing
