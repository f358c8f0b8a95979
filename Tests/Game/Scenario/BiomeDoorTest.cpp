// Biome doors: the open button while the hero who may open the door stands in its trigger, the opening in
// play (key used up, cameras aimed, sequence, analytics, way opened, the end only at the sequence's end
// signal), the cheat that opens without a key, and the silent opening of a door saved open.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Navigation/NavMeshObstacle.h"
#include "Engine/Physics/BoxCollider.h"
#include "Game/Interface/VirtualCameraHelper.h"
#include "Game/Scenario/BiomeDoor.h"
#include "Game/Scenario/TimelineActivatorComponent.h"
#include "Tests/Game/Scenario/ScenarioWorld.h"

namespace ScenarioTesting {
namespace {

// What happens is written to a shared journal in order, which lets a test compare a whole sequence
// at once. Enter, Leave and Press drive a door through its handlers and the interface event
// without the physics; the last test is the exception and lets the hero's collider do the work.
class BiomeDoorTest : public ScenarioWorld {
protected:
    // Pointers to the parts a test checks. The world owns the objects, so a Door may be copied
    // freely but is useless once its door is destroyed.
    struct Door {
        BiomeDoor* door = nullptr;
        GameObject* model = nullptr;
        GameObject* sign = nullptr;
        Teleporter* pad = nullptr;
        GameObject* behind = nullptr;
        Engine::NavMeshObstacle* obstacle = nullptr;
        Engine::Collider* trigger = nullptr;
        Engine::Animator* animator = nullptr;
    };

    void SetUp() override {
        ScenarioWorld::SetUp();
        // The hero must not wander, since the tests decide when he enters or leaves a trigger.
        hero = &MakeStillHero();
        heroCollider = hero->GetComponent<Engine::Collider>();
    }

    // Builds a closed door complete with everything it affects. The door is inactive while it is
    // wired and wakes with its lists, model and unlock name in place.
    Door MakeDoor(const std::string& name, const std::string& unlockName,
                  Vector3 position = {0.f, 0.f, 6.f}) {
        Door parts;
        GameObject& go = Make(name);
        go.SetActive(false);
        go.transform().SetPosition(position);
        auto& box = go.AddComponent<Engine::BoxCollider>();
        box.isTrigger = true;
        parts.trigger = &box;
        parts.obstacle = &go.AddComponent<Engine::NavMeshObstacle>();
        parts.model = &Make(name + "Model", &go.transform());
        parts.animator = &parts.model->AddComponent<Engine::Animator>();
        parts.animator->controller = &Triggers({"Open", "openDoor", "Close"});
        // The sign is a child of the door but is not in any of its lists. That makes it show the
        // difference between an opening in play, which leaves it alone, and a restored door, which
        // hides it.
        parts.sign = &Make(name + "Sign", &go.transform());
        GameObject& padObject = Make(name + "Pad");
        parts.pad = &padObject.AddComponent<Teleporter>();
        // The pad and the object behind the door are separate roots and start inactive, so finding
        // them active later proves that the door switched them on.
        padObject.SetActive(false);
        parts.behind = &Make(name + "Behind");
        parts.behind->SetActive(false);
        auto& door = go.AddComponent<BiomeDoor>();
        door.unlockName = unlockName;
        door.teleporters.emplace_back(parts.pad);
        door.objectsToActivate.emplace_back(parts.behind);
        door.model = parts.model;
        go.SetActive(true);
        // The name is captured by value because the listeners outlive this call and its
        // parameters.
        door.OnOpen.Add([this, name] { journal.push_back(name + " OnOpen"); });
        // The flag separates an opening during play from one restored from a save, and the journal
        // spells out which it was.
        door.OpenDoorEvent.Add([this, name](bool inPlay) {
            journal.push_back(name + (inPlay ? " opened in play" : " opened at load"));
        });
        door.OnPlayerApproachWithoutKey.Add(
            [this, name] { journal.push_back(name + " approached without key"); });
        door.OnPlayerLeaveWithoutKey.Add([this, name] { journal.push_back(name + " left without key"); });
        parts.door = &door;
        return parts;
    }

