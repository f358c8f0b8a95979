/*
 * Creates sprites through a checked factory and derives their size in world units. Create refuses
 * bad input before it allocates, so a sprite it returns has a positive unitPixels, by which
 * bounds() divides.
 */
#include "Engine/Rendering/Sprite.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Text.h"

namespace Engine {

std::unique_ptr<Sprite> Sprite::Create(Texture2D& texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    const bool inside = rect.x >= 0.0f && rect.y >= 0.0f && rect.width > 0.0f && rect.height > 0.0f &&
                        rect.xMax() <= float(texture.width()) && rect.yMax() <= float(texture.height());
    if (!inside || pixelsPerUnit <= 0.0f) {
        Console::LogError("Sprite.Create: rectangle (" + Text::General(rect.x) + ", " +
                          Text::General(rect.y) + ", " + Text::General(rect.width) + ", " +
                          Text::General(rect.height) + ") at " + Text::General(pixelsPerUnit) +
                          " pixels per unit does not fit texture '" + texture.name() + "' (" +
                          std::to_string(texture.width()) + " x " + std::to_string(texture.height()) + ")");
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach, so new is called from
    // inside the class.
    std::unique_ptr<Sprite> sprite(new Sprite());
    sprite->SetName(texture.name());
    sprite->textureRef = &texture;
    sprite->spriteRect = rect;
    sprite->pivotPixels = {pivot.x * rect.width, pivot.y * rect.height};
    sprite->unitPixels = pixelsPerUnit;
    return sprite;
}

Bounds Sprite::bounds() const {
    const Vector3 size{spriteRect.width / unitPixels, spriteRect.height / unitPixels, 0.0f};
    // A 200 x 100 rectangle at 100 pixels per unit with pivotPixels (0, 0) gives size (2, 1) and
    // centre (1, 0.5); with pivotPixels (100, 50) the centre is (0, 0).
    const Vector3 center{(spriteRect.width * 0.5f - pivotPixels.x) / unitPixels,
                         (spriteRect.height * 0.5f - pivotPixels.y) / unitPixels, 0.0f};
    return Bounds(center, size);
}

}  // namespace Engine
