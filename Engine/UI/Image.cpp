#include "Engine/UI/Image.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"

ENGINE_REGISTER_TYPE(Engine::Image, Engine::Graphic, "Engine.Image")

namespace Engine {

void Image::SetFillAmount(float value) {
    fill = Mathf::Clamp01(value);
}

float Image::preferredWidth() const {
    const Sprite* shown = overrideSprite();
    return shown ? shown->rect().width : 0.0f;
}

float Image::preferredHeight() const {
    const Sprite* shown = overrideSprite();
    return shown ? shown->rect().height : 0.0f;
}

void Image::SetNativeSize() {
    if (!overrideSprite()) return;
    RectTransform& rt = rectTransform();
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferredWidth());
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
}

}  // namespace Engine
