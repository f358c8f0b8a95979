#pragma once
// A rectangle of a texture with a pivot, drawn at a number of texture pixels per world unit.
#include <memory>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Texture2D.h"

namespace Engine {

class Sprite : public Object {
public:
    // `pivot` is normalised in the rectangle ((0.5, 0.5) the centre). Null, with an error, when the rectangle
    // leaves the texture or pixelsPerUnit is not positive.
    static std::unique_ptr<Sprite> Create(Texture2D& texture, const Rect& rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);

    Texture2D* texture() const { return textureRef.get(); }
    const Rect& rect() const { return spriteRect; }
    // In pixels from the rectangle's bottom-left corner.
    Vector2 pivot() const { return pivotPixels; }
    float pixelsPerUnit() const { return unitPixels; }
    // In world units around the pivot.
    Bounds bounds() const;

private:
    Sprite() = default;
    Ref<Texture2D> textureRef;
    Rect spriteRect;
    Vector2 pivotPixels;
    float unitPixels = 100.0f;
};

}  // namespace Engine
