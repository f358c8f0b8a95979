#pragma once
// What the pointer router tells interface components, and the interfaces through which it tells them.
// A handler is found on the hit object or the nearest of its parents that has one (active and enabled).
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Camera.h"

namespace Engine {

class GameObject;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition;
    Ref<Camera> eventCamera;  // unset for overlay canvases
    int depth = 0;            // draw order within its canvas: higher is drawn later (on top)
    int sortingOrder = 0;
    float distance = 0.0f;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> pointerClick;  // the object a click on release would go to
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    int clickCount = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData& eventData) = 0;
    virtual void OnEndDrag(PointerEventData&) {}
};

}  // namespace Engine
