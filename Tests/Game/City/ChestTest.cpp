// Chests and cages: the open button offered on the hero's own trigger enter, the walk and turn, the
// director's sequence whose signals only the opening chest obeys, the content given, automatic saves
// suspended until then, and the opened state saved and restored silently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Time.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Game/Interface/VirtualCameraHelper.h"
#include "Tests/Game/City/BelongingsWorld.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace CityTesting {
namespace {

using Color = ItemKey::KeyColor;
using Quorvel::Save::SaveSystem;

class ChestTest : public BelongingsWorld {
protected:
    // An animator on `object` whose controller knows the given triggers.
    Engine::Animator& Animated(GameObject& object, const std::vector<std::string>& triggers) {
        // The fixture owns the controller because the animator keeps a bare pointer to it. The
        // vector may move its unique_ptrs when it grows, but the controllers themselves stay where
        // they are, so earlier animators remain valid.
        auto& controller = controllers.emplace_back(std::make_unique<Engine::AnimatorController>("Body"));
        for (const std::string& trigger : triggers)
            controller->AddParameter(trigger, Engine::AnimatorControllerParameterType::Trigger);
        auto& animator = object.AddComponent<Engine::Animator>();
        animator.controller = controller.get();
        return animator;
    }
    // The triggers are read back as bools and added up, giving 0 to 3. The test can so count the
    // cheers without knowing which one was picked.
    static int CheersOf(const Engine::Animator& animator) {
        return animator.GetBool("Cheer1") + animator.GetBool("Cheer2") + animator.GetBool("Cheer3");
    }

    std::vector<std::unique_ptr<Engine::AnimatorController>> controllers;

    // Looks for the file of the current slot rather than at a flag in memory, so it turns true
    // once a save has really been written.
    bool SlotWritten() const {
        return SaveSystem::SaveState(saves->GetCurrentPersistentDataSaveName(), false) ==
               SaveSystem::FileState::Exist;
    }
};

// Follows one opening from the hero's arrival to the save. Control passes from the trigger to the
// button press, then to the hero's walk and turn, then to the director's sequence, whose signals
// make the chest reveal its content and finish.
TEST_F(ChestTest, AKeyChestOpensThroughWalkTurnAndItsSequence) {
    MakeScene();
    Chest& chest = MakeChest("KeyChest", {0.f, 0.f, 0.f}, Key("Forest", Color::Green));
    Step();
    int gameplaySaves = 0;
    // The event is static and the handler captures a local counter by reference, so the token is
    // kept and the handler removed before the test returns.
    const Engine::EventToken counting =
        SaveSystem::OnPersistentSaveAsync.Add([&](const SaveSystem::SaveOperationPtr&) { ++gameplaySaves; });

    chest.OnTriggerEnter(*heroCollider);
    EXPECT_EQ(journal, (std::vector<std::string>{"ChestButtonShow"}));
    Press();
    EXPECT_TRUE(AutoSaveOff()) << "automatic saves pause from the press";
    EXPECT_TRUE(chest.IsOpening());
    EXPECT_FALSE(chest.IsOpened());
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"walk to (0, 0.5, 1.5) at 3, move off"}));
    // Finish completes the order the controller is carrying out. The first call ends the walk and
    // brings the turn; the second ends the turn, which opens the chest and starts the sequence.
    controller->Finish();
    EXPECT_EQ(controller->calls.back(), "turn to (0, 0, 0) at 5, move off, move back");
    EXPECT_FALSE(chest.IsOpened()) << "opened once he faces it";
    controller->Finish();
    EXPECT_TRUE(chest.IsOpened());

    // Long enough for the whole sequence to play out, its end signal included.
    StepSeconds(1.2f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"ChestButtonShow", "KeyChest starts opening", "play ChestOpeningKey",
                                        "signal lid", "signal content", "reveal Forest", "signal end",
                                        "KeyChest unlocks its shortcut", "KeyChest opened"}));
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Forest"}));
    // The cast is unchecked; it relies on the line above having shown that the inventory holds a
    // single item, the key.
    EXPECT_EQ(static_cast<ItemKey*>(levelState->GetInventory().Items()[0])->KeyType(), Color::Green);
    EXPECT_TRUE(AutoSaveOn());
    // The save runs asynchronously, so the slot is looked at after the background tasks are idle
    // and two more frames have passed. Checking straight away could miss a file still being
    // written.
    Engine::TaskScheduler::WaitForIdle();
    Step(2);
    EXPECT_TRUE(SlotWritten()) << "the content given triggers a gameplay save";
    EXPECT_EQ(gameplaySaves, 1) << "one save per opening";
    SaveSystem::OnPersistentSaveAsync.Remove(counting);

    // Opened: no button any more, and a second press reaches nobody.
    journal.clear();
    // He leaves before entering again, as a returning hero would. Neither step may touch the
    // button of an opened chest.
    chest.OnTriggerExit(*heroCollider);
    chest.OnTriggerEnter(*heroCollider);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ChestTest, AnOpeningAimsTheDirectorsChestCamerasAtTheChest) {
    MakeScene();
    GameObject& pivot = Make("ChestCameraPivot");
    pivot.AddComponent<VirtualCameraPivot>();
    // The camera is a child of the pivot, and it is the pivot that the opening moves.
    director->chestOpeningCameraHelper.push_back(
        &Make("ChestCamera", &pivot.transform()).AddComponent<VirtualCameraHelper>());
    // Placed away from the origin, where the pivot starts, so that a pivot left unmoved can't pass
    // for one aimed at the chest.
    Chest& chest = MakeChest("KeyChest", {4.f, 0.f, 2.f}, Key("Forest", Color::Green));
    Step();
    chest.OnTriggerEnter(*heroCollider);
    Press();
    controller->Finish();
    EXPECT_EQ(pivot.transform().position(), Engine::Vector3(0.f, 0.f, 0.f)) << "not before the sequence";
    controller->Finish();
    EXPECT_EQ(pivot.transform().position(), Engine::Vector3(4.f, 0.f, 2.f));
}

