// The character trigger area: a tagged character is reported once it has stood still and out of combat
// inside for the validation time; moving or fighting pauses the count, and a paused count stands still.
#include <string>
#include <vector>

#include <algorithm>
#include "Engine/Physics/BoxCollider.h"

#include "Engine/Physics/Collider.h"
#include "Game/Characters/CharacterTriggerArea.h"
#include "Tests/Game/Characters/CharacterWorld.h"

namespace CharacterTesting {
namespace {

// Checks when a trigger area reports a character, using a walker whose moving flag the test sets
// by hand. The fixture subscribes to the area's four events and writes their names into one list,
// so both order and number can be compared. WalkIn and WalkOut call the area's trigger handlers
// directly, and stepping time then lets the area count.
class Walker : public Game::Character {
public:
    void SetMoving(bool value) { isMoving = value; }
};

class TriggerAreaTest : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        GameObject& areaObject = Make("Area");
        areaObject.transform().SetPosition({0.f, 0.f, 0.f});
        areaObject.AddComponent<Engine::BoxCollider>().size = {4.f, 4.f, 4.f};
        area = &areaObject.AddComponent<CharacterTriggerArea>();
        for (auto* event : {&area->OnTriggerCounterStart, &area->OnTriggerCounterPaused, &area->OnTriggered,
                            &area->OnExit}) {
            // The name is chosen by comparing event addresses. It points to a string literal, so
            // the handler's copy of the pointer stays valid after the loop.
            const char* name = event == &area->OnTriggerCounterStart    ? "start"
                               : event == &area->OnTriggerCounterPaused ? "pause"
                               : event == &area->OnTriggered            ? "triggered"
                                                                        : "exit";
            event->Add([this, name](Game::Character&) { events.push_back(name); });
        }
        GameObject& go = Make("Walker");
        go.SetTag("Player");
        go.SetActive(false);
        // Far outside the 4-unit box, so the walker does not start inside the area and entry is
        // left to WalkIn.
        go.transform().SetPosition({20.f, 0.f, 0.f});
        go.AddComponent<Engine::CapsuleCollider>();
        go.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
        walker = &go.AddComponent<Walker>();
        walker->characterSettings = &Settings(25.f);
        go.SetActive(true);
        Step();
    }
    void WalkIn() {
        // Set before entering, so no count begins until the test stops the walker.
        walker->SetMoving(true);
        area->OnTriggerEnter(*walker->GetComponent<Engine::Collider>());
        Step();
    }
    void WalkOut() {
        // Leaves the moving flag alone, so a walker who was standing still leaves while its count
        // is running.
        area->OnTriggerExit(*walker->GetComponent<Engine::Collider>());
        Step();
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    CharacterTriggerArea* area = nullptr;
    Walker* walker = nullptr;
    std::vector<std::string> events;
};

TEST_F(TriggerAreaTest, AHeroWhoWalksInAndStopsIsReportedOnceAfterTheValidationTime) {
    WalkIn();
    Step(5);
    EXPECT_TRUE(events.empty());
    walker->SetMoving(false);
    Step();
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    // The checks at about 0.9 s and 1.1 s bracket the validation time.
    StepSeconds(0.9f);
    EXPECT_GT(area->CurrentValidationValue(), 0.8f);
    EXPECT_EQ(Count("triggered"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "triggered"}));
    EXPECT_EQ(area->CurrentValidationValue(), 0.f);
    // Standing on for two more seconds would fit another full count, so this shows that one stay
    // gives one report.
    StepSeconds(2.f);
    EXPECT_EQ(Count("triggered"), 1);
}

TEST_F(TriggerAreaTest, WhileMovingThePausedCountDoesNotAdvance) {
    WalkIn();
    walker->SetMoving(false);
    StepSeconds(0.5f);
    walker->SetMoving(true);
    StepSeconds(0.9f);
    EXPECT_EQ(Count("pause"), 1);
    EXPECT_EQ(Count("triggered"), 0);
    walker->SetMoving(false);
    // Standing time adds up to 0.5 + 0.5 = 1.0 s. Counting the 0.9 s walk as well would make 1.9 s
    // and the report would already be out.
    StepSeconds(0.5f);
    EXPECT_EQ(Count("triggered"), 0) << "the time spent walking counted";
    // Now 1.1 s have passed since the second stop, enough for a report by themselves.
    StepSeconds(0.6f);
    EXPECT_EQ(Count("triggered"), 1);
    EXPECT_EQ(Count("start"), 2);
}

TEST_F(TriggerAreaTest, StandingStillInCombatRestartsTheCountEveryFrame) {
    WalkIn();
    walker->SetMoving(false);
    Step();
    combat->AddCombatant(*walker);
    StepSeconds(2.f);
    EXPECT_EQ(Count("triggered"), 0);
    EXPECT_GT(Count("pause"), 100);
    // The first start comes from the step before combat. After that each pause is followed by a
    // new start, so starts stay one ahead and the count never builds up.
    EXPECT_EQ(Count("pause") + 1, Count("start"));
}

TEST_F(TriggerAreaTest, AMovingObjectAreaIsNeverPausedAndLeavingEndsTheCount) {
    area->triggerMovingObject = true;
    WalkIn();
    walker->SetMoving(false);
    Step();
    walker->SetMoving(true);
    StepSeconds(1.1f);
    // In this mode the area raises neither start nor pause, only the final report.
    EXPECT_EQ(events, std::vector<std::string>{"triggered"});

    area->triggerMovingObject = false;
    WalkOut();
    WalkIn();
    walker->SetMoving(false);
    StepSeconds(0.5f);
    // Leaves after 0.5 s of standing. The further second would have completed the count had it
    // gone on, yet the total stays at the one report from the first part.
    WalkOut();
    StepSeconds(1.f);
    EXPECT_EQ(Count("exit"), 2);
    EXPECT_EQ(Count("triggered"), 1);
}

}  // namespace
}  // namespace CharacterTesting
