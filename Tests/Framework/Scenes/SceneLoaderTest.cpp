/*
 * Drives the scene loader through additive loads, unloads and queries in a simulated world,
 * checking which of its four events are raised, in what order, and whether Level1's object exists
 * at that moment. The fixture sends every event through Note into one log, and a test acts, steps
 * frames and drains that log with Take to compare exact sequences. The later tests cover upload
 * and frame rate settings, which components write to engine-wide state as they wake. That is why
 * two of them fill in the fields on an inactive object and only then activate it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/SystemInfo.h"
#include "Engine/Rendering/QualitySettings.h"
#include "Engine/Resources/Resources.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/GameQualitySettings.h"
#include "Z_External/QuorvelFramework/Scenes/SceneManager.h"

namespace Engine::Testing {
namespace {

using Lines = std::vector<std::string>;
using Loader = Quorvel::SceneManager;

// Menu is the first scene; Level1 and Level2 are loaded beside it. Every scene holds one object
// named after it ("Level1Root").
class SceneLoaderTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // The assets root has to point at the fixtures before Menu is asked for by name.
        Resources::SetAssetsRoot(FixturesOf("Framework/Scenes"));
        Engine::SceneManager::LoadScene("Menu");
        Step();
        loader = &Make("Loader").AddComponent<Loader>();
        // The events belong to the loader class, not to this instance, so these handlers would
        // stay subscribed after the test and call into a dead fixture. The order of the tokens
        // matters, because TearDown removes them by index.
        tokens = {Loader::OnSceneStartLoad.Add([this] { Note("StartLoad"); }),
                  Loader::OnSceneLoaded.Add([this] { Note("Loaded"); }),
                  Loader::OnSceneStartUnload.Add([this] { Note("StartUnload"); }),
                  Loader::OnSceneUnloaded.Add([this] { Note("Unloaded"); })};
    }
    void TearDown() override {
        Loader::OnSceneStartLoad.Remove(tokens[0]);
        Loader::OnSceneLoaded.Remove(tokens[1]);
        Loader::OnSceneStartUnload.Remove(tokens[2]);
        Loader::OnSceneUnloaded.Remove(tokens[3]);
        World::TearDown();
    }
    // Each event with whether Level1's object exists at that moment.
    void Note(const std::string& what) {
        // The suffix shows timing: a plain "Unloaded" proves that the object was already gone when
        // the event was raised.
        events.push_back(what + (GameObject::Find("Level1Root") ? " (Level1 there)" : ""));
    }
    // Empties the log as it returns it, so the next comparison sees only what happened since.
    Lines Take() { return std::exchange(events, {}); }

    Loader* loader = nullptr;
    std::vector<EventToken> tokens;
    Lines events;
};

TEST_F(SceneLoaderTest, AnAsyncLoadTellsItsStartThenItsEndAndRefusesASecondMeanwhile) {
    EXPECT_EQ(loader->CurrentLoadingPercentage(), 0.f) << "nothing loaded yet";
    loader->LoadSceneAsync("Level1", LoadSceneMode::Additive);
    // The refused call must leave no trace but the error: a second StartLoad would show in the log
    // compared below.
    loader->LoadSceneAsync("Level2", LoadSceneMode::Additive);
    EXPECT_TRUE(
        console().Contains(LogType::Error, "Unable to load asynchronous scene, (already loading a scene)"));
    EXPECT_EQ(Take(), (Lines{"StartLoad"}));
    EXPECT_TRUE(loader->IsLoadingScene());
    std::vector<float> progress;
    // The cap of five frames turns a load that never ends into a failed expectation instead of a
    // hang. Progress is read after each step, so the last sample comes from the frame in which the
    // load ended.
    for (int frame = 0; frame < 5 && loader->IsLoadingScene(); ++frame) {
        Step();
        progress.push_back(loader->CurrentLoadingPercentage());
    }
    EXPECT_FALSE(loader->IsLoadingScene());
    EXPECT_EQ(progress.back(), 1.f);
    EXPECT_EQ(Take(), (Lines{"Loaded (Level1 there)"}));
    EXPECT_TRUE(Loader::IsSceneLoaded("Level1"));
    // With true as second argument the scene is looked up by its asset path instead of its name.
    EXPECT_TRUE(Loader::IsSceneLoaded("Assets/Scenes/Level1.scene.json", true));
    EXPECT_FALSE(Loader::IsSceneLoaded("level1")) << "names compare exactly";
    // Menu and Level1: an additive load keeps the scene that was there.
    EXPECT_EQ(Loader::GetSceneLoadedCount(), 2);

    loader->LoadSceneAsync("Level2", LoadSceneMode::Additive);
    EXPECT_EQ(Take(), (Lines{"StartLoad (Level1 there)"})) << "a finished load lets the next one start";

    loader->ActivateLoadingScene();
    EXPECT_TRUE(console().Contains(LogType::Error, "Unable to activate scene, (no scene loading)"));
}

TEST_F(SceneLoaderTest, ASyncLoadTellsItsEndOnceTheSceneExists) {
    loader->LoadSceneSync("Level1", LoadSceneMode::Additive);
    // Even the synchronous load only announces its start inside the call. Level1Root is not there
    // yet, hence no suffix, and the end follows one frame later.
    EXPECT_EQ(Take(), (Lines{"StartLoad"}));
    Step();
    EXPECT_EQ(Take(), (Lines{"Loaded (Level1 there)"}));
    Step();
    EXPECT_TRUE(Take().empty()) << "told once";
}

TEST_F(SceneLoaderTest, UnloadsTellTheirEndBeforeTheCallbackAndIgnoreSceneNotLoaded) {
    loader->LoadSceneSync("Level1", LoadSceneMode::Additive);
    Step();
    // Drops the events of the preparing load, so that only unloads are compared from here on.
    Take();
    bool called = false;
    // A scene that is not loaded raises no event and never runs its callback. The flag is checked
    // after the frames below, which would also catch a late call.
    loader->UnloadSceneAsync("Nowhere", [&] { called = true; });
    EXPECT_TRUE(Take().empty());
    // The callback writes to the same log as the events, which makes its place after Unloaded
    // comparable.
    loader->UnloadSceneAsync("Level1", [&] { events.push_back("callback"); });
    loader->UnloadSceneAsync("Menu");
    EXPECT_TRUE(console().Contains(LogType::Error,
                                   "Unable to unload asynchronous scene, (already unloading a scene)"));
    EXPECT_TRUE(loader->IsUnloadingScene());
    Step(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(Take(), (Lines{"StartUnload (Level1 there)", "Unloaded", "callback"}));
}

TEST_F(SceneLoaderTest, LoadAndUnloadMayRunTogether) {
    loader->LoadSceneSync("Level1", LoadSceneMode::Additive);
    Step();
    Take();
    loader->UnloadSceneAsync("Level1");
    // Loading and unloading are guarded separately: each refuses a second operation of its own
    // kind, but neither blocks the other.
    loader->LoadSceneAsync("Level2", LoadSceneMode::Additive);
    EXPECT_TRUE(loader->IsUnloadingScene());
    EXPECT_TRUE(loader->IsLoadingScene());
    Step(5);
    EXPECT_TRUE(Loader::IsSceneLoaded("Level2"));
    EXPECT_FALSE(Loader::IsSceneLoaded("Level1"));
}

TEST_F(SceneLoaderTest, ActiveSceneAndBuildQueries) {
    loader->LoadSceneSync("Level1", LoadSceneMode::Additive);
    Step();
    // False means the text is a scene name, true that it is an asset path.
    loader->SetSceneActive("Level1", false);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Level1");
    loader->SetSceneActive("Assets/Scenes/Menu.scene.json", true);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Menu");
    loader->SetSceneActive("Nowhere", false);
    // A null name, like the unknown one before it, is ignored without an error.
    loader->SetSceneActive(nullptr);
    EXPECT_EQ(console().Count(LogType::Error), 0);
    // Level2 is not loaded here, so this asks about the scenes in the build list, not the open
    // ones.
    EXPECT_TRUE(Loader::SceneExist("Level2"));
    EXPECT_FALSE(Loader::SceneExist("Level3"));
    EXPECT_EQ(Loader::RetrieveAllBuildedScenesPath(),
              (Lines{"Assets/Scenes/Menu.scene.json", "Assets/Scenes/Level1.scene.json",
                     "Assets/Scenes/Level2.scene.json"}));
}

TEST_F(SceneLoaderTest, UploadSettingsAreAppliedWhenAskedOnly) {
    EXPECT_EQ(QualitySettings::asyncUploadTimeSlice(), 2);
    EXPECT_FALSE(QualitySettings::asyncUploadPersistentBuffer()) << "the loader's own defaults";
    // The fixture's loader goes first, so that only the second one could still change the 5 set
    // below.
    Destroy(*loader);
    Step();
    QualitySettings::SetAsyncUploadTimeSlice(5);
    GameObject& other = Make("Other");
    other.SetActive(false);
    auto& second = other.AddComponent<Loader>();
    second.applySettings = false;
    // A value unlike both 2 and 5, so it would be recognised if the loader applied it on waking in
    // spite of the flag.
    second.asyncLoadSliceTime = 9;
    other.SetActive(true);
    EXPECT_EQ(QualitySettings::asyncUploadTimeSlice(), 5);
}

class FramerateSettingsTest : public World {};

TEST_F(FramerateSettingsTest, ThePlatformsFirstEntryIsApplied) {
    Application::SetPlatform(RuntimePlatform::Android);
    GameObject& object = Make("Quality");
    object.SetActive(false);
    auto& settings = object.AddComponent<Quorvel::GameQualitySettings>();
    // Each entry pairs a platform number with a rate. Two entries match Android, and the first one
    // wins, giving 90 and not 30.
    settings.platformSettings = {{11, 90}, {8, 120}, {11, 30}};
    object.SetActive(true);
    EXPECT_EQ(Application::targetFrameRate(), 90);
    EXPECT_EQ(QualitySettings::vSyncCount(), 1);
    // A lookup that misses still returns readable settings, here with a rate of 120, so callers
    // have to ask IsValid before using them.
    EXPECT_FALSE(settings.FindSettings(13).IsValid());
    EXPECT_EQ(settings.FindSettings(13).framerateTarget, 120);
}

TEST_F(FramerateSettingsTest, APlatformWithoutEntryChangesNothing) {
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    // The leading colons pick the class in the global namespace, a different one from
    // Quorvel::GameQualitySettings.
    Make("Quality").AddComponent<::GameQualitySettings>();
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(console().lines().size(), 0u);
}

TEST_F(FramerateSettingsTest, ANegativeRateAsksForThePlatformDefaultAndARefusedRateIsReported) {
    Quorvel::GameQualitySettings::SetTargetFramerate(-30);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(console().Count(LogType::Warning), 0) << "the default pace is what was asked for";

    // The platform has no rate 0: it falls back to its default and both classes say so, each its own way.
    SystemInfo::SetDeviceName("Pixel");
    SystemInfo::SetDeviceType(DeviceType::Handheld);
    Quorvel::GameQualitySettings::SetTargetFramerate(0);
    ::GameQualitySettings::SetTargetFramerate(0);
    // Messages are read in call order: index 0 belongs to the Quorvel class, index 1 to the global
    // one, whose text joins device name and type as "Pixel-Handheld".
    const auto warnings = console().Messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("<GameQualitySettings>"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[1], "Framerate 0 for the device Pixel-Handheld not supported set the framerate to -1");
}

}  // namespace
}  // namespace Engine::Testing
