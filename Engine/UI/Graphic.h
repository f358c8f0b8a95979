#pragma once
// Something a canvas draws: a colour, an optional material, and whether it catches the pointer
// (raycastTarget).
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Material.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

class Camera;
class Canvas;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    Ref<Material> material;  // none draws with the canvas default

    RectTransform& rectTransform() { return RequireRectTransform(*this); }
    // The nearest enabled canvas at or above this object; null outside any canvas.
    Canvas* canvas() const;
    // Whether the screen point falls on this graphic's rectangle, seen through `eventCamera`.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    // Size the graphic would like in a layout (text extent, sprite size); -1 when it has no opinion.
    virtual float preferredWidth() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }

    void Awake() override;

    BOOST_DESCRIBE_CLASS(Graphic, (Behaviour), (color, raycastTarget, material), (), ())
};

}  // namespace Engine
