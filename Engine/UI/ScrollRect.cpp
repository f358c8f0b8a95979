/*
 * Scrolls a content rectangle behind a view by changing its anchored position. Bounds are compared
 * in the view's local space, where ContentInView expresses the content. Drags and normalized
 * positions both end in MoveContent, which honours the enabled axes, applies the limits and raises
 * the change event. A drag works from the pointer and content positions stored at its start.
 */
#include "Engine/UI/ScrollRect.h"
#include "Engine/Core/GameObject.h"

#include <algorithm>
#include <array>

#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/UI/RectTransformUtility.h"

ENGINE_REGISTER_TYPE(Engine::ScrollRect, Engine::Behaviour, "Engine.ScrollRect")

namespace Engine {

const RectTransform* ScrollRect::View() const {
    return viewport ? viewport.get() : GetComponent<RectTransform>();
}

Rect ScrollRect::ContentInView() const {
    const RectTransform* view = View();
    if (!content || !view) return {};
    std::array<Vector3, 4> corners;
    content->GetWorldCorners(corners);
    // Two opposite corners are enough for the bounds, and sorting them below keeps the rectangle
    // valid when a negative scale swaps them.
    const Vector3 lo = view->transform().InverseTransformPoint(corners[0]);
    const Vector3 hi = view->transform().InverseTransformPoint(corners[2]);
    return Rect::MinMaxRect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x),
                            std::max(lo.y, hi.y));
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* view = View();
    if (!content || !view) return Vector2::zero();
    const Rect c = ContentInView();
    const Rect v = view->rect();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float room = c.size()[axis] - v.size()[axis];
        // 0 means the left or bottom edges meet and 1 the right or top ones. Content from -150 to
        // 150 in a view from -50 to 50 has room 200 and gives 100 / 200 = 0.5. The value leaves 0
        // to 1 while content is pulled past an edge.
        out[axis] = room > 0.0f ? (v.min()[axis] - c.min()[axis]) / room : 0.0f;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    const RectTransform* view = View();
    if (!content || !view) return;
    const Rect c = ContentInView();
    const Rect v = view->rect();
    Vector2 anchored = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        const float room = std::max(0.0f, c.size()[axis] - v.size()[axis]);
        // Inverts normalizedPosition: value 0.5, room 200 and a view minimum of -50 ask for a
        // content minimum of -150. Content that fits has no room, so the value has no effect on
        // that axis.
        const float wantedMin = v.min()[axis] - value[axis] * room;
        anchored[axis] += wantedMin - c.min()[axis];
    }
    MoveContent(anchored);
}

// Gives the shift that brings the content back within its limits, zero when nothing is exposed.
// Larger content whose bottom is at -30 in a view starting at -50 yields -20.
Vector2 ScrollRect::OutOfBounds() const {
    const RectTransform* view = View();
    if (!content || !view) return Vector2::zero();
    const Rect c = ContentInView();
    const Rect v = view->rect();
    Vector2 fix;
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the view keeps its top (or left) edge on the view's.
        if (c.size()[axis] <= v.size()[axis])
            fix[axis] = axis == 0 ? v.min()[0] - c.min()[0] : v.max()[1] - c.max()[1];
        else if (c.min()[axis] > v.min()[axis])
            fix[axis] = v.min()[axis] - c.min()[axis];
        else if (c.max()[axis] < v.max()[axis])
            fix[axis] = v.max()[axis] - c.max()[axis];
    }
    return fix;
}

void ScrollRect::MoveContent(Vector2 anchored) {
    if (!horizontal) anchored.x = content->anchoredPosition.x;
    if (!vertical) anchored.y = content->anchoredPosition.y;
    if (anchored == content->anchoredPosition) return;
    content->anchoredPosition = anchored;
    content->Refresh();
    // Elastic content may leave its limits only during a drag; clamped content is corrected on
    // each move, before listeners hear the position.
    if (movementType == MovementType::Clamped || (movementType == MovementType::Elastic && !dragging)) {
        content->anchoredPosition += OutOfBounds();
        content->Refresh();
    }
    onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    const RectTransform* view = View();
    if (!content || !view || !isActiveAndEnabled()) return;
    // From where the finger went down, so that the content stays under it through the drag threshold.
    dragging = RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *view, eventData.pressPosition, eventData.pointerPressRaycast.eventCamera.get(), pointerStart);
    contentStart = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    const RectTransform* view = View();
    if (!dragging || !content || !view) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *view, eventData.position, eventData.pointerPressRaycast.eventCamera.get(), local))
        return;
    // Measured from the drag's start rather than the last event, so limits applied on the way do
    // not build up an offset between pointer and content.
    MoveContent(contentStart + (local - pointerStart));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // Must be cleared before MoveContent, whose elastic limits are off during a drag. Content
    // already within bounds gets a zero shift, so MoveContent returns without raising the event.
    dragging = false;
    if (content && movementType == MovementType::Elastic)
        MoveContent(content->anchoredPosition + OutOfBounds());
}

}  // namespace Engine
