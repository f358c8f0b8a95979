#pragma once
// The interface font baked once into a single-channel atlas (printable ASCII and Latin-1), and the layout of
// text into glyph quads: lines broken at '\n' and, given a width, between words; rich-text tags skipped.
// Layout units are font pixels at `kBakeSize`; callers scale them to their own size.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/TextAnchor.h"

namespace Engine::Gles {

// One glyph placed by a layout: its rectangle (y up, from the text's top-left corner) and atlas uvs.
struct GlyphQuad {
    Vector2 min;
    Vector2 max;
    Vector2 uvMin;
    Vector2 uvMax;
};

class GlyphAtlas {
public:
    static constexpr float kBakeSize = 32.0f;
    static constexpr int kAtlasSize = 512;

    // Reads and bakes a TrueType file; false, with the reason in `error`, when it cannot.
    bool Load(const std::string& path, std::string& error);
    const std::vector<uint8_t>& pixels() const { return atlas; }
    float lineHeight() const { return ascent - descent + lineGap; }

    // Lays out `text` with its top-left corner at the origin and lines `lineSpacing` line heights apart;
    // `wrapWidth` above 0 breaks lines between words to stay within it. The text block is then moved so that
    // `anchor` of it sits on the origin, and each line aligned in the block by `alignment`
    // (0 left, 1 centre, 2 right). Appends to `out` (which keeps its capacity).
    void Layout(std::string_view text, bool richText, float wrapWidth, float lineSpacing, TextAnchor anchor,
                int alignment, std::vector<GlyphQuad>& out) const;

private:
    struct Glyph {
        uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float xoff = 0, yoff = 0, xadvance = 0, xoff2 = 0, yoff2 = 0;
    };
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0;
    };
    static constexpr int kFirst = 32;
    static constexpr int kCount = 224;  // 32 to 255; 127 to 159 stay empty
    const Glyph* Find(uint32_t codepoint) const;
    float Advance(uint32_t codepoint) const;
    std::vector<uint8_t> atlas;
    mutable std::vector<Line> lines;  // reused by every layout
    Glyph glyphs[kCount] = {};
    float ascent = 0, descent = 0, lineGap = 0;
};

// The next code point of UTF-8 text at `at` (advanced past it); U+FFFD for a malformed sequence.
uint32_t NextCodepoint(std::string_view text, size_t& at);
// Length of a rich-text tag starting at `at` ("<b>", "</color>", "<size=20>"); 0 when none starts there.
size_t RichTagLength(std::string_view text, size_t at);

}  // namespace Engine::Gles
