/*
 * Checks how scenes are loaded, unloaded and announced, mainly by the order in which things
 * happen. Probe components and the two scene event handlers write lines into one shared journal,
 * and tests compare it with the expected sequence. Scene files come from the fixtures folder,
 * whose build list holds Town, Forest and Cave at indices 0 to 2. A test requests a change, steps
 * frames to let it take effect, and then reads the journal and the manager's state. The journal is
 * cleared before the part of interest, so that lines from the preparation do not count.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scenes/SceneManager.h"
#include "Tests/Testing/World.h"

namespace SceneTests {

// One list for the whole process, created on first use. It outlives the individual tests, so the
// fixture has to empty it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Probe : public Engine::Behaviour {
public:
    // Set from the scene file; Bard has it on, as its move to the survivors' scene shows.
    bool survive = false;
    void Awake() override {
        // Logged before the object is marked as a survivor, because that moves it to another scene
        // and the line would then name the wrong one.
        Journal().push_back(gameObject().name() + ".Awake in " + gameObject().scene()->name());
        if (survive) Engine::DontDestroyOnLoad(this);
    }
    void Start() override { Journal().push_back(gameObject().name() + ".Start"); }
    void OnDestroy() override { Journal().push_back(gameObject().name() + ".OnDestroy"); }
    BOOST_DESCRIBE_CLASS(Probe, (Engine::Behaviour), (survive), (), ())
};

}  // namespace SceneTests

ENGINE_REGISTER_TYPE(SceneTests::Probe, Engine::Behaviour, "Tests.Scenes.Probe")

namespace Engine::Testing {
namespace {

using SceneTests::Journal;

class SceneManagerTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Resources::SetAssetsRoot(Engine::Testing::FixturesOf("Engine/Scenes"));
        Journal().clear();
        // Listens after the base set-up and writes into the same journal as the probes, so
        // callbacks and events can be compared in one sequence.
        SceneManager::sceneLoaded.Add([](Scene& scene, LoadSceneMode mode) {
            Journal().push_back("loaded " + scene.name() +
                                (mode == LoadSceneMode::Single ? " single" : " additive"));
        });
        SceneManager::sceneUnloaded.Add(
            [](const Scene& scene) { Journal().push_back("unloaded " + scene.name()); });
    }
};

TEST_F(SceneManagerTest, BuildListAnswersNamesPathsAndIndices) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(1), "Assets/Scenes/Forest.scene.json");
    // The valid indices are 0 to 2; one past the end gives an empty path.
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(3), "");
    EXPECT_EQ(SceneManager::GetBuildIndexByScenePath("Assets/Scenes/Cave.scene.json"), 2);
    EXPECT_EQ(SceneManager::SceneNameFromPath("Assets/Scenes/Forest.scene.json"), "Forest");

    SceneManager::LoadScene("Swamp");
    EXPECT_TRUE(
        console().Contains(LogType::Error, "Scene 'Swamp' cannot be loaded: it is not in the build list"));
    // Replaces the list instead of adding to it, so Forest moves from index 1 to 0.
    SceneManager::SetBuildScenes({"Assets/Scenes/Forest.scene.json"});
    EXPECT_EQ(SceneManager::GetBuildIndexByScenePath("Assets/Scenes/Forest.scene.json"), 0);
}

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsSurvivorsAndNotifiesInOrder) {
    // Belongs to the initial scene, Main, and carries no probe, so its removal leaves no line in
    // the journal.
    Make("Leftover");
    SceneManager::LoadScene("Town");
    Step();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"unloaded Main", "Mayor.Awake in Town", "Bard.Awake in Town",
                                        "loaded Town single", "Mayor.Start", "Bard.Start"}))
        << "the old scene goes first; the new one wakes whole, then is announced, then starts";
    Scene& town = SceneManager::GetActiveScene();
    EXPECT_EQ(town.name(), "Town");
    EXPECT_EQ(town.path(), "Assets/Scenes/Town.scene.json");
    EXPECT_EQ(town.buildIndex(), 0);
    EXPECT_EQ(SceneManager::sceneCount(), 1) << "the survivors' scene is not counted";
    // Surviving moves the object out of Town into a scene of its own, which is why the count above
    // is still 1.
    EXPECT_EQ(GameObject::Find("Bard")->scene(), &SceneRegistry::Survivors());

    Journal().clear();
    SceneManager::LoadScene(1);
    Step();
    // Objects are destroyed before their scene is announced as unloaded, and both come before the
    // new scene wakes. Bard has no OnDestroy line because it no longer belongs to Town.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Mayor.OnDestroy", "unloaded Town", "Wolf.Awake in Forest",
                                                   "loaded Forest single", "Wolf.Start"}));
    EXPECT_NE(GameObject::Find("Bard"), nullptr) << "survivors outlive single loads";
    EXPECT_EQ(SceneManager::GetSceneByName("Town"), nullptr);
    // GetSceneAt counts loaded scenes while the build index counts the build list: Forest is 0 in
    // one and 1 in the other.
    EXPECT_EQ(SceneManager::GetSceneAt(0), SceneManager::GetSceneByBuildIndex(1));
}

TEST_F(SceneManagerTest, AdditiveLoadAndAsyncUnloadKeepTheActiveScene) {
    SceneManager::LoadScene("Town");
    Step();
    SceneManager::LoadScene("Forest", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Town");
    ASSERT_NE(SceneManager::GetSceneByPath("Assets/Scenes/Forest.scene.json"), nullptr);
    // Forest is made active on purpose, so that unloading it forces the manager to choose another
    // active scene.
    EXPECT_TRUE(SceneManager::SetActiveScene(*SceneManager::GetSceneByName("Forest")));

    Journal().clear();
    AsyncOperationHandle unload = SceneManager::UnloadSceneAsync("Forest");
    ASSERT_NE(unload, nullptr);
    bool completed = false;
    // The callback runs during the Step below, while the captured local is still alive. It sees
    // the operation as already done.
    unload->completed.Add([&](AsyncOperation& op) {
        completed = op.isDone();
        Journal().push_back("unload completed");
    });
    EXPECT_FALSE(unload->isDone());
    Step();
    EXPECT_TRUE(completed);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Wolf.OnDestroy", "unloaded Forest", "unload completed"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Town") << "the active scene falls back to a loaded one";

    // Forest is no longer loaded, so there is nothing to wait for and no handle is returned.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Forest"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Town"), nullptr) << "the last scene stays";
    EXPECT_TRUE(
        console().Contains(LogType::Error, "Scene 'Town' cannot be unloaded: it is the only loaded scene"));
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndHoldsActivationAtNinetyPercent) {
    SceneManager::LoadScene("Town");
    Step();
    Journal().clear();

    AsyncOperationHandle load = SceneManager::LoadSceneAsync("Forest", LoadSceneMode::Additive);
    ASSERT_NE(load, nullptr);
    // Set before the first Step, so the load cannot activate before the hold is in place.
    load->SetAllowSceneActivation(false);
    load->completed.Add([](AsyncOperation&) { Journal().push_back("load completed"); });
    std::vector<float> progress{load->progress()};
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        progress.push_back(load->progress());
    }
    // One sample before any frame and one after each of four. Reading takes the first two frames,
    // and then the value stays at 0.9 for as long as activation is withheld.
    EXPECT_EQ(progress, (std::vector<float>{0.f, 0.5f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(Journal().empty()) << "nothing of the scene exists while it is held";
    EXPECT_EQ(SceneManager::GetSceneByName("Forest"), nullptr);

    load->SetAllowSceneActivation(true);
    // One more frame is enough, since only activation is left. Waking and the loaded event come
    // before the operation completes, and Start runs after that.
    Step();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Wolf.Awake in Forest", "loaded Forest additive",
                                                   "load completed", "Wolf.Start"}));
}

TEST_F(SceneManagerTest, AsyncLoadsRunOneAfterAnotherAndAMissingFileCompletesWithAnError) {
    SceneManager::LoadScene("Town");
    Step();
    Journal().clear();
    // Cave is in the build list, so the request is accepted, but its file does not exist. The
    // failed load still completes, which lets the queue move on.
    AsyncOperationHandle cave = SceneManager::LoadSceneAsync("Cave", LoadSceneMode::Additive);
    AsyncOperationHandle forest = SceneManager::LoadSceneAsync("Forest", LoadSceneMode::Additive);
    Step();
    EXPECT_TRUE(cave->isDone());
    EXPECT_TRUE(console().Contains(LogType::Error, "Scene file 'Assets/Scenes/Cave.scene.json' not found"));
    EXPECT_EQ(forest->progress(), 0.f) << "the next load waits its turn";
    // Forest has the queue to itself now and needs two frames when nothing holds back its
    // activation. With Town that makes two scenes; Cave added none.
    Step(2);
    EXPECT_TRUE(forest->isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

}  // namespace
}  // namespace Engine::Testing
