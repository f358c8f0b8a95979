// The tutorial's scripted steps in the demo world: the first construction with the dodge-then-attack
// lesson, the chest and the axe building; the second construction paid with harvested wood and its final
// cinematic; and the cinematic step's cameras, fog and objects.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Services/AnalyticsSdk.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/SignalReceiver.h"
#include "Game/Characters/Damage.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/PlayerController.h"
#include "Game/City/Chest.h"
#include "Game/City/CityDisplay.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/PlayerCity.h"
#include "Game/Interface/PointerArrow.h"
#include "Game/Interface/TutorialFightPanel.h"
#include "Game/Scenario/ArrowQuestMarker.h"
#include "Game/Scenario/CinematicAnimationSceneAction.h"
#include "Game/Scenario/CinematicsPlayerCharacter.h"
#include "Game/Scenario/FightAndBuildSceneAction.h"
#include "Game/Scenario/HarvestAndBuildSceneAction.h"
#include "Game/Scenario/IntroAnimationSceneAction.h"
#include "Game/Scenario/LevelMusicManager.h"
#include "Game/Scenario/PlayerTriggerEvent.h"
#include "Game/Scenario/PropagateMinionEvent.h"
#include "Game/Scenario/TutorialManager.h"
#include "Game/World/Director.h"
#include "Game/World/GameSettings.h"
#include "Game/World/PlayerInterface.h"
#include "Game/World/SaveManager.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Character/RiggedCharacter.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/GameAnalyticsManager.h"

