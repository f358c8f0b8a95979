// Trigger zones of the world: first visits of named areas reported once per device, speed volumes, the
// animal that runs off, and the hero's entry event, one-shot by default; with the physics, a zone switched
// off while the hero stands in it still sends his exit.
#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Game/Scenario/AddSpeedBonusTrigger.h"
#include "Game/Scenario/AnimalTrigger.h"
#include "Game/Scenario/AreaVisitedTrigger.h"
#include "Game/Scenario/PlayerTriggerEvent.h"
#include "Tests/Game/Scenario/ScenarioWorld.h"
#include "Z_External/QuorvelFramework/Data/PrefsData.h"

namespace ScenarioTesting {
namespace {

// Records what the physics tells the zone it sits on.
class ZoneProbe : public Engine::Behaviour {
public:
    // Null until the test sets it. Both handlers write through it unchecked, so set it before the
    // first step that can bring an entry.
    std::vector<std::string>* journal = nullptr;
    void OnTriggerEnter(Engine::Collider& other) override {
        journal->push_back("enter " + other.gameObject().name());
    }
    void OnTriggerExit(Engine::Collider& other) override {
        journal->push_back("exit " + other.gameObject().name());
    }
};

// Most tests here call the zone's handler themselves, so they choose which collider enters and how
// often; the last one leaves it to the physics.
class TriggerZonesTest : public ScenarioWorld {
protected:
    void SetUp() override {
        ScenarioWorld::SetUp();
        hero = &MakeStillHero();
        heroCollider = hero->GetComponent<Engine::Collider>();
    }
    template <class Zone>
    Zone& MakeZone(const std::string& name, Vector3 position = {0.f, 0.f, 10.f}) {
        GameObject& go = Make(name);
        // Activated only once the collider and the zone are both on the object. Fields that a test
        // sets on the returned zone are therefore set after activation but before its first Step.
        go.SetActive(false);
        go.transform().SetPosition(position);
        go.AddComponent<Engine::BoxCollider>().isTrigger = true;
        Zone& zone = go.AddComponent<Zone>();
        go.SetActive(true);
        return zone;
    }
    static std::vector<std::string> VisitedAreas() {
        Quorvel::Data::PrefsListString visited(AreaVisitedTrigger::AreaVisitiedId,
                                               std::vector<std::string>{});
        // The names are copied out before the list is released, so the result does not depend on
        // it.
        std::vector<std::string> names = Quorvel::Data::PrefsData::CellsOf(visited.list);
        visited.Release();
        return names;
    }
    int AnalyticsCount(const std::string& line) {
        const std::vector<std::string> lines = AnalyticsLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    PlayerCharacter* hero = nullptr;
    Engine::Collider* heroCollider = nullptr;
};

TEST_F(TriggerZonesTest, AnAreaIsReportedAndRecordedOnItsFirstVisitOnly) {
    MakeAnalytics();
    // Recorded before any zone starts, this stands for a visit made in an earlier run.
    AreaVisitedTrigger::RegisterVisit("Beach");
    auto& beach = MakeZone<AreaVisitedTrigger>("BeachZone");
    beach.areaName = "Beach";
    auto& forest = MakeZone<AreaVisitedTrigger>("ForestZone");
    forest.areaName = "Forest";
    auto& forestEdge = MakeZone<AreaVisitedTrigger>("ForestEdgeZone");
    forestEdge.areaName = "Forest";
    Step();  // every zone has started before the first visit

    GameObject& stranger = Make("Stranger");
    forest.OnTriggerEnter(stranger.AddComponent<Engine::SphereCollider>());
    beach.OnTriggerEnter(*heroCollider);
    EXPECT_EQ(AnalyticsCount("TrackDesignEvent(AreaVisited:Beach, -1)"), 0) << "visited in an earlier run";
    EXPECT_EQ(AnalyticsCount("TrackDesignEvent(AreaVisited:Forest, -1)"), 0) << "not the hero";

    forest.OnTriggerEnter(*heroCollider);
    // The repeated entry must add nothing, so the count below stays at 1.
    forest.OnTriggerEnter(*heroCollider);
    EXPECT_TRUE(forest.HasBeenVisited());
    EXPECT_EQ(AnalyticsCount("TrackDesignEvent(AreaVisited:Forest, -1)"), 1);
    // This zone shares the name "Forest" but started before that visit was recorded, so it reports
    // once more and the count goes from 1 to 2. The stored list must still hold the name only
    // once.
    forestEdge.OnTriggerEnter(*heroCollider);
    EXPECT_EQ(AnalyticsCount("TrackDesignEvent(AreaVisited:Forest, -1)"), 2)
        << "it checked the list at its start";
    EXPECT_EQ(VisitedAreas(), (std::vector<std::string>{"Beach", "Forest"}));
}

TEST_F(TriggerZonesTest, EachEntryIntoASpeedVolumeAddsItsBonus) {
    auto& volume = MakeZone<AddSpeedBonusTrigger>("Road");
    Step();
    const float walk = hero->DefaultSpeed().defaultMaxSpeed;
    // Three entries with no exit between them give 45, so each adds 15. The bonuses are summed
    // before they are applied: the speed is 1.45 times the default, not 1.15 three times over,
    // which would be about 1.52.
    for (int entry = 0; entry < 3; ++entry) volume.OnTriggerEnter(*heroCollider);
    EXPECT_NEAR(hero->MoveSpeedBonus(), 45.f, 1e-4f);
    EXPECT_NEAR(hero->DefaultSpeed().currentMaxSpeed, walk * 1.45f, 1e-4f);
}

TEST_F(TriggerZonesTest, TheAnimalRunsOffOnceWhenThePlayerComes) {
    struct Case {
        const char* name;
        bool flee;
        bool tagged;
        float expectedZ;
    };
    const std::vector<Case> cases = {
        {"fleeing, entered twice", true, true, 5.f},
        {"not a fleeing animal", false, true, 0.f},
        {"not the player", true, false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same collider enters in all the cases; only the tag makes it the player's or not. It
        // is set on each pass, so no case inherits the last one's tag.
        hero->gameObject().SetTag(c.tagged ? "Player" : "Untagged");
        auto& animal = MakeZone<AnimalTrigger>("Deer", {0.f, 0.f, 0.f});
        auto& animator = animal.gameObject().AddComponent<Engine::Animator>();
        animator.controller = &Triggers({"Flee"});
        animal.myAnimator = &animator;
        animal.flee = c.flee;
        // The direction has length 2, yet the animal covers 5 units in the second and not 10, so
        // only its heading counts. A second entry that added another run would also miss the 5.
        animal.fleeDirection = {0.f, 0.f, 2.f};
        Step();
        animal.OnTriggerEnter(*heroCollider);
        animal.OnTriggerEnter(*heroCollider);
        StepSeconds(1.f);
        EXPECT_NEAR(animal.transform().position().z, c.expectedZ, 0.2f) << "one run at 5 units per second";
        // Expected distance doubles as the answer to whether the animal fled, so the animation
        // must agree with the movement.
        EXPECT_EQ(animator.GetBool("Flee"), c.expectedZ > 0.f);
        Engine::DestroyImmediate(&animal.gameObject());
    }
}

TEST_F(TriggerZonesTest, TheHerosEntryEventIsOneShotUnlessToldOtherwise) {
    for (const bool unique : {true, false}) {
        SCOPED_TRACE(unique ? "one-shot" : "every entry");
        auto& zone = MakeZone<PlayerTriggerEvent>("StartZone");
        zone.uniqueTrigger = unique;
        int raised = 0;
        // A wrong character would add 100, so it could not be mistaken for extra entries by the
        // hero.
        zone.OnPlayerTrigger.Add([&](PlayerCharacter& who) { raised += &who == hero ? 1 : 100; });
        GameObject& sword = Make("HeroSword", &hero->transform());
        GameObject& stranger = Make("Stranger");
        zone.OnTriggerEnter(stranger.AddComponent<Engine::SphereCollider>());
        zone.OnTriggerEnter(sword.AddComponent<Engine::SphereCollider>());  // a collider on the hero's child
        zone.OnTriggerEnter(*heroCollider);
        zone.OnTriggerEnter(*heroCollider);
        // The stranger adds nothing, and the sword counts as the hero because it is his child.
        // That gives 1 + 1 + 1 = 3 for every entry; in the one-shot case the sword's entry uses up
        // the only shot.
        EXPECT_EQ(raised, unique ? 1 : 3);
        EXPECT_EQ(zone.IsActive(), !unique);
        EXPECT_EQ(zone.GetComponent<Engine::Collider>()->enabled(), !unique);
        // The sword hangs on the hero, who lives on into the next pass, so it has to be removed
        // along with the zone and the stranger.
        for (GameObject* object : {&zone.gameObject(), &sword, &stranger}) Engine::DestroyImmediate(object);
    }
}

TEST_F(TriggerZonesTest, AZoneSwitchedOffWithTheHeroInsideSendsHisExit) {
    auto& zone = MakeZone<PlayerTriggerEvent>("StartZone", {0.f, 0.f, 0.f});
    // The probe sits on the zone's own object and so hears the same physics messages, whatever the
    // zone does with them.
    zone.gameObject().AddComponent<ZoneProbe>().journal = &journal;
    int raised = 0;
    zone.OnPlayerTrigger.Add([&](PlayerCharacter&) { ++raised; });
    // No handler is called here: the zone lies over the hero, and the physics brings the entry
    // during these steps. The listener and the probe's journal must be in place first.
    Step(3);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(zone.GetComponent<Engine::Collider>()->enabled());
    // The exit comes while the entry is still being told.
    std::sort(journal.begin(), journal.end());
    // After sorting, this checks that each message came exactly once, not which came first.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Hero", "exit Hero"}));
    // Further steps must bring neither a second exit nor a new entry from the disabled collider.
    Step(3);
    EXPECT_EQ(journal.size(), 2u);
}

}  // namespace
}  // namespace ScenarioTesting
