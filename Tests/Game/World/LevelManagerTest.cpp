// The level boot: its four events in order, its warnings, and the settings the managers make current.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Resources/Resources.h"
#include "Game/World/GameManager.h"
#include "Game/World/GameSettings.h"
#include "Game/World/GlobalAnimationSettings.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/LevelGenerationData.h"
#include "Game/World/LevelGenerator.h"
#include "Game/World/LevelManager.h"
#include "Tests/Game/Shared/HexGridBuilder.h"
#include "Tests/Testing/World.h"

namespace {

using Quorvel::HexMap::HexGrid;
using Events = Vandrel::Events;

// Boots small levels in a test world and checks what is announced, what is logged and which
// settings end up current. Listeners sign up as they wake and append their object's name and the
// event to one static list, which the fixture empties before each test. Objects are set up first,
// and the level manager raises its events during the following Step, so scene setup comes before
// stepping. The settings tests need no Step, because the managers make their settings current
// while waking.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// Registers for the level events when it wakes, as the save manager, the tutorial and the city do.
class LevelListener : public Engine::Behaviour {
public:
    // Registering on waking rather than on starting puts the listener in place before a level
    // manager that starts in the same Step. The order of these registrations between objects is
    // also the order in which they hear an event.
    void Awake() override {
        Events::RegisterEvent(Events::LevelInitializationStart, this, &LevelListener::OnStart);
        Events::RegisterEvent(Events::LevelInitializationPreEnd, this, &LevelListener::OnPreEnd);
        Events::RegisterEvent(Events::LevelInitializationEnd, this, &LevelListener::OnEnd);
        Events::RegisterEvent(Events::LevelInitializationPostEnd, this, &LevelListener::OnPostEnd);
    }
    // Mirrors Awake pair by pair: event, object and handler must be the same three values, or the
    // registration would outlive the listener it points to.
    void OnDestroy() override {
        Events::UnregisterEvent(Events::LevelInitializationStart, this, &LevelListener::OnStart);
        Events::UnregisterEvent(Events::LevelInitializationPreEnd, this, &LevelListener::OnPreEnd);
        Events::UnregisterEvent(Events::LevelInitializationEnd, this, &LevelListener::OnEnd);
        Events::UnregisterEvent(Events::LevelInitializationPostEnd, this, &LevelListener::OnPostEnd);
    }

    // The text holds the event's number; the two handlers for 1025 add a suffix, since the number
    // alone would not tell them apart.
    void OnStart() { Hear("1024"); }
    void OnPreEnd() {
        // The grid is complete by the time the city seeds its tiers.
        const HexGrid* grid = Engine::FindObjectOfType<HexGrid>();
        // A missing grid and one that is not generated yet give the same plain text, so only a
        // finished grid produces the "(grid ready)" form that the order test expects.
        Hear(grid && grid->IsGenerated() ? "1025 PreEnd (grid ready)" : "1025 PreEnd");
    }
    void OnEnd() { Hear("1026"); }
    void OnPostEnd() { Hear("1025 PostEnd"); }

private:
    void Hear(const std::string& what) { Heard().push_back(gameObject().name() + ": " + what); }
};

class LevelManagerTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        // The list is static and lives on after a test ends, so events heard by an earlier test
        // would otherwise be counted in this one.
        Heard().clear();
    }

    // The size of 3 by 2 differs from what the generator makes, so GridSize later tells which of
    // the two built the grid.
    HexGrid& MakeGrid() { return GameTesting::AddHexGrid(Make("Grid"), {.width = 3, .height = 2}); }
};