namespace {

using Action = PlayerController::ControllerAction;
using Lines = std::vector<std::string>;
using CollisionType = Projectile::CollisionType;

// The level's tutorial manager holding one step, started by hand (the level has booted already).
template <class Step>
Step& RunStep(std::unique_ptr<Step> step, Engine::GameObject& holder) {
    // Taken before the move below: the manager's list takes over the pointer, but the step stays
    // where it is on the heap, so this reference remains good for as long as the manager holds it.
    Step& held = *step;
    {
        // The step and the music are put in while waking is deferred, so a manager added here
        // already holds both when the scope closes and it wakes. Starting the tutorial therefore
        // has to come after this block.
        Engine::Lifecycle::DeferWake wait;
        // A manager already on the holder is reused. The introduction's case relies on this: it
        // adds one beforehand to give it the introduction's music, and a second manager would not
        // have that.
        auto* manager = holder.GetComponent<TutorialManager>();
        if (!manager) manager = &holder.AddComponent<TutorialManager>();
        manager->tutorialActions.push_back(std::move(step));
        manager->tutorialMusic = &Engine::Resources::CreateInstance<Quorvel::Audio::MusicAsset>();
    }
    // The start goes through the singleton and not through the manager filled above, so no other
    // manager may be alive at this point. The city fixture destroys the level's own one, and the
    // case table below destroys its holder after each row.
    TutorialManager::Instance()->StartTutorial();
    return held;
}

// A timeline that plays for `seconds` and stops.
Engine::PlayableDirector& Timeline(Engine::GameObject& object, double seconds) {
    // The asset has a length and no tracks; a caller that needs a signal adds the track
    // afterwards, as the cinematic fixture does. With play on awake off, the timeline stays put
    // until the step under test plays it.
    auto& asset = Engine::Resources::CreateInstance<Engine::TimelineAsset>();
    asset.duration = seconds;
    auto& director = object.AddComponent<Engine::PlayableDirector>();
    director.playOnAwake = false;
    director.playableAsset = &asset;
    return director;
}

// What the analytics receive for stretches that each start and complete in turn.
Lines Reports(const std::vector<std::string>& stretches) {
    // For {"A", "B"} this gives Started(A), Completed(), Started(B), Completed(). The completion
    // line carries no name, so its place in the list is what tells which stretch it closes, and
    // comparing whole lists also checks the order.
    Lines lines;
    for (const std::string& stretch : stretches) {
        lines.push_back("TutorialStepStarted(" + stretch + ")");
        lines.push_back("TutorialStepCompleted()");
    }
    return lines;
}

// Loads the level inside the case and leaves its tutorial alone, while the city fixture below
// throws that tutorial away.
class LevelTutorialTest : public Engine::Testing::World {};

TEST_F(LevelTutorialTest, TheDemoLevelBootsIntoItsTutorialWithEveryStepWiredToTheScene) {
    Engine::SceneManager::LoadScene("World");
    Step(2);
    ASSERT_TRUE(TutorialManager::IsValid());
    const TutorialManager& tutorial = *TutorialManager::Instance();
    EXPECT_EQ(tutorial.CurrentState(), TutorialManager::State::Started);
    EXPECT_EQ(tutorial.CurrentActionIndex(), 0);
    ASSERT_TRUE(SaveManager::IsValid());
    EXPECT_TRUE(SaveManager::Instance()->IsTutorialMode());
    // Fatal on purpose: the casts below index entries 0 to 3, which must exist before they are
    // read.
    ASSERT_EQ(tutorial.tutorialActions.size(), 4u);
    // The cast gives null when another kind of step sits in this slot, so the four checks that
    // follow pin the order of the steps as well as their types. They are fatal because the wiring
    // checks dereference the results.
    const auto* intro = dynamic_cast<const IntroAnimationSceneAction*>(tutorial.tutorialActions[0].get());
    const auto* cinematic =
        dynamic_cast<const CinematicAnimationSceneAction*>(tutorial.tutorialActions[1].get());
    const auto* fight = dynamic_cast<const FightAndBuildSceneAction*>(tutorial.tutorialActions[2].get());
    const auto* harvest = dynamic_cast<const HarvestAndBuildSceneAction*>(tutorial.tutorialActions[3].get());
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(cinematic, nullptr);
    ASSERT_NE(fight, nullptr);
    ASSERT_NE(harvest, nullptr);
    EXPECT_NE(intro->introductionScene.get(), nullptr);
    EXPECT_NE(intro->playerDummy.get(), nullptr);
    EXPECT_NE(intro->startAnimationTrigger.get(), nullptr);
    EXPECT_NE(cinematic->playableDirector.get(), nullptr);
    EXPECT_NE(cinematic->introCamera.get(), nullptr);
    EXPECT_NE(fight->fightBarricadesTransform.get(), nullptr);
    EXPECT_NE(fight->opponent.get(), nullptr);
    ASSERT_NE(fight->tutorialChest.get(), nullptr);
    EXPECT_EQ(fight->tutorialChest->gameObject().name(), "KeyChest");
    EXPECT_EQ(harvest->resourcesType, Resource::ResourceType::AppleWood);
    EXPECT_NE(harvest->finalCinematic.get(), nullptr);
    EXPECT_NE(tutorial.IntroMusic(), nullptr);
    EXPECT_NE(tutorial.TutorialMusic(), nullptr);
}

// A site of the level asking for 8 stone, `paid` of which are in already.
ConstructionSite& StoneSite(Engine::GameObject& object, int paid) {
    // Only the amounts matter to the tests: 8 paid of 8 is a settled site, 3 of 8 still needs 5.
    // The container sits on the same object as the site, so destroying that object removes both.
    auto& payment = object.AddComponent<ResourcesContainer>();
    payment.SetOrAddSlot(Resource::ResourceType::Stone, paid, 8);
    auto& site = object.AddComponent<ConstructionSite>();
    site.paymentContainer = &payment;
    return site;
}

// Runs one tutorial step at a time in the real level. Set-up swaps the level's tutorial for none,
// finds the hero and the city, and starts recording interface events and analytics. A case then
// builds a step, hands it to RunStep, raises the game's events by hand, and compares arrows,
// interface lines and reports as whole lists, so an extra entry fails as surely as a missing one.
class CitySceneActionsTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        Engine::SceneManager::LoadScene("World");
        Step();
        // Each case runs its own tutorial in place of the level's.
        if (TutorialManager* level = Engine::FindObjectOfType<TutorialManager>())
            Engine::DestroyImmediate(&level->gameObject());
        // The level's tutorial has had a frame to run and may have marked something. Marked() is
        // compared with exact lists, so an arrow left from it would break them.
        ArrowQuestMarker::RemoveAllQuestMarkers();
        Make("Analytics").AddComponent<Quorvel::Manager::Analytics::GameAnalyticsManager>();
        // The steps find the level's hero: the world scene's own one.
        hero = Engine::FindObjectOfType<PlayerCharacter>();
        ASSERT_NE(hero, nullptr);
        controller = hero->GetComponent<PlayerController>();
        // The controller need not sit on the hero's own object, so the scene is searched when it
        // does not.
        if (!controller) controller = Engine::FindObjectOfType<PlayerController>();
        ASSERT_NE(controller, nullptr);
        city = Engine::FindObjectOfType<PlayerCity>();
        display = Engine::FindObjectOfType<CityDisplay>();
        ASSERT_NE(city, nullptr);
        ASSERT_NE(display, nullptr);
        // The listeners write into one list, so the order between different events can be checked
        // too. The id is captured by value because the loop's reference is gone by the time an
        // event is raised.
        for (const std::string& id :
             {TutorialFightPanel::OpenTutorialPanel, TutorialFightPanel::CloseTutorialPanel,
              TutorialFightPanel::SetTutorialState, TutorialFightPanel::UpdateDodgeText,
              std::string("BuildingPanelEnableTutorial"), std::string("BuildingPanelDisableTutorial")})
            PlayerInterface::RegisterInterfaceEvent(id, nullptr, [this, id](const InterfaceEvent& event) {
                // Two events carry data that the tests care about, which is added after the id:
                // one dodge of three reads "TutorialFight_UpdateDodgeText 1/3", and the state
                // event ends in Dodge or Fight. The others are recorded by id alone.
                std::string line = id;
                if (id == TutorialFightPanel::UpdateDodgeText) {
                    const auto data = event.RetrieveData<TutorialFightPanel::DodgeData>();
                    line += " " + std::to_string(data.current) + "/" + std::to_string(data.max);
                } else if (id == TutorialFightPanel::SetTutorialState) {
                    line +=
                        event.RetrieveData<TutorialFightPanel::State>() == TutorialFightPanel::State::Dodge
                            ? " Dodge"
                            : " Fight";
                }
                interfaceLines.push_back(line);
            });
        Engine::AnalyticsSdk::CompleteInitialization();
        // Marked last, so what the level and the service logged during set-up stays out of the
        // reports a case compares.
        MarkReports();
    }
    void TearDown() override {
        // The settings are shared between tests, and one case points this field at an arrow
        // template of its own. Clearing it before the world goes keeps that pointer from reaching
        // the next test.
        GameSettings::Instance().questMarkersArrowPrefab = nullptr;
        World::TearDown();
    }

    // The tutorial's opponent, asleep until the first construction wakes it.
    OpponentCharacter& MakeOpponent() {
        Engine::GameObject& opponentObject = Make("TutorialOpponent");
        // Inactive while it is put together, so that it wakes with its collider, body and settings
        // in place. It is returned active: the lesson is what puts it to sleep on starting, which
        // the first case checks.
        opponentObject.SetActive(false);
        opponentObject.AddComponent<Engine::CapsuleCollider>();
        opponentObject.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
        auto& opponent = opponentObject.AddComponent<OpponentCharacter>();
        opponent.characterSettings = &Engine::Resources::CreateInstance<OpponentCharacterSettings>();
        opponentObject.SetActive(true);
        return opponent;
    }
    // The first cell the city can build on, with what it builds there.
    std::pair<Quorvel::HexMap::HexCell*, std::optional<ConstructionData>> FirstBuildableCell() const {
        // Being constructible is not enough: the cell must also have something to build and be
        // unlocked. When no cell passes, the pair is a null cell with no data, so callers test the
        // cell before using the data.
        for (Quorvel::HexMap::HexCell* cell : city->RetrieveAllConstructibleCells())
            if (auto data = city->GetConstructionData(cell); data && city->IsUnlocked(cell))
                return {cell, data};
        return {nullptr, std::nullopt};
    }
    // Sites on every other cell the city can build on, so that only the first buildable one is left open.
    Quorvel::HexMap::HexCell* LeaveOneConstructibleCell() {
        // The kept cell's construction data is reused for the sites on the other cells; what
        // stands there is irrelevant, they just have to be taken.
        const auto [kept, data] = FirstBuildableCell();
        if (!kept) return nullptr;
        for (Quorvel::HexMap::HexCell* cell : city->RetrieveAllConstructibleCells())
            if (cell != kept) city->CreateConstructionSite(*cell, *data, true);
        // The city is asked again instead of trusting the loop. Unless exactly the kept cell is
        // left, the result is null and the calling test stops at its assertion.
        const std::vector<Quorvel::HexMap::HexCell*> open = city->RetrieveAllConstructibleCells();
        return open.size() == 1 && open.front() == kept ? kept : nullptr;
    }
    // A site on the first cell the city can build on.
    ConstructionSite* StartConstruction() {
        // Same search as FirstBuildableCell, so after LeaveOneConstructibleCell the site lands on
        // the cell that was kept. The step reacts during this call: the tests check its effects on
        // the next line, without a frame between.
        for (Quorvel::HexMap::HexCell* cell : city->RetrieveAllConstructibleCells())
            if (const auto data = city->GetConstructionData(cell); data && city->IsUnlocked(cell))
                return city->CreateConstructionSite(*cell, *data, false);
        return nullptr;
    }
    // Remembers how long the log is now. Reading the reports does not move this mark, so the same
    // lines can be read repeatedly until the next call.
    void MarkReports() { reportsSeen = Engine::AnalyticsSdk::log().Lines().size(); }
    // The tutorial's analytics since the last mark.
    Lines TutorialReports() {
        const Lines all = Engine::AnalyticsSdk::log().Lines();
        Lines reports;
        // Starts at the mark, and keeps the lines with "Tutorial" in them, which covers both the
        // started and the completed reports and drops other analytics.
        for (std::size_t index = reportsSeen; index < all.size(); ++index)
            if (all[index].find("Tutorial") != std::string::npos) reports.push_back(all[index]);
        return reports;
    }
    // Empties the list as it returns it, so each check sees just the lines since the previous one.
    // Skipping a check makes its lines turn up in the next.
    Lines TakeInterface() { return std::exchange(interfaceLines, {}); }
    // The names of the objects carrying an arrow, in order of marking.
    static Lines Marked() {
        Lines names;
        // An arrow hangs as a child of the object it marks, so the parent's name tells what is
        // pointed at.
        for (const Engine::GameObject* arrow : ArrowQuestMarker::AllMarkers())
            names.push_back(arrow->transform().parent()->gameObject().name());
        return names;
    }
    static bool HasArrow(const Engine::Component* marked) {
        // A null component counts as unmarked, so a caller may pass the result of a failed search.
        return marked && ArrowQuestMarker::MarkerOf(marked->gameObject()) != nullptr;
    }

    PlayerCharacter* hero = nullptr;
    PlayerController* controller = nullptr;
    PlayerCity* city = nullptr;
    CityDisplay* display = nullptr;
    Lines interfaceLines;
    // Index of the first log line that belongs to the current stretch of the test.
    std::size_t reportsSeen = 0;
};

