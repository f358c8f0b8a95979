#pragma once
// The background of a site's cost panel: blue for a technology, else a lightened tint of the
// construction's colour.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/UI/Image.h"

class CostDisplayBackground : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Sprite> techBackgroundSprite;
    Engine::Ref<Engine::Material> techMaterial;
    float lighteningFactor = 0.3f;

    void Initialize(bool isTech, const Engine::Color& color);

    // Each channel moved towards 1 by the factor (clamped to 0..1).
    static Engine::Color Lightened(const Engine::Color& color, float factor);

private:
    BOOST_DESCRIBE_CLASS(CostDisplayBackground, (Engine::Behaviour),
                         (background, techBackgroundSprite, techMaterial, lighteningFactor), (), ())
};
