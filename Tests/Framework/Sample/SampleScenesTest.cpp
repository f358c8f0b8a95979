/*
 * Runs the sample components, and two sample scenes loaded from their files, in a test world and
 * checks the state, text and events they end in. Scripted keys and touches take effect as the test
 * steps frames, while dispatched game events are handled at once, before the next step. The
 * fixture records lose, win and finish events as lines, and taking those lines empties the list,
 * so a check covers just what was raised since the previous one. Scene tests search the loaded
 * scene for their objects; the others build the component they need on a fresh object.
 */
#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Input/InputScript.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/UIText.h"
#include "Tests/Framework/BusRecorder.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"
#include "Z_External/QuorvelFramework/Sample/SampleAudio.h"
#include "Z_External/QuorvelFramework/Sample/SampleCanvas.h"
#include "Z_External/QuorvelFramework/Sample/SampleLevel.h"
#include "Z_External/QuorvelFramework/Sample/SampleSceneGameManager.h"
#include "Z_External/QuorvelFramework/Sample/SampleSettings.h"
#include "Z_External/QuorvelFramework/Sample/Save/SaveManager.h"
#include "Z_External/QuorvelFramework/Sample/Save/SaveSampleComponents.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelSlider.h"

namespace Engine::Testing {
namespace {

using Quorvel::Game::GlobalEventStruct;
using Quorvel::Game::GlobalGameEvents;
using namespace Quorvel::Sample;
using Events = Quorvel::Game::GlobalEvent::Game;
using CanvasState = SampleCanvas::ECurrentState;
using Lines = std::vector<std::string>;

class SampleScenesTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // Created after the world is up and writing into `raised`. Start, next-level and restart
        // events are not in the list, so the ones the tests dispatch themselves never show up in
        // the lines taken.
        recorder.emplace(
            std::initializer_list<const GlobalEventStruct*>{&Events::LevelLose, &Events::LevelWin,
                                                            &Events::LevelFinished},
            raised);
    }
    void TearDown() override {
        // Dropped before the world goes down, the reverse of the set-up order. Left in the
        // optional, it would live on until the fixture itself is destroyed.
        recorder.reset();
        World::TearDown();
    }
    // The sample scenes are not in the game's build list: a test puts the one it loads there.
    static void LoadSample(const std::string& name) {
        // "SampleLevel" gives "Assets/Scenes/Samples/SampleLevel.scene.json". The build list and
        // the load call use the same string, so the two always agree.
        const std::string path = "Assets/Scenes/Samples/" + name + ".scene.json";
        SceneManager::SetBuildScenes({path});
        SceneManager::LoadScene(path);
    }
    // The key is down for one frame and up for the next. Without the second step a repeated key
    // would stay down instead of being pressed anew, and the "win twice" case needs two separate
    // presses of W.
    void PressAndStep(KeyCode key) {
        InputScript::KeyDown(key);
        Step();
        InputScript::KeyUp(key);
        Step();
    }
    // Hands over the lines and leaves `raised` empty in one go, so two checks in a row never see
    // the same event twice.
    Lines Take() { return std::exchange(raised, {}); }

    // Declared before the recorder that fills it: members are destroyed in reverse order, so the
    // list outlives its writer.
    Lines raised;
    std::optional<BusRecorder> recorder;
};

TEST_F(SampleScenesTest, LevelSceneIsSetUpByItsManagerBeforeItBuildsTheStreet) {
    LoadSample("SampleLevel");
    Step(2);
    auto levels = FindObjectsOfType<SampleLevel>();
    ASSERT_EQ(levels.size(), 1u);
    // The size assertion above has to come first, because front() on an empty vector is undefined.
    SampleLevel& level = *levels.front();
    EXPECT_EQ(level.CurrentLevelNumber(), 1);
    GameObject* ground = GameObject::Find("Environment/Ground");
    ASSERT_NE(ground, nullptr);
    // The level number indexes the colours without a shift: level 1 takes the entry at index 1,
    // not the one at index 0.
    EXPECT_EQ(ground->GetComponent<MeshRenderer>()->sharedMaterial()->color(), level.levelColors[1]);
    EXPECT_NE(GameObject::Find("Environment/Building_124"), nullptr);
    ASSERT_NE(level.PlayerObject(), nullptr);
    EXPECT_EQ(level.PlayerObject()->name(), "Player") << "the scene's runner is renamed";
    // Comparing parent pointers shows that the main camera hangs on the player object itself, and
    // so moves with it.
    EXPECT_EQ(Camera::main()->transform().parent(), &level.PlayerObject()->transform());
}

