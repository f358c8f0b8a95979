/*
 * Drives the level flow from bus events. Starting the game runs the `StartGame` hook, makes sure
 * the level scene is loaded and active, announces `LevelLoaded` and may then dispatch
 * `StartLevel`. Restart and next level run their hook first, then unload and load scenes and
 * announce again. Loading is asynchronous, so whatever must follow it is passed to
 * `LoadLevelScene` as a member function. Without a valid scene manager, or with `eNone`, the scene
 * steps are skipped.
 */
#include "Z_External/QuorvelFramework/Game/IGameManager.h"

#include <memory>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"
#include "Z_External/QuorvelFramework/Scenes/SceneManager.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/DefaultStartMenuPanel.h"

ENGINE_REGISTER_TYPE(Quorvel::Game::IGameManager, Engine::Behaviour, "Quorvel.Game.IGameManager")

namespace Quorvel::Game {

using Events = GlobalEvent::Game;

// With three scenes, `eClamp` turns 5 into 2 and -1 into 0, `eMod` turns 5 into 2 and 3 into 0,
// and `eNone` returns the index untouched. The empty-list test in `eMod` avoids a division by
// zero; clamping an empty list gives -1 or 0, neither of which is a valid position.
int IGameManager::LevelList::GetIndex(int index) const {
    switch (indexLimitManagement) {
        case EIndexLimit::eClamp:
            return index < 0 ? 0 : std::min(index, Length() - 1);
        case EIndexLimit::eMod:
            return levelSceneList.empty() ? index : index % Length();
        case EIndexLimit::eNone:
            break;
    }
    return index;
}

std::string IGameManager::LevelList::GetSceneName(int index) const {
    const int at = GetIndex(index);
    // The range check is still needed after `GetIndex`, which can return a position outside the
    // list under `eNone` or when the list is empty.
    return at >= 0 && at < Length() ? levelSceneList[static_cast<size_t>(at)] : std::string();
}

std::string IGameManager::GetSceneName() const {
    switch (sceneConfiguration) {
        case ESceneConfiguration::eSingleLevelLoop:
            return levelSceneName;
        case ESceneConfiguration::eLevelList:
            return levelSceneList.GetSceneName(levelSceneIndex);
        case ESceneConfiguration::eNone:
            break;
    }
    return {};
}

void IGameManager::SingletonAwake() {
    // `SingletonDestroy` reads the same flag to decide whether to unregister, so it must not
    // change while the manager is alive.
    if (!autoConnectToEvents) return;
    GlobalGameEvents::RegisterEvent(Events::StartGame, this, &IGameManager::OnStartGame);
    GlobalGameEvents::RegisterEvent(Events::StartLevel, this, &IGameManager::OnStartLevel);
    GlobalGameEvents::RegisterEvent(Events::LevelRestart, this, &IGameManager::OnRestartLevel);
    GlobalGameEvents::RegisterEvent(Events::GoToNextLevel, this, &IGameManager::OnNextLevel);
    GlobalGameEvents::RegisterEvent(Events::LevelLoaded, this, &IGameManager::LevelLoadedHandler);
}

void IGameManager::SingletonDestroy() {
    // A refused duplicate never ran the game: it has nothing to end and registered nothing.
    if (!WasRegistered()) return;
    // Runs whether or not the manager is connected to the bus.
    EndGame();
    if (!autoConnectToEvents) return;
    GlobalGameEvents::UnregisterEvent(Events::StartGame, this, &IGameManager::OnStartGame);
    GlobalGameEvents::UnregisterEvent(Events::StartLevel, this, &IGameManager::OnStartLevel);
    GlobalGameEvents::UnregisterEvent(Events::LevelRestart, this, &IGameManager::OnRestartLevel);
    GlobalGameEvents::UnregisterEvent(Events::GoToNextLevel, this, &IGameManager::OnNextLevel);
    GlobalGameEvents::UnregisterEvent(Events::LevelLoaded, this, &IGameManager::LevelLoadedHandler);
}

void IGameManager::Start() {
    OnStartGameManager();
    // Goes through the bus instead of calling `OnStartGame`, so other listeners hear it too; with
    // `autoConnectToEvents` off, this manager does not react to its own event.
    if (callOnStartGameAutomatic) GlobalGameEvents::DispatchEvent(Events::StartGame, this);
}

void IGameManager::OnStartGame() {
    // The hook comes first so that a game can set `levelSceneIndex` before the scene name is
    // worked out.
    StartGame();
    if (Quorvel::SceneManager::IsValid() && sceneConfiguration != ESceneConfiguration::eNone) {
        const std::string sceneName = GetSceneName();
        if (!Quorvel::SceneManager::IsSceneLoaded(sceneName)) {
            // `PostStartGame` runs from the load callback in this case; returning here keeps it
            // from running twice.
            LoadLevelScene(sceneName, &IGameManager::PostStartGame);
            return;
        }
        // A scene that is already loaded needs only activating, and the flow goes on within the
        // same call.
        Quorvel::SceneManager::Instance()->SetSceneActive(sceneName, false);
    }
    PostStartGame();
}

void IGameManager::PostStartGame() {
    // Dispatched before `StartLevel`, so `OnLevelLoaded` runs ahead of the `StartLevel` hook.
    GlobalGameEvents::DispatchEvent(Events::LevelLoaded, this);
    if (!autoStartLevelWhenGameStarted) return;
    if (auto* startMenu = Engine::FindObjectOfType<UI::DefaultLevelMenu::DefaultStartMenuPanel>())
        startMenu->gameObject().SetActive(false);
    GlobalGameEvents::DispatchEvent(Events::StartLevel, this);
}

void IGameManager::OnRestartLevel() {
    RestartLevel();
    // When any of these conditions stops the reload, a restart consists of the hook alone and no
    // `LevelLoaded` follows.
    if (!Quorvel::SceneManager::IsValid() || sceneConfiguration == ESceneConfiguration::eNone ||
        !reloadLevelSceneOnRestart)
        return;
    const std::string sceneName = GetSceneName();
    if (Quorvel::SceneManager::IsSceneLoaded(sceneName))
        Quorvel::SceneManager::Instance()->UnloadSceneAsync(sceneName);
    LoadLevelScene(sceneName, &IGameManager::AnnounceLevelLoaded);
}

void IGameManager::OnNextLevel() {
    // Taken before the hook, because `NextLevel` may move `levelSceneIndex` and the old name could
    // then no longer be found. In `eSingleLevelLoop`, if the hook leaves `levelSceneName` alone,
    // both names are equal and the same scene is unloaded and loaded afresh.
    const std::string oldScene = GetSceneName();
    NextLevel();
    if (!Quorvel::SceneManager::IsValid() || sceneConfiguration == ESceneConfiguration::eNone) return;
    const std::string newScene = GetSceneName();
    if (Quorvel::SceneManager::IsSceneLoaded(oldScene))
        Quorvel::SceneManager::Instance()->UnloadSceneAsync(oldScene);
    LoadLevelScene(newScene, &IGameManager::AnnounceLevelLoaded);
}

void IGameManager::AnnounceLevelLoaded() {
    GlobalGameEvents::DispatchEvent(Events::LevelLoaded, this);
}

void IGameManager::LoadLevelScene(const std::string& sceneName, void (IGameManager::*then)()) {
    // One shot: the callback takes the next completed load, whatever scene it was, and removes itself.
    auto token = std::make_shared<Engine::EventToken>();
    // The load may outlive this manager, so the callback holds a reference it can test instead of
    // a raw `this`. The token is shared because its value is known only once `Add` has returned,
    // after the lambda was made.
    Engine::Ref<IGameManager> self = this;
    *token = Quorvel::SceneManager::OnSceneLoaded.Add([self, token, sceneName, then] {
        Quorvel::SceneManager::OnSceneLoaded.Remove(*token);
        if (!self) return;
        if (Quorvel::SceneManager::IsValid())
            Quorvel::SceneManager::Instance()->SetSceneActive(sceneName, false);
        (self.get()->*then)();
    });
    // Requested only after the callback is in place, so that the completion cannot be missed.
    Quorvel::SceneManager::Instance()->LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
}

}  // namespace Quorvel::Game