// Walks the whole lesson: build, dodge, fight, chest, axe building. At several stages the events
// of later stages are raised too early first, to show that they change nothing, and then again in
// their proper turn.
TEST_F(CitySceneActionsTest, TheFirstConstructionLeadsThroughTheDodgeAndFightLessonToTheChestAndTheReveal) {
    OpponentCharacter* opponent = &MakeOpponent();
    // Has to happen before the step starts. The step picks a cell to point at when a single one is
    // open; with several it picks none, as the next case shows.
    const Quorvel::HexMap::HexCell* cell = LeaveOneConstructibleCell();
    ASSERT_NE(cell, nullptr);
    // Arrows with a pointer, to see how high each one floats.
    Engine::GameObject& arrowTemplate = Engine::GameObject::CreateTemplate("QuestArrow");
    arrowTemplate.AddComponent<PointerArrow>().arrowModelPivot =
        &Engine::GameObject::Create("Model", &arrowTemplate.transform()).transform();
    GameSettings::Instance().questMarkersArrowPrefab = &arrowTemplate;
    Chest* chest = Engine::FindObjectOfType<Chest>();
    ASSERT_NE(chest, nullptr);
    Engine::GameObject& fence = Make("FightBarricades");
    Engine::GameObject& frontier = Make("FrontierBarricades");
    Engine::GameObject& minion = Make("TalkingMinion");
    // Switched off first, so that finding them on below shows that the step did it.
    for (Engine::GameObject* object : {&fence, &frontier, &minion}) object->SetActive(false);

    auto step = std::make_unique<FightAndBuildSceneAction>();
    step->opponent = opponent;
    step->tutorialChest = chest;
    step->fightBarricadesTransform = &fence.transform();
    step->frontierBarricadesTransform = &frontier.transform();
    step->talkingMinion = &minion;
    FightAndBuildSceneAction& lesson = RunStep(std::move(step), Make("Tutorial"));
    EXPECT_EQ(lesson.ConstructionCell(), cell);
    EXPECT_EQ(Marked(), Lines{cell->gameObject().name()}) << "the one cell to build on";

    EXPECT_FALSE(opponent->gameObject().activeSelf());
    EXPECT_FALSE(chest->gameObject().activeSelf());
    EXPECT_TRUE(fence.activeSelf());
    EXPECT_TRUE(frontier.activeSelf());
    EXPECT_TRUE(minion.activeSelf());
    EXPECT_TRUE(controller->IsAllowed(Action::Move));
    // Moving is allowed and attacking is not: the hero has to learn to dodge before he may strike
    // back.
    EXPECT_FALSE(controller->IsAllowed(Action::Attack));
    EXPECT_EQ(TakeInterface(), Lines{"BuildingPanelEnableTutorial"});
    ASSERT_TRUE(LevelMusicManager::IsValid());
    EXPECT_TRUE(LevelMusicManager::Instance()->OverrideMusicFlag()) << "the tutorial's music plays";

    // The step is already running, but the dodge count belongs to the fight, which starts with the
    // first construction.
    Projectile::OnProjectileCollide.Raise({CollisionType::Environment, nullptr});
    EXPECT_EQ(lesson.DodgedProjectileCount(), 0) << "nothing counts before the first construction";

    ASSERT_NE(StartConstruction(), nullptr);
    EXPECT_TRUE(opponent->gameObject().activeSelf());
    EXPECT_TRUE(chest->gameObject().activeSelf());
    EXPECT_EQ(Marked(), Lines{"TutorialOpponent"}) << "the arrow moves from the cell to the opponent";
    const Engine::GameObject* opponentArrow = ArrowQuestMarker::MarkerOf(opponent->gameObject());
    ASSERT_NE(opponentArrow, nullptr);
    ASSERT_NE(opponentArrow->GetComponent<PointerArrow>(), nullptr);
    EXPECT_EQ(opponentArrow->GetComponent<PointerArrow>()->ArrowOffset(), 4.f) << "floating over his head";
    // A hit of no damage and two more frames give the panel a chance to open again. The list below
    // covers the time since the construction, so a second opening would show up in it.
    opponent->TakeDamage(Damage(0.f, nullptr));
    Step(2);
    EXPECT_EQ(TakeInterface(), (Lines{"TutorialFight_OpenPanel", "TutorialFight_SetCurrentState Dodge",
                                      "TutorialFight_UpdateDodgeText 0/3"}))
        << "opened once, however long the fight lasts";

    // Only what hits the hero is not a dodge.
    for (CollisionType hit : {CollisionType::Player, CollisionType::Opponent, CollisionType::Player,
                              CollisionType::Environment, CollisionType::Destroy, CollisionType::Opponent})
        Projectile::OnProjectileCollide.Raise({hit, nullptr});
    // Six collisions were raised. Opponent makes 1/3, Environment 2/3 and Destroy 3/3, while the
    // two on Player are skipped. The last Opponent comes after the goal is met: it adds no line
    // and leaves the count at 3.
    EXPECT_EQ(TakeInterface(),
              (Lines{"TutorialFight_UpdateDodgeText 1/3", "TutorialFight_UpdateDodgeText 2/3",
                     "TutorialFight_UpdateDodgeText 3/3", "TutorialFight_SetCurrentState Fight"}));
    EXPECT_EQ(lesson.DodgedProjectileCount(), 3);
    EXPECT_TRUE(controller->IsAllowed(Action::Attack));

    // The opponent is still alive, so the chest, the payment and the reveal all come too early. If
    // one of them were remembered, the later stages would end sooner than the checks below allow.
    chest->OnOpened.Raise();
    ConstructionSite::OnFinishPayment.Raise(StoneSite(Make("Elsewhere"), 8), nullptr);
    display->OnTierRevealEnd.Raise();
    EXPECT_FALSE(lesson.IsDone()) << "each handler waits for the one before it";

    // Read just before the opponent dies, since his death is what sets the fence sinking.
    const float fenceHeight = fence.transform().position().y;
    EXPECT_EQ(Marked(), Lines{"TutorialOpponent"});
    opponent->Die(Damage(1000.f, nullptr));
    EXPECT_EQ(TakeInterface(), Lines{"TutorialFight_ClosePanel"});
    EXPECT_EQ(Marked(), Lines{chest->gameObject().name()}) << "then to the chest he guarded";
    // Half a second longer than the sinking takes, so the fence is at rest 10 units lower when it
    // is measured.
    StepSeconds(1.5f);
    EXPECT_NEAR(fence.transform().position().y, fenceHeight - 10.f, 0.2f) << "the fence sinks for a second";

    // The chest reports twice. The start of the opening removes its arrow and the talking minion;
    // the end of it begins the axe building and brings the arrow back to the cell.
    chest->OnStartOpen.Raise();
    EXPECT_FALSE(minion.activeSelf());
    EXPECT_TRUE(Marked().empty());
    chest->OnOpened.Raise();
    EXPECT_EQ(Marked(), Lines{cell->gameObject().name()}) << "back to the cell for the axe building";
    // A reveal ahead of the payment is ignored again, this time in the very stretch that waits for
    // one.
    display->OnTierRevealEnd.Raise();
    EXPECT_FALSE(lesson.IsDone());
    // Any site paid in full, then the reveal that follows it.
    ConstructionSite::OnFinishPayment.Raise(StoneSite(Make("Elsewhere"), 8), nullptr);
    EXPECT_TRUE(Marked().empty());
    display->OnTierRevealEnd.Raise();
    EXPECT_TRUE(lesson.IsDone());
    // The step is done as soon as the reveal ends, but the manager needs a frame to notice it,
    // finish and put the chest away.
    Step();
    EXPECT_EQ(TutorialManager::Instance()->CurrentState(), TutorialManager::State::Finished);
    EXPECT_FALSE(chest->gameObject().activeSelf()) << "the tutorial's chest goes with the step";
    // Five stretches make ten lines. The mark is still the one from set-up, so the events raised
    // out of turn above would show here if they had reported anything.
    EXPECT_EQ(TutorialReports(), Reports({"StartConstruction_01", "FightOpponentDodge", "FightOpponentAttack",
                                          "OpenChest", "BuildAxeBuilding"}))
        << "each stretch started, then completed before the next one starts";
}

