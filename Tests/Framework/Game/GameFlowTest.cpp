/*
 * Checks how a game manager turns global events into hook calls and level scene loads. Tests raise
 * events on the bus, step the world so that loads can finish, and compare a single log that
 * receives both the bus events, marked "bus", and the manager's own hooks, marked "hook". One
 * shared log is what makes the order between the two visible. The manager must be configured
 * before it wakes, so it is built inactive and started with Wake.
 */
#include "Z_External/QuorvelFramework/Game/IGameManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Resources/Resources.h"
#include "Engine/UI/Button.h"
#include "Tests/Framework/BusRecorder.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"
#include "Z_External/QuorvelFramework/Scenes/SceneManager.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/DefaultStartMenuPanel.h"

namespace Engine::Testing {
namespace {

using Quorvel::Game::GlobalEventStruct;
using Quorvel::Game::GlobalGameEvents;
using Quorvel::Game::IGameManager;
using Events = Quorvel::Game::GlobalEvent::Game;
using Lines = std::vector<std::string>;
using Config = IGameManager::ESceneConfiguration;
using Limit = IGameManager::LevelList::EIndexLimit;

// A game that writes its hooks down and counts its levels.
class CountingGame : public IGameManager {
public:
    // Stays null until a test sets it, and Note then drops its lines, so the hooks can run without
    // a log.
    Lines* log = nullptr;
    int level = 1;
    int GetLevelNumber() override { return level; }

    // Fills in the base class's scene setup. Call it before the object is activated.
    void Configure(Config configuration, std::vector<std::string> scenes = {}) {
        sceneConfiguration = configuration;
        levelSceneList.levelSceneList = std::move(scenes);
    }

protected:
    void StartGame() override { Note("hook StartGame"); }
    void StartLevel() override { Note("hook StartLevel"); }
    void RestartLevel() override { Note("hook RestartLevel"); }
    // The hook itself has to move levelSceneIndex on: the base loads the scene at that index after
    // the hook, so without the step the list would stay on the same level.
    void NextLevel() override {
        Note("hook NextLevel");
        ++level;
        ++levelSceneIndex;
    }
    void EndGame() override { Note("hook EndGame"); }
    void OnLevelLoaded() override { Note("hook OnLevelLoaded"); }

private:
    void Note(const std::string& line) {
        if (log) log->push_back(line);
    }
};

class GameFlowTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Resources::SetAssetsRoot(FixturesOf("Framework/Scenes"));
        // The menu is the scene that levels are loaded beside. The step lets the load finish
        // before recording starts.
        SceneManager::LoadScene("Menu");
        Step();
        // Only these three events are recorded. Others, such as LevelRestart and GoToNextLevel,
        // show up in the log only through the hooks they cause.
        recorder.emplace(
            std::initializer_list<const GlobalEventStruct*>{&Events::StartGame, &Events::StartLevel,
                                                            &Events::LevelLoaded},
            log, "bus ");
    }
    void TearDown() override {
        // Drops the bus listeners while the log still exists and before the world is taken down.
        recorder.reset();
        World::TearDown();
    }
    // A manager configured before it wakes.
    CountingGame& MakeGame(Config configuration, std::vector<std::string> scenes = {},
                           bool withLoader = true) {
        if (withLoader) Make("Loader").AddComponent<Quorvel::SceneManager>();
        GameObject& object = Make("Game");
        // Keeps the manager from waking inside AddComponent, before its configuration and level
        // name are set.
        object.SetActive(false);
        auto& game = object.AddComponent<CountingGame>();
        game.log = &log;
        game.Configure(configuration, std::move(scenes));
        game.levelSceneName = "Level1";
        return game;
    }
    // The step lets the newly active manager finish its first frame before a test raises events.
    void Wake(CountingGame& game) {
        game.gameObject().SetActive(true);
        Step();
    }
    // Hands over the lines so far and leaves the log empty, so each comparison covers only what
    // happened since the last one.
    Lines Take() { return std::exchange(log, {}); }
    static void Raise(const GlobalEventStruct& event) { GlobalGameEvents::DispatchEvent(event); }

    // Declared before the recorder, which writes into it, so it is also destroyed after it.
    Lines log;
    std::optional<BusRecorder> recorder;
};

TEST(LevelListTest, IndicesAreClampedWrappedOrLeftAlone) {
    IGameManager::LevelList list;
    list.levelSceneList = {"A", "B", "C"};
    struct Case {
        Limit limit;
        int index, expected;
    };
    // With three scenes, clamping takes -4 to 0 and 7 to the last index 2, wrapping takes 7 to 7
    // mod 3 = 1, and no limit leaves 7 as it is.
    for (Case c : {Case{Limit::eClamp, -4, 0}, Case{Limit::eClamp, 1, 1}, Case{Limit::eClamp, 7, 2},
                   Case{Limit::eMod, 7, 1}, Case{Limit::eNone, 7, 7}}) {
        list.indexLimitManagement = c.limit;
        EXPECT_EQ(list.GetIndex(c.index), c.expected) << static_cast<int>(c.limit) << " " << c.index;
    }
    list.indexLimitManagement = Limit::eNone;
    EXPECT_EQ(list.GetSceneName(7), "") << "no name past the end";
    EXPECT_EQ(list.GetSceneName(2), "C");
}

