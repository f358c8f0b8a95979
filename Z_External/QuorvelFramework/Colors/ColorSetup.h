#pragma once
// A named palette with one randomly selected colour (per scene start, or on request). The selection can
// also be published as the global shader colour named after the palette.
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Math/Color.h"

namespace Quorvel::Colors {

class ColorSetup {
public:
    std::string name = "ColorName";
    bool sameForAllObjects = true;
    bool applyToGlobalShaderProperty = true;
    std::vector<Engine::Color> colors{Engine::Color::green(), Engine::Color::red(), Engine::Color::blue()};
    int selectedColor = -1;

    ColorSetup() = default;
    ColorSetup(std::string inName, std::vector<Engine::Color> inColors, bool sameForObjects)
        : name(std::move(inName)), sameForAllObjects(sameForObjects), colors(std::move(inColors)) {}

    bool ColorSelected() const { return selectedColor != -1; }
    // The selection is kept, even when it no longer names a colour.
    void SetColors(const std::vector<Engine::Color>& inColors) { colors = inColors; }
    // A new random selection, published as the global shader colour `name` when asked. A palette without
    // colours keeps no selection.
    void SelectColor();
    // A fresh random colour when forced or not the same for all objects, else the selected one. None when
    // the palette has no colour to give (no colours, or nothing selected yet).
    std::optional<Engine::Color> GetColor(bool forceRandom) const;

    BOOST_DESCRIBE_CLASS(ColorSetup, (),
                         (name, sameForAllObjects, applyToGlobalShaderProperty, colors, selectedColor), (),
                         ())
};

// Named colours and HTML colour codes.
class Colors {
public:
    Colors() = delete;

    static constexpr Engine::Color BlueViolet{0.44f, 0.25f, 0.74f, 1.f};
    static constexpr Engine::Color Mustard{0.88f, 0.63f, 0.11f, 1.f};
    static constexpr Engine::Color DarkGreen{0.06f, 0.34f, 0.05f, 1.f};
    static constexpr Engine::Color Indigo{0.17f, 0.05f, 0.5f, 1.f};
    static constexpr Engine::Color Maroon{0.55f, 0.03f, 0.04f, 1.f};
    static constexpr Engine::Color Lime{0.46f, 1.f, 0.02f, 1.f};
    static constexpr Engine::Color Peach{0.99f, 0.66f, 0.55f, 1.f};
    static constexpr Engine::Color Amber{0.97f, 0.76f, 0.f, 1.f};
    static constexpr Engine::Color PeaGreen{0.33f, 0.58f, 0.04f, 1.f};
    static constexpr Engine::Color Navy{0.05f, 0.21f, 0.36f, 1.f};
    static constexpr Engine::Color Carmine{0.7f, 0.16f, 0.16f, 1.f};

    static constexpr const char* CodeRed = "#FF0000";
    static constexpr const char* CodeGreen = "#00FF00";
    static constexpr const char* CodeBlue = "#0000FF";
    static constexpr const char* CodeWhite = "#FFFFFF";
    static constexpr const char* CodeGrey = "#808080";
    static constexpr const char* CodeBlueViolet = "#703CBC";

    // RRGGBB in upper-case hexadecimal, alpha ignored.
    static std::string HashColor(Engine::Color color);
};

}  // namespace Quorvel::Colors
