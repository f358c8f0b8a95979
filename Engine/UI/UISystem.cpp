/*
 * Routes pointer input to interface objects and keeps canvas geometry current. SampleInput feeds
 * touches, then the mouse, into the press, move and release steps, which refresh the canvases,
 * raycast for the topmost graphic and call the nearest live handler at or above it. A held
 * pointer's event data stays in a map from press to release, and that entry ties a later drag or
 * click to the objects found at the press. The hit and canvas buffers are shared between calls, so
 * their contents last only until the next raycast.
 */
#include "Engine/UI/UISystem.h"

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/LayoutRebuilder.h"

namespace Engine {

namespace {
// Pixels a pressed pointer must travel before it counts as a drag.
constexpr float kDragThreshold = 10.0f;

bool IsLive(const Component& component) {
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component))
        return behaviour->isActiveAndEnabled();
    // Components that are not behaviours are judged by their object's active state alone.
    return component.gameObject().activeInHierarchy();
}

// The object at or above `from` with a live component implementing H, and that component.
template <class H>
GameObject* FindHandler(GameObject* from, H*& handler) {
    handler = nullptr;
    // Climbs from the object towards the root, so the nearest ancestor wins, and within one object
    // the first matching component. When nothing matches, both the handler and the result are
    // null.
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* h = dynamic_cast<H*>(c.get()); h && IsLive(*c)) {
                handler = h;
                return &t->gameObject();
            }
    return nullptr;
}

// Orders canvases front to back, the reverse of drawing order. A full tie returns false both ways,
// so the stable sort leaves such canvases in the order they were added.
bool DrawnAbove(const Canvas* a, const Canvas* b) {
    const bool aOverlay = a->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
    const bool bOverlay = b->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
    if (aOverlay != bOverlay) return aOverlay;  // overlays are drawn after everything else
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    const Camera* ca = a->eventCamera();
    const Camera* cb = b->eventCamera();
    if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
    // The plane nearer to the camera comes first.
    if (!aOverlay && a->planeDistance != b->planeDistance) return a->planeDistance < b->planeDistance;
    return false;
}
}  // namespace

UISystem& UISystem::Instance() {
    static UISystem system;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Application::RegisterSystem(system);
    }
    return system;
}

void UISystem::AddCanvas(Canvas& canvas) {
    if (std::find(enabledCanvases.begin(), enabledCanvases.end(), &canvas) == enabledCanvases.end())
        enabledCanvases.push_back(&canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    std::erase(enabledCanvases, &canvas);
}

void UISystem::Render() {
    UpdateCanvases();
}

// Forgets held pointers without calling their handlers; canvases must be added again afterwards.
void UISystem::Reset() {
    enabledCanvases.clear();
    pointers.clear();
    scratch.clear();
    pointerHits.clear();
    sortedCanvases.clear();
    mousePointerPosition = Vector2::zero();
    mousePointerDown = false;
}

void UISystem::SampleInput() {
    FeedTouches();
    FeedMouse(!Input::touches().empty());
}

void UISystem::FeedTouches() {
    for (const Touch& touch : Input::touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                PointerDown(touch.position, touch.fingerId);
                break;
            case TouchPhase::Moved:
                PointerMove(touch.position, touch.fingerId);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                PointerUp(touch.position, touch.fingerId);
                break;
            case TouchPhase::Canceled:
                Release(touch.position, touch.fingerId, false);
                break;
        }
    }
}

void UISystem::FeedMouse(bool touching) {
    if (touching || !Input::mousePresent()) {
        // Fingers take over from the mouse (and an unplugged mouse lets go) without a click.
        if (mousePointerDown) Release(mousePointerPosition, kMousePointerId, false);
        mousePointerDown = false;
        return;
    }
    const Vector3 mouse = Input::mousePosition();
    const Vector2 position{mouse.x, mouse.y};
    if (Input::GetMouseButtonDown(0)) {
        mousePointerDown = true;
        PointerDown(position, kMousePointerId);
    } else if (mousePointerDown && position != mousePointerPosition) {
        PointerMove(position, kMousePointerId);
    }
    // Stored even while the button is up, so the next frame's comparison sees only real movement.
    mousePointerPosition = position;
    // Tested after the press, so a button pressed and released within one frame still gives both a
    // press and a release.
    if (Input::GetMouseButtonUp(0) && mousePointerDown) {
        mousePointerDown = false;
        PointerUp(position, kMousePointerId);
    }
}

void UISystem::UpdateCanvases() {
    for (Canvas* canvas : enabledCanvases) {
        // Nested canvases are reached through their root's tree.
        if (!canvas->isRootCanvas()) continue;
        canvas->UpdatePlacement();
        LayoutRebuilder::Rebuild(canvas->transform());
        RefreshTree(canvas->transform());
    }
}

void UISystem::RefreshTree(Transform& node) {
    if (!node.gameObject().activeInHierarchy()) return;
    // Parents are refreshed before their children.
    if (const auto* rt = node.GetComponent<RectTransform>()) rt->Refresh();
    for (Transform* child : node.children()) RefreshTree(*child);
}

