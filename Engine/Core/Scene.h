#pragma once
// A loaded scene: an ordered list of root objects. The scene manager loads and unloads them;
// the registry keeps the loaded scenes in load order, the active one and the scene of survivors.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, std::string path, int buildIndex, int handle);

    const std::string& name() const { return sceneName; }
    const std::string& path() const { return scenePath; }
    int buildIndex() const { return sceneBuildIndex; }
    int handle() const { return sceneHandle; }
    bool isLoaded() const { return loaded; }
    void SetIsLoaded(bool value) { loaded = value; }
    int rootCount() const { return static_cast<int>(roots.size() - holes); }
    const std::vector<GameObject*>& GetRootGameObjects() const {
        if (holes > 0) Compact();
        return roots;
    }

    // Engine-internal root bookkeeping (Transform::SetParent and object creation use these).
    void InsertRoot(GameObject& object, int index = -1);
    void RemoveRoot(GameObject& object);
    int RootIndex(const GameObject& object) const;

private:
    std::string sceneName;
    std::string scenePath;
    int sceneBuildIndex;
    int sceneHandle;
    bool loaded = true;
    // Removal leaves a hole (each root knows its slot); the holes close when the list is next read, or when
    // they come to outnumber the roots.
    mutable std::vector<GameObject*> roots;
    mutable size_t holes = 0;
    void Compact() const;
    friend class Lifecycle;
};

class SceneRegistry {
public:
    static Scene& Active();
    static void SetActive(Scene& scene);
    // Loaded scenes in load order, the survivors' scene last when it exists.
    static const std::vector<Scene*>& Loaded();
    static Scene& Create(std::string name, std::string path = {}, int buildIndex = -1);
    // Destroys the scene's objects at once and forgets the scene.
    static void Remove(Scene& scene);
    static Scene* Find(std::string_view name);
    // The scene that holds objects that survive scene changes ("DontDestroyOnLoad").
    static Scene& Survivors();
    static bool IsSurvivors(const Scene& scene);
    static void Reset();
};

}  // namespace Engine
