#pragma once
// A viewport onto larger content that the pointer drags. Positions are normalised: (0, 0) shows the content's
// bottom-left corner, (1, 1) its top-right. Clamped content never leaves the viewport; elastic content may be
// dragged past the edges and settles back inside when released. The content is a child of the viewport.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/PointerEvents.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

class ScrollRect : public Behaviour, public IDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(MovementType, Unrestricted, Elastic, Clamped)

    Event<Vector2> onValueChanged;
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the object's own rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    const RectTransform* View() const;
    // The content's rectangle in the viewport's local space.
    Rect ContentInView() const;
    // How far the content must move to cover the viewport (zero when it already does).
    Vector2 OutOfBounds() const;
    void MoveContent(Vector2 anchored);

    Vector2 pointerStart;
    Vector2 contentStart;
    bool dragging = false;

    BOOST_DESCRIBE_CLASS(ScrollRect, (Behaviour), (content, viewport, horizontal, vertical, movementType), (),
                         ())
};

}  // namespace Engine
