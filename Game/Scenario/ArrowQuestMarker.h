#pragma once
// The quest arrows of the level: at most one arrow per marked object, kept as a child of that object. The
// registry is class-wide, so the tutorial's steps can move the arrow from one object to the next; it forgets
// objects once they are destroyed and empties when the scene unloads.
#include <vector>

#include "Engine/Math/Vector3.h"

namespace Engine {
class GameObject;
}

class ArrowQuestMarker {
public:
    enum class MarkerType {
        Additional = 0,   // keep the other arrows
        ReplaceLast = 1,  // first remove the arrow of the object marked last
        ReplaceAll = 2    // first remove every arrow
    };

    static constexpr float DefaultOffset = 2.5f;

    static void AddQuestMarker(Engine::GameObject* objectToMark, MarkerType markerType);
    static void AddQuestMarker(Engine::GameObject* objectToMark, float offset, MarkerType markerType);
    static void AddQuestMarker(Engine::GameObject* objectToMark, float offset, const Engine::Vector3& scale,
                               MarkerType markerType);
    static void RemoveQuestMarker(const Engine::GameObject* markedObject);
    static void RemoveCurrentQuestMarker();
    static void RemoveAllQuestMarkers();

    // The arrow objects, in order of marking.
    static std::vector<Engine::GameObject*> AllMarkers();
    // The arrow on that object, or none.
    static Engine::GameObject* MarkerOf(const Engine::GameObject& markedObject);
    static Engine::GameObject* LastObject();

private:
    static void CreateQuestMarker(Engine::GameObject* objectToMark, const Engine::Vector3& scale,
                                  float offset, MarkerType markerType);
};
