/*
 * Runs a generated street level, its player and its game manager in the test world, with global
 * events as the driver. Setting a level number picks the colour, the next step starts the level,
 * and the start event sets the runner moving until it touches a building or passes the win
 * distance. A recorder notes the names of the lose, win and finish events in the order they are
 * raised. Generation must depend on the level number alone, so tests seed the game's random
 * sequence and check that it is left untouched.
 */
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Random.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Prefs/PreferenceStore.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Primitives.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/UI/Slider.h"
#include "Tests/Framework/BusRecorder.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"
#include "Z_External/QuorvelFramework/Sample/SampleLevel.h"
#include "Z_External/QuorvelFramework/Sample/SampleSceneGameManager.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelSlider.h"

namespace Engine::Testing {
namespace {

using Quorvel::Game::GlobalGameEvents;
using Quorvel::Sample::SampleLevel;
using Quorvel::Sample::SamplePlayerController;
using Quorvel::Sample::SampleSceneGameManager;
using Events = Quorvel::Game::GlobalEvent::Game;
using State = SampleLevel::LevelState;

// The traits by which two runs are compared. If no environment is found, the hash and the building
// count stay at zero.
struct Generated {
    std::size_t hash = 0;
    int buildings = 0;
    int levelSeed = 0;
    Color color;
};

class SampleLevelTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // Built here and not in a constructor, so that the world is ready before the recorder
        // subscribes.
        recorder.emplace(
            std::initializer_list<const Quorvel::Game::GlobalEventStruct*>{
                &Events::LevelLose, &Events::LevelWin, &Events::LevelFinished},
            raised);
    }
    void TearDown() override {
        // Taken down in the reverse order of setup: the recorder goes before the world it listens
        // in.
        recorder.reset();
        World::TearDown();
    }

    // A level set up for `levelNumber` and started, with a main camera in the scene.
    SampleLevel& StartLevel(int levelNumber, bool withPlayer = true, float width = 50.f) {
        auto& eye = Make("Main Camera");
        // The main camera is looked up by this tag, and the level later attaches that camera to
        // the player.
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>();
        if (withPlayer) {
            GameObject& runner = CreatePrimitive(PrimitiveType::Cube);
            // Differs on purpose from the final name: the level takes over an existing player and
            // renames it "Player".
            runner.SetName("Runner");
            runner.AddComponent<SamplePlayerController>();
        }
        auto& level = Make("Level").AddComponent<SampleLevel>();
        level.levelWidth = width;
        // Width and number have to be in place before the step below, in which the level starts.
        level.SetupLevel(levelNumber);
        Step();
        return level;
    }
    // The buildings' names, positions and scales folded into one number.
    static Generated Describe(const SampleLevel& level) {
        Generated out;
        out.levelSeed = level.levelSeed;
        out.color = level.CurrentLevelColor();
        GameObject* environment = GameObject::Find("Environment");
        if (!environment) return out;
        std::string text;
        for (int i = 0; i < environment->transform().childCount(); ++i) {
            const Transform& t = *environment->transform().GetChild(i);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. It leaves out the ground, which shares the same parent.
            if (t.gameObject().name().rfind("Building_", 0) != 0) continue;
            ++out.buildings;
            char line[160];
            const Vector3 p = t.position(), s = t.localScale();
            // Six decimals decide what counts as the same street: differences smaller than that
            // vanish from the text and from the hash.
            std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f %.6f %.6f %.6f\n",
                          t.gameObject().name().c_str(), p.x, p.y, p.z, s.x, s.y, s.z);
            text += line;
        }
        // The standard promises equal hashes for equal text only within one run of the program, so
        // compare these with each other and never with a stored number.
        out.hash = std::hash<std::string>{}(text);
        return out;
    }
    Generated GenerateInFreshEngine(int levelNumber) {
        // Begins from a clean engine, so the environment found by name cannot be one left by an
        // earlier call.
        Application::Reset();
        // The same seed precedes every call, so a difference between two streets can only come
        // from the level number.
        Random::InitState(999);
        const Random::State before = Random::state();
        Generated g = Describe(StartLevel(levelNumber));
        EXPECT_EQ(Random::state(), before) << "generation leaves the game's random sequence alone";
        return g;
    }

    std::vector<std::string> raised;
    std::optional<BusRecorder> recorder;
};

TEST_F(SampleLevelTest, SameLevelNumberBuildsTheSameStreetOnEveryRun) {
    std::vector<std::size_t> hashes;
    for (int levelNumber : {3, 7}) {
        SCOPED_TRACE(levelNumber);
        const Generated first = GenerateInFreshEngine(levelNumber);
        const Generated second = GenerateInFreshEngine(levelNumber);
        // StartLevel leaves the building count alone, so this is the level's own default.
        EXPECT_EQ(first.buildings, 125);
        EXPECT_EQ(first.hash, second.hash);
        EXPECT_EQ(first.levelSeed, second.levelSeed);
        EXPECT_EQ(first.color, second.color);
        hashes.push_back(first.hash);
    }
    EXPECT_NE(hashes[0], hashes[1]) << "another level, another street";
}