TEST_F(LevelManagerTest, TheFourEventsComeInOrderToListenersInWakingOrder) {
    Make("Tutorial").AddComponent<LevelListener>();
    HexGrid& grid = MakeGrid();
    LevelGenerationData level;
    level.levelSize = {4, 4};
    level.RefreshData(Terrain::Type::Field);
    auto& generator = Make("Generator").AddComponent<LevelGenerator>();
    // Only the address is handed over, so the level data has to stay alive for as long as the
    // world is stepped.
    generator.levelGenerationData = &level;
    auto& manager = Make("Level").AddComponent<LevelManager>();
    manager.grid = &grid;
    // Added after the level manager on purpose: this listener still hears 1024, because the
    // manager raises nothing when it is added or woken.
    Make("City").AddComponent<LevelListener>();
    EXPECT_TRUE(Heard().empty()) << "nothing is raised before the level manager starts";

    Step();
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"Tutorial: 1024", "City: 1024", "Tutorial: 1025 PreEnd (grid ready)",
                                        "City: 1025 PreEnd (grid ready)", "Tutorial: 1026", "City: 1026",
                                        "Tutorial: 1025 PostEnd", "City: 1025 PostEnd"}));
    // The level of 4 by 4 gains a border ring one cell wide on each side: 4 + 2 = 6 in both
    // directions. The grid's own 3 by 2 is replaced.
    EXPECT_EQ(grid.GridSize(), (Engine::Vector2Int{6, 6})) << "built by the generator from the level";
    EXPECT_EQ(console().Count(Engine::LogType::Warning), 0);
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);

    // Three more frames add nothing: four events heard by two listeners stay at 4 * 2 = 8 entries.
    Step(3);
    EXPECT_EQ(Heard().size(), 8u) << "one boot per level";
}

TEST_F(LevelManagerTest, TheTwoEventsNumbered1025StayApart) {
    EXPECT_EQ(Events::LevelInitializationPreEnd.value, 1025);
    EXPECT_EQ(Events::LevelInitializationPostEnd.value, 1025);
    EXPECT_EQ(Events::LevelInitializationStart.name, "Vandrel_LevelInitializationStart");
    EXPECT_EQ(Events::LevelEnd.value, 1027);
    int postEnd = 0;
    // The key is built here from a number and a name instead of using the constant, which shows
    // that events are matched by content and not by address.
    const auto token = Quorvel::Game::GlobalGameEvents::RegisterEvent(
        {1025, "Vandrel_LevelInitializationPostEnd"}, [&] { ++postEnd; });
    // Same number but another name: were handlers looked up by number alone, the counter would
    // already be 1 after this call.
    Events::DispatchEvent(Events::LevelInitializationPreEnd, nullptr);
    EXPECT_EQ(postEnd, 0);
    Events::DispatchEvent(Events::LevelInitializationPostEnd, nullptr);
    EXPECT_EQ(postEnd, 1);
    // The handler refers to a local counter, so it must be taken off before the test returns. The
    // constant works here although the registration used a separately built key.
    Quorvel::Game::GlobalGameEvents::UnregisterEvent(Events::LevelInitializationPostEnd, token);
}

TEST_F(LevelManagerTest, WithoutAGridOnlyTheFirstEventIsRaised) {
    Make("Save").AddComponent<LevelListener>();
    Make("Level").AddComponent<LevelManager>();
    Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Save: 1024"}));
    // The warning tells that no grid was assigned and the error that the search of the scene found
    // none either. The boot stops there, so the remaining three events are not heard.
    EXPECT_EQ(console().Messages(Engine::LogType::Warning),
              (std::vector<std::string>{"There is no grid setted to the level"}));
    EXPECT_EQ(console().Messages(Engine::LogType::Error),
              (std::vector<std::string>{"There is no grid in the level"}));
}

TEST_F(LevelManagerTest, WithoutAGeneratorTheBareGridIsGeneratedAndTheBootGoesOn) {
    Make("Save").AddComponent<LevelListener>();
    HexGrid& grid = MakeGrid();
    Make("Level").AddComponent<LevelManager>();
    Step();
    EXPECT_TRUE(grid.IsGenerated());
    // With no generator the grid keeps the size it was given, 3 by 2, without a border ring.
    EXPECT_EQ(grid.GridSize(), (Engine::Vector2Int{3, 2}));
    EXPECT_EQ(Heard().size(), 4u);
    EXPECT_EQ(console().Messages(Engine::LogType::Warning),
              (std::vector<std::string>{"There is no grid setted to the level"}))
        << "the grid is found in the scene";
}

