/*
 * Turns anchors, pivot, offset and size into a local position and a rectangle. Refresh is the
 * meeting point: it takes in an outside move of the Transform, then writes the computed placement
 * back. Reading a rectangle refreshes it and, through parentRect, its ancestors that carry a
 * RectTransform. The setters refresh before changing values, so a pending move is not lost, and
 * again afterwards to apply the result.
 */
#include "Engine/UI/RectTransform.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::RectTransform, Engine::Component, "Engine.RectTransform")

namespace Engine {

RectTransform& RequireRectTransform(Component& component) {
    if (auto* existing = component.GetComponent<RectTransform>()) return *existing;
    return component.gameObject().AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    Refresh();
}

Rect RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    const RectTransform* parentRt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    return parentRt ? parentRt->rect() : Rect{};
}

// The point that anchoredPosition is measured from, found at the pivot's fraction between the two
// anchors. In a parent spanning 0 to 400 with anchors 0.25 and 0.75 and pivot 0.5, that is 100 +
// 0.5 * 200 = 200.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vector2 lo = parent.min() + Vector2::Scale(parent.size(), anchorMin);
    const Vector2 hi = parent.min() + Vector2::Scale(parent.size(), anchorMax);
    return lo + Vector2::Scale(hi - lo, pivot);
}

void RectTransform::Refresh() const {
    const Rect parent = parentRect();
    Transform& t = transform();
    const Vector3 local = t.localPosition();
    auto* self = const_cast<RectTransform*>(this);
    // Only a Transform that left its last applied x or y counts as moved, so the first call lets
    // the authored values win. With a reference of 30, a move from x = 40 to 55 changes the
    // anchored position from 10 to 25.
    if (applied && (local.x != appliedLocal.x || local.y != appliedLocal.y))
        self->anchoredPosition = Vector2{local.x, local.y} - AnchorReference(parent);
    const Vector2 placed = AnchorReference(parent) + anchoredPosition;
    appliedLocal = {placed.x, placed.y, local.z};
    applied = true;
    if (appliedLocal.x != local.x || appliedLocal.y != local.y) t.SetLocalPosition(appliedLocal);
}

Rect RectTransform::rect() const {
    Refresh();
    const Rect parent = parentRect();
    const Vector2 span = Vector2::Scale(parent.size(), anchorMax - anchorMin);
    const Vector2 size = span + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    const Rect r = rect();
    corners = {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
               Vector3{r.xMax(), r.yMin(), 0}};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    GetLocalCorners(corners);
    const Transform& t = transform();
    for (Vector3& c : corners) c = t.TransformPoint(c);
}

// Moves the lower left corner while the opposite one stays. With size 100, pivot 0.5 and position
// 0, changing the minimum from -50 to -30 gives size 80 and position 10, so the maximum remains
// 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    Refresh();
    const Vector2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += Vector2::Scale(offset, Vector2::one() - pivot);
    Refresh();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Refresh();
    const Vector2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Vector2::Scale(offset, pivot);
    Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Refresh();
    const int i = static_cast<int>(axis);
    const Rect parent = parentRect();
    const float span = parent.size()[i] * (anchorMax[i] - anchorMin[i]);
    // Goes negative when the anchors span more than the wanted size: a span of 200 and a size of
    // 150 store -50.
    sizeDelta[i] = size - span;
    Refresh();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Refresh();
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromMax = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromMax ? 1.0f : 0.0f;
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    sizeDelta[axis] = size;
    // Top and right insets run against the axis, hence the minus signs. From the top, inset 10,
    // size 40 and pivot 0.5 give -10 - 20 = -30, which leaves the upper edge at -10.
    anchoredPosition[axis] = fromMax ? -inset - size * (1.0f - pivot[axis]) : inset + size * pivot[axis];
    Refresh();
}

Vector3 RectTransform::localScale() const {
    return transform().localScale();
}
void RectTransform::SetLocalScale(const Vector3& value) {
    transform().SetLocalScale(value);
}

}  // namespace Engine
