#pragma once
// The framework's scene loader over the engine's: synchronous and asynchronous loads, one asynchronous load
// and one asynchronous unload at a time, the active scene, queries on loaded and built scenes, and four
// process-wide notifications around loading and unloading.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Core/Scene.h"
#include "Engine/Scenes/AsyncOperation.h"
#include "Engine/Scenes/SceneManager.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Quorvel {

namespace detail {
// A notification without arguments whose listeners may be added and removed from any thread.
class SceneEvent {
public:
    Engine::EventToken Add(std::function<void()> callback);
    void Remove(Engine::EventToken token);
    void Raise() const;
    int count() const;

private:
    mutable std::mutex mutex;
    std::vector<std::pair<Engine::EventToken, std::function<void()>>> listeners;
    uint64_t next = 1;
};
}  // namespace detail

class SceneManager final : public SingletonBehaviour<SceneManager> {
public:
    using SceneEvent = detail::SceneEvent;

    static inline SceneEvent OnSceneStartLoad;
    static inline SceneEvent OnSceneLoaded;
    static inline SceneEvent OnSceneStartUnload;
    static inline SceneEvent OnSceneUnloaded;

    // Authored.
    bool applySettings = true;
    int asyncLoadSliceTime = 2;      // milliseconds, 1..33
    int asyncUploadBufferSize = 16;  // megabytes, 2..512
    bool asyncUploadBufferPersistent = false;

    // The scene activates as soon as it is loaded; enableSceneActivation has no effect.
    void LoadSceneAsync(std::string_view sceneName,
                        Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single,
                        bool enableSceneActivation = false);
    void LoadSceneAsync(const Engine::Scene& sceneToLoad,
                        Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single,
                        bool enableSceneActivation = false);
    void ActivateLoadingScene();
    // OnSceneLoaded follows when the new scene's objects exist.
    void LoadSceneSync(std::string_view sceneName,
                       Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single);
    void LoadSceneSync(const Engine::Scene& scene,
                       Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single);
    void UnloadSceneAsync(std::string_view sceneName, std::function<void()> callback = {});
    void UnloadSceneAsync(const Engine::Scene& scene);

    bool IsLoadingScene() const { return currentLoadingOperation && !currentLoadingOperation->isDone(); }
    bool IsUnloadingScene() const {
        return currentUnloadingOperation && !currentUnloadingOperation->isDone();
    }
    float CurrentLoadingPercentage() const;

    void SetSceneActive(Engine::Scene* scene);
    void SetSceneActive(std::string_view sceneName, bool usePath);
    static Engine::Scene* RetrieveLoadedSceneByName(std::string_view name);
    static Engine::Scene* RetrieveLoadedSceneByPath(std::string_view path);
    static bool IsSceneLoaded(std::string_view name, bool usePath = false);
    static bool IsSceneLoaded(const Engine::Scene& scene);
    static int GetSceneLoadedCount();
    static std::vector<Engine::Scene*> RetrieveAllLoadedScene();
    static bool SceneExist(std::string_view name);
    static std::vector<std::string> RetrieveAllBuildedScenesPath();

protected:
    void SingletonAwake() override;
    void SingletonDestroy() override;

private:
    Engine::AsyncOperationHandle currentLoadingOperation;
    Engine::AsyncOperationHandle currentUnloadingOperation;
    Engine::EventToken pendingSyncLoad{};

    BOOST_DESCRIBE_CLASS(SceneManager, (SingletonBehaviour<SceneManager>),
                         (applySettings, asyncLoadSliceTime, asyncUploadBufferSize,
                          asyncUploadBufferPersistent),
                         (), ())
};

}  // namespace Quorvel