TEST_F(ChestTest, OnlyTheOpeningChestObeysTheSequencesSignals) {
    MakeScene();
    // The two chests hold different amounts, so the wallet tells who gave: 1 topaz means the far
    // chest alone, 2 the near one, 3 both.
    Chest& near = MakeChest("Near", {0.f, 0.f, 0.f}, Resources({{Kind::Topaz, 2}}, 0.1f));
    Chest& far = MakeChest("Far", {6.f, 0.f, 0.f}, Resources({{Kind::Topaz, 1}}, 0.1f));
    Step();
    far.OnTriggerEnter(*heroCollider);
    Press();
    controller->Finish();
    controller->Finish();
    StepSeconds(1.5f);
    EXPECT_TRUE(far.IsOpened());
    EXPECT_FALSE(near.IsOpened());
    EXPECT_FALSE(near.IsOpening());
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::Topaz), 1) << "only the far chest's unit";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Near opened"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "play ChestOpening"), 1);
}

// Three stones meet a wallet with room for one. The first is booked, the other two drop as
// pickups, and the content counts as given after the last one, which is when automatic saves
// resume.
TEST_F(ChestTest, ResourcesComeOneUnitPerCooldownAndAFullWalletDropsThem) {
    MakeScene(true, 1);
    Chest& chest = MakeChest("Stones", {0.f, 0.f, 0.f}, Resources({{Kind::Stone, 3}}, 0.2f));
    Step();
    std::vector<float> booked;
    wallet->OnAddResource.Add([&](Resource::ResourceType, int) { booked.push_back(Engine::Time::time()); });
    // Starts below zero so that a signal that didn't come can be told from one that came at time
    // zero.
    float givenAt = -1.f;
    float contentAt = -1.f;
    director->OnGiveChestContent.Add([&] { givenAt = Engine::Time::time(); });
    chest.Content()->OnContentGiven.Add([&] { contentAt = Engine::Time::time(); });
    chest.OnTriggerEnter(*heroCollider);
    Press();
    controller->Finish();
    controller->Finish();

    // Stops between the units: the first is in the wallet, the second has already dropped and the
    // third is still to come, so automatic saves must still be off.
    StepSeconds(0.7f);
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::Stone), 1) << "the first unit is booked as its flight starts";
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_NEAR(booked[0], givenAt, 1e-4f);
    EXPECT_TRUE(AutoSaveOff());
    EXPECT_EQ(ActivePickups(Kind::Stone), 1);

    StepSeconds(0.8f);
    EXPECT_EQ(ActivePickups(Kind::Stone), 2) << "the units without room hop out as pickups";
    EXPECT_EQ(ActiveTokens(Kind::Stone), 0) << "the token went back to its pool on arrival";
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::Stone), 1);
    ASSERT_GT(contentAt, 0.f);
    // Three units at a cooldown of 0.2 s make 0.6 s from the give signal to the end. The tolerance
    // of two and a half frames is there because time moves in whole frames.
    EXPECT_NEAR(contentAt - givenAt, 0.6f, 2.5f * kFrameTime);
    EXPECT_TRUE(AutoSaveOn()) << "back on once the content is given";
}

