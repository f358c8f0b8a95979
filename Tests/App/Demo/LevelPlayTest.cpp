// The whole demo level played from its recorded input script at a fixed frame time and a pinned seed: the
// tutorial's steps in order, and what the level slot holds after each save the play makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "App/Demo/AmbienceDemo.h"
#include "App/Demo/DemoFrame.h"
#include "App/Demo/LevelPlay.h"
#include "App/Demo/MusicDemo.h"
#include "App/Demo/SaveDemo.h"
#include "App/Demo/WorldFeedbackDemo.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/City/InventoryItem.h"
#include "Game/Scenario/BiomeDoor.h"
#include "Game/Scenario/TutorialManager.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/SaveManager.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace {

using Quorvel::Save::SaveSystem;

// What one save of the level slot held, read back from the file once the save completed.
struct SavedSlot {
    // Stays -1 when no record could be read, which tells a missing slot from a tutorial at step 0.
    int tutorialIndex = -1;
    std::vector<int> buildingKeys;
    std::vector<std::string> openedChests;
    std::vector<std::string> keys;
    bool forestDoorOpen = false;
};

// Reads through the manager's current slot name and backup setting, so it looks at the slot the
// manager itself would use. It needs a live SaveManager, and it returns the defaults when there is
// no record.
SavedSlot ReadSlot() {
    SavedSlot slot;
    SaveManager* manager = SaveManager::Instance();
    const std::unique_ptr<PersistentLevelData> record =
        Demo::SlotRecord(manager->GetCurrentPersistentDataSaveName(), manager->backupManagementEnabled);
    if (!record) return slot;
    slot.tutorialIndex = record->CurrentIntroductionState();
    for (const auto& building : record->ConstructedBuildings())
        slot.buildingKeys.push_back(building.BuildingConstructionKey());
    for (const auto& chest : record->chestsState)
        if (chest.CurrentState() == PersistentLevelData::ChestState::State::Opened)
            slot.openedChests.push_back(chest.ChestId());
    // Inventory entries may be null and are skipped, so keys can be shorter than the item list.
    for (const auto& item : record->LevelInventory().items)
        if (item) slot.keys.push_back(item->ItemId());
    slot.forestDoorOpen = record->GetDoorData("ForestDoor", "ForestDoor").CurrentState() ==
                          PersistentLevelData::DoorState::State::Opened;
    return slot;
}

// Collects two logs while the level plays: a snapshot of the slot after each successful
// asynchronous save, and the tutorial steps as text. The tests compare these logs once the play is
// over.
class LevelPlayTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        // The outer handler receives the operation when an asynchronous save starts, the inner one
        // when it completes. Reading the slot only on completion makes the snapshot reflect the
        // finished write; failed saves add none, and synchronous saves do not pass through here.
        saves = SaveSystem::OnPersistentSaveAsync.Add([this](SaveSystem::SaveOperationPtr operation) {
            operation->OnCompleted.Add([this](SaveSystem::SaveOperation& done) {
                if (done.Result() == SaveSystem::DataOperation::Success) slots.push_back(ReadSlot());
            });
        });
        Demo::ProvideResourceIcons();
        Demo::GiveAmbienceSilentLoops();
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to go before the world is torn down and the
        // fixture is destroyed.
        SaveSystem::OnPersistentSaveAsync.Remove(saves);
        World::TearDown();
    }

    // Loads the level and records every step of its tutorial as it starts, and its end.
    void BootLevel() {
        Engine::SceneManager::LoadScene("World");
        // One frame runs before the tutorial manager is looked up.
        Demo::Tick(kFrameTime);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(TutorialManager::IsValid());
        TutorialManager& manager = *TutorialManager::Instance();
        Demo::GiveSilentLoop(manager.IntroMusic());
        Demo::GiveSilentLoop(manager.TutorialMusic());
        // The step already current was entered before the handlers below exist, so it is recorded
        // by hand. A fresh level gives "step 0".
        steps.push_back("step " + std::to_string(manager.CurrentActionIndex()));
        // The manager is captured by reference, which refers to the singleton itself and not to
        // the local name, so the handler stays usable after this function returns.
        manager.OnActionChanged.Add(&manager, [this, &manager](TutorialAction&) {
            steps.push_back("step " + std::to_string(manager.CurrentActionIndex()));
        });
        manager.OnStateChanged.Add(&manager, [this](TutorialManager::State state) {
            if (state == TutorialManager::State::Finished) steps.push_back("finished");
        });
    }

    Engine::EventToken saves;
    std::vector<SavedSlot> slots;
    std::vector<std::string> steps;
};

