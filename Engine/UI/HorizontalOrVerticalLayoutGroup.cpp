/*
 * Lays children out in a row or a column. CalculateLayout stores the minimum, preferred and
 * flexible totals per axis, and SetLayout then reads them against the real rectangle, so it needs
 * totals that match the current children. Along the main axis children share the space; across it
 * each is sized and aligned on its own. ChildSize feeds both passes, so control and expand
 * settings affect measuring and placing alike.
 */
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.h"
#include "Engine/Core/GameObject.h"

#include <algorithm>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"

ENGINE_REGISTER_TYPE(Engine::HorizontalOrVerticalLayoutGroup, Engine::LayoutGroup,
                     "Engine.HorizontalOrVerticalLayoutGroup")
ENGINE_REGISTER_TYPE(Engine::HorizontalLayoutGroup, Engine::HorizontalOrVerticalLayoutGroup,
                     "Engine.HorizontalLayoutGroup")
ENGINE_REGISTER_TYPE(Engine::VerticalLayoutGroup, Engine::HorizontalOrVerticalLayoutGroup,
                     "Engine.VerticalLayoutGroup")

namespace Engine {

LayoutSize HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSize s;
    // A child whose size is not controlled counts with its current size as both minimum and
    // preferred, so it is never asked to shrink or grow.
    if (control) {
        s = SizeOf(child, axis);
    } else {
        s.min = s.preferred = child.rect().size()[axis];
    }
    // Expanding guarantees a weight of at least 1 but keeps a larger one the child already has.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayout() {
    const auto& children = LayoutChildren();
    const int main = isVertical ? 1 : 0;
    for (int axis = 0; axis < 2; ++axis) {
        LayoutSize total;
        for (const RectTransform* child : children) {
            const LayoutSize s = ChildSize(*child, axis);
            // Sizes add up along the main axis; across it the largest child decides.
            if (axis == main) {
                total.min += s.min;
                total.preferred += s.preferred;
                total.flexible += s.flexible;
            } else {
                total.min = std::max(total.min, s.min);
                total.preferred = std::max(total.preferred, s.preferred);
                total.flexible = std::max(total.flexible, s.flexible);
            }
        }
        if (axis == main && !children.empty()) {
            // Gaps lie only between children; the empty check keeps the unsigned size() - 1 from
            // wrapping.
            total.min += spacing * float(children.size() - 1);
            total.preferred += spacing * float(children.size() - 1);
        }
        total.min += Padding(axis);
        // Keeps preferred from falling below the minimum, which the interpolation in SetAlongAxis
        // relies on.
        total.preferred = std::max(total.preferred + Padding(axis), total.min);
        totals[axis] = total;
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    SetAlongAxis(0);
    SetAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::SetAlongAxis(int axis) {
    const auto& children = LayoutChildren();
    const float size = GetComponent<RectTransform>()->rect().size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const int count = static_cast<int>(children.size());
    // True for the cross axis: height in a row, width in a column.
    if ((axis == 1) != isVertical) {
        const float inner = size - Padding(axis);
        for (RectTransform* child : children) {
            const LayoutSize s = ChildSize(*child, axis);
            // With a size of 200 and padding of 20, a child with minimum 50 and preferred 100 gets
            // 100, or the full inner 180 if it is flexible. A minimum above the inner size wins
            // and overflows.
            const float required = Mathf::Clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                Place(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within the slot it would have filled.
                const float offset = (required - child->rect().size()[axis]) * AlignmentFraction(axis);
                PlaceKeepingSize(*child, axis, start + offset);
            }
        }
        return;
    }
    const LayoutSize& total = totals[axis];
    float position = PaddingStart(axis);
    float flexibleShare = 0.0f;
    // Padding is part of both the size and the totals, so the two compare directly.
    const float surplus = size - total.preferred;
    if (surplus > 0.0f) {
        // With nothing to absorb the surplus, the children are aligned as one block. Otherwise it
        // is split by weight: a surplus of 200 over a total weight of 2 adds 100 per unit.
        if (total.flexible == 0.0f)
            position = StartOffset(axis, total.preferred - Padding(axis));
        else
            flexibleShare = surplus / total.flexible;
    }
    // With minimum 100, preferred 300 and size 200 this is 0.5, putting each child halfway between
    // its own two sizes. Below the minimum it stays 0 and the children overflow; equal totals
    // would divide by zero.
    const float towardsPreferred = total.min != total.preferred
                                       ? Mathf::Clamp01((size - total.min) / (total.preferred - total.min))
                                       : 0.0f;
    for (int i = 0; i < count; ++i) {
        // Reversal changes only the order of visiting; positions still advance from the start.
        RectTransform& child = *children[size_t(reverseArrangement ? count - 1 - i : i)];
        const LayoutSize s = ChildSize(child, axis);
        const float childSize =
            Mathf::Lerp(s.min, s.preferred, towardsPreferred) + s.flexible * flexibleShare;
        if (control) {
            Place(child, axis, position, childSize);
        } else {
            const float offset = (childSize - child.rect().size()[axis]) * AlignmentFraction(axis);
            PlaceKeepingSize(child, axis, position + offset);
        }
        // Advances by the slot, not by the child's actual size, so an uncontrolled child does not
        // shift its successors.
        position += childSize + spacing;
    }
}

}  // namespace Engine
