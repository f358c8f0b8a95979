/*
 * Supplies a sprite graphic's hit testing and natural size. A touch must first pass the base
 * graphic's test, and a positive alpha threshold then maps it from the rectangle to one texture
 * pixel. Preferred sizes come from the shown sprite's pixel rectangle, which layout groups read
 * and SetNativeSize applies.
 */
#include "Engine/UI/Image.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/UI/RectTransformUtility.h"

ENGINE_REGISTER_TYPE(Engine::Image, Engine::Graphic, "Engine.Image")

namespace Engine {

void Image::SetFillAmount(float value) {
    fill = Mathf::Clamp01(value);
}

bool Image::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!Graphic::Raycast(screenPoint, eventCamera)) return false;
    const Sprite* shown = overrideSprite();
    const Texture2D* texture = shown ? shown->texture() : nullptr;
    // Without a threshold or a texture, the rectangle's hit is final and no pixel is read.
    if (alphaHitTestMinimumThreshold <= 0.0f || !texture) return true;
    if (!texture->isReadable()) {
        Console::LogError("Image '" + gameObject().name() +
                          "': the alpha hit test needs the readable texture '" + texture->name() + "'");
        return true;
    }
    const RectTransform& rt = *GetComponent<RectTransform>();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local))
        return false;
    const Rect area = rt.rect();
    const Rect pixels = shown->rect();
    const float u = Mathf::Clamp01(Mathf::InverseLerp(area.xMin(), area.xMax(), local.x));
    const float v = Mathf::Clamp01(Mathf::InverseLerp(area.yMin(), area.yMax(), local.y));
    // The clamp matters at the far edge: with a 64 pixel sprite filling a 64 pixel texture, u = 1
    // gives 64, one past the last column, and becomes 63.
    const int x = Mathf::Clamp(Mathf::FloorToInt(pixels.x + u * pixels.width), 0, texture->width() - 1);
    const int y = Mathf::Clamp(Mathf::FloorToInt(pixels.y + v * pixels.height), 0, texture->height() - 1);
    return texture->GetPixel(x, y).a >= alphaHitTestMinimumThreshold;
}

float Image::preferredWidth() const {
    const Sprite* shown = overrideSprite();
    return shown ? shown->rect().width : 0.0f;
}

float Image::preferredHeight() const {
    const Sprite* shown = overrideSprite();
    return shown ? shown->rect().height : 0.0f;
}

// Without a sprite both preferred sizes are 0, so returning early keeps the rectangle from
// collapsing.
void Image::SetNativeSize() {
    if (!overrideSprite()) return;
    RectTransform& rt = rectTransform();
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferredWidth());
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
}

}  // namespace Engine