    // A companion that shows an object and plays its own timeline when the door opens.
    TimelineActivatorComponent& MakeActivator(BiomeDoor& door) {
        GameObject& go = Make("Bridge");
        go.SetActive(false);
        go.transform().SetPosition({3.f, 0.f, 9.f});
        auto& sequence = go.AddComponent<Engine::PlayableDirector>();
        // The sequence must not start by waking, or the activator's own start of it could not be
        // told apart.
        sequence.playOnAwake = false;
        // The asset is owned by the fixture's list, while the sequence keeps a plain pointer to
        // it. Holding it through unique_ptr keeps that address valid when the list grows.
        timelines.emplace_back(std::make_unique<Engine::TimelineAsset>("BridgeRise"))->duration = 0.5;
        sequence.playableAsset = timelines.back().get();
        sequence.played.Add([this](Engine::PlayableDirector&) { journal.push_back("play BridgeRise"); });
        auto& activator = go.AddComponent<TimelineActivatorComponent>();
        activator.door = &door;
        go.SetActive(true);
        return activator;
    }

    // Calls the handler directly, so neither distance nor a disabled collider stops it: the door
    // itself has to decide whether the hero counts.
    void Enter(BiomeDoor& door) { door.OnTriggerEnter(*heroCollider); }
    void Leave(BiomeDoor& door) { door.OnTriggerExit(*heroCollider); }
    // The event is shared by the whole interface and names no door, so a door that hears it must
    // know whether the hero is standing at it.
    static void Press() { PlayerInterface::TriggerEvent(PlayerPanel::OnOpenBiomeDoor); }
    // Saves the door into a fresh record and returns a copy of it. Save takes the record as its
    // base type, hence the declared pointer type.
    static PersistentLevelData Record(BiomeDoor& door) {
        std::shared_ptr<Quorvel::Save::PersistentData> record = std::make_shared<PersistentLevelData>();
        door.Save(record);
        return *record->Get<PersistentLevelData>();
    }

    PlayerCharacter* hero = nullptr;
    Engine::Collider* heroCollider = nullptr;
};

TEST_F(BiomeDoorTest, AnOpeningInPlayUsesTheKeyOpensTheWayAndEndsOnlyAtTheSequencesEndSignal) {
    MakeAnalytics();
    MakeDirector();
    GameObject& pivot = Make("DoorCameraPivot");
    pivot.AddComponent<VirtualCameraPivot>();
    // The camera hangs under the pivot and the director knows it, so the door can aim the shot by
    // moving the pivot to its own position.
    director->doorOpeningCameraHelpers.push_back(
        &Make("DoorCamera", &pivot.transform()).AddComponent<VirtualCameraHelper>());
    Door forest = MakeDoor("ForestDoor", "Forest", {2.f, 0.f, 6.f});
    TimelineActivatorComponent& bridge = MakeActivator(*forest.door);
    EXPECT_FALSE(bridge.gameObject().activeSelf()) << "hidden while the door is closed";
    GiveKey("Forest");
    // A second key is held so that the test can see that opening takes the matching key and leaves
    // the other.
    GiveKey("Desert");
    Step();

    Enter(*forest.door);
    EXPECT_EQ(journal, std::vector<std::string>{"BiomeDoorButtonShow"});
    Press();
    // No frame runs from the press down to the saved record, so all of this must be true when the
    // event returns: key gone, camera aimed, sequence started, way clear and trigger off.
    EXPECT_EQ(Keys(), std::vector<std::string>{"Desert"});
    EXPECT_EQ(pivot.transform().position(), Vector3(2.f, 0.f, 6.f));
    EXPECT_EQ(journal.back(), "play DoorOpening");
    EXPECT_TRUE(forest.door->IsOpenned());
    // Open and opening are separate states. The door counts as open from the press, and as opening
    // until the sequence's end signal.
    EXPECT_TRUE(forest.door->IsOpening());
    EXPECT_TRUE(forest.animator->GetBool("Open"));
    EXPECT_FALSE(forest.obstacle->enabled());
    EXPECT_TRUE(forest.pad->gameObject().activeSelf());
    EXPECT_TRUE(forest.behind->activeSelf());
    EXPECT_FALSE(forest.trigger->enabled());
    EXPECT_TRUE(forest.sign->activeSelf()) << "only a restored door hides its children";
    const std::vector<std::string> analytics = AnalyticsLines();
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "TrackDesignEvent(Open:Door:ForestDoor, -1)"),
              1);

    // A save taken now records the door open and the key gone.
    EXPECT_EQ(Record(*forest.door).GetDoorData("ForestDoor", "Forest").CurrentState(),
              PersistentLevelData::DoorState::State::Opened);