TEST_F(CitySceneActionsTest, WithAChoiceOfCellsTheFirstConstructionPointsAtNoCellEvenAfterTheChest) {
    // The case is meaningless with a single open cell, because the step would then point at it.
    ASSERT_GE(city->RetrieveAllConstructibleCells().size(), 2u);
    OpponentCharacter& opponent = MakeOpponent();
    Chest* chest = Engine::FindObjectOfType<Chest>();
    ASSERT_NE(chest, nullptr);
    auto step = std::make_unique<FightAndBuildSceneAction>();
    step->opponent = &opponent;
    step->tutorialChest = chest;
    // One dodge completes the lesson here, so a single collision is enough. The barricades and the
    // minion are left unset, which the step has to cope with.
    step->projectileDodgeCount = 1;
    FightAndBuildSceneAction& lesson = RunStep(std::move(step), Make("Tutorial"));
    EXPECT_EQ(lesson.ConstructionCell(), nullptr);
    EXPECT_TRUE(Marked().empty());

    ASSERT_NE(StartConstruction(), nullptr);
    EXPECT_EQ(Marked(), Lines{"TutorialOpponent"});
    Projectile::OnProjectileCollide.Raise({CollisionType::Environment, nullptr});
    opponent.Die(Damage(1000.f, nullptr));
    EXPECT_EQ(Marked(), Lines{chest->gameObject().name()});
    chest->OnStartOpen.Raise();
    chest->OnOpened.Raise();
    EXPECT_TRUE(Marked().empty()) << "no cell to point back at";
    // The remembered target must be cleared along with the arrow, not just the list of arrows.
    EXPECT_EQ(ArrowQuestMarker::LastObject(), nullptr);
}