TEST_F(LevelManagerTest, AGridGeneratedBeforeTheBootIsReportedAndKept) {
    Make("Save").AddComponent<LevelListener>();
    HexGrid& grid = MakeGrid();
    grid.GenerateGrid();
    // The cell's address serves as a mark: if the boot rebuilt the grid, a different cell object
    // would normally stand at (0, 0) afterwards.
    Quorvel::HexMap::HexCell* first = grid.GetCell(0, 0);
    auto& manager = Make("Level").AddComponent<LevelManager>();
    manager.grid = &grid;
    Step();
    EXPECT_EQ(grid.GetCell(0, 0), first);
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Warning,
                           "The grid is already generated, this might cause issues in the level behaviour"));
    EXPECT_EQ(Heard().size(), 4u);
}

TEST_F(LevelManagerTest, AGridThatGeneratesItselfIsReportedWhenTheLevelLoads) {
    HexGrid& grid = MakeGrid();
    // Switched on before the manager is added, because the check happens as the manager wakes. No
    // Step follows, and no grid is assigned, so the manager has to find this one in the scene
    // itself.
    grid.automaticGeneration = true;
    auto& manager = Make("Level").AddComponent<LevelManager>();
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Warning,
                           "The grid Grid generates itself when it starts: switch automaticGeneration off"));
    (void)manager;
}

TEST_F(LevelManagerTest, TheManagerThatWakesLastSetsTheGameSettings) {
    auto& fromGame = Engine::Resources::CreateInstance<GameSettings>();
    fromGame.pickableResourcesLifetime = 20.f;
    auto& fromLevel = Engine::Resources::CreateInstance<GameSettings>();
    fromLevel.pickableResourcesLifetime = 30.f;

    Engine::GameObject& game = Make("Game");
    // While the object is inactive the added component does not wake, which leaves time to fill in
    // gameSettings. On an active object it would wake at once with the field still null.
    game.SetActive(false);
    game.AddComponent<GameManager>().gameSettings = &fromGame;
    game.SetActive(true);
    EXPECT_EQ(&GameSettings::Instance(), &fromGame);
    EXPECT_EQ(GameManager::Instance()->CurrentLevelIndex(), 0);

    Engine::GameObject& levelObject = Make("Level");
    levelObject.SetActive(false);
    levelObject.AddComponent<LevelManager>().gameSettings = &fromLevel;
    levelObject.SetActive(true);
    // The level's 30 has replaced the game's 20, since the level manager woke second. Swapping the
    // two activations would turn the result round.
    EXPECT_FLOAT_EQ(GameSettings::Instance().PickableResourceLifetime(), 30.f);
}

TEST_F(LevelManagerTest, WithoutSettingsTheGameManagerLoadsThemFromTheirPath) {
    auto settings = std::make_unique<GameSettings>();
    settings->pickableResourcesAwayLifetime = 9.f;
    // Registered before the manager exists, because the manager looks the path up while it is
    // being added to an active object with gameSettings still null.
    Engine::Resources::Register("Settings/GameSettings", std::move(settings));
    Make("Game").AddComponent<GameManager>();
    EXPECT_FLOAT_EQ(GameSettings::Instance().PickableResourcesAwayLifetime(), 9.f);
    // Not set above, so 5 is the default of the settings class, while the 9 checked before it
    // comes from the registered object.
    EXPECT_FLOAT_EQ(GameSettings::Instance().PickableResourcePlayerDistanceBeforeDestroy(), 5.f);
}

TEST_F(LevelManagerTest, AttackDurationsFollowTheWeaponStyle) {
    GlobalAnimationSettings settings;
    settings.maximumThrowAttackDuration = 0.5f;
    settings.maximumBowAttackDuration = 0.75f;
    settings.maximumSwordAttackDuration = 1.f;
    struct Case {
        int style;
        float duration;
    };
    // Styles 0, 1 and 2 pick the throw, bow and sword durations. Styles 3 and -1 match none of
    // these and give 1.5, a value that this test does not set.
    for (const Case& c : {Case{0, 0.5f}, Case{1, 0.75f}, Case{2, 1.f}, Case{3, 1.5f}, Case{-1, 1.5f}})
        EXPECT_FLOAT_EQ(settings.GetMaxAttackDuration(c.style), c.duration) << c.style;
}

}  // namespace
