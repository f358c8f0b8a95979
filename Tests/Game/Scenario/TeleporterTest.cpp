// Teleport pads, the walk-in teleporting shortcut and shortcut buttons: the hero stepping on a pad plays
// its timeline, whose signals take his movement away, move him and give it back; the arrival pad refuses
// him until he has left it; a shortcut button opens its shortcut once and is kept by the level save.
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Physics/BoxCollider.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Scenario/ButtonShortcut.h"
#include "Game/Scenario/Teleporter.h"
#include "Game/Scenario/TeleportingShortcut.h"
#include "Tests/Game/Scenario/ScenarioWorld.h"

namespace ScenarioTesting {
namespace {

using Action = PlayerController::ControllerAction;

// Tests call a gate's trigger handlers with the hero's collider, then advance the world so that
// the gate's own timeline raises the signals. The step lengths in the tests depend on the signal
// times in MakeGate, so change both together.
class TeleporterTest : public ScenarioWorld {
protected:
    // The signals must exist before the first MakeGate call, which puts them into a timeline and a
    // receiver.
    void SetUp() override {
        ScenarioWorld::SetUp();
        NamedLayer("PlayerOnly", 12);
        hero = &MakeStillHero();
        heroCollider = hero->GetComponent<Engine::Collider>();
        begin = &Signal("BeginTeleport");
        move = &Signal("Teleport");
        end = &Signal("EndTeleport");
    }

    // A gate at `position` sending the hero to `arrival`; its timeline begins at 0.2 s, moves the hero at
    // 0.5 s and ends at 0.8 s.
    template <class Gate>
    Gate& MakeGate(const std::string& name, Vector3 position, Vector3 arrival, const char* moveSignal) {
        GameObject& go = Make(name);
        // The object stays inactive until the collider, timeline, receiver and destination are in
        // place, so that the gate does not wake up half built.
        go.SetActive(false);
        go.transform().SetPosition(position);
        go.AddComponent<Engine::BoxCollider>().isTrigger = true;
        Timeline(go, name + "Sequence", go, 1.0, {{0.2, begin}, {0.5, move}, {0.8, end}});
        auto& gate = go.AddComponent<Gate>();
        auto& receiver = go.AddComponent<Engine::SignalReceiver>();
        receiver.AddReaction(*begin, gate, "BeginTeleportSequence");
        // The two gate types name their moving method differently, "TeleportObject" and
        // "Teleport", so the caller passes it in. Reactions are bound by text, so renaming a gate
        // method means changing these strings too.
        receiver.AddReaction(*move, gate, moveSignal);
        receiver.AddReaction(*end, gate, "EndTeleportSequence");
        GameObject& destination = Make(name + "Arrival");
        destination.transform().SetPosition(arrival);
        // The destination field has a different name in each gate type. With a plain `if` both
        // branches would have to compile for both types, and neither instantiation would.
        if constexpr (std::is_same_v<Gate, Teleporter>)
            gate.destination = &destination.transform();
        else
            gate.teleportationDestination = &destination.transform();
        go.SetActive(true);
        return gate;
    }
    // Two pads, away from the hero, sending him to each other, 1 unit beside the other pad and 3 units up.
    std::pair<Teleporter*, Teleporter*> MakePair() {
        Teleporter& a = MakeGate<Teleporter>("PadA", {5.f, 0.f, 0.f}, {21.f, 3.f, 0.f}, "TeleportObject");
        Teleporter& b = MakeGate<Teleporter>("PadB", {20.f, 0.f, 0.f}, {6.f, 3.f, 0.f}, "TeleportObject");
        // The link goes both ways and can only be made once both pads exist. Through it one pad's
        // sequence makes the other pad refuse the hero.
        a.otherTeleporter = &b;
        b.otherTeleporter = &a;
        return {&a, &b};
    }
    template <class Gate>
    void Enter(Gate& gate) {
        // The handler is called directly, so the entry happens exactly here in the test, wherever
        // the hero really stands.
        gate.OnTriggerEnter(*heroCollider);
    }
    template <class Gate>
    void Leave(Gate& gate) {
        gate.OnTriggerExit(*heroCollider);
    }
    // Only whole journal lines match, so a refused entry counts 0 and a sequence started twice
    // counts 2.
    int Plays(const std::string& sequence) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), "play " + sequence));
    }

    PlayerCharacter* hero = nullptr;
    Engine::Collider* heroCollider = nullptr;
    Engine::SignalAsset* begin = nullptr;
    Engine::SignalAsset* move = nullptr;
    Engine::SignalAsset* end = nullptr;
};