    // Partway through the sequence the signal that swings the door has come, but the one that ends
    // the opening has not, so the model is still there.
    StepSeconds(0.6f);
    EXPECT_TRUE(forest.animator->GetBool("openDoor"));
    EXPECT_TRUE(forest.model->activeSelf());
    EXPECT_EQ(journal.back(), "play DoorOpening") << "nothing ends before the end signal";
    // The loop waits for the end signal without assuming its exact time. The limit of 60 frames
    // turns a missing signal into a failed check instead of an endless test.
    for (int frame = 0; frame < 60 && forest.model->activeSelf(); ++frame) Step();
    EXPECT_FALSE(forest.model->activeSelf());
    EXPECT_FALSE(forest.door->IsOpening());
    // The order matters: OnOpen comes before the event that carries the in-play flag, and the
    // companion's timeline starts after both.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"BiomeDoorButtonShow", "play DoorOpening", "ForestDoor OnOpen",
                                        "ForestDoor opened in play", "play BridgeRise"}));
    EXPECT_TRUE(bridge.gameObject().activeSelf());
    EXPECT_EQ(bridge.transform().position(), Vector3(1000.f, 1000.f, 1000.f)) << "parked for the first frame";
    // One frame later the companion is back at the place it was given in MakeActivator.
    Step();
    EXPECT_EQ(bridge.transform().position(), Vector3(3.f, 0.f, 9.f));

    Press();
    // The handler is called directly although the trigger is disabled, so the refusal comes from
    // the door's own state.
    Enter(*forest.door);
    EXPECT_EQ(journal.size(), 5u) << "an open door offers nothing";
}

TEST_F(BiomeDoorTest, OnlyTheOpeningDoorAnswersTheDirectorsSignals) {
    MakeDirector();
    Door forest = MakeDoor("ForestDoor", "Forest");
    // Both doors share one director, so the sequence's signals can reach either of them; being the
    // one in the opening state is what decides.
    Door desert = MakeDoor("DesertDoor", "Desert", {8.f, 0.f, 6.f});
    GiveKey("Forest");
    Step();
    Enter(*forest.door);
    Press();
    // Long enough for the whole sequence, including its end signal.
    StepSeconds(1.2f);
    EXPECT_FALSE(forest.model->activeSelf());
    EXPECT_TRUE(desert.model->activeSelf());
    EXPECT_FALSE(desert.animator->GetBool("openDoor"));
    EXPECT_FALSE(desert.door->IsOpenned());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "DesertDoor OnOpen"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ForestDoor OnOpen"), 1);
}

TEST_F(BiomeDoorTest, TheButtonFollowsWhatTheHeroMayOpen) {
    // One row is one visit to a door. The journal expected covers everything from entering to
    // leaving, so a missing entry and an extra one both fail.
    struct Case {
        const char* name;
        bool key;
        bool cheat;
        bool loseKeyInside;
        std::vector<std::string> expected;
        bool opens;
        int errors;
    };
    const std::vector<Case> cases = {
        {"without key",
         false,
         false,
         false,
         {"Door approached without key", "Door left without key"},
         false,
         0},
        {"with the key, leaving",
         true,
         false,
         false,
         {"BiomeDoorButtonShow", "BiomeDoorButtonHide"},
         false,
         0},
        {"with the unlock-all switch",
         false,
         true,
         false,
         {"BiomeDoorButtonShow", "play DoorOpening"},
         true,
         0},
        {"key lost while inside",
         true,
         false,
         true,
         {"BiomeDoorButtonShow", "BiomeDoorButtonHide"},
         false,
         1},
    };
    MakeDirector();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Door door = MakeDoor("Door", "Forest");
        // The switch belongs to the hero, who is shared by the cases, so it is set again in each
        // pass.
        hero->canUnlockAllDoors = c.cheat;
        if (c.key) GiveKey("Forest");
        // Cleared after the door is built and the key handed over, so the journal and the error
        // count hold just this visit.
        journal.clear();
        console().Clear();
        Enter(*door.door);
        // The key vanishes while the button is already up. The press must check again: it logs an
        // error, hides the button and leaves the door closed.
        if (c.loseKeyInside) levelState->GetInventory().Clear();
        if (c.opens || c.loseKeyInside) Press();
        // After the lost key the button is already hidden, so leaving adds neither a second hide
        // nor a message about a missing key. After an opening it adds nothing either.
        Leave(*door.door);
        Press();  // once out of the trigger the press is not the door's
        EXPECT_EQ(journal, c.expected);
        EXPECT_EQ(door.door->IsOpenned(), c.opens);
        EXPECT_EQ(Errors("Trying to open a door without a key Forest"), c.errors);
        // Lets a started opening run to its end before its door is destroyed.
        StepSeconds(1.2f);
        // Destroyed at once, so the door of this case is gone before the next one of the same name
        // is made.
        Engine::DestroyImmediate(&door.door->gameObject());
        levelState->GetInventory().Clear();
    }
}

