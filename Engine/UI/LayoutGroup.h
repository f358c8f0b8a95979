#pragma once
// Base of the components that place their children: padding, alignment of the children's block, and the
// sizes the group itself asks for (from its children) so that fitters and parent groups can use them.
#include <boost/describe.hpp>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Rendering/TextAnchor.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    BOOST_DESCRIBE_CLASS(RectOffset, (), (left, right, top, bottom), (), ())
};

// Min, preferred and flexible size of one element on one axis.
struct LayoutSize {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The sizes this group asks for on an axis (0 horizontal, 1 vertical), valid after CalculateLayout.
    const LayoutSize& size(int axis) const { return totals[axis]; }
    // Children first: the layout pass calls this bottom-up, then SetLayout top-down.
    virtual void CalculateLayout() = 0;
    virtual void SetLayout() = 0;

    // What a layout reads for an element: a LayoutElement's overrides, else a group's totals, else its
    // graphic's content size.
    static LayoutSize SizeOf(const RectTransform& element, int axis);

protected:
    // Active children that take part in layout, in sibling order.
    const std::vector<RectTransform*>& LayoutChildren();
    // Offset from the start edge (left or top) that aligns a block of `required` size (padding excluded).
    float StartOffset(int axis, float required);
    static void Place(RectTransform& child, int axis, float position, float size);
    static void PlaceKeepingSize(RectTransform& child, int axis, float position);
    float AlignmentFraction(int axis) const;
    float Padding(int axis) const { return float(axis == 0 ? padding.horizontal() : padding.vertical()); }
    float PaddingStart(int axis) const { return float(axis == 0 ? padding.left : padding.top); }

    LayoutSize totals[2];

private:
    std::vector<RectTransform*> children;  // reused every pass

    BOOST_DESCRIBE_CLASS(LayoutGroup, (Behaviour), (padding, childAlignment), (), ())
};

}  // namespace Engine