// The clock after each wait reads about 0.3 s, 0.6 s and 0.9 s, which falls after the begin, move
// and end signals in turn.
TEST_F(TeleporterTest, APadsTimelineTakesTheHeroAcrossAndThePairRefusesHimUntilHeLeavesIt) {
    MakeAnalytics();
    auto [a, b] = MakePair();
    GameObject& puff = GameObject::CreateTemplate("ArrivalPuff");
    // With playOnAwake off, a puff found playing later must have been started by the teleport.
    puff.AddComponent<Engine::ParticleSystem>().playOnAwake = false;
    a->prefabArrivalParticles = puff.GetComponent<Engine::ParticleSystem>();
    Step();

    Enter(*a);
    EXPECT_EQ(a->Player(), hero);
    EXPECT_EQ(Plays("PadASequence"), 1);
    StepSeconds(0.3f);
    EXPECT_TRUE(a->IsTeleporting());
    // Pad B has had no entry of its own yet; it refuses because its partner is in the middle of a
    // sequence.
    EXPECT_FALSE(b->CanTeleport());
    EXPECT_FALSE(hero->Controller()->IsAllowed(Action::Move));
    StepSeconds(0.3f);
    EXPECT_EQ(hero->transform().position(), Vector3(21.f, 3.f, 0.f));
    Enter(*b);  // the hero lands on the other pad mid-sequence
    EXPECT_EQ(Plays("PadBSequence"), 0);
    // Gravity is switched off by hand before the end signal at 0.8 s, so the check below passes
    // only if the sequence switches it back on.
    hero->SetApplyGravity(false);
    StepSeconds(0.3f);
    EXPECT_FALSE(a->IsTeleporting());
    EXPECT_TRUE(hero->Controller()->IsAllowed(Action::Move));
    EXPECT_TRUE(hero->ApplyGravity());
    EXPECT_EQ(hero->gameObject().layer(), PlayerLayer());
    const std::vector<Engine::ParticleSystem*> puffs =
        a->gameObject().GetComponentsInChildren<Engine::ParticleSystem>();
    // The template itself is not under the pad, so the single system found here is the pad's own
    // copy. The destination is at height 3 but the copy is expected at height 0, with the same x
    // and z.
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(puffs.front()->transform().position(), Vector3(21.f, 0.f, 0.f))
        << "at the arrival, on the ground";
    EXPECT_TRUE(puffs.front()->isPlaying());
    const std::vector<std::string> analytics = AnalyticsLines();
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "TrackDesignEvent(Teleporter:PadA, 0)"), 1);

    Enter(*b);
    EXPECT_EQ(Plays("PadBSequence"), 0) << "still standing on it since the arrival";
    // Neither the end of the sequence nor the time passed lifts the refusal, as the entry just
    // above shows. The exit has to come before the next entry.
    Leave(*b);
    Enter(*b);
    EXPECT_EQ(Plays("PadBSequence"), 1);
}

TEST_F(TeleporterTest, AHeroBusyOrFightingIsRecordedButNotSent) {
    for (const bool fighting : {false, true}) {
        SCOPED_TRACE(fighting ? "fighting" : "busy");
        auto [a, b] = MakePair();
        Step();
        if (fighting) {
            // The fight is only looked for after a step, and the ASSERT stops the test if it never
            // began, since the entry would then prove nothing.
            combat->AddCombatant(*hero);
            Step();
            ASSERT_TRUE(hero->IsCombating());
        } else {
            hero->SetIsBusy(true);
        }
        // Cleared after the setup, so that an empty journal speaks for the entry alone.
        journal.clear();
        Enter(*a);
        EXPECT_EQ(a->Player(), hero);
        EXPECT_TRUE(journal.empty());
        // Both states are undone whichever case ran, and the pads are destroyed, because the next
        // pass builds new ones under the same names.
        combat->RemoveCombatant(*hero);
        hero->SetIsBusy(false);
        StepSeconds(2.f);
        Engine::DestroyImmediate(&a->gameObject());
        Engine::DestroyImmediate(&b->gameObject());
    }
}

