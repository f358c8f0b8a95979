/*
 * Measures elements and positions children on behalf of the concrete layout groups. SizeOf
 * combines a nested group's totals or the graphics' content sizes with explicit overrides, so
 * nested groups must have been calculated before their parent measures them. The remaining helpers
 * collect participating children, find where their block starts, and write the result into each
 * child's RectTransform.
 */
#include "Engine/UI/LayoutGroup.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/LayoutElement.h"

ENGINE_REGISTER_TYPE(Engine::LayoutGroup, Engine::Behaviour, "Engine.LayoutGroup")

namespace Engine {

LayoutSize LayoutGroup::SizeOf(const RectTransform& element, int axis) {
    LayoutSize s;
    const GameObject& go = element.gameObject();
    if (const auto* group = go.GetComponent<LayoutGroup>(); group && group->enabled()) {
        s = group->size(axis);
    } else {
        // Several graphics on one object do not add up: the largest preferred size wins.
        for (const auto& c : go.components())
            if (const auto* graphic = dynamic_cast<const Graphic*>(c.get()); graphic && graphic->enabled()) {
                const float preferred = axis == 0 ? graphic->preferredWidth() : graphic->preferredHeight();
                s.preferred = std::max(s.preferred, preferred);
            }
    }
    if (const auto* e = go.GetComponent<LayoutElement>(); e && e->enabled()) {
        const float min = axis == 0 ? e->minWidth : e->minHeight;
        const float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (min >= 0.0f) s.min = min;
        if (preferred >= 0.0f) s.preferred = preferred;
        if (flexible >= 0.0f) s.flexible = flexible;
    }
    // Keeps preferred from falling below min: a min of 80 with a preferred of 50 yields 80.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

// The returned list is the group's own buffer, so the next call on the same group overwrites it.
const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() {
    children.clear();
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        const auto* element = child->GetComponent<LayoutElement>();
        if (rt && !(element && element->enabled() && element->ignoreLayout)) children.push_back(rt);
    }
    return children;
}

float LayoutGroup::AlignmentFraction(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) {
    const RectTransform* rt = GetComponent<RectTransform>();
    const float available = rt ? rt->rect().size()[axis] : 0.0f;
    // Goes negative when the block does not fit, so a centred block then overflows both ways. With
    // 200 available, 100 required and padding of 10 on each side, the surplus is 80 and centring
    // starts at 10 + 40 = 50.
    const float surplus = available - (required + Padding(axis));
    return PaddingStart(axis) + surplus * AlignmentFraction(axis);
}

void LayoutGroup::Place(RectTransform& child, int axis, float position, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                        position, size);
}

void LayoutGroup::PlaceKeepingSize(RectTransform& child, int axis, float position) {
    Place(child, axis, position, child.rect().size()[axis]);
}

}  // namespace Engine
