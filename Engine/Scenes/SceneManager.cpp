/*
 * Load and unload calls check a request and append it to a queue in one shared State; the work
 * happens later in ProcessSceneLoads, on the system registered at first use. Each pass runs the
 * synchronous loads, then the unloads, then one step of the front asynchronous load. A load goes
 * through Build, which makes root objects from the file, and then Activate, which clears the old
 * scenes in Single mode, creates the new one and moves the roots in. The lookups walk
 * SceneRegistry's loaded scenes directly.
 */
#include "Engine/Scenes/SceneManager.h"

#include <deque>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/EngineSystem.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/detail/LifecycleEvents.h"
#include "Engine/Data/DataFileReader.h"
#include "Engine/Data/ProjectSettings.h"
#include "Engine/Resources/Resources.h"

namespace Engine {
namespace {

constexpr float kReadProgress = 0.5f;
constexpr float kBuiltProgress = 0.9f;

// One queued load. A synchronous request is built and activated in a single pass, while an
// asynchronous one keeps its results here between passes.
struct LoadRequest {
    std::string path;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    AsyncOperationHandle operation;  // null for synchronous loads
    int stage = 0;                   // async: 0 read, 1 build, 2 waiting for activation
    // Filled by the asynchronous read stage. While it is null, Build reads and parses the file
    // itself, as it does for synchronous loads.
    Json document;
    DataFileResult built;
};

struct UnloadRequest {
    // A handle rather than a pointer, because the scene may be removed before the request runs;
    // FindLoaded then gives null.
    int handle;
    AsyncOperationHandle operation;
};

struct State {
    // Kept apart from the list so that an empty override still counts: it means a build with no
    // scenes, not a return to the project settings.
    bool hasBuildOverride = false;
    std::vector<std::string> buildOverride;
    std::vector<LoadRequest> syncLoads;
    std::deque<LoadRequest> asyncLoads;
    std::vector<UnloadRequest> unloads;
};
State& GetState() {
    static State s;
    return s;
}

const std::vector<std::string>& BuildList() {
    State& s = GetState();
    return s.hasBuildOverride ? s.buildOverride : ProjectSettings::buildScenes();
}

std::string FullPath(const std::string& scenePath) {
    std::string_view relative = scenePath;
    // The root already stands for the assets folder, so the 7 characters of the prefix go:
    // "Assets/Scenes/Level1.scene.json" becomes "Scenes/Level1.scene.json" under it.
    if (relative.starts_with("Assets/")) relative.remove_prefix(7);
    return (Resources::assetsRoot() / relative).string();
}

bool IsUserScene(const Scene* scene) {
    return scene->isLoaded() && !SceneRegistry::IsSurvivors(*scene);
}

Scene* FindLoaded(int handle) {
    for (Scene* scene : SceneRegistry::Loaded())
        if (scene->handle() == handle && IsUserScene(scene)) return scene;
    return nullptr;
}

// Destroys the scene's objects, tells the listeners, then forgets the scene.
void RemoveScene(Scene& scene) {
    // The loop walks its own copy of the list, so it does not depend on the scene's roots while
    // they are being destroyed.
    std::vector<GameObject*> roots = scene.GetRootGameObjects();
    for (GameObject* root : roots) DestroyImmediate(root);
    // Cleared before the event, so listeners no longer find this scene through the lookups, yet
    // the Scene object itself lasts until Remove and can still be read.
    scene.SetIsLoaded(false);
    SceneManager::sceneUnloaded.Raise(scene);
    SceneRegistry::Remove(scene);
}

// Fills request.built, reading and parsing the file first when no document is there. A failure is
// logged and gives false. Since this runs before Activate, a Single load with a bad file leaves
// the current scenes in place.
bool Build(LoadRequest& request) {
    const std::string file = request.path;
    if (request.document.is_null()) {
        bool found = false;
        std::string text = DataFileReader::ReadText(FullPath(file), found);
        if (!found) {
            Console::LogError("Scene file '" + file + "' not found at " + FullPath(file));
            return false;
        }
        JsonParse parsed = JsonText::Parse(text);
        if (!parsed.ok()) {
            Console::LogError("Data file '" + file + "': malformed JSON: " + parsed.error);
            return false;
        }
        request.document = std::move(parsed.value);
    }
    request.built =
        DataFileReader::ReadDocument(request.document, file, SceneManager::SceneNameFromPath(file));
    // The roots are made, so the tree is released here; a load held before activation would
    // otherwise keep it for as long as it waits.
    request.document = Json();
    if (!request.built.ok()) {
        Console::LogError(request.built.error);
        return false;
    }
    return true;
}

void Activate(LoadRequest& request) {
    if (request.mode == LoadSceneMode::Single) {
        // Handles are collected first because RemoveScene changes the registry this loop walks.
        // Each is looked up again before removal, as destroying one scene may run code that
        // affects another.
        std::vector<int> handles;
        for (Scene* scene : SceneRegistry::Loaded())
            if (IsUserScene(scene)) handles.push_back(scene->handle());
        for (int handle : handles)
            if (Scene* scene = FindLoaded(handle)) RemoveScene(*scene);
    }
    Scene& scene = SceneRegistry::Create(SceneManager::SceneNameFromPath(request.path), request.path,
                                         request.buildIndex);
    // Done before the roots move in, so objects that wake when the batch ends already see the new
    // scene as active. An additive load leaves the active scene alone.
    if (request.mode == LoadSceneMode::Single) SceneRegistry::SetActive(scene);
    {
        Lifecycle::DeferWake batch;  // every object of the scene exists before the first wakes
        for (GameObject* root : request.built.roots) detail::LifecycleEvents::MoveRootToScene(*root, scene);
    }
    request.built.roots.clear();
    SceneManager::sceneLoaded.Raise(scene, request.mode);
}

class SceneLoadSystem : public EngineSystem {
public:
    void ProcessSceneLoads() override {
        State& s = GetState();
        std::vector<LoadRequest> sync;
        // The swap leaves an empty queue behind. A LoadScene called while a scene wakes goes there
        // and runs on the next pass, instead of growing the list being walked.
        sync.swap(s.syncLoads);
        for (LoadRequest& request : sync)
            if (Build(request)) Activate(request);

        std::vector<UnloadRequest> unloads;
        unloads.swap(s.unloads);
        for (UnloadRequest& request : unloads) {
            // The scene may be gone already, for example through a Single load just above. The
            // operation completes either way, so whoever waits on it is not left waiting.
            if (Scene* scene = FindLoaded(request.handle)) RemoveScene(*scene);
            request.operation->Complete();
        }

        AdvanceAsyncLoad();
    }

