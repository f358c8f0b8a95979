#pragma once
// Developer scene tools: a switcher that loads the next scene of the build (unloading the one it stood
// on), a button that asks it to, and a button that raises an interface event by name.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Scenes/AsyncOperation.h"
#include "Engine/Scenes/SceneManager.h"

namespace Dev {

class SceneSwitcher : public Engine::Behaviour {
public:
    // The engine's load modes, as authored.
    enum class SceneMode { Single = 0, Additive = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(SceneMode, Single, Additive)

    // Authored.
    int startIndex = 0;
    SceneMode sceneMode = SceneMode::Additive;
    bool loadOnStart = true;
    bool activateScene = true;
    bool dontDestroyOnLoad = false;

    int CurrentSceneIndex() const { return currentSceneIndex; }
    bool Loading() const;
    void LoadNextScene();
    // The first switcher of the scene loads the next scene.
    static void SwitchScene();

protected:
    void Start() override;
    void Update() override;

private:
    int currentSceneIndex = 0;
    Engine::AsyncOperationHandle loadingOperation;
    bool activatePending = false;

    BOOST_DESCRIBE_CLASS(SceneSwitcher, (Engine::Behaviour),
                         (startIndex, sceneMode, loadOnStart, activateScene, dontDestroyOnLoad), (), ())
};

class SceneSwitcherButton : public Engine::Behaviour {
protected:
    void Start() override;

    BOOST_DESCRIBE_CLASS(SceneSwitcherButton, (Engine::Behaviour), (), (), ())
};

class ForceEventButton : public Engine::Behaviour {
public:
    std::string eventName;  // authored

protected:
    void Start() override;

    BOOST_DESCRIBE_CLASS(ForceEventButton, (Engine::Behaviour), (eventName), (), ())
};

}  // namespace Dev
