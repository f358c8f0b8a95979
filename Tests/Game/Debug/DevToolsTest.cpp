// Developer tools: present in development builds, left out of the others without breaking the scenes
// that name them; the developer upgrade holder; the scene switcher and the event button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Data/LeftOutTypes.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/UI/Button.h"
#include "Game/Debug/DevUprgadeManager.h"
#include "Game/Debug/SceneSwitcher.h"
#include "Game/DevelopmentTools.h"
#include "Game/World/PlayerInterface.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::LogType;
using Engine::SceneManager;

// Loads fixture scenes and drives the developer components in them, then reads the console, the
// loaded scenes and the objects found. SetUp points the assets root at the fixtures of this
// folder, so scene paths and build indices resolve there. The scene tests need one or more Steps
// after a load before its result can be read.
class DevToolsTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        Engine::Resources::SetAssetsRoot(Engine::Testing::FixturesOf("Game/Debug"));
    }
    // Names come in load order, which the switcher test compares, so a scene that was refused its
    // unloading shows up in front of the new one.
    static std::vector<std::string> LoadedScenes() {
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            names.push_back(SceneManager::GetSceneAt(i)->name());
        return names;
    }
};

TEST_F(DevToolsTest, EveryDevelopmentTypeIsRegisteredHereAndDeclaredLeftOutForOtherBuilds) {
    // Each name has to be in both lists: registered, so that this build can create the type, and
    // declared as left out, so that a build without it can tell a known absence from an unknown
    // name.
    for (std::string_view name : DevelopmentTools::kTypeNames) {
        EXPECT_NE(Engine::TypeRegistry::Find(name), nullptr) << name;
        EXPECT_TRUE(Engine::LeftOutTypes::Contains(name)) << name;
    }
}

TEST_F(DevToolsTest, ASceneNamingALeftOutTypeLoadsWithoutItAndOneWarning) {
    // Declared before the load, because the type's absence is judged while the scene is being
    // read.
    Engine::LeftOutTypes::Declare("Testing.AbsentTool");
    SceneManager::LoadScene("Assets/Scenes/Tools.scene.json");
    Step();
    EXPECT_EQ(console().Messages(LogType::Error), std::vector<std::string>{});
    const auto warnings = console().Messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Testing.AbsentTool is left out of this build"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("Tools.scene.json"), std::string::npos) << "the warning names the file";
    Engine::GameObject* cheats = Engine::GameObject::Find("Cheats");
    ASSERT_NE(cheats, nullptr) << "the object stays, without the component";
    EXPECT_NE(Engine::FindObjectOfType<Dev::SceneSwitcher>(), nullptr) << "the objects after it load too";
}

TEST_F(DevToolsTest, UpgradeHolderIsCreatedOnFirstUseAndKeptAfterwards) {
    DevUprgadeManager& first = DevUprgadeManager::Get();
    EXPECT_EQ(first.gameObject().name(), "Generated_DevUpgradeManager");
    // The change is made through the first reference and read through the second, so a holder that
    // was made anew would show its start value of 0.
    first.projectileSpeedUpgrade += 0.5f;
    DevUprgadeManager& again = DevUprgadeManager::Get();
    EXPECT_EQ(&again, &first);
    EXPECT_FLOAT_EQ(again.projectileSpeedUpgrade, 0.5f);
    EXPECT_EQ(Engine::FindObjectsOfType<DevUprgadeManager>().size(), 1u);
}

TEST_F(DevToolsTest, SwitcherUnloadsItsSceneLoadsTheNextAndRefusesASecondLoadMeanwhile) {
    struct Case {
        int startIndex;
        std::string loaded;
        int index;
    };
    // Starting at index 0 the switcher moves on to 1, Arena. Starting at 2 it ends on 2, Field,
    // and does not go back to 0.
    for (const Case& c : std::vector<Case>{{0, "Arena", 1}, {2, "Field", 2}}) {
        SCOPED_TRACE(c.loaded);
        // Loaded scenes would carry over into the next case, so each one begins with a fresh
        // world.
        TearDown();
        SetUp();
        SceneManager::LoadScene(0);
        Step();
        Dev::SceneSwitcher* switcher = nullptr;
        {
            // The switcher acts on its fields as soon as it starts, so its waking waits until both
            // are set.
            Engine::Lifecycle::DeferWake wait;
            switcher = &Make("Switcher").AddComponent<Dev::SceneSwitcher>();
            switcher->startIndex = c.startIndex;
            switcher->dontDestroyOnLoad = true;
        }
        Step();  // starts: the first load unloads build index 0, the only scene, which the engine refuses
        EXPECT_TRUE(console().Contains(LogType::Error, "cannot be unloaded: it is the only loaded scene"));
        EXPECT_EQ(switcher->CurrentSceneIndex(), c.index);
        ASSERT_TRUE(switcher->Loading());
        // Called while the first load is still running: it warns and leaves the index alone, so no
        // scene is skipped once the load is done.
        switcher->LoadNextScene();
        EXPECT_TRUE(console().Contains(LogType::Warning, "Already loading a scene"));
        EXPECT_EQ(switcher->CurrentSceneIndex(), c.index);
        // The load is spread over several frames; four are enough for it to finish here.
        Step(4);
        EXPECT_FALSE(switcher->Loading());
        // Hub is still there because its unloading was refused above, but the new scene has become
        // the active one.
        EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Hub", c.loaded}));
        EXPECT_EQ(SceneManager::GetActiveScene().name(), c.loaded);
    }
}

TEST_F(DevToolsTest, EventButtonRaisesItsInterfaceEventOnClick) {
    std::vector<std::string> raised;
    Engine::GameObject& pause = Make("Pause");
    PlayerInterface::RegisterInterfaceEvent(
        "LevelPause", &pause, [&raised](const InterfaceEvent&) { raised.push_back("LevelPause"); });
    // The plain button and the component that raises the event sit on the same object. The Step
    // below lets the latter start before the click is raised.
    auto& button = pause.AddComponent<Engine::Button>();
    pause.AddComponent<Dev::ForceEventButton>().eventName = "LevelPause";
    Step();
    button.onClick.Raise();
    EXPECT_EQ(raised, (std::vector<std::string>{"LevelPause"}));
}

}  // namespace