TEST_F(SampleScenesTest, SaveSceneShootsItsProjectileTemplateAndKeepsTheCount) {
    // With no mouse reported, the touches below are the pointer input the scene gets. This is set
    // before the scene loads, so its first frame already runs without one.
    InputScript::SetMousePresent(false);
    LoadSample("SaveSample");
    Step();
    auto players = FindObjectsOfType<Save::PlayerController>();
    ASSERT_EQ(players.size(), 1u);
    for (int i = 0; i < 3; ++i) {
        // Each round is one touch at the centre of the screen, held for a frame and then lifted
        // for a frame. Three rounds must give three shots; a touch that was never released would
        // be one long press.
        InputScript::Touch(0, {Screen::width() * 0.5f, Screen::height() * 0.5f});
        Step();
        InputScript::Release(0);
        Step();
    }
    EXPECT_EQ(players.front()->shotFired, 3);
    ASSERT_EQ(players.front()->ProjectileInstances().size(), 3u);
    EXPECT_EQ(players.front()->ProjectileInstances().front()->name(), "Projectile(Clone)");
    // The label is read as well as the counter, so the test fails if the count rises but the text
    // on screen is not refreshed.
    EXPECT_EQ(GameObject::Find("ShotCount")->GetComponent<UIText>()->text, "Shot Count : 3");
    auto* manager = Save::SaveManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->saveOperationType, Save::SaveManager::OperationType::Async);
    ASSERT_TRUE(manager->saveIconDisplay);
    EXPECT_EQ(manager->saveIconDisplay->gameObject().name(), "SaveIcon");
    EXPECT_FALSE(manager->saveIconDisplay->gameObject().activeSelf()) << "hidden until a background save";
}

TEST_F(SampleScenesTest, CanvasWalksTheLevelMenusThroughTheirStatesFromTheKeyboard) {
    auto& canvas = Make("Canvas").AddComponent<SampleCanvas>();
    Step();
    PressAndStep(KeyCode::W);
    EXPECT_EQ(canvas.currentState, CanvasState::eWaiting) << "keys mean nothing before the level starts";
    EXPECT_TRUE(Take().empty());

    // One run from level start: the win setting to apply, the keys pressed in turn, then the state
    // and the recorded events expected at the end.
    struct Case {
        const char* name;
        bool finishOnWin;
        std::vector<KeyCode> keys;
        CanvasState state;
        Lines events;
    };
    // With the setting on, one W both wins and finishes. With it off, the first W stops in eWin
    // and a second W is needed to finish. After L the state stays eLose, and a later W changes
    // nothing and raises nothing.
    const std::vector<Case> cases = {
        {"win and finish",
         true,
         {KeyCode::W},
         CanvasState::eFinished,
         {Events::LevelWin.Name(), Events::LevelFinished.Name()}},
        {"win, then finish", false, {KeyCode::W}, CanvasState::eWin, {Events::LevelWin.Name()}},
        {"win twice",
         false,
         {KeyCode::W, KeyCode::W},
         CanvasState::eFinished,
         {Events::LevelWin.Name(), Events::LevelFinished.Name()}},
        {"lose", true, {KeyCode::L}, CanvasState::eLose, {Events::LevelLose.Name()}},
        {"lose then win", true, {KeyCode::L, KeyCode::W}, CanvasState::eLose, {Events::LevelLose.Name()}},
    };
    // All cases share one canvas, so each starts from the state the previous one ended in. The
    // start event therefore has to lead to ePlaying from eWaiting, eFinished, eWin and eLose
    // alike.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.triggerFinishLevelOnWin = c.finishOnWin;
        GlobalGameEvents::DispatchEvent(Events::StartLevel);
        // Read without a step in between: the canvas changes state during the dispatch.
        EXPECT_EQ(canvas.currentState, CanvasState::ePlaying);
        for (KeyCode key : c.keys) PressAndStep(key);
        EXPECT_EQ(canvas.currentState, c.state);
        EXPECT_EQ(Take(), c.events);
    }

    // Win and lose in the same frame: the win counts.
    GlobalGameEvents::DispatchEvent(Events::StartLevel);
    // Both keys go down before a single step, so the canvas sees them in the same frame. The win
    // setting is still on from the last case, which is why a finish event is expected after the
    // win.
    InputScript::KeyDown(KeyCode::W);
    InputScript::KeyDown(KeyCode::L);
    Step();
    // The outer parentheses keep the comma inside the braces from being read as a macro argument
    // separator.
    EXPECT_EQ(Take(), (Lines{Events::LevelWin.Name(), Events::LevelFinished.Name()}));

    // The first event arrives in eFinished, the second in eWaiting, where R left the canvas. Both
    // must lead to eFinal, in which W is ignored and R goes back to waiting.
    for (const GlobalEventStruct* end : {&Events::GoToNextLevel, &Events::LevelRestart}) {
        GlobalGameEvents::DispatchEvent(*end);
        EXPECT_EQ(canvas.currentState, CanvasState::eFinal);
        PressAndStep(KeyCode::W);
        EXPECT_EQ(canvas.currentState, CanvasState::eFinal);
        PressAndStep(KeyCode::R);
        EXPECT_EQ(canvas.currentState, CanvasState::eWaiting);
    }
}

