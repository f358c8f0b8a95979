#pragma once
// Placement of an interface element in its parent's rectangle: anchors (fractions of the parent), a pivot
// (fraction of its own rectangle), the pivot's offset from the anchors, and a size on top of the anchors'
// span. It drives the object's Transform: the pivot sits at the transform's local position (x, y).
//
// The authored values are the truth, except that a move of the Transform itself (SetPosition, SetParent)
// is noticed at the next read and turned into a new anchored position, as if it had been made here.
#include <array>
#include <boost/describe.hpp>

#include "Engine/Core/Component.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    // In local space, relative to the pivot.
    Rect rect() const;
    // Corners in order bottom left, top left, top right, bottom right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;

    Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot); }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Makes the rectangle `size` long on the axis whatever the anchors span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent and places the rectangle `inset` from it with `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    Vector3 localScale() const;
    void SetLocalScale(const Vector3& value);

    // The parent's rectangle, or an empty one at the origin for a top element.
    Rect parentRect() const;
    // Re-applies the placement to the Transform (the canvas pass does this every frame for every element).
    void Refresh() const;

    void Awake() override;

private:
    Vector2 AnchorReference(const Rect& parent) const;
    // Where the placement last put the transform; a different value there means someone moved it.
    mutable Vector3 appliedLocal;
    mutable bool applied = false;

    BOOST_DESCRIBE_CLASS(RectTransform, (Component),
                         (anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot), (), ())
};

// The object's RectTransform, added when missing (graphics and canvases need one).
RectTransform& RequireRectTransform(Component& component);

}  // namespace Engine