// The harvest stretch ends when what the hero carries covers what the site still lacks of the
// step's kind. Each row is tried twice: when the site starts, and after the hero gains one more
// unit.
TEST_F(CitySceneActionsTest,
       TheSecondConstructionWaitsUntilTheHeroCarriesWhatTheSiteStillNeedsOfTheStepsKind) {
    using Kind = Resource::ResourceType;
    // atOnce is what is expected as the construction starts; laterKind is the single unit added
    // afterwards, and movesLater tells whether that unit is what tips the balance.
    struct Case {
        const char* what;
        Kind stepKind;
        Kind carriedKind;
        int carried;
        int paid;
        bool atOnce;
        Kind laterKind;
        bool movesLater;
    };
    // The site asks for 8 stone. With 3 paid, 5 carried are enough; with nothing paid, 7 fall
    // short and the eighth settles it. Forty wood bring a stone step no closer. The last row's
    // step looks at wood, of which this site asks none, so it moves on at once.
    const std::vector<Case> cases = {
        {"carrying the whole price", Kind::Stone, Kind::Stone, 8, 0, true, Kind::Stone, false},
        {"part paid, the rest carried", Kind::Stone, Kind::Stone, 5, 3, true, Kind::Stone, false},
        {"one short, then one more", Kind::Stone, Kind::Stone, 7, 0, false, Kind::Stone, true},
        {"wood does not count for stone", Kind::Stone, Kind::AppleWood, 40, 0, false, Kind::AppleWood, false},
        {"wood for a wood step at once", Kind::AppleWood, Kind::AppleWood, 40, 0, true, Kind::AppleWood,
         false},
    };
    ResourcesContainer* wallet = hero->Wallet();
    ASSERT_NE(wallet, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The wallet is the level hero's and lives through the whole table, so both kinds go back
        // to zero before the row's amount is set. The limit of 100 leaves room for the unit added
        // later.
        for (Kind kind : {Kind::AppleWood, Kind::Stone}) wallet->SetOrAddSlot(kind, 0, 100);
        wallet->SetOrAddSlot(c.carriedKind, c.carried, 100);
        auto step = std::make_unique<HarvestAndBuildSceneAction>();
        step->resourcesType = c.stepKind;
        Engine::GameObject& holder = Make("Tutorial");
        HarvestAndBuildSceneAction& harvest = RunStep(std::move(step), holder);
        // After the start of the step, so its opening report is left out and the previous row's
        // reports cannot be mistaken for this one's.
        MarkReports();
        Engine::GameObject& siteObject = Make("Site");
        ConstructionSite& site = StoneSite(siteObject, c.paid);
        // Raised by hand because this site stands on no cell of the city: the row needs its
        // payment, not its place.
        city->OnStartConstruction.Raise(site);
        EXPECT_EQ(harvest.CurrentConstructionSite(), &site);
        // Looks for the report of the stretch that follows the harvest. Since reading does not
        // consume the reports, a step that moved at once still answers true the second time, hence
        // the "or" in the second check.
        const auto moved = [&] {
            for (const std::string& line : TutorialReports())
                if (line.find("BuildConstruction_02") != std::string::npos) return true;
            return false;
        };
        EXPECT_EQ(moved(), c.atOnce);
        wallet->AddResource(c.laterKind, 1);
        EXPECT_EQ(moved(), c.atOnce || c.movesLater);
        // Removed at once and not at the end of the frame: the next row needs its own manager to
        // be the singleton, and this row's step must not answer the next row's events.
        Engine::DestroyImmediate(&holder);
        Engine::DestroyImmediate(&siteObject);
    }
}

// Follows the introduction up to the hero's walk: he is placed at the spawn point, the arrow leads
// him to the trigger, and from there the controller takes him to his mark. The timeline must still
// be waiting when the case ends.
TEST_F(CitySceneActionsTest, TheIntroductionSendsTheHeroFromTheStartTriggerToHisMarkFirst) {
    // Without gravity the hero stays exactly where the step puts him, so his position can be
    // compared for equality.
    hero->SetApplyGravity(false);
    const Quorvel::HexMap::HexCell* cityCell = city->Territory().City();
    ASSERT_NE(cityCell, nullptr);
    // A start trigger that would fire on every entry, and a cheering crowd under the tutorial.
    auto& trigger = Make("StartTrigger").AddComponent<PlayerTriggerEvent>();
    // Lets the trigger fire repeatedly, so the second raise below tests the step's own guard and
    // not the trigger's.
    trigger.uniqueTrigger = false;
    Engine::AnimatorController cheering("Cheering");
    cheering.AddParameter("Cheer", Engine::AnimatorControllerParameterType::Trigger);
    cheering.AddLayer("Base Layer");
    Engine::GameObject& spawn = Make("SpawnPoint");
    spawn.transform().SetPosition({14.f, 0.f, 10.f});
    Engine::GameObject& mark = Make("Mark");
    // Five units from the spawn point, so the hero still has a way to walk when the trigger fires.
    mark.transform().SetPosition({14.f, 0.f, 15.f});
    Engine::PlayableDirector& introduction = Timeline(Make("Introduction"), 1.0);
    auto step = std::make_unique<IntroAnimationSceneAction>();
    step->playerSpawnPoint = &spawn.transform();
    step->playerDummy = &mark.transform();
    step->introductionScene = &introduction;
    step->startAnimationTrigger = &trigger;
    Engine::GameObject& holder = Make("Tutorial");
    // The crowd hangs under the tutorial's object, and that is its sole link to the step: nothing
    // else names it.
    Engine::GameObject& crowdObject = Make("Crowd", &holder.transform());
    auto& crowd = crowdObject.AddComponent<PropagateMinionEvent>();
    crowd.cheersAnimationName = {"Cheer"};
    Engine::GameObject& minion = Make("Minion");
    // Off while the animator receives its controller, so that it wakes with one.
    minion.SetActive(false);
    auto& minionAnimator = minion.AddComponent<Engine::Animator>();
    minionAnimator.controller = &cheering;
    minion.SetActive(true);
    crowd.minionAnimators = {&minionAnimator};
    {
        Engine::Lifecycle::DeferWake wait;
        // Added ahead of RunStep to carry the introduction's music. RunStep finds this manager on
        // the holder and adds the step and the other music to it.
        auto& manager = holder.AddComponent<TutorialManager>();
        manager.introMusic = &Engine::Resources::CreateInstance<Quorvel::Audio::MusicAsset>();
    }
    RunStep(std::move(step), holder);
    EXPECT_EQ(hero->transform().position(), spawn.transform().position());
    EXPECT_TRUE(LevelMusicManager::Instance()->OverrideMusicFlag()) << "the introduction's music plays";
    EXPECT_EQ(Marked(), Lines{cityCell->gameObject().name()}) << "without a target the arrow is on the city";
    EXPECT_EQ(ArrowQuestMarker::LastObject(), &cityCell->gameObject());
    Step(2);
    // The controller has no transition that would consume the trigger, so it stays set and can be
    // read back as a bool.
    EXPECT_TRUE(minionAnimator.GetBool("Cheer")) << "the crowd under the tutorial cheers";

    trigger.OnPlayerTrigger.Raise(*hero);
    EXPECT_TRUE(Marked().empty()) << "the arrow goes once the hero is at the start";
    // The second entry must leave no trace: the reports at the end hold one walk, started and
    // completed once.
    trigger.OnPlayerTrigger.Raise(*hero);
    EXPECT_FALSE(controller->IsAllowed(Action::Joystick));
    EXPECT_EQ(introduction.state(), Engine::PlayState::Paused) << "it plays once he reaches his mark";
    EXPECT_FALSE(controller->IsAllowed(Action::Move)) << "the controller walks him there itself";
    EXPECT_EQ(TutorialReports(), Reports({"WalkToArrow"}));
}

