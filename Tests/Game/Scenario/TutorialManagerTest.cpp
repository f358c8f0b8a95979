// The tutorial: the order of one advance (finish, increment and end effects, start, the step change, the
// save), resuming from the level slot with skipped steps running only their forced parts, a slot whose
// tutorial is over, a save refused while another runs, events for the running step, the tutorial's
// cameras, and steps authored as a typed list in data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Data/DataFileReader.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Game/Characters/OpponentManager.h"
#include "Game/Scenario/LevelMusicManager.h"
#include "Game/Scenario/TutorialManager.h"
#include "Game/World/Director.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/SaveManager.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace {

using Quorvel::Save::SaveSystem;
using Force = TutorialAction::ForceAction;
using State = TutorialManager::State;
using Trigger = SaveManager::TriggerSave;

// These tests drive a real TutorialManager through the level's boot events and stepped frames,
// with probe steps standing in for the authored ones. The probes, the manager's two change events
// and the start of each asynchronous save append lines to this one journal, so comparing it checks
// order as well as content. A test builds its tutorial first, adjusts the probes, boots, and then
// takes the journal after each move, which empties it for the next comparison. Persistence is
// checked separately, by reading the slot back once the background save has ended.
std::vector<std::string> journal;

// A step that writes each call into the journal; the test says when it is done.
class ProbeStep : public TutorialAction {
public:
    std::string label;
    bool save = true;
    bool updates = false;
    Force forced = Force::None;
    bool done = false;

    // The answers come from plain fields, so a test can change a step's behaviour between two
    // frames while the manager is already running it.
    bool ShouldUpdate() const override { return updates; }
    bool ShouldSave() const override { return save; }
    Force ForceActionWhenSkipped() const override { return forced; }
    // The base runs before the line is written, so the probe keeps what TutorialAction itself does
    // at a start.
    void Start() override {
        TutorialAction::Start();
        journal.push_back("start " + label);
    }
    void Finish() override {
        TutorialAction::Finish();
        journal.push_back("finish " + label);
    }
    void Update() override { journal.push_back("update " + label); }
    // Stays false until the test sets the field, so a step ends at a frame the test has picked.
    bool IsDone() const override { return done; }
    void Apply() override { journal.push_back("apply " + label); }
    void RecieveEvent(const std::string& eventName) override {
        journal.push_back("event " + label + " " + eventName);
    }

    // Only label, save and forced are described, so these are the probe's own fields that data can
    // set; updates and done remain for test code alone.
    BOOST_DESCRIBE_CLASS(ProbeStep, (TutorialAction), (label, save, forced), (), ())
};

}  // namespace

// The string is the name that "$type" carries in data, which the last test uses to author steps.
// It must match there exactly.
ENGINE_REGISTER_TYPE(ProbeStep, TutorialAction, "Tests.ProbeStep")

