#pragma once
// The interface's place in the frame: root canvases are placed and their layouts refreshed before OnGUI,
// and pointer presses are routed to the topmost raycast target under the pointer.
#include <map>
#include <vector>

#include "Engine/Core/EngineSystem.h"
#include "Engine/UI/PointerEvents.h"

namespace Engine {

class Canvas;
class Transform;

class UISystem : public EngineSystem {
public:
    static UISystem& Instance();

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    const std::vector<Canvas*>& canvases() const { return enabledCanvases; }

    void UpdateCanvases();
    // Every raycast target under the point, topmost first.
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results);

    void PointerDown(Vector2 position, int pointerId);
    void PointerMove(Vector2 position, int pointerId);
    void PointerUp(Vector2 position, int pointerId);
    bool IsPointerOverGameObject(int pointerId) const;
    // The pointer's state while it is down; null otherwise.
    const PointerEventData* pointer(int pointerId) const;

    void Render() override;
    void Reset() override;

private:
    void RefreshTree(Transform& root);
    // Follows a held pointer to a new position and what is under it there.
    void MoveTo(PointerEventData& e, Vector2 position);
    void CollectHits(Transform& node, Vector2 position, const Canvas& canvas, int& depth,
                     std::vector<RaycastResult>& out);

    std::vector<Canvas*> enabledCanvases;
    std::map<int, PointerEventData> pointers;  // pointers that are down
    std::vector<RaycastResult> scratch;        // reused by every raycast
    std::vector<Canvas*> sortedCanvases;
};

// The seam through which touches and the mouse reach the interface (one function per pointer phase).
class UIInput {
public:
    static void PointerDown(Vector2 position, int pointerId = 0) {
        UISystem::Instance().PointerDown(position, pointerId);
    }
    static void PointerMove(Vector2 position, int pointerId = 0) {
        UISystem::Instance().PointerMove(position, pointerId);
    }
    static void PointerUp(Vector2 position, int pointerId = 0) {
        UISystem::Instance().PointerUp(position, pointerId);
    }
    // A pointer press is being held over a raycast target (the game ignores such touches for the world).
    static bool IsPointerOverGameObject(int pointerId = 0) {
        return UISystem::Instance().IsPointerOverGameObject(pointerId);
    }
    static void Raycast(Vector2 position, std::vector<RaycastResult>& results) {
        UISystem::Instance().Raycast(position, results);
    }
};

}  // namespace Engine