TEST_F(TeleporterTest, SignalsWithoutARecordedHeroAreRefused) {
    auto [a, b] = MakePair();
    Step();
    const Vector3 start = hero->transform().position();
    // No entry came first, so the pad has no hero to act on. The three calls must give exactly two
    // errors in all and leave the pair free and the hero where he was.
    a->BeginTeleportSequence();
    a->TeleportObject();
    a->EndTeleportSequence();
    EXPECT_EQ(Errors("Attempt to teleport player without its reference"), 2);
    EXPECT_TRUE(b->CanTeleport());
    EXPECT_FALSE(a->IsTeleporting());
    EXPECT_EQ(hero->transform().position(), start);
}

TEST_F(TeleporterTest, TheTeleportingShortcutWalksTheHeroInWithoutGravityAndSendsHimAcross) {
    MakeAnalytics();
    auto& gate = MakeGate<TeleportingShortcut>("Cave", {10.f, 0.f, 0.f}, {30.f, 0.f, 5.f}, "Teleport");
    auto& far = MakeGate<TeleportingShortcut>("CaveExit", {30.f, 0.f, 0.f}, {0.f, 0.f, 5.f}, "Teleport");
    gate.otherTeleporter = &far;
    far.otherTeleporter = &gate;
    GameObject& entry = Make("CaveEntry");
    // The entry point is at z 0.4. Passing z 0.1 after 0.15 s can only be the walk, since the move
    // signal comes at 0.5 s.
    entry.transform().SetPosition({0.f, 0.f, 0.4f});
    gate.moveToDestination = &entry.transform();
    Step();
    EXPECT_TRUE(far.CanTeleport());

    Enter(gate);
    EXPECT_FALSE(far.CanTeleport()) << "the pair now has a hero recorded";
    EXPECT_EQ(Plays("CaveSequence"), 1);
    // No time has passed since the entry, so gravity and layer are changed by the entry itself and
    // not by the begin signal at 0.2 s.
    EXPECT_FALSE(hero->ApplyGravity());
    EXPECT_EQ(hero->gameObject().layer(), NamedLayer("PlayerOnly", 12));
    StepSeconds(0.15f);
    EXPECT_GT(hero->transform().position().z, 0.1f) << "walking to the entry point";
    // This brings the clock to 0.65 s, between the move at 0.5 s and the end at 0.8 s; the next
    // wait goes past the end.
    StepSeconds(0.5f);
    EXPECT_EQ(hero->transform().position(), Vector3(30.f, 0.f, 5.f));
    StepSeconds(0.3f);
    EXPECT_TRUE(hero->ApplyGravity());
    EXPECT_EQ(hero->gameObject().layer(), PlayerLayer());
    EXPECT_TRUE(hero->Controller()->IsAllowed(Action::Move));
    // Unlike a pad, this gate reports no teleporter event. Analytics is set up at the top of the
    // test so that such a line would be seen.
    for (const std::string& line : AnalyticsLines()) EXPECT_EQ(line.find("Teleporter:"), std::string::npos);
    EXPECT_TRUE(gate.gameObject().GetComponentsInChildren<Engine::ParticleSystem>().empty());
}

// Each button gets a passage blocked by a rock, so an opening can be seen three ways: the button's
// state, the rock going inactive and a journal line from the unlock event.
class ButtonShortcutTest : public ScenarioWorld {
protected:
    void SetUp() override {
        ScenarioWorld::SetUp();
        hero = &MakeStillHero();
    }
    ButtonShortcut& MakeButton(const std::string& name) {
        GameObject& go = Make(name);
        go.SetActive(false);
        go.transform().SetPosition({10.f, 0.f, 0.f});  // away from the hero
        // This holds the collider of the last button made, so a test that reads it should make
        // only one.
        zone = &go.AddComponent<Engine::BoxCollider>();
        zone->isTrigger = true;
        auto& button = go.AddComponent<ButtonShortcut>();
        // Nothing here ties the passage to the button except the object they share, yet opening
        // the button must clear the passage's rock.
        auto& passage = go.AddComponent<ShortcutController>();
        GameObject& rock = Make(name + "Rock");
        passage.blockingGameObjects.emplace_back(&rock);
        rocks.push_back(&rock);
        go.SetActive(true);
        // The flag tells an opening in play from one restored by a load. The name is captured by
        // value because the listener outlives this call and its reference parameter.
        button.UnlockShortcut.Add(
            [this, name](bool inPlay) { journal.push_back(name + (inPlay ? " in play" : " at load")); });
        return button;
    }
    // The record is returned as a copy, so it outlives the shared pointer and later changes to the
    // button do not touch it.
    static PersistentLevelData Record(ButtonShortcut& button) {
        std::shared_ptr<Quorvel::Save::PersistentData> record = std::make_shared<PersistentLevelData>();
        button.Save(record);
        return *record->Get<PersistentLevelData>();
    }

