/*
 * Holds the settings of one text as plain public fields, described to Boost for reflection; no
 * setter reacts when a field changes.
 */
#pragma once
// Text placed in the world (debug labels over cells and characters).
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Font.h"
#include "Engine/Rendering/TextAnchor.h"

namespace Engine {

class TextMesh : public Component {
public:
    std::string text;
    Ref<Font> font;
    int fontSize = 0;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    float offsetZ = 0.0f;
    int tabSize = 4;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    Color color = Color::white();

    // Add a new field to this list as well, or code that walks the described members will not see
    // it.
    BOOST_DESCRIBE_CLASS(TextMesh, (Component),
                         (text, font, fontSize, characterSize, lineSpacing, offsetZ, tabSize, anchor,
                          alignment, fontStyle, richText, color),
                         (), ())
};

}  // namespace Engine