// Goes from choosing a cell through harvesting and payment to the closing cinematic. It also
// checks how the arrows move on at each stage: from the open cells to the cell with trees, then to
// the site.
TEST_F(CitySceneActionsTest, TheSecondConstructionEndsAfterAnyPaymentTheRevealAndTheFinalCinematic) {
    Harvestable* tree = nullptr;
    // A harvestable of the level may be used up already. The case needs one that still stands, or
    // there would be nothing to point at.
    for (Harvestable* candidate : Engine::FindObjectsOfType<Harvestable>())
        if (candidate->CurrentHealthPoints() != 0) {
            tree = candidate;
            break;
        }
    ASSERT_NE(tree, nullptr);
    Engine::GameObject& treeTarget = Make("TreeTarget");
    // The target is an empty object, so its position is all that leads the step to the cell with
    // the tree.
    treeTarget.transform().SetPosition(tree->transform().position());
    // The city's own cell holds nothing to harvest: it is not pointed out.
    Quorvel::HexMap::HexCell* bareCell = city->Territory().City();
    ASSERT_NE(bareCell, nullptr);
    // Guards the premise of the bare target: if something stood on the city's cell, an arrow there
    // would be right and the checks below wrong.
    for (const Harvestable* standing : bareCell->GetComponentsInChildren<Harvestable>())
        ASSERT_EQ(standing->CurrentHealthPoints(), 0);
    Engine::GameObject& bareTarget = Make("BareTarget");
    bareTarget.transform().SetPosition(bareCell->transform().position());
    Engine::GameObject& frontier = Make("FrontierBarricades");
    frontier.SetActive(false);
    Engine::GameObject& cinematicObject = Make("FinalCinematic");
    auto step = std::make_unique<HarvestAndBuildSceneAction>();
    step->harvestableTargets = {&treeTarget.transform(), &bareTarget.transform()};
    step->frontierBarricadesTransform = &frontier.transform();
    step->finalCinematic = &Timeline(cinematicObject, 0.5);
    // Starts the hero with no wood, otherwise the harvest stretch could be over as soon as the
    // site is started.
    hero->Wallet()->SetOrAddSlot(Resource::ResourceType::AppleWood, 0, 100);
    HarvestAndBuildSceneAction& harvest = RunStep(std::move(step), Make("Tutorial"));
    EXPECT_TRUE(frontier.activeSelf());
    EXPECT_EQ(TakeInterface(), Lines{"BuildingPanelEnableTutorial"});
    const std::vector<Quorvel::HexMap::HexCell*> open = city->RetrieveAllConstructibleCells();
    ASSERT_FALSE(open.empty());
    // Unlike the first construction, which points at a cell only when it is the single choice,
    // this step marks each open cell.
    EXPECT_EQ(ArrowQuestMarker::AllMarkers().size(), open.size()) << "every cell the city can build on";
    for (const Quorvel::HexMap::HexCell* cell : open)
        EXPECT_TRUE(HasArrow(cell)) << cell->gameObject().name();

    ConstructionSite* site = StartConstruction();
    ASSERT_NE(site, nullptr);
    ASSERT_NE(harvest.ConstructionCell(), nullptr) << "the cell of the site just started";
    // One entry for each target, in the order given, even where the target's cell has nothing to
    // harvest; such an entry simply stays unmarked.
    ASSERT_EQ(harvest.HarvestableArrows().size(), 2u);
    const HarvestAndBuildSceneAction::HarvestableArrow& arrow = *harvest.HarvestableArrows().front();
    EXPECT_TRUE(arrow.IsMarked());
    EXPECT_FALSE(harvest.HarvestableArrows().back()->IsMarked());
    EXPECT_EQ(Marked(), Lines{arrow.markedObject->name()}) << "the cells to build on give way to the trees";
    EXPECT_FALSE(HasArrow(bareCell));
    while (tree->CurrentHealthPoints() != 0) tree->Hit(1, nullptr);
    // Felling one tree need not clear its cell. The expected result is worked out from the
    // harvestables the entry holds, so the check fits whatever the level has planted there.
    bool emptied = true;
    for (const auto& harvestable : arrow.harvestables) emptied = emptied && harvestable->IsEmpty();
    EXPECT_EQ(arrow.IsMarked(), !emptied) << "pointed out until every harvestable of the cell is emptied";
    // The entry's own answer and the shared list of arrows must agree.
    EXPECT_EQ(ArrowQuestMarker::MarkerOf(*arrow.markedObject) != nullptr, !emptied);

    // Setting the slot is enough to move the step on: no harvest event and no frame is needed
    // before the arrows change.
    hero->Wallet()->SetOrAddSlot(Resource::ResourceType::AppleWood, 100, 100);
    EXPECT_EQ(Marked(), Lines{harvest.ConstructionCell()->gameObject().name()})
        << "enough wood: only the site is pointed out";
    display->OnTierRevealEnd.Raise();
    EXPECT_FALSE(harvest.IsDone()) << "no reveal counts before the payment";

    Engine::GameObject& elsewhere = Make("Elsewhere");
    ConstructionSite::OnFinishPayment.Raise(StoneSite(elsewhere, 8), nullptr);
    EXPECT_TRUE(ArrowQuestMarker::AllMarkers().empty());
    // This reveal comes after the payment, so it counts, but it starts the cinematic instead of
    // ending the step. The joystick is blocked until that is over.
    display->OnTierRevealEnd.Raise();
    EXPECT_FALSE(harvest.IsDone()) << "the final cinematic plays first";
    EXPECT_FALSE(controller->IsAllowed(PlayerController::ControllerAction::Joystick));
    // The final cinematic lasts 0.5 s, so 0.7 s takes it safely past its end.
    StepSeconds(0.7f);
    EXPECT_TRUE(controller->IsAllowed(PlayerController::ControllerAction::Joystick));
    Step();
    EXPECT_EQ(TutorialManager::Instance()->CurrentState(), TutorialManager::State::Finished);
    EXPECT_FALSE(frontier.activeSelf());
    // The single line since the step began: the building panel leaves its tutorial mode at the
    // very end, not when the site is started.
    EXPECT_EQ(TakeInterface(), Lines{"BuildingPanelDisableTutorial"});
    // The labels are compared letter by letter, and the first is spelled without the underscore
    // that the last one has.
    EXPECT_EQ(TutorialReports(), Reports({"StartConstruction02", "HarvestWood", "BuildConstruction_02"}));
}