TEST_F(ChestTest, LeavingBeforeThePressWithdrawsTheButton) {
    MakeScene();
    Chest& chest = MakeChest("Chest", {0.f, 0.f, 0.f}, Key("Forest", Color::Red));
    Step();
    chest.OnTriggerEnter(*heroCollider);
    chest.OnTriggerExit(*heroCollider);
    // With the button withdrawn the chest no longer listens. The press finds no subscriber and
    // gives a warning, and the hero gets no order to walk.
    Press();
    EXPECT_EQ(journal, (std::vector<std::string>{"ChestButtonShow", "ChestButtonHide"}));
    EXPECT_TRUE(console().Contains(Engine::LogType::Warning, "No event subscribed to OpenChestEvent"));
    EXPECT_FALSE(chest.IsOpening());
    EXPECT_TRUE(controller->calls.empty());

    // Anything but the hero passes by unheard.
    auto& stranger = Make("Stranger").AddComponent<Engine::SphereCollider>();
    // Called directly with a collider that isn't the hero's: the journal keeps its two entries, so
    // no button was offered.
    chest.OnTriggerEnter(stranger);
    EXPECT_EQ(journal.size(), 2u);
}

// Button and press belong to one chest at a time. Entering the second takes them over, leaving it
// hands them back to the first if the hero still stands there, and a chest that has lost them must
// not hide the button when he leaves.
TEST_F(ChestTest, OverlappingChestsLeaveThePressToTheOneEnteredLast) {
    MakeScene();
    Chest& first = MakeChest("First", {0.f, 0.f, 0.f}, Key("Forest", Color::Red));
    Chest& second = MakeChest("Second", {1.f, 0.f, 0.f}, Key("Desert", Color::Blue));
    Step();
    first.OnTriggerEnter(*heroCollider);
    second.OnTriggerEnter(*heroCollider);
    // Out of the second one: the first takes the button back.
    second.OnTriggerExit(*heroCollider);
    EXPECT_EQ(journal, (std::vector<std::string>{"ChestButtonShow", "ChestButtonShow", "ChestButtonShow"}));
    second.OnTriggerEnter(*heroCollider);
    // The first chest no longer holds the button, so this exit adds no entry. The four are: first
    // entered, second entered, first taking it back, second entered again.
    first.OnTriggerExit(*heroCollider);
    EXPECT_EQ(journal.size(), 4u) << "leaving the chest that gave the button up hides nothing";
    Press();
    EXPECT_TRUE(second.IsOpening());
    EXPECT_FALSE(first.IsOpening());
    controller->Finish();
    controller->Finish();
    StepSeconds(1.2f);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Desert"}));
}

TEST_F(ChestTest, AKeyAlreadyHeldIsNotGivenTwice) {
    // Without a character controller no Finish calls are needed; the chest has to move the hero's
    // transform itself as time passes.
    MakeScene(false);
    // The held key is red and the chest's is green. It is still not given, so the biome alone
    // decides whether a key counts as held.
    levelState->AddBiomeKey("Forest", Color::Red);
    Chest& chest = MakeChest("Chest", {0.f, 0.f, 0.f}, Key("Forest", Color::Green));
    Step();
    chest.OnTriggerEnter(*heroCollider);
    Press();
    StepSeconds(3.f);  // no controller: the hero's object walks and turns by itself
    EXPECT_TRUE(chest.IsOpened());
    EXPECT_NEAR((hero->transform().position() - Engine::Vector3{0.f, 0.5f, 1.5f}).magnitude(), 0.f, 1e-3f);
    // From (0, 0.5, 1.5) the chest at the origin lies towards negative z. The turn may stop up to
    // about one degree short.
    EXPECT_LT(Engine::Vector3::Angle(hero->transform().forward(), {0.f, 0.f, -1.f}), 1.01f);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Forest"}));
    EXPECT_TRUE(AutoSaveOn());
}

