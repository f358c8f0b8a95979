/*
 * Strips recognised rich-text tags and estimates layout size from what remains. Both size methods
 * measure the visible text, so tags take up no room.
 */
#include "Engine/UI/UIText.h"

#include <algorithm>

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::UIText, Engine::Graphic, "Engine.UIText")

namespace Engine {

namespace {
// Tags the text renderer understands; anything else in angle brackets is shown as written.
bool IsRichTag(std::string_view tag) {
    // Closing tags are matched by the same names.
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    // The name must end the tag or be followed by '=' or a space: "size=20" matches, while "br"
    // does not pass as "b".
    for (std::string_view known : {"b", "i", "color", "size", "material", "quad"})
        if (tag.substr(0, known.size()) == known &&
            (tag.size() == known.size() || tag[known.size()] == '=' || tag[known.size()] == ' '))
            return true;
    return false;
}
}  // namespace

std::string UIText::visibleText() const {
    if (!supportRichText) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            // A '<' that is never closed stays in the output.
            if (close != std::string::npos &&
                IsRichTag(std::string_view(text).substr(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

float UIText::preferredWidth() const {
    const std::string shown = visibleText();
    size_t longest = 0, current = 0;
    for (char c : shown) {
        // Count code points, not bytes, so accented text is not wider than plain text.
        if (c == '\n') {
            longest = std::max(longest, current);
            // UTF-8 continuation bytes have 10 as their top bits and are skipped, so a two-byte
            // letter counts once.
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++current;
        }
    }
    // The last line has no newline to record it, hence the final comparison: "ab\nabcd" at size 14
    // gives 4 * 14 * 0.5 = 28.
    return float(std::max(longest, current)) * float(fontSize) * 0.5f;
}

float UIText::preferredHeight() const {
    const std::string shown = visibleText();
    // Empty text still takes one line.
    const auto lines = 1 + std::count(shown.begin(), shown.end(), '\n');
    return float(lines) * float(fontSize) * lineSpacing;
}

}  // namespace Engine
