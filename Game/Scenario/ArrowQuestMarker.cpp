/*
 * Hangs arrows on marked objects and tracks them in one registry shared by all the static methods.
 * Each AddQuestMarker overload ends in CreateQuestMarker, which refuses duplicates, removes
 * earlier markers if the type asks for it, then builds and records the arrow. The registry is
 * reached through Registry(), which also drops outdated entries on the way. lastObject remembers
 * the newest marked object for ReplaceLast and RemoveCurrentQuestMarker.
 */
#include "Game/Scenario/ArrowQuestMarker.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/EngineSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Scene.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/Interface/OutOfViewObject.h"
#include "Game/World/GameSettings.h"

namespace {

// Both references are tested before use, since either object can be destroyed outside this code.
struct Marker {
    Engine::Ref<Engine::GameObject> marked;
    Engine::Ref<Engine::GameObject> arrow;
};

// The class-wide registry; emptied when the engine resets (between tests) or the active scene unloads.
struct MarkerRegistry : Engine::EngineSystem {
    std::vector<Marker> markers;
    Engine::Ref<Engine::GameObject> lastObject;
    bool watchingScenes = false;

    void Reset() override {
        markers.clear();
        lastObject = nullptr;
        watchingScenes = false;  // the engine reset dropped the scene listener too
    }
};

MarkerRegistry& Registry() {
    static MarkerRegistry registry;
    // A static initializer runs once, so the registry is registered with the engine on the first
    // call and not again.
    static const bool registered = (Engine::Application::RegisterSystem(registry), true);
    (void)registered;
    // The flag allows one listener at a time. Reset clears it, so the next call after an engine
    // reset subscribes again.
    if (!registry.watchingScenes) {
        registry.watchingScenes = true;
        Engine::SceneManager::sceneUnloaded.Add([](const Engine::Scene& scene) {
            // Unloading a scene other than the active one leaves the registry as it is.
            if (scene.handle() != Engine::SceneManager::GetActiveScene().handle()) return;
            Registry().markers.clear();
            Registry().lastObject = nullptr;
        });
    }
    // A marked object that was destroyed took its arrow with it: its entry goes too.
    std::erase_if(registry.markers, [](const Marker& marker) { return !marker.marked; });
    return registry;
}

// Returns end() for an unmarked object. Do not keep the iterator across another Registry() call,
// which may erase entries and invalidate it.
std::vector<Marker>::iterator Find(std::vector<Marker>& markers, const Engine::GameObject* markedObject) {
    return std::find_if(markers.begin(), markers.end(),
                        [&](const Marker& marker) { return marker.marked.get() == markedObject; });
}

// Without a prefab in the settings, a bare object with an OutOfViewObject serves as the arrow.
Engine::GameObject& MakeArrow() {
    if (const Engine::GameObject* prefab = GameSettings::Instance().QuestMarkersArrowPrefab())
        return Engine::Instantiate(*prefab);
    Engine::GameObject& generated = Engine::GameObject::Create("Generated");
    generated.AddComponent<OutOfViewObject>();
    return generated;
}

}  // namespace

void ArrowQuestMarker::AddQuestMarker(Engine::GameObject* objectToMark, MarkerType markerType) {
    CreateQuestMarker(objectToMark, Engine::Vector3::one(), 0.f, markerType);
}

void ArrowQuestMarker::AddQuestMarker(Engine::GameObject* objectToMark, float offset, MarkerType markerType) {
    CreateQuestMarker(objectToMark, Engine::Vector3::one(), offset, markerType);
}

void ArrowQuestMarker::AddQuestMarker(Engine::GameObject* objectToMark, float offset,
                                      const Engine::Vector3& scale, MarkerType markerType) {
    CreateQuestMarker(objectToMark, scale, offset, markerType);
}

void ArrowQuestMarker::CreateQuestMarker(Engine::GameObject* objectToMark, const Engine::Vector3& scale,
                                         float /*offset*/, MarkerType markerType) {
    if (!objectToMark) return;
    MarkerRegistry& registry = Registry();
    // Checked before any replacing, so a refused request removes no existing marker.
    if (Find(registry.markers, objectToMark) != registry.markers.end()) {
        Engine::Console::LogWarning("There is already a quest marker on a specific object", objectToMark);
        return;
    }
    // With A and then B marked, adding C by ReplaceAll leaves C alone, ReplaceLast leaves A and C,
    // and any other type leaves all three.
    if (markerType == MarkerType::ReplaceAll) RemoveAllQuestMarkers();
    if (markerType == MarkerType::ReplaceLast)
        if (const Engine::GameObject* last = registry.lastObject.get()) RemoveQuestMarker(last);
    // Has to follow the removals above, which clear lastObject.
    registry.lastObject = objectToMark;
    Engine::GameObject& arrow = MakeArrow();
    // The scale is set before the parenting, which keeps the world placement: it is the arrow's world scale.
    arrow.transform().SetLocalScale(scale);
    arrow.SetName("Generated_QuestMarker:" + objectToMark->name());
    arrow.transform().SetParent(&objectToMark->transform(), true);
    // The parenting kept the arrow where it was created; this moves it to the marked object's
    // origin.
    arrow.transform().SetLocalPosition(Engine::Vector3::zero());
    registry.markers.push_back({objectToMark, &arrow});
}

void ArrowQuestMarker::RemoveQuestMarker(const Engine::GameObject* markedObject) {
    MarkerRegistry& registry = Registry();
    auto found = Find(registry.markers, markedObject);
    if (found == registry.markers.end()) return;
    // The arrow is destroyed before the erase, which makes the iterator invalid.
    if (Engine::GameObject* arrow = found->arrow.get()) Engine::Destroy(arrow);
    registry.markers.erase(found);
    // Removing an older marker leaves lastObject on the newest one.
    if (registry.lastObject.get() == markedObject) registry.lastObject = nullptr;
}

void ArrowQuestMarker::RemoveCurrentQuestMarker() {
    MarkerRegistry& registry = Registry();
    const Engine::GameObject* last = registry.lastObject.get();
    if (!last) return;
    RemoveQuestMarker(last);
    // RemoveQuestMarker returns early when it finds no entry, so the reference is cleared here as
    // well.
    registry.lastObject = nullptr;
}

void ArrowQuestMarker::RemoveAllQuestMarkers() {
    MarkerRegistry& registry = Registry();
    // The arrows go first, because clearing the list drops the only references to them kept here.
    for (const Marker& marker : registry.markers)
        if (Engine::GameObject* arrow = marker.arrow.get()) Engine::Destroy(arrow);
    registry.markers.clear();
    registry.lastObject = nullptr;
}

// The arrows come in the order they were added, without those already destroyed.
std::vector<Engine::GameObject*> ArrowQuestMarker::AllMarkers() {
    std::vector<Engine::GameObject*> arrows;
    for (const Marker& marker : Registry().markers)
        if (Engine::GameObject* arrow = marker.arrow.get()) arrows.push_back(arrow);
    return arrows;
}

Engine::GameObject* ArrowQuestMarker::MarkerOf(const Engine::GameObject& markedObject) {
    std::vector<Marker>& markers = Registry().markers;
    auto found = Find(markers, &markedObject);
    // Null means either that the object is not marked or that its arrow no longer exists.
    return found == markers.end() ? nullptr : found->arrow.get();
}

Engine::GameObject* ArrowQuestMarker::LastObject() {
    // Null once the newest marker is removed; it does not fall back to the one before.
    return Registry().lastObject.get();
}
