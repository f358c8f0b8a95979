#pragma once
// Base of a scene-wide manager that runs a level-based game over the global game-event bus: it starts the
// game, loads the level scene beside the others, announces the loaded level, and restarts the level or moves
// to the next one, unloading the old scene and loading the new. A game fills the empty hooks.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Quorvel::Game {

class IGameManager : public SingletonBehaviour<IGameManager> {
public:
    enum class ESceneConfiguration : int32_t { eSingleLevelLoop = 0, eLevelList = 1, eNone = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(ESceneConfiguration, eSingleLevelLoop, eLevelList, eNone)

    struct LevelList {
        enum class EIndexLimit : int32_t { eClamp = 0, eMod = 1, eNone = 2 };
        BOOST_DESCRIBE_NESTED_ENUM(EIndexLimit, eClamp, eMod, eNone)

        EIndexLimit indexLimitManagement = EIndexLimit::eMod;
        std::vector<std::string> levelSceneList;

        int Length() const { return static_cast<int>(levelSceneList.size()); }
        int GetIndex(int index) const;
        // The empty text when the index falls outside the list.
        std::string GetSceneName(int index) const;

        BOOST_DESCRIBE_CLASS(LevelList, (), (indexLimitManagement, levelSceneList), (), ())
    };

    // Authored.
    bool autoConnectToEvents = true;
    bool autoStartLevelWhenGameStarted = false;
    bool callOnStartGameAutomatic = false;
    ESceneConfiguration sceneConfiguration = ESceneConfiguration::eSingleLevelLoop;
    bool reloadLevelSceneOnRestart = true;
    std::string levelSceneName = "LevelScene";
    LevelList levelSceneList;

    std::string GetSceneName() const;
    void OnEndGame() { EndGame(); }

    // The registered manager as a T; null when none is registered. A manager of another type is a programming
    // error and throws.
    template <class T>
    static T* CastInstance() {
        return InstanceAs<T>();
    }

    virtual int GetLevelNumber() { return -1; }
    virtual int GetUserScore() { return -1; }

    void Start() override;

protected:
    virtual void StartLevel() {}
    virtual void RestartLevel() {}
    virtual void StartGame() {}
    virtual void NextLevel() {}
    virtual void OnStartGameManager() {}
    virtual void EndGame() {}
    virtual void OnLevelLoaded() {}

    void SingletonAwake() override;
    void SingletonDestroy() override;

    int32_t levelSceneIndex = 0;

private:
    void OnStartGame();
    void PostStartGame();
    void OnStartLevel() { StartLevel(); }
    void OnRestartLevel();
    void OnNextLevel();
    void LevelLoadedHandler() { OnLevelLoaded(); }
    // Loads the scene beside the others; once the next load completes, makes it active and runs `then`.
    void LoadLevelScene(const std::string& sceneName, void (IGameManager::*then)());
    void AnnounceLevelLoaded();

    Engine::EventToken loadingCallback{};

    BOOST_DESCRIBE_CLASS(IGameManager, (SingletonBehaviour<IGameManager>),
                         (autoConnectToEvents, autoStartLevelWhenGameStarted, callOnStartGameAutomatic,
                          sceneConfiguration, reloadLevelSceneOnRestart, levelSceneName, levelSceneList),
                         (), ())
};

}  // namespace Quorvel::Game
