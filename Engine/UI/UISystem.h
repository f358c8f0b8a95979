#pragma once
// The interface's place in the frame: right after input sampling the frame's touches (by finger id) and,
// when no finger is down, the left mouse button (pointer -1) are routed to the topmost raycast target under
// the pointer; root canvases are placed and their layouts refreshed before OnGUI.
#include <map>
#include <vector>

#include "Engine/Core/EngineSystem.h"
#include "Engine/UI/PointerEvents.h"

namespace Engine {

class Canvas;
class Transform;

class UISystem : public EngineSystem {
public:
    static constexpr int kMousePointerId = -1;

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

    void SampleInput() override;  // after the input system (order 0 > its -100)
    void Render() override;
    void Reset() override;

private:
    void FeedTouches();
    void FeedMouse(bool touching);
    // Lets go of a held pointer; a cancelled one (finger cancelled, mouse gone) clicks nothing.
    void Release(Vector2 position, int pointerId, bool canClick);
    void RefreshTree(Transform& root);
    // Follows a held pointer to a new position and what is under it there.
    void MoveTo(PointerEventData& e, Vector2 position);
    void CollectHits(Transform& node, Vector2 position, const Canvas& canvas, int& depth,
                     std::vector<RaycastResult>& out);

    std::vector<Canvas*> enabledCanvases;
    std::map<int, PointerEventData> pointers;  // pointers that are down
    std::vector<RaycastResult> scratch;        // reused by every raycast
    std::vector<RaycastResult> pointerHits;    // reused by every press and move
    Vector2 mousePointerPosition;              // where the mouse pointer was last routed
    bool mousePointerDown = false;             // the mouse holds pointer -1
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