namespace {

// Holds a world with the three managers a tutorial acts on. The pointers below do not own
// anything: the objects live in the world.
class TutorialManagerTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        journal.clear();
        saves = &Make("SaveManager").AddComponent<SaveManager>();
        opponents = &Make("Opponents").AddComponent<OpponentManager>();
        music = &Make("LevelMusic").AddComponent<LevelMusicManager>();
        // The index and the mode are read at the moment a save starts, so "save at 1" shows that
        // the step had already changed. The callback dereferences tutorial, so a test must not let
        // a save start before that pointer is set.
        saveStarted = SaveSystem::OnPersistentSaveAsync.Add([this](const SaveSystem::SaveOperationPtr&) {
            journal.push_back("save at " + std::to_string(tutorial->CurrentActionIndex()) +
                              (saves->IsTutorialMode() ? " in tutorial mode" : ""));
        });
    }
    void TearDown() override {
        // The callback captures this fixture, so it goes before anything else is torn down.
        SaveSystem::OnPersistentSaveAsync.Remove(saveStarted);
        // A test can end while tasks are held. They are released and the pool mode is put back
        // before the wait, and since the scheduler is static, a mode left behind would carry over
        // into the next test.
        Engine::TaskScheduler::ReleaseAll();
        Engine::TaskScheduler::SetMode(Engine::TaskMode::Pool);
        Engine::TaskScheduler::WaitForIdle();
        World::TearDown();
    }

    // A tutorial of steps labelled S0, S1, ... that journals its state and step changes.
    TutorialManager& Tutorial(int steps) {
        {
            // Waking is put off until this scope closes, so the manager wakes with its list of
            // steps already filled.
            Engine::Lifecycle::DeferWake wait;
            tutorial = &Make("Tutorial").AddComponent<TutorialManager>();
            for (int index = 0; index < steps; ++index) {
                auto step = std::make_unique<ProbeStep>();
                step->label = "S" + std::to_string(index);
                tutorial->tutorialActions.push_back(std::move(step));
            }
        }
        // Listening begins after the steps are in place but before any boot, so the first state
        // and step changes are journalled too.
        tutorial->OnStateChanged.Add([](State state) {
            journal.push_back(std::string("state ") + boost::describe::enum_to_string(state, "?"));
        });
        tutorial->OnActionChanged.Add([](TutorialAction& action) {
            // The unchecked cast holds because this helper fills the list with ProbeSteps alone.
            journal.push_back("changed " + static_cast<ProbeStep&>(action).label);
        });
        SaveSystem::ForceRefreshPersistentCache();
        return *tutorial;
    }
    // Neither the index nor the type is checked: the index must be below the count passed to
    // Tutorial.
    ProbeStep& StepAt(int index) { return static_cast<ProbeStep&>(*tutorial->tutorialActions[index]); }
    // The level boot's two last events: the slot loads, then the tutorial decides.
    static void Boot() {
        Vandrel::Events::DispatchEvent(Vandrel::Events::LevelInitializationEnd, nullptr);
        Vandrel::Events::DispatchEvent(Vandrel::Events::LevelInitializationPostEnd, nullptr);
    }
    // Writes the record straight to the slot without going through SaveManager, so a case can
    // store values such as -3 or 40. A failed assertion leaves only this helper, not the test that
    // called it.
    void WriteSlot(int index) {
        PersistentLevelData record;
        record.SetTutorialState(index);
        ASSERT_EQ(SaveSystem::SaveData(&record, saves->GetCurrentPersistentDataSaveName(), false),
                  SaveSystem::DataOperation::Success);
    }
    // Waits for the background work, then runs two frames before reading the slot itself rather
    // than asking the manager. Those frames are real ones: a step that is done would advance
    // during them. The result is -1 when the slot holds no record.
    int SavedIndex() {
        Engine::TaskScheduler::WaitForIdle();
        Step(2);
        const auto record =
            SaveSystem::LoadData<PersistentLevelData>(saves->GetCurrentPersistentDataSaveName(), false);
        return record ? record->CurrentIntroductionState() : -1;
    }
    // Hands over the lines and leaves the journal empty, so each comparison covers only what
    // happened since the previous one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    SaveManager* saves = nullptr;
    OpponentManager* opponents = nullptr;
    LevelMusicManager* music = nullptr;
    // Null until Tutorial() is called; the save callback relies on it.
    TutorialManager* tutorial = nullptr;
    Engine::EventToken saveStarted;
};

using Lines = std::vector<std::string>;

TEST_F(TutorialManagerTest, EachAdvanceFinishesIncrementsStartsAnnouncesThenSaves) {
    TutorialManager& manager = Tutorial(3);
    // The middle step declines its save, so the second advance should differ from the first by
    // exactly the missing save line.
    StepAt(1).save = false;
    // Music is overridden before the boot so that the end of the tutorial has something to undo.
    music->OverrideCurrentMusic(&Engine::Resources::CreateInstance<Quorvel::Audio::MusicAsset>());
    Boot();
    // The first step starts inside the boot call, before any frame, and brings no save with it.
    EXPECT_EQ(Take(), (Lines{"state Started", "start S0", "changed S0"}));
    EXPECT_TRUE(saves->IsTutorialMode());
    EXPECT_EQ(saves->PersistentDataAutoSave(), Trigger::None);
    EXPECT_FALSE(opponents->IsEnabled());

    Step(3);
    EXPECT_EQ(Take(), Lines{}) << "a step that is not done stays";
    StepAt(0).done = true;
    // One frame carries the whole advance. The index goes from 0 to 1 before the save starts,
    // which is why the line reads "save at 1" although S0 is the step that ended.
    Step();
    EXPECT_EQ(Take(), (Lines{"finish S0", "start S1", "changed S1", "save at 1 in tutorial mode"}));
    EXPECT_EQ(SavedIndex(), 1) << "a restart resumes at the next step";

    StepAt(1).done = true;
    Step();
    EXPECT_EQ(Take(), (Lines{"finish S1", "start S2", "changed S2"})) << "the step asked for no save";

    StepAt(2).done = true;
    // Checked just before the last advance, so the false found afterwards can only come from the
    // tutorial's end.
    EXPECT_TRUE(music->OverrideMusicFlag());
    Step();
    // With three steps the final index is 3, one past the last, and no start or change line
    // follows because there is no step to announce.
    EXPECT_EQ(Take(), (Lines{"finish S2", "state Finished", "save at 3"}))
        << "the end effects come before the save, which no longer runs in tutorial mode";
    EXPECT_EQ(manager.CurrentState(), State::Finished);
    EXPECT_EQ(manager.CurrentAction(), nullptr);
    EXPECT_FALSE(saves->IsTutorialMode());
    EXPECT_EQ(saves->PersistentDataAutoSave(), Trigger::All);
    EXPECT_TRUE(opponents->IsEnabled());
    EXPECT_FALSE(music->OverrideMusicFlag()) << "the region's music is back";
    EXPECT_EQ(SavedIndex(), 3);

    Step(3);
    // An explicit call at the end is tried as well as plain frames; the index stays equal to the
    // number of steps.
    manager.GoToNextAction();
    EXPECT_EQ(manager.CurrentActionIndex(), 3) << "nothing moves past the end";
}

