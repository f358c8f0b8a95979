/*
 * Steps through the build's scenes, from Start or from a button click. LoadNextScene requests the
 * unload and the load and returns at once; Update then polls the operation and makes the new scene
 * active once it is done. currentSceneIndex moves when the load is requested, so it can name a
 * scene that is still loading.
 */
#include "Game/Debug/SceneSwitcher.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Button.h"
#include "Game/World/PlayerInterface.h"

// Game/DevelopmentTools.h lists these same strings, so a rename has to be made in both places.
ENGINE_REGISTER_TYPE(Dev::SceneSwitcher, Engine::Behaviour, "Dev.SceneSwitcher")
ENGINE_REGISTER_TYPE(Dev::SceneSwitcherButton, Engine::Behaviour, "Dev.SceneSwitcherButton")
ENGINE_REGISTER_TYPE(Dev::ForceEventButton, Engine::Behaviour, "Dev.ForceEventButton")

namespace Dev {

bool SceneSwitcher::Loading() const {
    return loadingOperation && !loadingOperation->isDone();
}

void SceneSwitcher::LoadNextScene() {
    // A request made during a load is dropped, not queued.
    if (Loading()) {
        Engine::Console::LogWarning("Already loading a scene", &gameObject());
        return;
    }
    // The engine refuses, with a logged error, to unload a scene that is not loaded or the only one.
    const std::string current = Engine::SceneManager::GetScenePathByBuildIndex(currentSceneIndex);
    if (!current.empty()) Engine::SceneManager::UnloadSceneAsync(current);
    const int count = Engine::SceneManager::sceneCountInBuildSettings();
    if (count <= 0) return;
    // With 4 scenes, startIndex 1 and current index 3, (3 + 1) % 4 gives 0, which is raised to 1:
    // the wrap skips the scenes below startIndex.
    int next = (currentSceneIndex + 1) % count;
    if (next < startIndex) next = startIndex;
    currentSceneIndex = next;
    const auto mode =
        sceneMode == SceneMode::Single ? Engine::LoadSceneMode::Single : Engine::LoadSceneMode::Additive;
    loadingOperation = Engine::SceneManager::LoadSceneAsync(next, mode);
    if (loadingOperation) loadingOperation->SetAllowSceneActivation(true);
    activatePending = activateScene && loadingOperation;
}

void SceneSwitcher::Update() {
    if (!activatePending || !loadingOperation || !loadingOperation->isDone()) return;
    // Cleared before the lookup, so activation is tried once per load even when no scene is found.
    activatePending = false;
    if (Engine::Scene* scene = Engine::SceneManager::GetSceneByBuildIndex(currentSceneIndex))
        Engine::SceneManager::SetActiveScene(*scene);
}

void SceneSwitcher::Start() {
    if (loadOnStart && sceneMode == SceneMode::Additive) LoadNextScene();
    if (dontDestroyOnLoad) Engine::DontDestroyOnLoad(&gameObject());
}

void SceneSwitcher::SwitchScene() {
    if (SceneSwitcher* switcher = Engine::FindObjectOfType<SceneSwitcher>()) switcher->LoadNextScene();
}

void SceneSwitcherButton::Start() {
    if (auto* button = gameObject().GetComponent<Engine::Button>())
        button->onClick.Add(this, [] { SceneSwitcher::SwitchScene(); });
}

void ForceEventButton::Start() {
    // The name is read through this at each click, so a later change to eventName takes effect.
    if (auto* button = gameObject().GetComponent<Engine::Button>())
        button->onClick.Add(this, [this] { PlayerInterface::TriggerEvent(eventName); });
}

}  // namespace Dev