// Checks the order of the steps first, then the saves one by one. The first three snapshots are
// matched by position, and the door is checked on the last one, so further saves after the third
// do not break the test.
TEST_F(LevelPlayTest, TheRecordedPlayTakesTheTutorialInOrderOpensTheDoorAndSavesEachStage) {
    BootLevel();
    ASSERT_TRUE(Demo::PlayLevel(kFrameTime));

    EXPECT_EQ(steps, (std::vector<std::string>{"step 0", "step 1", "step 2", "step 3", "finished"}));
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0) << "the play logged an error";
    // The introduction is never saved; the cinematic's end, the fight lesson's end, the tutorial's end and
    // the opened door are.
    ASSERT_GE(slots.size(), 4u);
    // The slot holds the step that follows the cinematic, so a reload at this point would continue
    // at step 2.
    const SavedSlot& afterCinematic = slots[0];
    EXPECT_EQ(afterCinematic.tutorialIndex, 2);
    EXPECT_TRUE(afterCinematic.buildingKeys.empty());
    EXPECT_TRUE(afterCinematic.keys.empty());

    // One building stands and the door's key is in the inventory, while the door itself is still
    // closed.
    const SavedSlot& afterFight = slots[1];
    EXPECT_EQ(afterFight.tutorialIndex, 3);
    EXPECT_EQ(afterFight.buildingKeys, (std::vector<int>{101}));
    EXPECT_EQ(afterFight.keys, (std::vector<std::string>{"ForestDoor"}));
    EXPECT_FALSE(afterFight.forestDoorOpen);

    const SavedSlot& afterTutorial = slots[2];
    // Steps run from 0 to 3, so index 4 is one past the last and stands for a finished tutorial.
    EXPECT_EQ(afterTutorial.tutorialIndex, 4);
    EXPECT_EQ(afterTutorial.buildingKeys, (std::vector<int>{101, 102}));
    EXPECT_FALSE(afterTutorial.forestDoorOpen);

    // At least four snapshots are guaranteed above, so this is a later save than afterTutorial.
    const SavedSlot& last = slots.back();
    EXPECT_EQ(last.tutorialIndex, 4);
    EXPECT_TRUE(last.forestDoorOpen);
    EXPECT_TRUE(last.keys.empty()) << "the door took its key";
}

// Plays the level once to fill the slot, then loads the scene again and checks that the finished
// state comes from the save.
TEST_F(LevelPlayTest, ABootFromTheSlotAfterThePlayKeepsTheTutorialFinishedAndTheDoorOpen) {
    BootLevel();
    ASSERT_TRUE(Demo::PlayLevel(kFrameTime));
    ASSERT_FALSE(slots.empty());
    // Drops the first play's log so that the comparison below sees only the second boot.
    steps.clear();

    BootLevel();
    Demo::Tick(kFrameTime);
    EXPECT_EQ(TutorialManager::Instance()->CurrentState(), TutorialManager::State::Finished);
    EXPECT_EQ(TutorialManager::Instance()->CurrentAction(), nullptr);
    // A finished tutorial starts no step again.
    EXPECT_EQ(steps, (std::vector<std::string>{"step 4"}));
    BiomeDoor* door = nullptr;
    // The door is picked by its object name, the same "ForestDoor" that ReadSlot asks the record
    // for.
    for (BiomeDoor* found : Engine::FindObjectsOfType<BiomeDoor>(true))
        if (found->gameObject().name() == "ForestDoor") door = found;
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->IsOpenned());
    EXPECT_FALSE(door->IsOpening()) << "a door opened before comes back open, without its sequence";
}

}  // namespace