void UISystem::CollectHits(Transform& node, Vector2 position, const Canvas& canvas, int& depth,
                           std::vector<RaycastResult>& out) {
    GameObject& go = node.gameObject();
    // An inactive object hides its whole subtree from the raycast.
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->enabled()) continue;
        // Counts enabled graphics whether or not they are hit, so depth reflects tree order within
        // the canvas. With a background, a label that is not a raycast target and a button, the
        // hits get depths 1 and 3.
        ++depth;
        const Camera* camera = canvas.eventCamera();
        if (!graphic->raycastTarget || !graphic->Raycast(position, camera) ||
            !CanvasGroup::AllowsRaycasts(go))
            continue;
        RaycastResult hit;
        hit.gameObject = &go;
        hit.graphic = graphic;
        hit.eventCamera = const_cast<Camera*>(camera);
        hit.screenPosition = position;
        hit.depth = depth;
        hit.sortingOrder = canvas.sortingOrder;
        hit.distance = camera ? Vector3::Distance(camera->transform().position(), node.position()) : 0.0f;
        out.push_back(hit);
    }
    for (Transform* child : node.children()) CollectHits(*child, position, canvas, depth, out);
}

void UISystem::Raycast(Vector2 position, std::vector<RaycastResult>& results) {
    results.clear();
    sortedCanvases.clear();
    for (Canvas* canvas : enabledCanvases)
        if (canvas->isRootCanvas()) sortedCanvases.push_back(canvas);
    std::stable_sort(sortedCanvases.begin(), sortedCanvases.end(), DrawnAbove);
    for (Canvas* canvas : sortedCanvases) {
        scratch.clear();
        int depth = 0;
        CollectHits(canvas->transform(), position, *canvas, depth, scratch);
        // Later drawn is on top.
        results.insert(results.end(), scratch.rbegin(), scratch.rend());
    }
}

void UISystem::PointerDown(Vector2 position, int pointerId) {
    // Brings rectangles up to date first, so the press is tested against the current layout.
    UpdateCanvases();
    Raycast(position, pointerHits);
    // Replaces any state left under this id, so a new press starts without old targets or drag
    // flags.
    PointerEventData& e = pointers[pointerId] = PointerEventData{};
    e.pointerId = pointerId;
    e.position = e.pressPosition = position;
    if (!pointerHits.empty()) e.pointerCurrentRaycast = e.pointerPressRaycast = pointerHits.front();
    e.eligibleForClick = true;
    GameObject* target = e.pointerCurrentRaycast.gameObject.get();
    // A press on empty space stays recorded but has no targets, so its moves call no handlers.
    if (!target) return;

    IPointerClickHandler* click = nullptr;
    IDragHandler* drag = nullptr;
    e.pointerClick = FindHandler(target, click);
    e.pointerDrag = FindHandler(target, drag);
    IPointerDownHandler* down = nullptr;
    GameObject* pressed = FindHandler(target, down);
    // Without a press handler, the click target stands in, so a drag by another object can still
    // cancel the click.
    e.pointerPress = pressed ? pressed : e.pointerClick.get();
    if (down) down->OnPointerDown(e);
}

void UISystem::MoveTo(PointerEventData& e, Vector2 position) {
    UpdateCanvases();
    Raycast(position, pointerHits);
    // Must be computed before the position is overwritten: going from (100, 50) to (104, 53) gives
    // (4, 3).
    e.delta = position - e.position;
    e.position = position;
    e.pointerCurrentRaycast = pointerHits.empty() ? RaycastResult{} : pointerHits.front();
}

void UISystem::PointerMove(Vector2 position, int pointerId) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    PointerEventData& e = it->second;
    MoveTo(e, position);
    IDragHandler* drag = nullptr;
    // Looked up again on each move, since the component may have been disabled since the press.
    if (!e.pointerDrag || !FindHandler(e.pointerDrag.get(), drag)) return;
    if (!e.dragging) {
        // Measured from the press, not from the last move: three moves of 4 pixels in one
        // direction give 4, 8 and 12, so the third starts the drag. That same move then also
        // delivers OnDrag.
        if ((position - e.pressPosition).magnitude() < kDragThreshold) return;
        e.dragging = true;
        drag->OnBeginDrag(e);
        // A drag taken by another object (a scroll view under a button) cancels the press.
        if (e.pointerPress && e.pointerPress.get() != e.pointerDrag.get()) {
            IPointerUpHandler* up = nullptr;
            if (FindHandler(e.pointerPress.get(), up)) up->OnPointerUp(e);
            e.pointerPress = nullptr;
            e.eligibleForClick = false;
        }
    }
    drag->OnDrag(e);
}

void UISystem::PointerUp(Vector2 position, int pointerId) {
    Release(position, pointerId, true);
}

void UISystem::Release(Vector2 position, int pointerId, bool canClick) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    PointerEventData e = it->second;  // a copy: handlers may press again
    // Removed before the handlers run, so during them this pointer no longer counts as down.
    pointers.erase(it);
    MoveTo(e, position);

    IPointerUpHandler* up = nullptr;
    if (e.pointerPress && FindHandler(e.pointerPress.get(), up)) up->OnPointerUp(e);
    IPointerClickHandler* click = nullptr;
    GameObject* clickTarget = FindHandler(e.pointerCurrentRaycast.gameObject.get(), click);
    // Compares the objects that handle the click, not the graphics hit: pressing a button's label
    // and releasing over its icon still clicks, while releasing over another button does not.
    if (canClick && click && e.eligibleForClick && e.pointerClick && e.pointerClick.get() == clickTarget) {
        ++e.clickCount;
        click->OnPointerClick(e);
    }
    IDragHandler* drag = nullptr;
    // A started drag is ended even when the release was cancelled, after any press release and
    // click.
    if (e.dragging && e.pointerDrag && FindHandler(e.pointerDrag.get(), drag)) drag->OnEndDrag(e);
}

bool UISystem::IsPointerOverGameObject(int pointerId) const {
    // Only held pointers have an entry, so a hovering mouse gives false.
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.pointerCurrentRaycast.isValid();
}

const PointerEventData* UISystem::pointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

}  // namespace Engine
