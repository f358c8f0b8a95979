/*
 * Wraps the engine's scene loading with guards and notifications. Each asynchronous load or unload
 * keeps its operation handle; the handle blocks a second one until it is done, and its completion
 * raises the matching static event. A synchronous load has no handle, so it waits for the engine's
 * sceneLoaded notice through one stored token, which must be removed before this object goes away.
 * The lookups by name, path or handle all walk the engine's current scene list and keep no copy of
 * it.
 */
#include "Z_External/QuorvelFramework/Scenes/SceneManager.h"

#include <algorithm>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/QualitySettings.h"

ENGINE_REGISTER_TYPE(Quorvel::SceneManager, Engine::Behaviour, "Quorvel.SceneManager")

namespace Quorvel {

namespace {
constexpr const char* kTag = "SceneManager";
}

Engine::EventToken detail::SceneEvent::Add(std::function<void()> callback) {
    std::lock_guard lock(mutex);
    // Numbers start at 1 and are not reused, so removing an old token a second time does nothing.
    const Engine::EventToken token{next++};
    listeners.emplace_back(token, std::move(callback));
    return token;
}

void detail::SceneEvent::Remove(Engine::EventToken token) {
    std::lock_guard lock(mutex);
    std::erase_if(listeners, [&](const auto& entry) { return entry.first == token; });
}

void detail::SceneEvent::Raise() const {
    // The callbacks are copied under the lock and run outside it, so a listener may add or remove
    // listeners without locking the mutex twice. One removed during a raise can still be called in
    // that round; one added waits for the next.
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(mutex);
        calls.reserve(listeners.size());
        for (const auto& entry : listeners) calls.push_back(entry.second);
    }
    for (const auto& call : calls) call();
}

int detail::SceneEvent::count() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(listeners.size());
}

void SceneManager::SingletonAwake() {
    // When off, the engine's upload settings stay as they are.
    if (!applySettings) return;
    Engine::QualitySettings::SetAsyncUploadTimeSlice(asyncLoadSliceTime);
    Engine::QualitySettings::SetAsyncUploadBufferSize(asyncUploadBufferSize);
    Engine::QualitySettings::SetAsyncUploadPersistentBuffer(asyncUploadBufferPersistent);
}

void SceneManager::SingletonDestroy() {
    // The pending listener captures this, so it must not outlive the object.
    if (pendingSyncLoad) Engine::SceneManager::sceneLoaded.Remove(pendingSyncLoad);
    pendingSyncLoad = {};
}

void SceneManager::LoadSceneAsync(std::string_view sceneName, Engine::LoadSceneMode loadMode, bool) {
    // A finished operation stays stored but counts as not loading, so it does not block the next
    // load.
    if (IsLoadingScene()) {
        Log::LogMsg(Log::MsgType::Error, kTag, "Unable to load asynchronous scene, (already loading a scene)",
                    &gameObject());
        return;
    }
    Engine::AsyncOperationHandle operation = Engine::SceneManager::LoadSceneAsync(sceneName, loadMode);
    if (!operation) return;  // refused by the engine, which said why
    // Stored before OnSceneStartLoad is raised, so its listeners can already ask for the progress
    // of this load.
    currentLoadingOperation = operation;
    // Captures nothing and raises a static event, so it does not depend on this object still
    // existing.
    operation->completed.Add([](Engine::AsyncOperation&) { OnSceneLoaded.Raise(); });
    OnSceneStartLoad.Raise();
}

void SceneManager::LoadSceneAsync(const Engine::Scene& sceneToLoad, Engine::LoadSceneMode loadMode,
                                  bool enableSceneActivation) {
    LoadSceneAsync(sceneToLoad.name(), loadMode, enableSceneActivation);
}

void SceneManager::ActivateLoadingScene() {
    // Only an operation that is being held back can be activated; one already allowed to activate
    // ends in the same error as no operation.
    if (!currentLoadingOperation || currentLoadingOperation->allowSceneActivation()) {
        Log::LogMsg(Log::MsgType::Error, kTag, "Unable to activate scene, (no scene loading)", &gameObject());
        return;
    }
    currentLoadingOperation->SetAllowSceneActivation(true);
}

void SceneManager::LoadSceneSync(std::string_view sceneName, Engine::LoadSceneMode loadMode) {
    // Raised before the name is checked, so listeners also hear of a load that is then refused;
    // that branch adds no listener for OnSceneLoaded.
    OnSceneStartLoad.Raise();
    // The argument may be a path or a bare name; SceneExist compares bare names, so it is reduced
    // first.
    if (!SceneExist(Engine::SceneManager::SceneNameFromPath(sceneName))) {
        Engine::SceneManager::LoadScene(sceneName, loadMode);  // refused with the engine's error
        return;
    }
    // Loaded is told once the new scene's objects exist, on the engine's own notice.
    if (pendingSyncLoad) Engine::SceneManager::sceneLoaded.Remove(pendingSyncLoad);
    const std::string wanted = Engine::SceneManager::SceneNameFromPath(sceneName);
    // Added before LoadScene is called, so the notice is caught even if it comes during that call.
    // A single token is kept: a second synchronous load replaces the listener of one still
    // waiting.
    pendingSyncLoad =
        Engine::SceneManager::sceneLoaded.Add([this, wanted](Engine::Scene& scene, Engine::LoadSceneMode) {
            // The engine's notice covers other scenes too; those leave this listener in place.
            if (scene.name() != wanted) return;
            Engine::SceneManager::sceneLoaded.Remove(pendingSyncLoad);
            // Cleared before the raise, because a listener of OnSceneLoaded may start another
            // synchronous load. Clearing afterwards would wipe that load's new token.
            pendingSyncLoad = {};
            OnSceneLoaded.Raise();
        });
    Engine::SceneManager::LoadScene(sceneName, loadMode);
}

