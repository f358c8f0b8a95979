#pragma once
// A sprite drawn in a rectangle, whole, sliced, tiled or partly filled (gauges, cooldowns).
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(Type, Simple, Sliced, Tiled, Filled)
    BOOST_DESCRIBE_NESTED_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

    Ref<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Above 0, touches only land where the shown sprite's pixel alpha reaches this value.
    float alphaHitTestMinimumThreshold = 0.0f;

    // The sprite shown: the override when one is set, else `sprite`.
    Sprite* overrideSprite() const { return overrideRef ? overrideRef.get() : sprite.get(); }
    void SetOverrideSprite(Sprite* value) { overrideRef = value; }
    float fillAmount() const { return fill; }
    // Kept within 0 to 1.
    void SetFillAmount(float value);
    // Sizes the rectangle to the shown sprite's pixels.
    void SetNativeSize();

    // The rectangle's hit, narrowed by the alpha threshold to the sprite's opaque enough pixels (the sprite
    // stretched over the rectangle). A texture that cannot be read counts as hit, with an error.
    bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const override;

    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    Ref<Sprite> overrideRef;
    float fill = 1.0f;

    BOOST_DESCRIBE_CLASS(Image, (Graphic),
                         (sprite, type, fillMethod, fillOrigin, fillClockwise, preserveAspect,
                          alphaHitTestMinimumThreshold),
                         (), (fill))
};

}  // namespace Engine
