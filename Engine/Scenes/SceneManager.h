#pragma once
// Loads and unloads scene files ("Assets/Scenes/<name>.scene.json") from the build list, singly (every
// scene but the survivors' is unloaded) or additively, synchronously (done at the start of the next frame)
// or asynchronously (over frames, with progress and an activation hold). Every object of a loaded scene
// exists before any of them wakes. Objects marked to survive live in the survivors' scene.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Core/Scene.h"
#include "Engine/Scenes/AsyncOperation.h"

namespace Engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
public:
    // The build list: scene paths in build-index order. Read from the project settings unless set here.
    static void SetBuildScenes(std::vector<std::string> paths);
    static int sceneCountInBuildSettings();
    static std::string GetScenePathByBuildIndex(int buildIndex);  // empty when out of range
    static int GetBuildIndexByScenePath(std::string_view path);   // -1 when not in the build
    // "Assets/Scenes/Level1.scene.json" -> "Level1".
    static std::string SceneNameFromPath(std::string_view path);

    // By scene name, path or build index; a scene that is not in the build is refused with an error.
    static void LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationHandle LoadSceneAsync(std::string_view nameOrPath,
                                               LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationHandle LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Null (with an error) when the scene is not loaded or is the last one.
    static AsyncOperationHandle UnloadSceneAsync(std::string_view nameOrPath);
    static AsyncOperationHandle UnloadSceneAsync(Scene& scene);

    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);  // false (logged) when the scene is not loaded
    // Loaded scenes, the survivors' scene left out.
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByPath(std::string_view path);
    static Scene* GetSceneByBuildIndex(int buildIndex);

    // After a loaded scene's objects have woken; after an unloaded scene's objects are gone.
    static inline Event<Scene&, LoadSceneMode> sceneLoaded;
    static inline Event<const Scene&> sceneUnloaded;
};

}  // namespace Engine