    void Reset() override {
        // Roots built for a pending load were templates: the reset has destroyed them already.
        GetState() = State();
        SceneManager::sceneLoaded.Clear();
        SceneManager::sceneUnloaded.Clear();
    }

private:
    // One asynchronous load moves at a time, in request order; a held activation holds the ones behind it.
    void AdvanceAsyncLoad() {
        State& s = GetState();
        if (s.asyncLoads.empty()) return;
        // Activation runs listeners that may queue more loads. Adding at the end of a deque keeps
        // references to its elements valid, so this one survives that.
        LoadRequest& request = s.asyncLoads.front();
        AsyncOperationHandle operation = request.operation;
        bool finished = false;
        if (request.stage == 0) {
            request.stage = 1;
            bool found = false;
            std::string text = DataFileReader::ReadText(FullPath(request.path), found);
            JsonParse parsed = JsonText::Parse(text);
            if (!found || !parsed.ok()) {
                finished = !Build(request);  // reports the missing or malformed file
            } else {
                request.document = std::move(parsed.value);
                operation->SetProgress(kReadProgress);
            }
        } else if (request.stage == 1) {
            request.stage = 2;
            finished = !Build(request);
            if (!finished) operation->SetProgress(kBuiltProgress);
        }
        // Tested in the same pass that finished the build, so a load that is not held takes two
        // passes: read, then build and activate. A held one is tested again on each pass.
        if (!finished && request.stage == 2 && operation->allowSceneActivation()) {
            Activate(request);
            finished = true;
        }
        if (!finished) return;
        // Taken off the queue before Complete runs its listeners, so they act on a queue that no
        // longer holds this load.
        LoadRequest done = std::move(s.asyncLoads.front());
        s.asyncLoads.pop_front();
        done.operation->Complete();
    }
};
SceneLoadSystem sceneLoadSystem;

void EnsureRegistered() {
    // Never cleared, not even by Reset, so the system is registered once per process however many
    // calls arrive.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Application::RegisterSystem(sceneLoadSystem);
}

// The build entry named by a scene name or path; false (logged) when the build has none.
bool Resolve(std::string_view nameOrPath, std::string& path, int& buildIndex) {
    // The first match in build order wins: when two folders hold a Level1 scene, the bare name
    // picks the lower index, and the full path is needed for the other. The outputs stay untouched
    // on failure.
    const auto& list = BuildList();
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[i] == nameOrPath || SceneManager::SceneNameFromPath(list[i]) == nameOrPath) {
            path = list[i];
            buildIndex = i;
            return true;
        }
    Console::LogError("Scene '" + std::string(nameOrPath) +
                      "' cannot be loaded: it is not in the build list (project settings \"scenes\")");
    return false;
}

// Gives an empty string when out of range, which the index overloads of LoadScene and
// LoadSceneAsync turn into an error.
std::string PathAt(int buildIndex) {
    const auto& list = BuildList();
    return buildIndex >= 0 && buildIndex < static_cast<int>(list.size()) ? list[buildIndex] : std::string();
}

}  // namespace