    PlayerCharacter* hero = nullptr;
    Engine::Collider* zone = nullptr;
    std::vector<GameObject*> rocks;
};

TEST_F(ButtonShortcutTest, TheHeroSteppingOnTheButtonOpensTheShortcutOnce) {
    ButtonShortcut& button = MakeButton("Plate");
    Step();
    EXPECT_EQ(Record(button).RetrieveShortcutState("Plate").CurrentState(),
              PersistentLevelData::ShortcutState::State::Closed);
    GameObject& stranger = Make("Stranger");
    button.OnTriggerEnter(stranger.AddComponent<Engine::BoxCollider>());
    EXPECT_FALSE(button.IsOpenned());
    button.OnTriggerEnter(*hero->GetComponent<Engine::Collider>());
    EXPECT_TRUE(button.IsOpenned());
    EXPECT_FALSE(zone->enabled());
    EXPECT_FALSE(rocks.front()->activeSelf());
    // The disabled zone would stop physics entries, but these two direct calls get round it. One
    // journal line in all shows that the button itself refuses to open twice.
    button.OnTriggerEnter(*hero->GetComponent<Engine::Collider>());
    button.ActivateShortcut();
    EXPECT_EQ(journal, std::vector<std::string>{"Plate in play"});
    const PersistentLevelData saved = Record(button);
    // The ASSERT guards the front() calls below, which are undefined on an empty vector.
    ASSERT_EQ(saved.shortcutsState.size(), 1u);
    EXPECT_EQ(saved.shortcutsState.front().CurrentState(), PersistentLevelData::ShortcutState::State::Opened);
    EXPECT_FALSE(saved.shortcutsState.front().container.has_value());
}

TEST_F(ButtonShortcutTest, ALoadOpensTheButtonOnlyFromItsOwnOpenEntry) {
    struct Case {
        const char* name;
        std::string entryName;
        bool opened;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"its own open entry", "Plate", true, true},
        {"its own closed entry", "Plate", false, false},
        {"another button's open entry", "OtherPlate", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's rock is not destroyed with its button, so without clearing the list
        // front() would still be that old rock.
        journal.clear();
        rocks.clear();
        ButtonShortcut& button = MakeButton("Plate");
        PersistentLevelData record;
        // With "OtherPlate" open, nothing matches the button's name "Plate": it stays shut, the
        // journal stays empty and the rock stays active.
        record.AddShortcutState(c.entryName, c.opened);
        button.Load(record);
        EXPECT_EQ(button.IsOpenned(), c.opens);
        EXPECT_EQ(journal, c.opens ? std::vector<std::string>{"Plate at load"} : std::vector<std::string>{});
        EXPECT_EQ(rocks.front()->activeSelf(), !c.opens);
        Engine::DestroyImmediate(&button.gameObject());
    }
}

TEST_F(ButtonShortcutTest, AButtonAndATollSharingANameAreReportedOnceAtLoad) {
    ButtonShortcut& button = MakeButton("Gate");
    ButtonShortcut& other = MakeButton("Plate");
    GameObject& tollObject = Make("Gate");
    // Kept inactive so that the container has its values before the toll wakes.
    tollObject.SetActive(false);
    tollObject.AddComponent<ResourcesContainer>().defaultResourcesValue = {
        ResourceValue(Resource::ResourceType::Coin, 3, 3)};
    tollObject.AddComponent<ShortcutCharacter>();
    tollObject.SetActive(true);
    Step();
    PersistentLevelData record;
    // This entry carries a container, which marks it as the toll's. Though it is open and has the
    // button's name, the button must not take it.
    record.AddShortcutState("Gate", *tollObject.GetComponent<ResourcesContainer>(), true);
    record.AddShortcutState("Plate", false);
    button.Load(record);
    // A second button loads from the same record, and the clash must not be reported again. The
    // total error count below also shows that "Plate" raises no complaint of its own.
    other.Load(record);
    EXPECT_EQ(Errors("The shortcut button \"Gate\" and the toll \"Gate\" share one name in the level save"),
              1);
    EXPECT_EQ(console().Count(Engine::LogType::Error), 1);
    EXPECT_FALSE(button.IsOpenned()) << "the toll's entry is not the button's";
}

}  // namespace
}  // namespace ScenarioTesting