// Plays a level with one saved open chest, one closed and one kept out of the save, then destroys
// the scene and builds it again from the slot. Chests find their state by name, so the second
// scene has to use the same names.
TEST_F(ChestTest, SavedOpenChestsReopenSilentlyAtLoad) {
    MakeScene();
    Chest& opened = MakeChest("Opened", {0.f, 0.f, 0.f}, Key("Forest", Color::Red));
    MakeChest("Closed", {5.f, 0.f, 0.f}, Key("Desert", Color::Red));
    Chest& unsaved = MakeChest("Unsaved", {9.f, 0.f, 0.f}, Key("Snow", Color::Red));
    unsaved.avoidSave = true;
    Step();
    // Both chests go through the whole opening, so both keys reach the inventory even though one
    // of the chests won't be recorded.
    for (Chest* chest : {&opened, &unsaved}) {
        chest->OnTriggerEnter(*heroCollider);
        Press();
        controller->Finish();
        controller->Finish();
        StepSeconds(1.2f);
    }
    ASSERT_EQ(saves->SaveCurrentLevelPersistentData(), SaveSystem::DataOperation::Success);
    auto record = SaveSystem::CollectPersistentData<PersistentLevelData>(SaveManager::saveVersion);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->chestsState.size(), 2u);
    EXPECT_EQ(record->chestsState[0].ChestId(), "Opened");
    EXPECT_EQ(record->chestsState[0].CurrentState(), PersistentLevelData::ChestState::State::Opened);
    EXPECT_EQ(record->chestsState[1].CurrentState(), PersistentLevelData::ChestState::State::Closed);

    // The level again, from its slot.
    const std::vector<GameObject*> roots = Engine::SceneRegistry::Active().GetRootGameObjects();
    // The roots were copied into a vector first, since destroying them changes the scene.
    // Immediate destruction also keeps the old chests from standing beside new ones of the same
    // names.
    for (GameObject* root : roots) Engine::DestroyImmediate(root);
    // Drops the cached data so that the load below reads what was written to the slot.
    SaveSystem::ForceRefreshPersistentCache();
    journal.clear();
    MakeScene();
    Chest& reopened = MakeChest("Opened", {0.f, 0.f, 0.f}, Key("Forest", Color::Red));
    Chest& closed = MakeChest("Closed", {5.f, 0.f, 0.f}, Key("Desert", Color::Red));
    Chest& fresh = MakeChest("Unsaved", {9.f, 0.f, 0.f}, Key("Snow", Color::Red));
    Step();
    ASSERT_EQ(saves->LoadCurrentLevelPersistentData(), SaveSystem::DataOperation::Success);
    // Gives a sequence started by mistake enough time to show up in the journal.
    StepSeconds(1.2f);
    EXPECT_TRUE(reopened.IsOpened());
    EXPECT_FALSE(closed.IsOpened());
    EXPECT_FALSE(fresh.IsOpened()) << "a chest left out of the save is closed after every load";
    EXPECT_EQ(journal, (std::vector<std::string>{"Opened unlocks its shortcut at load"}))
        << "no sequence, no reveal";
    // The keys come back with the saved inventory, not from the chests: Snow is held although its
    // chest is closed again, and Forest isn't added a second time by the reopened one.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Forest", "Snow"}));
}

// A chest's id is its object name, so twins can't be told apart on loading. One record is kept and
// the clash is logged as an error.
TEST_F(ChestTest, TwoChestsOfOneNameSaveOnlyTheFirst) {
    MakeScene();
    MakeChest("Twin", {0.f, 0.f, 0.f}, nullptr);
    MakeChest("Twin", {3.f, 0.f, 0.f}, nullptr);
    Step();
    auto record = SaveSystem::CollectPersistentData<PersistentLevelData>(SaveManager::saveVersion);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->chestsState.size(), 1u);
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Error, "There is multiple chests with the unique id Twin"));
}

// Content normally brings automatic saves back when it has been given. Chests without any must
// still resume them, or the game would stop saving after the first empty chest; a cage takes the
// same path with its minions.
TEST_F(ChestTest, AnOpeningWithoutContentStillResumesAutomaticSaves) {
    MakeScene();
    Chest& empty = MakeChest("Empty", {0.f, 0.f, 0.f}, nullptr);
    GameObject& minion = Make("Minion");
    // A Ref turns false once its object is destroyed, which makes it possible to ask about the
    // minion after the cage has let it go.
    const Engine::Ref<GameObject> caged(&minion);
    const Engine::Animator& body = Animated(minion, {"Cheer1", "Cheer2", "Cheer3"});
    auto& cage = MakeChest<MinionCage>("Cage", {4.f, 0.f, 0.f}, nullptr);
    const Engine::Animator& door = Animated(cage.gameObject(), {"openChest"});
    cage.cagedMinions = {&minion};
    Step();
    empty.OnTriggerEnter(*heroCollider);
    Press();
    controller->Finish();
    controller->Finish();
    StepSeconds(1.2f);
    EXPECT_TRUE(empty.IsOpened());
    EXPECT_TRUE(AutoSaveOn());

    cage.OnTriggerEnter(*heroCollider);
    Press();
    EXPECT_TRUE(AutoSaveOff());
    controller->Finish();
    controller->Finish();
    // Stops after the lid's signal but before the end of the sequence. The cheers have to be read
    // here, because the minion and its animator are destroyed by the time the cage is open.
    StepSeconds(0.3f);
    EXPECT_TRUE(door.GetBool("openChest")) << "the lid opens at the sequence's signal";
    EXPECT_EQ(CheersOf(body), 1) << "each caged minion cheers once";
    StepSeconds(0.9f);
    EXPECT_TRUE(cage.IsOpened());
    EXPECT_TRUE(AutoSaveOn());
    EXPECT_FALSE(caged) << "the caged minions are gone";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "play MinionCage"), 1);
    // Unlike a key chest, a cage opens without unlocking a shortcut, though it still reports
    // itself opened once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Cage unlocks its shortcut"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Cage opened"), 1);
}

}  // namespace
}  // namespace CityTesting