TEST_F(SampleLevelTest, BuildingsStandWithinTheStreetOnAlternateSides) {
    SampleLevel& level = StartLevel(2);
    GameObject* environment = GameObject::Find("Environment");
    ASSERT_NE(environment, nullptr);
    GameObject* ground = GameObject::Find("Environment/Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->transform().position(), Vector3(0, -0.5f, 0));
    EXPECT_EQ(ground->GetComponent<MeshRenderer>()->sharedMaterial()->color(), level.levelColors[2]);
    for (int i = 0; i < level.buildingCount; ++i) {
        char name[48];
        // Numbers are padded to three digits, as in Building_007, so the lookup has to use the
        // same format.
        std::snprintf(name, sizeof name, "Environment/Building_%03d", i);
        GameObject* building = GameObject::Find(name);
        ASSERT_NE(building, nullptr) << name;
        const Vector3 p = building->transform().position();
        const float height = building->transform().localScale().y;
        EXPECT_GE(height, 2.5f);
        EXPECT_LE(height, 8.f);
        // Every building stands on the same base line at -0.5, whatever its height. A height of 4
        // puts the centre at 1.5, so the box reaches from -0.5 to 3.5.
        EXPECT_FLOAT_EQ(p.y, height * 0.5f - 0.5f);
        EXPECT_GE(p.z, level.buildingStartZOffset);
        EXPECT_LE(p.z, level.levelWinDistance + 25.f);
        EXPECT_LE(std::abs(p.x), level.levelWidth);
        // A building exactly on the centre line belongs to neither side, so the side check skips
        // it.
        if (p.x != 0.f) {
            EXPECT_EQ(p.x > 0.f, i % 2 == 1) << name << ": odd on the right, even on the left";
        }
        auto* box = building->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        // A trigger reports the touch without blocking the runner's way.
        EXPECT_TRUE(box->isTrigger);
    }
    SamplePlayerController* player = level.PlayerController();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->gameObject().name(), "Player");
    EXPECT_EQ(Camera::main()->transform().parent(), &player->transform());
    GameObject* finish = GameObject::Find("Final");
    ASSERT_NE(finish, nullptr);
    // The finish stands one unit short of the win distance, so the runner reaches it just before
    // winning.
    EXPECT_FLOAT_EQ(finish->transform().position().z, level.levelWinDistance - 1.f);
    const Material* checker = finish->GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(checker->color(), Color(1, 1, 1, 0.5f));
    ASSERT_NE(checker->mainTexture(), nullptr);
}

TEST_F(SampleLevelTest, ColoursComeFromTheListInItsRangeAndFromTheLevelNumberOutsideIt) {
    SampleLevel& level = Make("Level").AddComponent<SampleLevel>();
    // The list holds a colour for each of the levels 0 to 5, and the number serves directly as the
    // index.
    for (int n = 0; n < 6; ++n) {
        level.SetupLevel(n);
        EXPECT_EQ(level.CurrentLevelColor(), level.levelColors[static_cast<size_t>(n)]) << n;
    }
    // Covers both edges, 6 just past the list and -1 just before it, along with numbers further
    // out.
    for (int n : {6, 11, -1, -40}) {
        SCOPED_TRACE(n);
        Random::InitState(4321);
        const Random::State before = Random::state();
        level.SetupLevel(n);
        const Color drawn = level.CurrentLevelColor();
        EXPECT_EQ(Random::state(), before);
        EXPECT_NE(std::find(level.levelColors.begin(), level.levelColors.end(), drawn),
                  level.levelColors.end());
        // A different seed from the one above: an equal colour then proves that the draw does not
        // use the game's random sequence.
        Random::InitState(1);
        level.SetupLevel(n);
        EXPECT_EQ(level.CurrentLevelColor(), drawn) << "the same on every run";
    }
    level.levelColors.clear();
    level.SetupLevel(8);  // nothing to draw from: no colour, no crash
    EXPECT_EQ(level.CurrentLevelNumber(), 8);
}

