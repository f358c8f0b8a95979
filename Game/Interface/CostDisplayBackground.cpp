/*
 * Initialize either applies the whole technology look or only tints the image, whose sprite and
 * material then stay as they were.
 */
#include "Game/Interface/CostDisplayBackground.h"

#include <algorithm>

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(CostDisplayBackground, Engine::Behaviour, "CostDisplayBackground")

Engine::Color CostDisplayBackground::Lightened(const Engine::Color& color, float factor) {
    const float f = std::clamp(factor, 0.f, 1.f);
    // At factor 0.3 a channel of 0.2 becomes 0.2 + 0.8 * 0.3 = 0.44; alpha is raised the same way.
    auto lift = [f](float c) { return c + (1.f - c) * f; };
    return {lift(color.r), lift(color.g), lift(color.b), lift(color.a)};
}

void CostDisplayBackground::Initialize(bool isTech, const Engine::Color& color) {
    Engine::Image* image = background.get();
    if (!image) return;
    if (isTech) {
        image->color = Engine::Color::blue();
        image->sprite = techBackgroundSprite;
        image->material = techMaterial;
        return;
    }
    image->color = Lightened(color, lighteningFactor);
}