TEST_F(SampleScenesTest, CanvasFillsTheLevelSliderOverItsDuration) {
    auto& panelObject = Make("LevelPanel");
    // Made inactive before the panel component is added, so the canvas has to find a panel that
    // was never active.
    panelObject.SetActive(false);
    auto& panel = panelObject.AddComponent<Quorvel::UI::DefaultLevelMenu::DefaultLevelPanel>();
    auto& slider = Make("Slider").AddComponent<Slider>();
    auto& levelSlider = Make("LevelSlider").AddComponent<Quorvel::UI::DefaultLevelSlider>();
    // Slider and panel are linked by hand here, but the canvas is given no panel: it must look
    // that up itself.
    levelSlider.slider = &slider;
    panel.levelSlider = &levelSlider;
    auto& canvas = Make("Canvas").AddComponent<SampleCanvas>();
    canvas.updateDuration = 0.5f;
    Step();
    GlobalGameEvents::DispatchEvent(Events::StartLevel);
    EXPECT_EQ(canvas.levelPanel.get(), &panel) << "found though inactive";
    // Fifteen frames fill half of the 0.5 s duration, which means 0.25 s, or about 1/60 s a frame.
    // The tolerance of 0.05 is worth 0.025 s, roughly a frame and a half either way.
    Step(15);
    EXPECT_NEAR(slider.value(), 0.5f, 0.05f);
    // Now 45 frames have passed, about 0.75 s and well beyond the duration, so the value must stop
    // at exactly 1 instead of running on to 1.5.
    Step(30);
    EXPECT_FLOAT_EQ(slider.value(), 1.f);
}

TEST_F(SampleScenesTest, SettingsAreReadByNameAndReported) {
    auto& retriever = Make("Retriever").AddComponent<SampleSettingsRetriever>();
    Step();
    EXPECT_EQ(retriever.characterJumpHeight, 2.f);
    EXPECT_EQ(retriever.characterLifePoint, 5);
    // The float 2.f is expected in the log as "2", without decimals.
    EXPECT_TRUE(console().Contains(LogType::Log, "characterJumpHeight = 2"));
    EXPECT_TRUE(console().Contains(LogType::Log, "characterLifePoint = 5"));
}

TEST_F(SampleScenesTest, InterfaceContainerTakesOnlyComponentsWithTheInterface) {
    auto& holder = Make("Holder");
    auto& base = holder.AddComponent<BaseComponent>();
    auto& other = holder.AddComponent<NotBaseComponent>();
    auto& container = holder.AddComponent<InterfaceContainer>();
    // A refusal is reported by the return value, and a container that was empty stays empty.
    EXPECT_FALSE(container.SetInterface(&other));
    EXPECT_EQ(container.GetInterface(), nullptr);
    EXPECT_TRUE(container.SetInterface(&base));
    ASSERT_NE(container.GetInterface(), nullptr);
    // Value() is called through the interface pointer, so this also shows that the stored
    // component was converted to the interface correctly.
    EXPECT_EQ(container.GetInterface()->Value(), 5);
    EXPECT_FALSE(container.SetInterface(&other));
    EXPECT_EQ(container.Interface.get(), &base) << "a refused component leaves the reference alone";
}

TEST_F(SampleScenesTest, MovingObjectCirclesTheOriginOnRealTimeAndSoundKeysNeedAnAudioManager) {
    auto& mover = Make("Mover").AddComponent<MovingObject>();
    auto& audio = Make("Audio").AddComponent<SampleAudio>();
    audio.movingObject = &mover.gameObject();
    for (int frame = 0; frame < 3; ++frame) {
        Step(20);
        // The position follows from the clock alone: at t = 0 it would be (0, 0, 5), a quarter
        // turn later (5, 0, 0). The object covers 5 units a second, so a tolerance of 1e-4 leaves
        // about 20 microseconds between the time the frame used and the time read here.
        const float t = Time::realtimeSinceStartup();
        const Vector3 p = mover.transform().position();
        EXPECT_NEAR(p.x, 5.f * std::sin(t), 1e-4f);
        EXPECT_NEAR(p.z, 5.f * std::cos(t), 1e-4f);
        EXPECT_EQ(p.y, 0.f);
    }
    for (KeyCode key : {KeyCode::M, KeyCode::L, KeyCode::P, KeyCode::O, KeyCode::I, KeyCode::J})
        PressAndStep(key);
    // The console is not cleared in this test, so both counts cover the movement frames as well as
    // the six keys.
    EXPECT_EQ(console().Count(LogType::Warning), 0) << "without an audio manager the keys do nothing";
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

}  // namespace
}  // namespace Engine::Testing