TEST_F(SampleLevelTest, RunnerLosesOnTheFirstBuildingItTouches) {
    SampleLevel& level = StartLevel(1, true, 1.f);  // a narrow street: the runner cannot miss
    SamplePlayerController* player = level.PlayerController();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->IsActive());
    GlobalGameEvents::DispatchEvent(Events::StartLevel);
    EXPECT_EQ(level.currentLevelState, State::ePlaying);
    EXPECT_TRUE(player->IsActive());
    const float startZ = player->transform().position().z;
    // Six frames at 60 a second make 0.1 seconds, hence the factor in the expected distance.
    Step(6);
    EXPECT_NEAR(player->transform().position().z - startZ, player->forwardSpeed * 0.1f, 0.05f);
    // The limit of 600 frames, ten seconds of play, ends the loop if the runner never hits
    // anything; the state check below then fails.
    for (int i = 0; i < 600 && level.currentLevelState == State::ePlaying; ++i) Step();
    EXPECT_EQ(level.currentLevelState, State::eLosed);
    EXPECT_FALSE(player->IsActive());
    // Losing raises its own event alone, with no finish event after it.
    EXPECT_EQ(raised, std::vector<std::string>{Events::LevelLose.Name()});
}

TEST_F(SampleLevelTest, PassingTheWinDistanceWinsOnlyWithALevelPanelToShowTheProgress) {
    for (bool withPanel : {true, false}) {
        SCOPED_TRACE(withPanel);
        Application::Reset();
        // The list belongs to the fixture, so the engine reset does not empty it. Events kept from
        // the first pass would break the check for none in the second.
        raised.clear();
        Slider* slider = nullptr;
        if (withPanel) {
            auto& panelObject = Make("LevelPanel");
            panelObject.SetActive(false);  // found though inactive
            auto& panel = panelObject.AddComponent<Quorvel::UI::DefaultLevelMenu::DefaultLevelPanel>();
            slider = &Make("Slider").AddComponent<Slider>();
            auto& levelSlider = Make("LevelSlider").AddComponent<Quorvel::UI::DefaultLevelSlider>();
            // Progress travels from the panel to the level slider and on to the plain slider,
            // whose value is read below.
            levelSlider.slider = slider;
            panel.levelSlider = &levelSlider;
        }
        auto& eye = Make("Main Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>();
        auto& level = Make("Level").AddComponent<SampleLevel>();
        level.buildingCount = 0;  // an open road
        level.levelWinDistance = 5.f;
        // With no ending to play, the finish event follows the win at once and not after the
        // animation.
        level.playEndingAnimation = false;
        level.SetupLevel(1);
        Step();
        GlobalGameEvents::DispatchEvent(Events::StartLevel);
        Step(15);  // 2.5 of the 5 units
        if (slider) {
            EXPECT_NEAR(slider->value(), 0.5f, 0.05f);
        }
        EXPECT_EQ(level.currentLevelState, State::ePlaying);
        // At 2.5 units in 15 frames the runner covers 10 units a second. After 35 frames it stands
        // near 5.8, past the distance of 5, so only the missing panel can hold back the win.
        Step(20);
        if (withPanel) {
            EXPECT_EQ(level.currentLevelState, State::eWon);
            EXPECT_FALSE(level.PlayerController()->IsActive());
            EXPECT_EQ(raised,
                      (std::vector<std::string>{Events::LevelWin.Name(), Events::LevelFinished.Name()}));
        } else {
            EXPECT_EQ(level.currentLevelState, State::ePlaying) << "never won without a panel";
            EXPECT_TRUE(raised.empty());
        }
    }
}

TEST_F(SampleLevelTest, AnalogInputIsClampedAndLastsOneFrame) {
    SampleLevel& level = StartLevel(1);
    SamplePlayerController& player = *level.PlayerController();
    // Pairs of the input given and the value stored: anything outside -1 to 1 is cut to the nearer
    // end, while 0.25 passes unchanged. The player is not active yet, but input is stored all the
    // same.
    const std::vector<std::pair<float, float>> cases = {{2.f, 1.f}, {-3.f, -1.f}, {0.25f, 0.25f}};
    for (const auto& [given, stored] : cases) {
        player.AnalogInput(given);
        EXPECT_EQ(player.CurrentAnalogInput(), stored) << given;
    }
    // Switched on directly, so the level need not be started through its event.
    player.SetPlayerActive(true);
    player.AnalogInput(1.f);
    const Vector3 before = player.transform().position();
    Step();
    EXPECT_NEAR(player.transform().position().x - before.x, player.rightSpeed * kFrameTime, 1e-4f);
    // The step uses up the input, so a caller has to give it again for each frame of sideways
    // movement.
    EXPECT_EQ(player.CurrentAnalogInput(), 0.f);
    const Vector3 after = player.transform().position();
    Step();
    EXPECT_NEAR(player.transform().position().x, after.x, 1e-5f) << "not given again, no sideways move";
}

TEST_F(SampleLevelTest, EndingSpinsThePlayerIntoTheLevelColourThenFinishes) {
    SampleLevel& level = StartLevel(1);
    GlobalGameEvents::DispatchEvent(Events::StartLevel);
    GameObject* player = level.PlayerObject();
    ASSERT_NE(player, nullptr);
    raised.clear();
    // Raised by hand to begin the ending without running the road first.
    GlobalGameEvents::DispatchEvent(Events::LevelWin);
    EXPECT_EQ(Camera::main()->transform().parent(), nullptr) << "the camera stays behind";
    int frames = 0;
    bool halfway = false;
    while (std::find(raised.begin(), raised.end(), Events::LevelFinished.Name()) == raised.end() &&
           frames < 200) {
        Step();
        ++frames;
        // Frame 24 is half of the 48 that the ending takes, where half a turn is due. That makes
        // 7.5 degrees a frame, so the tolerance of 8 allows a lag of one frame.
        if (frames == 24) {
            halfway = true;
            EXPECT_NEAR(Quaternion::Angle(player->transform().rotation(), Quaternion::Euler(0, 180, 0)), 0.f,
                        8.f);
        }
    }
    // Without this, an ending shorter than 24 frames would skip the angle check unnoticed.
    EXPECT_TRUE(halfway);
    // 0.8 s at 60 frames a second: the step that begins at a factor of 1 raises it.
    EXPECT_GE(frames, 48);
    EXPECT_LE(frames, 49);
    EXPECT_EQ(player->GetComponent<MeshRenderer>()->material()->color(), level.levelColors[1]);

    raised.clear();
    level.playEndingAnimation = false;
    // No step follows: with the animation off, both events must be raised within this one
    // dispatch.
    GlobalGameEvents::DispatchEvent(Events::LevelWin);
    EXPECT_EQ(raised, (std::vector<std::string>{Events::LevelWin.Name(), Events::LevelFinished.Name()}));
}

TEST_F(SampleLevelTest, WithoutAPlayerTheLevelMakesOne) {
    SampleLevel& level = StartLevel(0, false);
    ASSERT_NE(level.PlayerController(), nullptr);
    EXPECT_EQ(level.PlayerObject()->name(), "Player");
}

class SampleGameManagerTest : public World {};

TEST_F(SampleGameManagerTest, ClearingOnStartTouchesOnlyTheSamplesOwnKeys) {
    struct Case {
        bool clear;
        int level;
    };
    // Level 4 is stored before each case. Clearing brings the manager back to level 1, and keeping
    // the preferences leaves it at 4.
    for (const Case& c : {Case{true, 1}, Case{false, 4}}) {
        SCOPED_TRACE(c.clear);
        Application::Reset();
        PreferenceStore::SetInt("SampleCurrentLevel", 4);
        PreferenceStore::SetInt("HapticsEnabled", 0);
        PreferenceStore::SetInt("AudioEnabled", 1);
        PreferenceStore::SetFloat("Audio_Mixer_Music", -12.f);
        PreferenceStore::SetInt("QVX_TotalGameplayDuration", 300);
        auto& object = Make("Game");
        // Kept off until the clear flag is set, since the manager acts on it when it wakes.
        object.SetActive(false);
        auto& manager = object.AddComponent<SampleSceneGameManager>();
        manager.clearPrefsOnStart = c.clear;
        manager.sceneConfiguration = SampleSceneGameManager::ESceneConfiguration::eNone;
        object.SetActive(true);
        EXPECT_EQ(manager.GetLevelNumber(), c.level);
        // The fallback of 7 matches none of the stored values, so a key that was wrongly cleared
        // shows up as 7 and fails.
        EXPECT_EQ(PreferenceStore::GetInt("HapticsEnabled", 7), 0);
        EXPECT_EQ(PreferenceStore::GetInt("AudioEnabled", 7), 1);
        EXPECT_EQ(PreferenceStore::GetFloat("Audio_Mixer_Music", 7.f), -12.f);
        EXPECT_EQ(PreferenceStore::GetInt("QVX_TotalGameplayDuration", 7), 300);

        // The next level is counted and written at once; a loaded level is set up with it.
        auto& level = Make("Level").AddComponent<SampleLevel>();
        GlobalGameEvents::DispatchEvent(Events::GoToNextLevel);
        EXPECT_EQ(manager.GetLevelNumber(), c.level + 1);
        EXPECT_EQ(PreferenceStore::GetInt("SampleCurrentLevel"), c.level + 1);
        // The count has already moved on; this event makes the manager find the level and hand it
        // the new number, 2 in the first case and 5 in the second.
        GlobalGameEvents::DispatchEvent(Events::LevelLoaded);
        EXPECT_EQ(manager.CurrentLevel(), &level);
        EXPECT_EQ(level.CurrentLevelNumber(), c.level + 1);
    }
}

}  // namespace
}  // namespace Engine::Testing
