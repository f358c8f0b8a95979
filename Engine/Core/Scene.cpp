/*
 * Keeps each scene's list of root objects and the one registry that owns the scenes. A root knows
 * its slot, so removal needs no search: the slot becomes null and is counted in holes, and Compact
 * later closes the gaps and renumbers the rest. The registry holds owning pointers beside raw ones
 * for load order, the active scene and the survivors' scene, so a scene must leave the raw ones
 * before it is freed.
 */
#include "Engine/Core/Scene.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/detail/LifecycleEvents.h"

namespace Engine {

Scene::Scene(std::string name, std::string path, int buildIndex, int handle)
    : sceneName(std::move(name)),
      scenePath(std::move(path)),
      sceneBuildIndex(buildIndex),
      sceneHandle(handle) {}

void Scene::InsertRoot(GameObject& object, int index) {
    if (index < 0 || index >= rootCount()) {
        // Appending tolerates holes, so the list is compacted only when more than half of it is
        // null: 6 holes in 10 slots trigger it, 5 do not. The new slot is read from the size
        // afterwards.
        if (holes * 2 > roots.size()) Compact();
        object.rootSlot = static_cast<uint32_t>(roots.size());
        roots.push_back(&object);
        return;
    }
    // The index counts live roots, so the holes must go before it can serve as a position in the
    // vector.
    Compact();
    roots.insert(roots.begin() + index, &object);
    for (size_t i = static_cast<size_t>(index); i < roots.size(); ++i)
        roots[i]->rootSlot = static_cast<uint32_t>(i);
}

void Scene::RemoveRoot(GameObject& object) {
    const size_t slot = object.rootSlot;
    // The stored slot may be stale or refer to another scene's list, so the entry itself must
    // match; otherwise nothing happens.
    if (slot >= roots.size() || roots[slot] != &object) return;
    if (slot + 1 == roots.size()) {
        roots.pop_back();
        while (!roots.empty() && !roots.back()) {
            roots.pop_back();
            --holes;
        }
        return;
    }
    roots[slot] = nullptr;
    ++holes;
}

void Scene::Compact() const {
    size_t w = 0;
    for (size_t i = 0; i < roots.size(); ++i)
        if (GameObject* go = roots[i]) {
            if (w != i) {
                roots[w] = go;
                go->rootSlot = static_cast<uint32_t>(w);
            }
            ++w;
        }
    roots.resize(w);
    holes = 0;
}

int Scene::RootIndex(const GameObject& object) const {
    if (holes > 0) Compact();
    const size_t slot = object.rootSlot;
    return slot < roots.size() && roots[slot] == &object ? static_cast<int>(slot) : -1;
}

namespace {
struct Registry {
    std::vector<std::unique_ptr<Scene>> owned;
    std::vector<Scene*> loaded;  // load order; survivors kept last
    Scene* active = nullptr;
    Scene* survivors = nullptr;
    int nextHandle = 1;
};
Registry& GetRegistry() {
    static Registry r;
    return r;
}
void KeepSurvivorsLast(Registry& r) {
    if (!r.survivors) return;
    std::erase(r.loaded, r.survivors);
    r.loaded.push_back(r.survivors);
}
}  // namespace

Scene& SceneRegistry::Active() {
    Registry& r = GetRegistry();
    if (!r.active) r.active = &Create("Main");
    return *r.active;
}

void SceneRegistry::SetActive(Scene& scene) {
    GetRegistry().active = &scene;
}

const std::vector<Scene*>& SceneRegistry::Loaded() {
    return GetRegistry().loaded;
}

Scene& SceneRegistry::Create(std::string name, std::string path, int buildIndex) {
    Registry& r = GetRegistry();
    r.owned.push_back(std::make_unique<Scene>(std::move(name), std::move(path), buildIndex, r.nextHandle++));
    Scene* scene = r.owned.back().get();
    r.loaded.push_back(scene);
    KeepSurvivorsLast(r);
    if (!r.active) r.active = scene;
    return *scene;
}

void SceneRegistry::Remove(Scene& scene) {
    Registry& r = GetRegistry();
    std::vector<GameObject*> roots = scene.GetRootGameObjects();
    for (GameObject* root : roots) DestroyImmediate(root);
    scene.SetIsLoaded(false);
    std::erase(r.loaded, &scene);
    if (r.survivors == &scene) r.survivors = nullptr;
    if (r.active == &scene) {
        r.active = nullptr;
        // The earliest loaded ordinary scene takes over. If there is none, active stays null and
        // the next Active call creates "Main".
        for (Scene* s : r.loaded)
            if (s != r.survivors) {
                r.active = s;
                break;
            }
    }
    detail::LifecycleEvents::MarkDirty();
    // Frees the scene, so the reference is dead afterwards and this must stay the last step.
    std::erase_if(r.owned, [&](auto& p) { return p.get() == &scene; });
}

Scene* SceneRegistry::Find(std::string_view name) {
    for (Scene* s : GetRegistry().loaded)
        if (s->name() == name) return s;
    return nullptr;
}

Scene& SceneRegistry::Survivors() {
    Registry& r = GetRegistry();
    if (!r.survivors) {
        // Create activates its scene when no other is active, which must not happen to this one.
        // The earlier choice is put back, or null if there was none.
        Scene* previousActive = r.active;
        r.survivors = &Create("DontDestroyOnLoad");
        r.active = previousActive ? previousActive : r.active;
        if (r.active == r.survivors) r.active = nullptr;
    }
    return *r.survivors;
}

bool SceneRegistry::IsSurvivors(const Scene& scene) {
    return GetRegistry().survivors == &scene;
}

void SceneRegistry::Reset() {
    Registry& r = GetRegistry();
    r.loaded.clear();
    r.owned.clear();
    r.active = nullptr;
    r.survivors = nullptr;
}

}  // namespace Engine