// A cinematic of one second whose signal at half a second hands the view back to the gameplay camera.
class CinematicStepTest : public Engine::Testing::World {
protected:
    // Prepares the two cameras and a timeline with one signal, and leaves the tutorial's object
    // empty. The manager is added by the case or by Run, because the step has to be ready first.
    void SetUp() override {
        World::SetUp();
        gameplay = &Make("GameplayCamera");
        // The step is not handed this camera. The Director component is the one thing that sets
        // the object apart, so it must stay on it for the view to be switched off and on.
        gameplay->AddComponent<Director>();
        introCamera = &Make("IntroCamera");
        introCamera->SetActive(false);
        tutorialObject = &Make("Tutorial");
        Engine::GameObject& player = Make("Cinematic");
        director = &Timeline(player, 1.0);
        auto& signal = Engine::Resources::CreateInstance<Engine::SignalAsset>();
        // The signal sits halfway through the timeline's one second, so a test can look between
        // the switch of cameras and the end.
        director->playableAsset->AddTrack("Signals", Engine::TimelineTrackKind::Signal)
            .markers.push_back({0.5, &signal});
        // The track, the binding and the receiver all meet on this one object. Without the binding
        // the track would have no receiver to deliver its signal to.
        director->SetGenericBinding("Signals", &player);
        receiver = &player.AddComponent<Engine::SignalReceiver>();
        // Kept for Run: the reaction needs a manager to call, and there is none yet.
        pendingSignal = &signal;
    }

    // Builds the step, gives it to a new manager and starts it. The three groups of objects differ
    // in what follows the end: the subtitles go, the props stay and the hidden object comes back.
    // They begin in the opposite state, so each change is visible.
    CinematicAnimationSceneAction& Run(bool withTimeline) {
        auto step = std::make_unique<CinematicAnimationSceneAction>();
        // Without a director the step has nothing that would tell it to stop, which the case
        // without a timeline relies on.
        step->playableDirector = withTimeline ? director : nullptr;
        step->introCamera = introCamera;
        step->enabledObjectsWhenBeginning = {&Make("Subtitles")};
        step->enabledObjectsWhenBeginning[0]->SetActive(false);
        shown = &Make("Props");
        shown->SetActive(false);
        hidden = &Make("Hud");
        step->objectsToEnable = {shown};
        step->objectsToDisable = {hidden};
        // Null unless the test has set it before calling Run, as the case of the hero's double
        // does.
        step->playerSpawnPoint = spawnPoint;
        // Read before the pointer is moved into the manager, which owns the step from then on; the
        // returned reference lives no longer than that manager.
        CinematicAnimationSceneAction* raw = step.get();
        {
            Engine::Lifecycle::DeferWake wait;
            auto& manager = tutorialObject->AddComponent<TutorialManager>();
            manager.tutorialActions.push_back(std::move(step));
            // This closes the chain: the timeline raises the signal, the receiver calls
            // TriggerEvent on the manager with the text "SwitchCamera", and the step switches the
            // cameras. The two zeros are the number arguments, unused by this call.
            receiver->AddReaction(*pendingSignal, manager, "TriggerEvent", {0, 0.f, "SwitchCamera"});
        }
        TutorialManager::Instance()->StartTutorial();
        return *raw;
    }

    Engine::GameObject* gameplay = nullptr;
    Engine::GameObject* introCamera = nullptr;
    Engine::GameObject* tutorialObject = nullptr;
    Engine::GameObject* shown = nullptr;
    Engine::GameObject* hidden = nullptr;
    // Set by a derived case before Run; the step receives the pointer as it is at that moment.
    Engine::Transform* spawnPoint = nullptr;
    Engine::PlayableDirector* director = nullptr;
    Engine::SignalReceiver* receiver = nullptr;
    Engine::SignalAsset* pendingSignal = nullptr;
};

TEST_F(CinematicStepTest, TheCinematicRunsUnderFogOnItsCameraUntilItsTimelineStops) {
    // Fog is a global setting, so it is put in a known state first; otherwise finding it on would
    // prove nothing.
    Engine::RenderSettings::SetFog(false);
    CinematicAnimationSceneAction& cinematic = Run(true);
    Engine::GameObject* subtitles = cinematic.enabledObjectsWhenBeginning[0].get();
    EXPECT_TRUE(Engine::RenderSettings::fog());
    EXPECT_TRUE(subtitles->activeSelf());
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(introCamera->activeSelf());
    EXPECT_FALSE(gameplay->activeSelf());
    EXPECT_EQ(director->state(), Engine::PlayState::Playing);

    // Past the signal at 0.5 s and short of the end at 1 s: the cameras have changed back while
    // the step is still running.
    StepSeconds(0.6f);
    EXPECT_TRUE(gameplay->activeSelf()) << "the timeline's signal switched back to the gameplay camera";
    EXPECT_FALSE(introCamera->activeSelf());
    EXPECT_FALSE(cinematic.IsDone());

    // Now 1.1 s in all, just beyond the timeline's end.
    StepSeconds(0.5f);
    EXPECT_EQ(TutorialManager::Instance()->CurrentState(), TutorialManager::State::Finished);
    EXPECT_FALSE(Engine::RenderSettings::fog());
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_TRUE(shown->activeSelf()) << "what the cinematic showed stays";
    // The step's own objects are put away later than the rest, so they are checked after two more
    // frames.
    Step(2);
    EXPECT_FALSE(subtitles->activeSelf()) << "the step's own objects go a frame after its end";
}

// The hero's double, put away in its gold armour and helmet, with a ragdoll that is thrown or not.
class CinematicDoubleTest : public CinematicStepTest, public ::testing::WithParamInterface<bool> {};