TEST_F(BiomeDoorTest, ADoorSavedOpenOpensSilentlyAtLoad) {
    MakeAnalytics();
    MakeDirector();
    Door forest = MakeDoor("ForestDoor", "Forest");
    Door desert = MakeDoor("DesertDoor", "Desert");
    Door lake = MakeDoor("LakeDoor", "Lake");
    TimelineActivatorComponent& bridge = MakeActivator(*forest.door);
    // The hero holds the fitting key during the load, so a restore that used it up would be
    // noticed.
    GiveKey("Forest");
    Step();
    PersistentLevelData record;
    // A door opens from a record when both its name and its unlock name match and the entry says
    // open. The three entries test a full match, a closed entry and a mismatch.
    record.AddDoorData("ForestDoor", "Forest", true);
    record.AddDoorData("DesertDoor", "Desert", false);
    record.AddDoorData("LakeDoor", "Forest", true);  // another door's unlock name
    // No frame follows before the checks, so a restored door reaches its final state inside Load.
    for (BiomeDoor* door : {forest.door, desert.door, lake.door}) door->Load(record);

    EXPECT_TRUE(forest.door->IsOpenned());
    EXPECT_FALSE(forest.door->IsOpening());
    EXPECT_FALSE(forest.model->activeSelf());
    EXPECT_FALSE(forest.sign->activeSelf());
    EXPECT_TRUE(forest.pad->gameObject().activeSelf());
    EXPECT_TRUE(forest.behind->activeSelf());
    EXPECT_FALSE(forest.obstacle->enabled());
    EXPECT_FALSE(forest.trigger->enabled());
    EXPECT_TRUE(bridge.gameObject().activeSelf());
    // At load the companion stands at its own place immediately. The parking far away belongs to
    // an opening in play.
    EXPECT_EQ(bridge.transform().position(), Vector3(3.f, 0.f, 9.f));
    EXPECT_EQ(journal, std::vector<std::string>{"ForestDoor opened at load"}) << "no sequence plays";
    EXPECT_EQ(Keys(), std::vector<std::string>{"Forest"}) << "no key is used up";
    // The analytics may hold other lines, so each one is searched for the door event instead of
    // expecting an empty list.
    for (const std::string& line : AnalyticsLines()) EXPECT_EQ(line.find("Open:Door"), std::string::npos);
    for (const Door* closed : {&desert, &lake}) {
        EXPECT_FALSE(closed->door->IsOpenned());
        EXPECT_TRUE(closed->model->activeSelf());
        EXPECT_TRUE(closed->obstacle->enabled());
    }
    // Longer than a sequence lasts, so a late signal or event would have reached the journal by
    // now.
    StepSeconds(1.2f);
    EXPECT_EQ(journal.size(), 1u) << "the director's end signal never came for a restored door";
}

// The physics sends the exit when a trigger goes off with the hero inside: an opening door does not take
// it for the hero leaving.
TEST_F(BiomeDoorTest, TheTriggerGoingOffWithTheHeroInsideIsNotALeave) {
    MakeDirector();
    // The door stands at the origin so that its box takes in the hero, and the entry comes from
    // the collision system instead of a call to Enter.
    Door forest = MakeDoor("ForestDoor", "Forest", {0.f, 0.f, 0.f});
    GiveKey("Forest");
    Step(3);
    // Standing in the trigger with the key is not enough to open the door; it waits for the press.
    ASSERT_FALSE(forest.door->IsOpenned());
    ASSERT_EQ(journal, std::vector<std::string>{"BiomeDoorButtonShow"}) << "the physics reported the entry";
    Press();
    // Opening disables the trigger with the hero still inside. These frames give the physics time
    // to send the exit that the door has to ignore.
    Step(3);
    EXPECT_FALSE(forest.trigger->enabled());
    // Both reactions to a real leave are ruled out, the one with a key and the one without, since
    // the key has already been used up by now.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "BiomeDoorButtonHide"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ForestDoor left without key"), 0);
}

}  // namespace
}  // namespace ScenarioTesting
