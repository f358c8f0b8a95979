#pragma once
// A texture drawn in a rectangle without a sprite (render targets, video frames).
#include "Engine/Core/Ref.h"
#include "Engine/Math/Rect.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

class RawImage : public Graphic {
public:
    Ref<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    BOOST_DESCRIBE_CLASS(RawImage, (Graphic), (texture, uvRect), (), ())
};

}  // namespace Engine
