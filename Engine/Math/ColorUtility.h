#pragma once
// HTML colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and a few colour names, read into a colour,
// and colours written back as upper-case hexadecimal digits.
#include <string>
#include <string_view>

#include "Engine/Math/Color.h"

namespace Engine {

class ColorUtility {
public:
    // False, with `color` unchanged, for text that is no HTML colour.
    static bool TryParseHtmlString(std::string_view text, Color& color);
    // Six digits RRGGBB, eight bits per channel, no "#".
    static std::string ToHtmlStringRGB(Color color);
    // Eight digits RRGGBBAA.
    static std::string ToHtmlStringRGBA(Color color);
};

}  // namespace Engine
