#pragma once
// The palettes authored for a scene. It wakes before the scene's other components and registers them,
// so selectors find them when they start.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Z_External/QuorvelFramework/Colors/ColorSetup.h"

namespace Quorvel::Colors {

class ColorSettingsComponent : public Engine::Behaviour {
public:
    std::vector<ColorSetup> colors{ColorSetup(
        "DefaultColor", {Engine::Color::red(), Engine::Color::green(), Engine::Color::blue()}, true)};
    bool selectColorOnStart = true;
    bool removeColorsWhenComponentDestroyed = true;

    int ExecutionOrder() const override { return -1; }
    void Awake() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(ColorSettingsComponent, (Engine::Behaviour),
                         (colors, selectColorOnStart, removeColorsWhenComponentDestroyed), (), ())
};

}  // namespace Quorvel::Colors
