#pragma once
// Draws a sprite in the world, in its object's local x-y plane, tinted by a colour (its alpha fades it).
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Rendering/Sprite.h"

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    Ref<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // The sprite's rectangle around its pivot (mirrored by the flips) in world space; the object's position
    // without a sprite.
    Bounds bounds() const override;

    BOOST_DESCRIBE_CLASS(SpriteRenderer, (Renderer), (sprite, color, flipX, flipY), (), ())
};

}  // namespace Engine
