#pragma once
// Interface text. The text is kept exactly as written, rich-text tags included; layout sizes come from a
// simple font model (each visible character half the font size wide, lines a font size high).
#include <string>

#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Font.h"
#include "Engine/Rendering/TextAnchor.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

class UIText : public Graphic {
public:
    std::string text;
    Ref<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;

    // The text without its rich-text tags (when rich text is on).
    std::string visibleText() const;
    float preferredWidth() const override;
    float preferredHeight() const override;

    BOOST_DESCRIBE_CLASS(UIText, (Graphic),
                         (text, font, fontSize, fontStyle, alignment, lineSpacing, supportRichText,
                          resizeTextForBestFit),
                         (), ())
};

}  // namespace Engine