void SceneManager::LoadSceneSync(const Engine::Scene& scene, Engine::LoadSceneMode loadMode) {
    LoadSceneSync(scene.name(), loadMode);
}

void SceneManager::UnloadSceneAsync(std::string_view sceneName, std::function<void()> callback) {
    if (IsUnloadingScene()) {
        Log::LogMsg(Log::MsgType::Error, kTag,
                    "Unable to unload asynchronous scene, (already unloading a scene)", &gameObject());
        return;
    }
    // The argument is tried as a name, then as a path. If neither matches, the method ends without
    // an event and without running the callback.
    Engine::Scene* scene = RetrieveLoadedSceneByName(sceneName);
    if (!scene) scene = RetrieveLoadedSceneByPath(sceneName);
    if (!scene) return;
    Engine::AsyncOperationHandle operation = Engine::SceneManager::UnloadSceneAsync(*scene);
    if (!operation) return;
    currentUnloadingOperation = operation;
    operation->completed.Add([](Engine::AsyncOperation&) { OnSceneUnloaded.Raise(); });
    // Raised only once the engine has accepted the unload, so a refused one sends no notification.
    OnSceneStartUnload.Raise();
    if (callback)
        operation->completed.Add([callback = std::move(callback)](Engine::AsyncOperation&) { callback(); });
}

void SceneManager::UnloadSceneAsync(const Engine::Scene& scene) {
    UnloadSceneAsync(scene.name());
}

float SceneManager::CurrentLoadingPercentage() const {
    if (!currentLoadingOperation) return 0.f;
    const float progress = currentLoadingOperation->progress();
    // While activation is held back the progress is scaled, so 0.45 reads as 0.5 and 0.9 as 1. The
    // handle is kept after completion, so the value describes the latest load until another
    // starts.
    return currentLoadingOperation->allowSceneActivation() ? progress : progress / 0.9f;
}

void SceneManager::SetSceneActive(Engine::Scene* scene) {
    if (!scene) return;
    // The engine is asked only for a loaded scene; otherwise the active scene stays and an error
    // is logged.
    if (scene->isLoaded()) {
        Engine::SceneManager::SetActiveScene(*scene);
        return;
    }
    Log::LogMsg(Log::MsgType::Error, kTag, "Unable to set active " + scene->name() + " ");
}

void SceneManager::SetSceneActive(std::string_view sceneName, bool usePath) {
    Engine::Scene* scene =
        usePath ? RetrieveLoadedSceneByPath(sceneName) : RetrieveLoadedSceneByName(sceneName);
    if (!scene) return;
    // Being in the engine's list is not taken as proof of being loaded, so the scene itself is
    // asked. A scene that is not found at all is passed over without a log line.
    if (scene->isLoaded()) {
        Engine::SceneManager::SetActiveScene(*scene);
        return;
    }
    Log::LogMsg(Log::MsgType::Error, kTag, "Unable to set active " + scene->name() + " (not loaded)");
}

Engine::Scene* SceneManager::RetrieveLoadedSceneByName(std::string_view name) {
    // The first match wins; when several scenes share a name, the path lookup is more exact.
    for (Engine::Scene* scene : RetrieveAllLoadedScene())
        if (scene->name() == name) return scene;
    return nullptr;
}

Engine::Scene* SceneManager::RetrieveLoadedSceneByPath(std::string_view path) {
    for (Engine::Scene* scene : RetrieveAllLoadedScene())
        if (scene->path() == path) return scene;
    return nullptr;
}

bool SceneManager::IsSceneLoaded(std::string_view name, bool usePath) {
    return (usePath ? RetrieveLoadedSceneByPath(name) : RetrieveLoadedSceneByName(name)) != nullptr;
}

bool SceneManager::IsSceneLoaded(const Engine::Scene& scene) {
    for (Engine::Scene* loaded : RetrieveAllLoadedScene())
        if (loaded->handle() == scene.handle()) return true;
    return false;
}

int SceneManager::GetSceneLoadedCount() {
    return Engine::SceneManager::sceneCount();
}

std::vector<Engine::Scene*> SceneManager::RetrieveAllLoadedScene() {
    std::vector<Engine::Scene*> scenes;
    // Null entries are skipped, so the result can be shorter than GetSceneLoadedCount. The list is
    // a snapshot, and its pointers are borrowed from the engine.
    for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i)
        if (Engine::Scene* scene = Engine::SceneManager::GetSceneAt(i)) scenes.push_back(scene);
    return scenes;
}

bool SceneManager::SceneExist(std::string_view name) {
    // Looks only at the scenes in the build settings, loaded or not. The comparison is exact,
    // including case, and the path list is rebuilt on each call.
    for (const std::string& path : RetrieveAllBuildedScenesPath())
        if (Engine::SceneManager::SceneNameFromPath(path) == name) return true;
    return false;
}

std::vector<std::string> SceneManager::RetrieveAllBuildedScenesPath() {
    std::vector<std::string> paths;
    // The position in the result equals the scene's build index.
    for (int i = 0; i < Engine::SceneManager::sceneCountInBuildSettings(); ++i)
        paths.push_back(Engine::SceneManager::GetScenePathByBuildIndex(i));
    return paths;
}

}  // namespace Quorvel