TEST_F(TutorialManagerTest, AResumedSlotRunsOnlyTheForcedPartsOfTheStepsBehindIt) {
    struct Case {
        const char* what;
        int saved;
        Lines boot;
        int index;
    };
    // With 2 saved, S0 is forced to start and apply and S1 to finish, then S2 starts normally.
    // With 3 saved, S2 is skipped as well and leaves no line, since it forces nothing. Skipped
    // steps are not announced as changed and start no save.
    const std::vector<Case> cases = {
        {"a fresh slot", 0, {"state Started", "start S0", "changed S0"}, 0},
        {"an index below zero reads as zero", -3, {"state Started", "start S0", "changed S0"}, 0},
        {"two steps behind",
         2,
         {"state Started", "start S0", "apply S0", "finish S1", "start S2", "changed S2"},
         2},
        {"the last step",
         3,
         {"state Started", "start S0", "apply S0", "finish S1", "start S3", "changed S3"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSlot(c.saved);
        Tutorial(4);
        // The forced parts are set between building and booting, because the boot is when the
        // skipped steps are run.
        StepAt(0).forced = Force::Start | Force::Apply;
        StepAt(1).forced = Force::Finish;
        StepAt(2).forced = Force::None;
        Boot();
        EXPECT_EQ(Take(), c.boot);
        EXPECT_EQ(tutorial->CurrentActionIndex(), c.index);
        EXPECT_EQ(tutorial->CurrentState(), State::Started);
        EXPECT_FALSE(opponents->IsEnabled());
        // All cases share one world, so the old tutorial must be gone before the next boot
        // dispatches its events.
        Engine::DestroyImmediate(&tutorial->gameObject());
        // The boot switched opponents off and tutorial mode on. Both are undone so the next case
        // shows the effect of its own boot and not a leftover.
        opponents->EnableManager();
        saves->SetTutorialModeEnabed(false);
    }
}

TEST_F(TutorialManagerTest, ASlotWhoseTutorialIsOverBootsAsTheSceneSetIt) {
    struct Case {
        const char* what;
        int steps;
        int saved;
        int index;
    };
    // The tutorial is over when the index reaches the number of steps: 0 of 0, 3 of 3, and 40 of
    // 3, which is brought down to 3.
    const std::vector<Case> cases = {
        {"an empty tutorial", 0, 0, 0},
        {"the index of the end", 3, 3, 3},
        {"an index past the end reads as the end", 3, 40, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSlot(c.saved);
        TutorialManager& manager = Tutorial(c.steps);
        music->OverrideCurrentMusic(&Engine::Resources::CreateInstance<Quorvel::Audio::MusicAsset>());
        Boot();
        // One frame more, to show that nothing starts late either.
        Step();
        EXPECT_EQ(manager.CurrentState(), State::Finished);
        EXPECT_EQ(manager.CurrentActionIndex(), c.index);
        EXPECT_EQ(Take(), Lines{}) << "no state event, no step runs";
        EXPECT_FALSE(saves->IsTutorialMode());
        // A tutorial that runs sets the triggers to None and later to All, so finding
        // OnApplicationPause here shows that neither its start nor its end effects ran.
        EXPECT_EQ(saves->PersistentDataAutoSave(), Trigger::OnApplicationPause)
            << "the authored triggers stay";
        EXPECT_TRUE(opponents->IsEnabled());
        EXPECT_TRUE(music->OverrideMusicFlag()) << "the music is left alone";
        // Saving now writes the index the manager holds, so the 40 in the slot is replaced by 3.
        saves->ForceSaveLevelDataAsync();
        // Drops the line of the save just forced, which would otherwise break the next case's
        // expectation of an empty journal.
        Take();
        EXPECT_EQ(SavedIndex(), c.index);
        Engine::DestroyImmediate(&manager.gameObject());
        // Removes this case's override so the next one sets its own.
        music->ClearCurrentMusicState();
    }
}

TEST_F(TutorialManagerTest, ARefusedStepSaveIsAskedAgainOnceTheRunningSaveEnds) {
    Tutorial(3);
    Boot();
    Take();
    Step();  // the engine's first frame starts it, with no save running
    // Held tasks do not finish, so the save asked for next stays running for as many frames as the
    // test needs.
    Engine::TaskScheduler::SetMode(Engine::TaskMode::Held);
    saves->ForceSaveLevelDataAsync();
    EXPECT_EQ(Take(), Lines{"save at 0 in tutorial mode"});

    StepAt(0).done = true;
    // The refusal does not hold the tutorial back: S0 finishes and S1 starts, and only the save is
    // left pending.
    Step();
    EXPECT_EQ(Take(), (Lines{"finish S0", "start S1", "changed S1"})) << "refused: a save is still running";
    EXPECT_TRUE(tutorial->SavePending());
    EXPECT_TRUE(console().Contains("<TUTORIAL> Step save refused, retried at the next save point"));
    Step(3);
    EXPECT_EQ(Take(), Lines{}) << "nothing is asked while the first save runs";

    Engine::TaskScheduler::ReleaseAll();
    Engine::TaskScheduler::SetMode(Engine::TaskMode::Pool);
    // With the first save able to end, the manager asks again by itself. The new save carries
    // index 1, the progress the refused one would have stored.
    Step(2);
    EXPECT_EQ(Take(), Lines{"save at 1 in tutorial mode"});
    EXPECT_FALSE(tutorial->SavePending());
    EXPECT_EQ(SavedIndex(), 1) << "the step's progress reached the slot";
    // The count spans the whole test, so the three frames of waiting must not have repeated the
    // warning.
    const std::vector<std::string> warnings = console().Messages(Engine::LogType::Warning);
    EXPECT_EQ(
        std::count_if(warnings.begin(), warnings.end(),
                      [](const std::string& line) { return line.find("<TUTORIAL>") != std::string::npos; }),
        1)
        << "logged once";
}

TEST_F(TutorialManagerTest, OnlyTheRunningStepUpdatesAndHearsEventsAndTheTutorialStartsOnce) {
    TutorialManager& manager = Tutorial(2);
    // Only S0 asks for updates; with S1 also running later, a missing update line is expected from
    // it.
    StepAt(0).updates = true;
    manager.TriggerEvent("SwitchCamera");
    Step();
    EXPECT_EQ(Take(), Lines{}) << "asleep: events are dropped and nothing updates";

    Boot();
    Take();
    Step();
    manager.TriggerEvent("SwitchCamera");
    // The update belongs to the frame, while the event reaches the step inside the TriggerEvent
    // call, with no further frame needed.
    EXPECT_EQ(Take(), (Lines{"update S0", "event S0 SwitchCamera"}));

    manager.StartTutorial();
    EXPECT_TRUE(console().Contains("Unable to start the tutorial [AlreadyStarted]"));
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(manager.CurrentState(), State::Started);

    // Both steps are marked done, so two frames take the tutorial past its end, and the lines of
    // that passage are dropped.
    StepAt(0).done = true;
    StepAt(1).done = true;
    Step(2);
    Take();
    manager.TriggerEvent("SwitchCamera");
    EXPECT_EQ(Take(), Lines{}) << "finished: events are dropped";
}

TEST_F(TutorialManagerTest, CamerasSwitchBetweenTheGameplayCameraAndTheTutorialsOwn) {
    Engine::GameObject& gameplay = Make("GameplayCamera");
    // The Director is what marks this object as the default gameplay camera.
    gameplay.AddComponent<Director>();
    Engine::GameObject& intro = Make("IntroCamera");
    Engine::GameObject& closeUp = Make("CloseUpCamera");
    // Both start switched off so that a switch shows in their active flags.
    intro.SetActive(false);
    closeUp.SetActive(false);
    intro.transform().SetPosition({4.f, 5.f, 6.f});
    Tutorial(1);

    EXPECT_EQ(TutorialAction::DefaultGameplayCamera(), &gameplay);
    // A null target is ignored and leaves the gameplay camera on.
    TutorialAction::SwitchCamera(nullptr);
    EXPECT_TRUE(gameplay.activeSelf());
    TutorialAction::SwitchCamera(&intro);
    EXPECT_FALSE(gameplay.activeSelf());
    EXPECT_TRUE(intro.activeSelf());
    EXPECT_EQ(TutorialAction::CurrentCamera(), &intro);
    // Switched back on by hand as a marker: a second switch that did its work again would turn it
    // off.
    gameplay.SetActive(true);
    TutorialAction::SwitchCamera(&intro);
    EXPECT_TRUE(gameplay.activeSelf()) << "already the current camera: nothing";

    // Going from one tutorial camera to another leaves the first one active, so intro is still on
    // after closeUp has been left.
    TutorialAction::SwitchCamera(&closeUp);
    TutorialAction::SwitchToDefaultCamera(false);
    EXPECT_FALSE(closeUp.activeSelf());
    EXPECT_TRUE(intro.activeSelf()) << "only the current camera goes off";
    EXPECT_TRUE(gameplay.activeSelf());
    EXPECT_EQ(TutorialAction::CurrentCamera(), &gameplay);
    EXPECT_EQ(gameplay.transform().position(), Engine::Vector3{});

    TutorialAction::SwitchCamera(&intro);
    // With true, the gameplay camera takes the position of the camera being left, here (4, 5, 6);
    // with false above it stayed at the origin.
    TutorialAction::SwitchToDefaultCamera(true);
    EXPECT_EQ(gameplay.transform().position(), (Engine::Vector3{4.f, 5.f, 6.f}));
    EXPECT_FALSE(intro.activeSelf());
    // Another marker set by hand, which a repeated return to the gameplay camera must leave alone.
    intro.SetActive(true);
    TutorialAction::SwitchToDefaultCamera(true);
    EXPECT_TRUE(intro.activeSelf()) << "already on the gameplay camera: nothing";
}

TEST_F(TutorialManagerTest, StepsAreAuthoredAsATypedListReferringToObjectsOfTheScene) {
    // The second step omits save and forced and keeps the probe's defaults. The first must keep
    // "save" false: this test never sets the fixture's tutorial pointer, which the save callback
    // would dereference when that step ends.
    Engine::DataFileResult read = Engine::DataFileReader::Read(R"({"template": {"name": "Tutorial",
        "components": [{"type": "TutorialManager", "fields": {"tutorialActions": [
            {"$type": "Tests.ProbeStep", "label": "Walk", "save": false, "forced": "Finish",
             "enabledObjectsWhenBeginning": [{"object": "Tutorial/Arrow"}]},
            {"$type": "Tests.ProbeStep", "label": "Fight"}]}}],
        "children": [{"name": "Arrow", "active": false}]}})",
                                                               "Tutorial.json", "Tutorial");
    ASSERT_TRUE(read.ok()) << read.error;
    Engine::GameObject& copy = Engine::Instantiate(*read.roots.front());
    // The original is destroyed at once, so everything checked below has to belong to the copy.
    Engine::DestroyImmediate(read.roots.front());
    auto* manager = copy.GetComponent<TutorialManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->tutorialActions.size(), 2u);
    // The checked cast proves that the step kept its concrete type through reading and copying.
    const auto* walk = dynamic_cast<const ProbeStep*>(manager->tutorialActions[0].get());
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->label, "Walk");
    EXPECT_FALSE(walk->ShouldSave());
    EXPECT_EQ(walk->ForceActionWhenSkipped(), Force::Finish);
    Engine::GameObject* arrow =
        copy.transform().GetChild(0) ? &copy.transform().GetChild(0)->gameObject() : nullptr;
    ASSERT_EQ(walk->enabledObjectsWhenBeginning.size(), 1u);
    EXPECT_EQ(walk->enabledObjectsWhenBeginning[0].get(), arrow) << "the reference follows the copy";

    Boot();
    EXPECT_TRUE(arrow->activeSelf()) << "the first step shows the objects it begins with";
    static_cast<ProbeStep&>(*manager->tutorialActions[0]).done = true;
    Step();
    // Finishing the step hides the object again.
    EXPECT_FALSE(arrow->activeSelf());

    // An unknown type name fails the whole read, and the error has to name the field in which it
    // was found.
    const Engine::DataFileResult unknown = Engine::DataFileReader::Read(
        R"({"template": {"components": [{"type": "TutorialManager", "fields": {"tutorialActions": [
            {"$type": "NoSuchStep"}]}}]}})",
        "Broken.json", "Broken");
    EXPECT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error.find("tutorialActions"), std::string::npos) << unknown.error;
}

}  // namespace