TEST_F(GameFlowTest, StartingLoadsTheLevelBesideTheMenuThenAnnouncesIt) {
    CountingGame& game = MakeGame(Config::eSingleLevelLoop);
    // This flag makes StartLevel follow LevelLoaded without anyone raising it; the tests that
    // leave it alone get no StartLevel.
    game.autoStartLevelWhenGameStarted = true;
    GameObject& menuObject = Make("StartMenu");
    menuObject.AddComponent<Quorvel::UI::DefaultLevelMenu::DefaultStartMenuPanel>().dispatchGlobalGameEvent =
        false;
    Wake(game);
    // Throws away whatever waking logged, so the next comparison holds only the effects of
    // StartGame.
    Take();
    Raise(Events::StartGame);
    // The hook runs inside the dispatch, but the scene load takes frames, so LevelLoaded cannot be
    // in the log yet.
    EXPECT_EQ(Take(), (Lines{"bus StartGame", "hook StartGame"})) << "nothing more until the level is loaded";
    Step(5);
    EXPECT_EQ(Take(), (Lines{"bus LevelLoaded", "hook OnLevelLoaded", "bus StartLevel", "hook StartLevel"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level1");
    EXPECT_FALSE(menuObject.activeSelf()) << "the start menu is put away when the level starts by itself";

    // Level1 is already loaded, so there is no wait and the whole chain runs inside this one
    // dispatch, with no step in between.
    Raise(Events::StartGame);  // the level is there now: at once
    EXPECT_EQ(Take(), (Lines{"bus StartGame", "hook StartGame", "bus LevelLoaded", "hook OnLevelLoaded",
                             "bus StartLevel", "hook StartLevel"}));
}

TEST_F(GameFlowTest, RestartReloadsTheLevelUnlessToldNot) {
    CountingGame& game = MakeGame(Config::eSingleLevelLoop);
    Wake(game);
    Raise(Events::StartGame);
    Step(5);
    Take();
    Raise(Events::LevelRestart);
    EXPECT_EQ(Take(), (Lines{"hook RestartLevel"}));
    // A reload has to unload the scene and load it again, so it is given more frames than the
    // first load.
    Step(8);
    EXPECT_EQ(Take(), (Lines{"bus LevelLoaded", "hook OnLevelLoaded"}));
    EXPECT_TRUE(Quorvel::SceneManager::IsSceneLoaded("Level1"));

    game.reloadLevelSceneOnRestart = false;
    Raise(Events::LevelRestart);
    Step(8);
    // With reloading off the hook still runs, but no load follows and so no second LevelLoaded is
    // sent, even after the same 8 frames.
    EXPECT_EQ(Take(), (Lines{"hook RestartLevel"}));
}

TEST_F(GameFlowTest, NextLevelSwapsTheLevelScenes) {
    CountingGame& game = MakeGame(Config::eLevelList, {"Level1", "Level2"});
    Wake(game);
    Raise(Events::StartGame);
    Step(5);
    Take();
    // The hook moves the index from 0 to 1, then Level1 is unloaded and Level2 takes its place as
    // the active scene.
    Raise(Events::GoToNextLevel);
    Step(8);
    EXPECT_EQ(Take(), (Lines{"hook NextLevel", "bus LevelLoaded", "hook OnLevelLoaded"}));
    EXPECT_FALSE(Quorvel::SceneManager::IsSceneLoaded("Level1"));
    EXPECT_TRUE(Quorvel::SceneManager::IsSceneLoaded("Level2"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level2");
}

TEST_F(GameFlowTest, WithoutLevelScenesOnlyTheHooksRun) {
    CountingGame& game = MakeGame(Config::eNone);
    Wake(game);
    Raise(Events::StartGame);
    Raise(Events::GoToNextLevel);
    Step(5);
    // With no scene to wait for, LevelLoaded comes straight after the StartGame hook. Going to the
    // next level runs its hook only and sends no further LevelLoaded.
    EXPECT_EQ(Take(), (Lines{"bus StartGame", "hook StartGame", "bus LevelLoaded", "hook OnLevelLoaded",
                             "hook NextLevel"}));
    EXPECT_EQ(game.GetLevelNumber(), 2);
    // Only the menu is loaded; the level number rose to 2 without a scene being involved.
    EXPECT_EQ(Quorvel::SceneManager::GetSceneLoadedCount(), 1);
}

TEST_F(GameFlowTest, AManagerNotConnectedIgnoresTheBusYetCanStartTheGame) {
    CountingGame& game = MakeGame(Config::eNone);
    game.autoConnectToEvents = false;
    // The manager raises StartGame by itself on waking, whether or not it listens to the bus.
    game.callOnStartGameAutomatic = true;
    Wake(game);
    Raise(Events::LevelRestart);
    // The event reached the bus, but a manager that is not connected does not hear even its own,
    // so no hook line follows. The raised LevelRestart leaves no trace either.
    EXPECT_EQ(Take(), (Lines{"bus StartGame"}));
}

TEST_F(GameFlowTest, ARefusedDuplicateEndsNothing) {
    CountingGame& game = MakeGame(Config::eNone);
    Wake(game);
    GameObject& second = Make("Second");
    second.AddComponent<CountingGame>().log = &log;
    Step();
    EXPECT_TRUE(Take().empty()) << "the refused copy never ran the game";
    EXPECT_EQ(IGameManager::CastInstance<CountingGame>(), &game);
    // Destroy takes effect at the end of the frame, so the EndGame hook is only in the log after
    // the step.
    Destroy(game.gameObject());
    Step();
    EXPECT_EQ(Take(), (Lines{"hook EndGame"}));
    // The count of 1 is the recorder's own callback: the destroyed manager removed its listener,
    // and the refused copy left none behind.
    EXPECT_EQ(GlobalGameEvents::CallbackCount(Events::StartLevel), 1)
        << "only this test's own listener is left";
}

}  // namespace
}  // namespace Engine::Testing