void SceneManager::SetBuildScenes(std::vector<std::string> paths) {
    EnsureRegistered();
    GetState().hasBuildOverride = true;
    GetState().buildOverride = std::move(paths);
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(BuildList().size());
}
std::string SceneManager::GetScenePathByBuildIndex(int buildIndex) {
    return PathAt(buildIndex);
}

int SceneManager::GetBuildIndexByScenePath(std::string_view path) {
    const auto& list = BuildList();
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[i] == path) return i;
    return -1;
}

std::string SceneManager::SceneNameFromPath(std::string_view path) {
    auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The longer suffix comes first: ".json" alone would also match "Level1.scene.json" and leave
    // "Level1.scene".
    for (std::string_view suffix : {".scene.json", ".json"})
        if (name.ends_with(suffix)) return std::string(name.substr(0, name.size() - suffix.size()));
    return std::string(name);
}

void SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    EnsureRegistered();
    LoadRequest request;
    if (!Resolve(nameOrPath, request.path, request.buildIndex)) return;
    request.mode = mode;
    GetState().syncLoads.push_back(std::move(request));
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string path = PathAt(buildIndex);
    if (path.empty()) {
        Console::LogError("Scene build index " + std::to_string(buildIndex) + " is out of range");
        return;
    }
    LoadScene(path, mode);
}

AsyncOperationHandle SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
    EnsureRegistered();
    LoadRequest request;
    if (!Resolve(nameOrPath, request.path, request.buildIndex)) return nullptr;
    request.mode = mode;
    request.operation = std::make_shared<AsyncOperation>();
    // Copied before the request is moved into the queue, since the move leaves request.operation
    // null.
    AsyncOperationHandle operation = request.operation;
    GetState().asyncLoads.push_back(std::move(request));
    return operation;
}

AsyncOperationHandle SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string path = PathAt(buildIndex);
    if (path.empty()) {
        Console::LogError("Scene build index " + std::to_string(buildIndex) + " is out of range");
        return nullptr;
    }
    return LoadSceneAsync(path, mode);
}

AsyncOperationHandle SceneManager::UnloadSceneAsync(std::string_view nameOrPath) {
    // The name is tried before the path, and the first loaded scene that matches is taken.
    Scene* scene = GetSceneByName(nameOrPath);
    if (!scene) scene = GetSceneByPath(nameOrPath);
    if (!scene) {
        Console::LogError("Scene '" + std::string(nameOrPath) + "' cannot be unloaded: it is not loaded");
        return nullptr;
    }
    return UnloadSceneAsync(*scene);
}

AsyncOperationHandle SceneManager::UnloadSceneAsync(Scene& scene) {
    EnsureRegistered();
    if (!IsUserScene(&scene)) {
        Console::LogError("Scene '" + scene.name() + "' cannot be unloaded: it is not loaded");
        return nullptr;
    }
    if (sceneCount() <= 1) {
        Console::LogError("Scene '" + scene.name() + "' cannot be unloaded: it is the only loaded scene");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // Only queued here: the scene stays loaded, and the lookups still find it, until the next
    // pass.
    GetState().unloads.push_back({scene.handle(), operation});
    return operation;
}

Scene& SceneManager::GetActiveScene() {
    return SceneRegistry::Active();
}

bool SceneManager::SetActiveScene(Scene& scene) {
    // This also refuses the survivors' scene, which IsUserScene leaves out.
    if (!IsUserScene(&scene)) {
        Console::LogError("Scene '" + scene.name() + "' cannot be made active: it is not loaded");
        return false;
    }
    SceneRegistry::SetActive(scene);
    return true;
}

int SceneManager::sceneCount() {
    int count = 0;
    for (Scene* scene : SceneRegistry::Loaded()) count += IsUserScene(scene);
    return count;
}

Scene* SceneManager::GetSceneAt(int index) {
    // The index counts down on user scenes only, as && skips the decrement for others: from 1, the
    // first user scene lowers it to 0 and the second is returned. An index past the end gives
    // null.
    for (Scene* scene : SceneRegistry::Loaded())
        if (IsUserScene(scene) && index-- == 0) return scene;
    return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (Scene* scene : SceneRegistry::Loaded())
        if (IsUserScene(scene) && scene->name() == name) return scene;
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) {
    for (Scene* scene : SceneRegistry::Loaded())
        if (IsUserScene(scene) && scene->path() == path) return scene;
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (Scene* scene : SceneRegistry::Loaded())
        if (IsUserScene(scene) && scene->buildIndex() == buildIndex) return scene;
    return nullptr;
}

}  // namespace Engine