// The double is built, given its ragdoll state and then put away, since the step has to find an
// inactive actor. The same checks run with and without the ragdoll; just the expected place of the
// hips differs.
TEST_P(CinematicDoubleTest, TheDoublePlaysUnarmouredAndBareHeadedWithItsRagdollOverTheSpawnPoint) {
    using Armor = CinematicsPlayerCharacter::ArmorType;
    const bool ragdoll = GetParam();
    Engine::GameObject& actor = Make("HeroDouble");
    actor.SetActive(false);
    Engine::GameObject& plain = Make("Plain", &actor.transform());
    // The opposite of the wanted result: the plain body is off while the gold one and the helmet
    // are on, so all three have to change.
    plain.SetActive(false);
    Engine::GameObject& gold = Make("Gold", &actor.transform());
    Engine::GameObject& helmet = Make("Helmet", &actor.transform());
    auto& double_ = actor.AddComponent<CinematicsPlayerCharacter>();
    double_.bodyType = {{Armor::None, &plain.AddComponent<Engine::SkinnedMeshRenderer>()},
                        {Armor::Gold, &gold.AddComponent<Engine::SkinnedMeshRenderer>()}};
    double_.helmetRenderer = &helmet.AddComponent<Engine::SkinnedMeshRenderer>();
    const Engine::GameObject* rigTemplate =
        Engine::Resources::Load<Engine::GameObject>("Characters/RagdollHumanoid");
    ASSERT_NE(rigTemplate, nullptr);
    auto* rig = Engine::Instantiate(*rigTemplate, &actor.transform())
                    .GetComponent<Quorvel::Character::RiggedCharacter>();
    ASSERT_NE(rig, nullptr);
    actor.SetActive(true);
    // A frame with the actor awake before the ragdoll is set, so the rig has come up first.
    Step();
    rig->SetRagdoll(ragdoll);
    Engine::Transform& hips = rig->GetBodyPart(Engine::HumanBodyBones::Hips)->transform();
    // Noted before the actor is put away. Without a ragdoll the hips must still be exactly here
    // after the step has started.
    const Engine::Vector3 before = hips.position();
    actor.SetActive(false);
    // Has to be set before Run, which copies the pointer into the step.
    spawnPoint = &Make("SpawnPoint").transform();
    spawnPoint->SetPosition({4.f, 1.f, -3.f});

    Run(true);
    EXPECT_TRUE(actor.activeSelf()) << "found while put away";
    EXPECT_TRUE(plain.activeSelf());
    EXPECT_FALSE(gold.activeSelf());
    EXPECT_FALSE(helmet.activeSelf());
    // A ragdoll's hips go a quarter of a unit above the spawn point: its height of 1 becomes 1.25,
    // with x and z unchanged.
    const Engine::Vector3 expected = ragdoll ? Engine::Vector3{4.f, 1.25f, -3.f} : before;
    EXPECT_NEAR(Engine::Vector3::Distance(hips.position(), expected), 0.f, 1e-4f)
        << "only a ragdoll is placed over the spawn point";
}

// Bool() supplies false and true, so the case runs once without the ragdoll and once with it.
INSTANTIATE_TEST_SUITE_P(Ragdoll, CinematicDoubleTest, ::testing::Bool());

TEST_F(CinematicStepTest, WithoutATimelineTheCinematicNeverEndsByItself) {
    CinematicAnimationSceneAction& cinematic = Run(false);
    // Three times the length of the fixture's timeline, which this step was not given.
    StepSeconds(3.f);
    EXPECT_FALSE(cinematic.IsDone());
    EXPECT_EQ(TutorialManager::Instance()->CurrentState(), TutorialManager::State::Started);
    // Events sent by hand still reach the step, so the view can be given back although the step
    // itself goes on.
    TutorialManager::Instance()->TriggerEvent("SwitchCamera");
    EXPECT_TRUE(gameplay->activeSelf());
    // A name the step does not know must leave the cameras as they are.
    TutorialManager::Instance()->TriggerEvent("Unknown");
    EXPECT_TRUE(gameplay->activeSelf());
}

TEST_F(CinematicStepTest, TheIntroductionPlaysOnceTheHeroEntersTheStartTriggerAndIsNeverSaved) {
    // The camera with the lens is a child of the gameplay camera's object. Its place in the world
    // is where the follow camera's glide starts.
    Engine::GameObject& lens = Make("MainCamera", &gameplay->transform());
    lens.AddComponent<Engine::Camera>();
    lens.transform().SetPosition({0.f, 10.f, -10.f});
    Engine::GameObject& follow = Make("FollowCamera");
    auto& followCamera = follow.AddComponent<Engine::VirtualCamera>();
    follow.transform().SetPosition({6.f, 4.f, 2.f});
    auto step = std::make_unique<IntroAnimationSceneAction>();
    step->introductionScene = director;
    step->introCamera = introCamera;
    step->defaultCamera = &followCamera;
    IntroAnimationSceneAction* intro = step.get();
    {
        Engine::Lifecycle::DeferWake wait;
        // Assembled here and not through Run, which builds the other kind of step. The signal's
        // reaction is not added either, so nothing in this case calls for the switch of cameras at
        // 0.5 s.
        tutorialObject->AddComponent<TutorialManager>().tutorialActions.push_back(std::move(step));
    }
    TutorialManager& manager = *TutorialManager::Instance();
    manager.StartTutorial();
    EXPECT_FALSE(intro->ShouldSave());
    // As long as the whole timeline: had it begun with the step, the step would be done by now.
    StepSeconds(1.f);
    EXPECT_FALSE(intro->IsDone()) << "waits for the hero at the start trigger";
    EXPECT_EQ(director->state(), Engine::PlayState::Paused);

    // Called directly in place of the trigger, which this step has not been given.
    intro->OnPlayerEnteredStartTrigger();
    EXPECT_TRUE(console().Contains("Tried to pause"));
    EXPECT_EQ(director->state(), Engine::PlayState::Playing);
    EXPECT_TRUE(introCamera->activeSelf());
    EXPECT_FALSE(gameplay->activeSelf());
    // The follow camera glides from the main camera's place to its own in 0.6 s.
    EXPECT_EQ(follow.transform().position(), (Engine::Vector3{0.f, 10.f, -10.f}));
    StepSeconds(0.3f);
    const Engine::Vector3 halfway = follow.transform().position();
    // Half of the 0.6 s glide: x goes from 0 to 6 and passes 3, z goes from -10 to 2 and passes
    // -4. The path along z is twice as long, so a frame more or less shifts it further and its
    // tolerance is wider.
    EXPECT_NEAR(halfway.x, 3.f, 0.3f);
    EXPECT_NEAR(halfway.z, -4.f, 0.7f);
    // Brings the time to 0.7 s, past the end of the glide, where the camera must rest exactly on
    // its own place.
    StepSeconds(0.4f);
    EXPECT_EQ(follow.transform().position(), (Engine::Vector3{6.f, 4.f, 2.f}));
    // At 1.2 s since the trigger the one-second timeline has stopped, which is what ends the step.
    StepSeconds(0.5f);
    EXPECT_EQ(manager.CurrentState(), TutorialManager::State::Finished) << "done once the timeline stops";
}

}  // namespace
